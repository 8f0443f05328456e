// String tables: strings are stored in blocks of 16, block n + 1 holding the
// strings n * 16 .. n * 16 + 15, each a length in UTF-16 code units followed
// by that many code units (no terminating NUL). An empty slot has length 0.
#include "le_read.h"
#include "module_table.h"
#include "utf16.h"

#include <win32/kernel.h>
#include <win32/resources.h>
#include <win32/utf.h>

#include <algorithm>
#include <cstring>

namespace w32res {
namespace {

struct StoredString {
  const BYTE *units = nullptr;
  size_t length = 0;  // code units
};

// String uID of the module. FALSE, with the last error set, when it is
// missing or empty, or when its block is damaged.
bool FindStoredString(HINSTANCE hInstance, UINT uID, StoredString &found) {
  const UINT block = uID / 16 + 1;
  if (block > 0xFFFF) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return false;
  }
  ResourceId type, name;
  type.ordinal = LOWORD(reinterpret_cast<ULONG_PTR>(RT_STRING));
  name.ordinal = static_cast<WORD>(block);
  DWORD error = 0;
  const ResourceEntry *entry = FindEntry(ResolveModule(hInstance), type, name, 0, error);
  if (entry == nullptr) {
    SetLastError(error);
    return false;
  }
  size_t offset = 0;
  for (UINT index = 0;; ++index) {
    if (entry->size - offset < 2) break;
    const size_t length = ReadLe16(entry->data + offset);
    offset += 2;
    if ((entry->size - offset) / 2 < length) break;
    if (index == uID % 16) {
      if (length == 0) break;
      found.units = entry->data + offset;
      found.length = length;
      return true;
    }
    offset += 2 * length;
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return false;
}

std::string Utf8FromStored(const StoredString &stored) {
  const std::u16string units = ReadUtf16(stored.units, stored.length);
  return W32Utf8FromUtf16(units.data(), units.size());
}

}  // namespace
}  // namespace w32res

using namespace w32res;

int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int nBufferMax) {
  if (lpBuffer == nullptr || nBufferMax <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  lpBuffer[0] = '\0';
  StoredString stored;
  if (!FindStoredString(hInstance, uID, stored)) return 0;
  const std::string text = Utf8FromStored(stored);
  const size_t copied = Utf8PrefixLength(text, static_cast<size_t>(nBufferMax) - 1);
  std::memcpy(lpBuffer, text.data(), copied);
  lpBuffer[copied] = '\0';
  return static_cast<int>(copied);
}

int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int nBufferMax) {
  if (lpBuffer == nullptr || nBufferMax < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  StoredString stored;
  const bool exists = FindStoredString(hInstance, uID, stored);
  if (nBufferMax == 0) {
    // The caller receives a pointer to the stored text. Images start on a
    // 4-byte boundary and records keep their data aligned, so the text is
    // properly aligned for WCHAR.
    const WCHAR *text = exists ? reinterpret_cast<const WCHAR *>(stored.units) : nullptr;
    std::memcpy(lpBuffer, &text, sizeof text);
    return exists ? static_cast<int>(stored.length) : 0;
  }
  lpBuffer[0] = u'\0';
  if (!exists) return 0;
  const std::u16string text = ReadUtf16(stored.units, stored.length);
  size_t copied = std::min(text.size(), static_cast<size_t>(nBufferMax) - 1);
  // Never leave half of a surrogate pair at the end.
  if (copied > 0 && copied < text.size() && text[copied - 1] >= 0xD800 && text[copied - 1] <= 0xDBFF) --copied;
  std::copy_n(text.begin(), copied, lpBuffer);
  lpBuffer[copied] = u'\0';
  return static_cast<int>(copied);
}

BOOL W32LoadStringText(HINSTANCE hInstance, UINT uID, std::string &text) {
  StoredString stored;
  if (!FindStoredString(hInstance, uID, stored)) return FALSE;
  text = Utf8FromStored(stored);
  return TRUE;
}
