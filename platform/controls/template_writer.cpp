// Building DIALOGEX templates in memory.
#include "template_writer.h"

#include <cstring>

namespace w32c {

void TemplateWriter::word(WORD w) {
  bytes_.push_back(static_cast<BYTE>(w & 0xFF));
  bytes_.push_back(static_cast<BYTE>(w >> 8));
}

void TemplateWriter::dword(DWORD d) {
  word(static_cast<WORD>(d & 0xFFFF));
  word(static_cast<WORD>(d >> 16));
}

// UTF-8 to UTF-16, then the terminator.
void TemplateWriter::text(const std::string &s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    int n;
    if (c < 0x80) { cp = c; n = 1; }
    else if ((c >> 5) == 6) { cp = c & 0x1F; n = 2; }
    else if ((c >> 4) == 14) { cp = c & 0x0F; n = 3; }
    else { cp = c & 0x07; n = 4; }
    for (int k = 1; k < n && i + static_cast<size_t>(k) < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    i += static_cast<size_t>(n);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      word(static_cast<WORD>(0xD800 + (cp >> 10)));
      word(static_cast<WORD>(0xDC00 + (cp & 0x3FF)));
    } else {
      word(static_cast<WORD>(cp));
    }
  }
  word(0);
}

void TemplateWriter::align() {
  while (bytes_.size() % 4) bytes_.push_back(0);
}

TemplateWriter::TemplateWriter(DWORD style, const std::string &title, short x, short y, short cx, short cy) {
  word(1);
  word(0xFFFF);
  dword(0);  // help id
  dword(0);  // extended style
  dword(style | DS_SETFONT);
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
  std::memcpy(bytes_.data() + countAt_, &count_, sizeof count_);
}

const DLGTEMPLATE *TemplateWriter::get() {
  align();
  return reinterpret_cast<const DLGTEMPLATE *>(bytes_.data());
}

}  // namespace w32c
