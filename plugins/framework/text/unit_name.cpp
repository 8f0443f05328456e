/*
 * Walks a name one decoded character at a time, to test it or rewrite it for a unit's character
 * set.
 */
#include "unit_name.h"

#include <win32/window_text.h>

namespace plugin {

bool PrintableAscii(char32_t letter) { return letter >= 0x20 && letter <= 0x7E; }

bool IsUnitName(const std::string& name, UnitLetters has) {
  for (size_t at = 0; at < name.size();)
    if (!has(W32DecodeText(name.data(), name.size(), &at))) return false;
  return true;
}

std::string UnitName(const std::string& name, size_t maxChars, UnitLetters has) {
  std::string out;
  for (size_t at = 0; at < name.size() && out.size() < maxChars;) {
    const char32_t c = W32DecodeText(name.data(), name.size(), &at);
    // A character of several bytes becomes one blank, so out grows by one byte each time.
    out += has(c) ? static_cast<char>(c) : ' ';
  }
  return out;
}

}  // namespace plugin
