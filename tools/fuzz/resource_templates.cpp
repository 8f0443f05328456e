// Dialog and menu templates as they come from a module's resources, with their
// size known. The first byte picks the reader.
#include <vector>

#include <win32/user.h>

#include "dialog_template.h"
#include "menu_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // A copy of exactly the template's bytes, so that a read past it is caught.
  std::vector<uint8_t> bytes(data + 1, data + size);
  if (data[0] & 1) {
    w32c::DialogTemplate parsed;
    w32c::ParseDialogTemplate(bytes.data(), bytes.size(), &parsed);
  } else if (HMENU menu = w32c::ParseMenuTemplate(bytes.data(), bytes.size())) {
    DestroyMenu(menu);
  }
  return 0;
}
