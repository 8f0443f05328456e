// Writes dialog templates in memory (the resource format the dialog manager
// reads) and reads the size and caption of existing ones.
#pragma once

#include <win32/types.h>

#include <string>
#include <vector>

namespace afx_internal {

class DialogTemplateBuilder {
public:
  // A dialog in dialog units, with DS_SETFONT and the given font.
  DialogTemplateBuilder(DWORD style, short x, short y, short cx, short cy, const std::string& title,
                        const std::string& face, WORD pointSize);
  // An item of a predefined class (0x0080 button, 0x0081 edit, 0x0082 static ...).
  void AddItem(DWORD style, short x, short y, short cx, short cy, WORD id, WORD predefinedClass,
               const std::string& text);
  // An item of a named class.
  void AddItem(DWORD style, short x, short y, short cx, short cy, WORD id, const std::string& className,
               const std::string& text);
  const std::vector<BYTE>& Bytes() const { return bytes_; }

private:
  void Word(WORD w);
  void Dword(DWORD d);
  void Text(const std::string& utf8);
  void Align();
  void Header(DWORD style, short x, short y, short cx, short cy, WORD id);
  std::vector<BYTE> bytes_;
  size_t countOffset_;
};

// The size (dialog units) and caption of a template, standard or extended.
bool ReadTemplateSize(const void* dialogTemplate, short* cx, short* cy);
std::string ReadTemplateCaption(const void* dialogTemplate);

}  // namespace afx_internal
