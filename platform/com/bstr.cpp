// BSTR strings: a 32-bit byte count stored before the first character and a
// zero character after the text.
#include <win32/oleauto.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kPrefix = sizeof(uint32_t);

// Room for byteLength bytes of text plus the prefix and a zero character;
// the text is left uninitialised.
BSTR Allocate(size_t byteLength) {
  if (byteLength > 0xFFFFFFFFu - kPrefix - sizeof(OLECHAR)) return nullptr;
  auto* block = static_cast<unsigned char*>(malloc(kPrefix + byteLength + sizeof(OLECHAR)));
  if (!block) return nullptr;
  uint32_t length = static_cast<uint32_t>(byteLength);
  memcpy(block, &length, kPrefix);
  memset(block + kPrefix + byteLength, 0, sizeof(OLECHAR));
  return reinterpret_cast<BSTR>(block + kPrefix);
}

unsigned char* BlockOf(BSTR bstr) { return reinterpret_cast<unsigned char*>(bstr) - kPrefix; }

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  return SysAllocStringLen(text, static_cast<UINT>(std::char_traits<char16_t>::length(text)));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT len) {
  BSTR bstr = Allocate(static_cast<size_t>(len) * sizeof(OLECHAR));
  if (bstr && text) memcpy(bstr, text, static_cast<size_t>(len) * sizeof(OLECHAR));
  return bstr;
}

BSTR SysAllocStringByteLen(LPCSTR bytes, UINT len) {
  // An odd byte count still ends with a whole zero character after the text.
  BSTR bstr = Allocate(len);
  if (bstr && bytes) memcpy(bstr, bytes, len);
  return bstr;
}

INT SysReAllocString(BSTR* bstr, const OLECHAR* text) {
  if (!bstr) return FALSE;
  BSTR copy = nullptr;
  if (text) {
    copy = SysAllocString(text);
    if (!copy) return FALSE;
  }
  SysFreeString(*bstr);
  *bstr = copy;
  return TRUE;
}

INT SysReAllocStringLen(BSTR* bstr, const OLECHAR* text, UINT len) {
  if (!bstr) return FALSE;
  BSTR copy = SysAllocStringLen(text, len);
  if (!copy) return FALSE;
  SysFreeString(*bstr);
  *bstr = copy;
  return TRUE;
}

void SysFreeString(BSTR bstr) {
  if (bstr) free(BlockOf(bstr));
}

UINT SysStringByteLen(BSTR bstr) {
  if (!bstr) return 0;
  uint32_t length;
  memcpy(&length, BlockOf(bstr), kPrefix);
  return length;
}

UINT SysStringLen(BSTR bstr) { return SysStringByteLen(bstr) / sizeof(OLECHAR); }
