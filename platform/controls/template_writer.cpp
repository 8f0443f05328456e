// Building DIALOGEX templates in memory.
#include "template_writer.h"

#include <win32/utf.h>

#include <cstring>

namespace w32c {

// Low byte first, the order a template has in memory: 0x1234 is stored as 34 12. dword and text
// are built on this, so they keep the same order.
void TemplateWriter::word(WORD w) {
  bytes_.push_back(static_cast<BYTE>(w & 0xFF));
  bytes_.push_back(static_cast<BYTE>(w >> 8));
}

void TemplateWriter::dword(DWORD d) {
  word(static_cast<WORD>(d & 0xFFFF));
  word(static_cast<WORD>(d >> 16));
}

// UTF-16, then the terminator.
void TemplateWriter::text(const std::string &s) {
  for (char16_t unit : W32Utf16FromUtf8(s.data(), s.size())) word(unit);
  word(0);
}

// Pads with zeros to a multiple of four, counted from the start of the buffer: 30 bytes grow to
// 32, and 32 stay as they are.
void TemplateWriter::align() {
  while (bytes_.size() % 4) bytes_.push_back(0);
}

TemplateWriter::TemplateWriter(DWORD style, const std::string &title, short x, short y, short cx, short cy) {
  // Version 1 and the 0xFFFF signature tell the system that this is a DIALOGEX template, not a
  // plain DLGTEMPLATE.
  word(1);
  word(0xFFFF);
  dword(0);  // help id
  dword(0);  // extended style
  // DS_SETFONT is forced because the font fields after the title are written every time, and they
  // are read just when this style is set.
  dword(style | DS_SETFONT);
  // An offset, not a pointer: the vector may move its bytes as it grows.
  countAt_ = bytes_.size();
  word(0);
  word(static_cast<WORD>(x));
  word(static_cast<WORD>(y));
  word(static_cast<WORD>(cx));
  word(static_cast<WORD>(cy));
  word(0);  // no menu
  word(0);  // the dialog class
  text(title);
  word(8);  // point size
  word(FW_NORMAL);
  bytes_.push_back(0);  // italic
  bytes_.push_back(1);  // DEFAULT_CHARSET
  text("MS Sans Serif");
}

void TemplateWriter::add(const char *className, const std::string &caption, DWORD id, DWORD style, short x, short y,
                         short cx, short cy, DWORD exStyle) {
  // Each item of a template has to start on a four-byte boundary, and the strings before it can
  // end anywhere.
  align();
  dword(0);
  dword(exStyle);
  dword(style | WS_CHILD | WS_VISIBLE);
  word(static_cast<WORD>(x));
  word(static_cast<WORD>(y));
  word(static_cast<WORD>(cx));
  word(static_cast<WORD>(cy));
  dword(id);
  text(className);
  text(caption);
  word(0);  // no creation data
  ++count_;
  // The header's item count is patched after every add, so the template is complete whenever get
  // is called.
  std::memcpy(bytes_.data() + countAt_, &count_, sizeof count_);
}

const DLGTEMPLATE *TemplateWriter::get() {
  align();
  return reinterpret_cast<const DLGTEMPLATE *>(bytes_.data());
}

}  // namespace w32c
