// Enumerating sub-keys and values, and the summary of a key.
#include <win32/registry.h>

#include "registry_buffers.h"
#include "registry_state.h"

using w32reg::HandleTable;
using w32reg::Registry;
using w32reg::RegistryStore;
using w32reg::ResolveKey;

namespace {

// Splits the 64-bit time into the two 32-bit halves of a FILETIME: 0x100000002 gives high 1 and
// low 2. A null `out` means the caller does not want the time.
void SetFileTime(PFILETIME out, int64_t written) {
  if (out == nullptr) return;
  out->dwLowDateTime = static_cast<DWORD>(written & 0xffffffff);
  out->dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(written) >> 32);
}

// Keys carry no class text: an empty one goes to a buffer that has room.
LONG EmptyClass(LPSTR lpClass, LPDWORD lpcchClass) {
  if (lpcchClass == nullptr) return ERROR_SUCCESS;
  if (lpClass != nullptr) {
    // The size counts the terminator, so even an empty text needs room for one character; the
    // length reported afterwards is 0, without it. On failure the caller's size stays as it was.
    if (*lpcchClass < 1) return ERROR_MORE_DATA;
    lpClass[0] = '\0';
  }
  *lpcchClass = 0;
  return ERROR_SUCCESS;
}

}  // namespace

// Keeps no cursor between calls: each one resolves the key and looks up dwIndex afresh, so adding
// or deleting sub-keys during an enumeration can shift the positions.
W32_API LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName,
                          LPDWORD lpReserved, LPSTR lpClass, LPDWORD lpcchClass,
                          PFILETIME lpftLastWriteTime) {
  if (lpName == nullptr || lpcchName == nullptr || lpReserved != nullptr) {
    return ERROR_INVALID_PARAMETER;
  }
  return Registry::Get().Run([&](RegistryStore &store, HandleTable &handles) -> LONG {
    return store.Transact(false, [&]() -> LONG {
      int64_t key = 0;
      if (LONG e = ResolveKey(store, handles, hKey, KEY_ENUMERATE_SUB_KEYS, &key)) return e;
      auto row = store.SubKeyAt(key, dwIndex);
      // An index past the last sub-key is the normal end of a caller's loop that counts up from 0.
      if (!row) return ERROR_NO_MORE_ITEMS;
      if (LONG e = w32reg::CopyName(row->name, lpName, lpcchName)) return e;
      SetFileTime(lpftLastWriteTime, row->written);
      // Comes last, so when the class buffer is too small the name and time have already been
      // stored.
      return EmptyClass(lpClass, lpcchClass);
    });
  });
}

W32_API LONG RegEnumKey(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName) {
  // cchName is this function's own copy, so the length written back through its address is lost
  // and the caller gets only the name.
  return RegEnumKeyEx(hKey, dwIndex, lpName, &cchName, nullptr, nullptr, nullptr, nullptr);
}

W32_API LONG RegEnumValue(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName,
                          LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  // A data buffer without a size is refused, since its capacity would be unknown; a size without a
  // buffer is let through to CopyData.
  if (lpValueName == nullptr || lpcchValueName == nullptr || lpReserved != nullptr ||
      (lpData != nullptr && lpcbData == nullptr)) {
    return ERROR_INVALID_PARAMETER;
  }
  return Registry::Get().Run([&](RegistryStore &store, HandleTable &handles) -> LONG {
    return store.Transact(false, [&]() -> LONG {
      int64_t key = 0;
      if (LONG e = ResolveKey(store, handles, hKey, KEY_QUERY_VALUE, &key)) return e;
      auto value = store.ValueAt(key, dwIndex);
      if (!value) return ERROR_NO_MORE_ITEMS;
      // If the name does not fit, the call ends here with type and data untouched; a failure of
      // CopyData comes after both name and type are stored.
      if (LONG e = w32reg::CopyName(value->name, lpValueName, lpcchValueName)) return e;
      if (lpType) *lpType = value->type;
      return w32reg::CopyData(value->data, lpData, lpcbData);
    });
  });
}

// The key's class and security descriptor are not kept on this system: the
// class is empty and the descriptor size 0.
W32_API LONG RegQueryInfoKey(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved,
                             LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen,
                             LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                             LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen,
                             LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime) {
  if (lpReserved != nullptr) return ERROR_INVALID_PARAMETER;
  return Registry::Get().Run([&](RegistryStore &store, HandleTable &handles) -> LONG {
    return store.Transact(false, [&]() -> LONG {
      int64_t key = 0;
      if (LONG e = ResolveKey(store, handles, hKey, KEY_QUERY_VALUE, &key)) return e;
      // Done before the counts are stored, so a class buffer that is too small leaves all the
      // later outputs unwritten.
      if (LONG e = EmptyClass(lpClass, lpcchClass)) return e;
      // One Info result supplies the counts, the maximum lengths and the time; each output pointer
      // below may be null when its figure is not wanted.
      w32reg::KeyInfo info = store.Info(key);
      if (lpcSubKeys) *lpcSubKeys = info.subKeys;
      if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = info.maxSubKeyName;
      if (lpcbMaxClassLen) *lpcbMaxClassLen = 0;
      if (lpcValues) *lpcValues = info.values;
      if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = info.maxValueName;
      if (lpcbMaxValueLen) *lpcbMaxValueLen = info.maxValueData;
      if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
      SetFileTime(lpftLastWriteTime, info.written);
      return ERROR_SUCCESS;
    });
  });
}
