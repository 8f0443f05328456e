#include "unit_name.h"

#include <win32/window_text.h>

namespace plugin {

namespace {

bool Printable(char32_t c) { return c >= 0x20 && c <= 0x7E; }

}  // namespace

bool IsUnitName(const std::string& name) {
  for (size_t at = 0; at < name.size();)
    if (!Printable(W32DecodeText(name.data(), name.size(), &at))) return false;
  return true;
}

std::string UnitName(const std::string& name, size_t maxChars) {
  std::string out;
  for (size_t at = 0; at < name.size() && out.size() < maxChars;) {
    const char32_t c = W32DecodeText(name.data(), name.size(), &at);
    out += Printable(c) ? static_cast<char>(c) : ' ';
  }
  return out;
}

}  // namespace plugin
