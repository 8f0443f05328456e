// Finding resources and reaching their data.
#include "module_table.h"

#include <win32/kernel.h>
#include <win32/resources.h>
#include <win32/utf.h>

namespace w32res {
namespace {

// An HRSRC is the address of a ResourceEntry in the module table, so the cast alone proves nothing
// about the handle.
const ResourceEntry *AsEntry(HRSRC hResInfo) { return reinterpret_cast<const ResourceEntry *>(hResInfo); }

// The entry hResInfo names, provided it belongs to hModule.
const ResourceEntry *EntryOf(HMODULE hModule, HRSRC hResInfo) {
  const ResourceEntry *entry = AsEntry(hResInfo);
  // IsEntryOf only compares addresses, so a handle from another module is refused before any of
  // its fields is read.
  if (entry == nullptr || !IsEntryOf(ResolveModule(hModule), entry)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return entry;
}

}  // namespace
}  // namespace w32res

using namespace w32res;

// Type comes before name here, while FindResource takes name first and swaps them in its call. On
// success the last error is left as it was.
HRSRC FindResourceEx(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage) {
  ResourceId type, name;
  if (!ResourceIdFromArgument(lpType, type) || !ResourceIdFromArgument(lpName, name)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DWORD error = 0;
  const ResourceEntry *entry = FindEntry(ResolveModule(hModule), type, name, wLanguage, error);
  if (entry == nullptr) SetLastError(error);
  return reinterpret_cast<HRSRC>(const_cast<ResourceEntry *>(entry));
}

HRSRC FindResource(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
  // This language id is 0, which makes FindEntry rank the languages present instead of demanding
  // one.
  return FindResourceEx(hModule, lpType, lpName, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
}

HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo) {
  const ResourceEntry *entry = EntryOf(hModule, hResInfo);
  // The HGLOBAL is a pointer straight into the registered image, not a copy. It lasts as long as
  // the image, and LockResource can hand it back unchanged.
  return entry ? const_cast<BYTE *>(entry->data) : nullptr;
}

LPVOID LockResource(HGLOBAL hResData) { return hResData; }

DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo) {
  const ResourceEntry *entry = EntryOf(hModule, hResInfo);
  return entry ? entry->size : 0;
}

// LoadResource allocates nothing, so there is nothing to release; in Win32, FALSE is this call's
// success value.
BOOL FreeResource(HGLOBAL) { return FALSE; }

BOOL EnumResourceNames(HMODULE hModule, LPCSTR lpType, ENUMRESNAMEPROC lpEnumFunc, LONG_PTR lParam) {
  ResourceId type;
  if (lpEnumFunc == nullptr || !ResourceIdFromArgument(lpType, type)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The names are collected first: the callback may look resources up itself.
  DWORD error = 0;
  std::vector<ResourceId> names;
  for (const ResourceEntry *entry : EntriesOfType(ResolveModule(hModule), type, error)) {
    bool seen = false;
    // A name stored in several languages has one entry for each, yet is reported once, at its
    // first position.
    for (const ResourceId &name : names) seen = seen || SameResourceId(name, entry->name);
    if (!seen) names.push_back(entry->name);
  }
  if (names.empty()) {
    SetLastError(error);
    return FALSE;
  }
  for (const ResourceId &name : names) {
    if (name.named) {
      // The converted text lives only for this call, so a callback that wants to keep the name
      // must copy it.
      std::string text = W32Utf8FromUtf16(name.name.data(), name.name.size());
      if (!lpEnumFunc(hModule, lpType, text.data(), lParam)) break;
    } else if (!lpEnumFunc(hModule, lpType, MAKEINTRESOURCE(name.ordinal), lParam)) {
      break;
    }
  }
  return TRUE;
}
