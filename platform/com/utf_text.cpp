// BSTRs from UTF-8 text and back; the conversion itself is the kernel's.
#include <win32/oleauto.h>

BSTR W32BstrFromUtf8(const char* text) {
  if (!text) return nullptr;
  std::u16string wide = W32Utf16FromUtf8(text);
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

std::string W32Utf8FromBstr(BSTR bstr) { return W32Utf8FromUtf16(bstr, SysStringLen(bstr)); }
