// Builds DIALOGEX templates in memory for the dialogs this library makes itself (message boxes, common
// dialogs); coordinates are in dialog units.
#pragma once

#include <win32/controls.h>

#include <string>
#include <vector>

namespace w32c {

class TemplateWriter {
 public:
  TemplateWriter(DWORD style, const std::string &title, short x, short y, short cx, short cy);
  void add(const char *className, const std::string &text, DWORD id, DWORD style, short x, short y, short cx,
           short cy, DWORD exStyle = 0);
  // The finished template (valid until the writer changes).
  const DLGTEMPLATE *get();

 private:
  void word(WORD w);
  void dword(DWORD d);
  void text(const std::string &s);
  void align();
  std::vector<BYTE> bytes_;
  WORD count_ = 0;
  size_t countAt_ = 0;
};

}  // namespace w32c
