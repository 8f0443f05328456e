/*
 * Builds UTF-16 strings from stored little-endian units, and finds where UTF-8 text can be cut to
 * a byte limit without splitting a character.
 */
#include "utf16.h"

#include "le_read.h"

namespace w32res {

std::u16string ReadUtf16(const BYTE *units, size_t count) {
  std::u16string text(count, u'\0');
  for (size_t i = 0; i < count; ++i) text[i] = static_cast<char16_t>(ReadLe16(units + 2 * i));
  return text;
}

size_t Utf8PrefixLength(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text.size();
  // text[cut] is the first byte left out; while it continues a character, the cut moves back. A
  // two-byte character with a limit of 1 gives 0.
  size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

}  // namespace w32res
