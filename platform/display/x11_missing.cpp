// Used when the build has no X11 support.
#include "display.h"

namespace w32d {

bool X11Built() { return false; }

std::unique_ptr<Display> CreateX11Display(const char *, std::string *error) {
  if (error) *error = "X11 support is not built";
  return nullptr;
}

}  // namespace w32d
