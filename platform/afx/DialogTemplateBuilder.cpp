/*
 * Builds a standard dialog template as a little-endian byte stream, and reads single fields of
 * existing templates by walking the same layout. The constructor writes the header with an item
 * count of zero; each AddItem then appends one item and raises that count in place. The bytes
 * therefore form a complete template after every call, with no closing step.
 */
#include "DialogTemplateBuilder.h"

#include <win32/rc_constants.h>
#include <win32/utf.h>

#include <cstring>

namespace afx_internal {

namespace {

WORD ReadWord(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

// Skips a name-or-ordinal field; returns the text when it is a name.
const BYTE* SkipField(const BYTE* p, std::string* text) {
  // The first word decides the form: 0 is an empty field of one word, 0xFFFF is followed by an
  // ordinal word, and anything else starts zero-terminated UTF-16 text. The first two forms leave
  // *text untouched.
  WORD first = ReadWord(p);
  if (first == 0x0000) return p + 2;
  if (first == 0xFFFF) return p + 4;
  std::u16string units;
  for (WORD c; (c = ReadWord(p)) != 0; p += 2) units += static_cast<char16_t>(c);
  if (text) *text = W32Utf8FromUtf16(units.data(), units.size());
  return p + 2;
}

bool IsExtended(const BYTE* p) { return ReadWord(p) == 1 && ReadWord(p + 2) == 0xFFFF; }

}  // namespace

DialogTemplateBuilder::DialogTemplateBuilder(DWORD style, short x, short y, short cx, short cy,
                                             const std::string& title, const std::string& face, WORD pointSize) {
  // DS_SETFONT announces the point size and face written after the title. Without it a reader
  // would look for the first item at those bytes.
  Dword(style | DS_SETFONT);
  Dword(0);
  // Remembers where the item count lies (offset 8, after the two dwords) so that Header can raise
  // it.
  countOffset_ = bytes_.size();
  Word(0);
  Word(static_cast<WORD>(x));
  Word(static_cast<WORD>(y));
  Word(static_cast<WORD>(cx));
  Word(static_cast<WORD>(cy));
  Word(0);  // no menu
  Word(0);  // the standard dialog class
  Text(title);
  Word(pointSize);
  Text(face);
}

void DialogTemplateBuilder::Header(DWORD style, short x, short y, short cx, short cy, WORD id) {
  // Items start on a 4-byte boundary. Padding goes in front of an item because the texts before it
  // vary in length.
  Align();
  Dword(style);
  Dword(0);
  Word(static_cast<WORD>(x));
  Word(static_cast<WORD>(y));
  Word(static_cast<WORD>(cx));
  Word(static_cast<WORD>(cy));
  Word(id);
  WORD count = static_cast<WORD>(bytes_[countOffset_] | (bytes_[countOffset_ + 1] << 8));
  ++count;
  bytes_[countOffset_] = static_cast<BYTE>(count & 0xFF);
  bytes_[countOffset_ + 1] = static_cast<BYTE>(count >> 8);
}

void DialogTemplateBuilder::AddItem(DWORD style, short x, short y, short cx, short cy, WORD id,
                                    WORD predefinedClass, const std::string& text) {
  Header(style, x, y, cx, cy, id);
  // 0xFFFF marks the class as an ordinal, not as text.
  Word(0xFFFF);
  Word(predefinedClass);
  Text(text);
  // No creation data follows the item.
  Word(0);
}

void DialogTemplateBuilder::AddItem(DWORD style, short x, short y, short cx, short cy, WORD id,
                                    const std::string& className, const std::string& text) {
  Header(style, x, y, cx, cy, id);
  Text(className);
  Text(text);
  Word(0);
}

void DialogTemplateBuilder::Word(WORD w) {
  bytes_.push_back(static_cast<BYTE>(w & 0xFF));
  bytes_.push_back(static_cast<BYTE>(w >> 8));
}

void DialogTemplateBuilder::Dword(DWORD d) {
  Word(static_cast<WORD>(d & 0xFFFF));
  Word(static_cast<WORD>(d >> 16));
}

void DialogTemplateBuilder::Text(const std::string& utf8) {
  for (char16_t unit : W32Utf16FromUtf8(utf8.data(), utf8.size())) Word(unit);
  Word(0);
}

void DialogTemplateBuilder::Align() {
  while (bytes_.size() % 4) bytes_.push_back(0);
}

bool ReadTemplateSize(const void* dialogTemplate, short* cx, short* cy) {
  const BYTE* p = static_cast<const BYTE*>(dialogTemplate);
  if (p == nullptr) return false;
  // The size follows x and y. Standard: 4 + 4 + 2 + 2 + 2 = 14 bytes; the extended header has 8
  // more in front, for version, signature and help id.
  const BYTE* size = IsExtended(p) ? p + 22 : p + 14;
  *cx = static_cast<short>(ReadWord(size));
  *cy = static_cast<short>(ReadWord(size + 2));
  return true;
}

std::string ReadTemplateCaption(const void* dialogTemplate) {
  const BYTE* p = static_cast<const BYTE*>(dialogTemplate);
  if (p == nullptr) return std::string();
  p = IsExtended(p) ? p + 26 : p + 18;
  p = SkipField(p, nullptr);  // menu
  p = SkipField(p, nullptr);  // class
  std::string caption;
  SkipField(p, &caption);
  return caption;
}

}  // namespace afx_internal
