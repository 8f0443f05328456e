// Reading, writing and deleting values.
#include <cstring>

#include <win32/registry.h>

#include "registry_buffers.h"
#include "registry_names.h"
#include "registry_state.h"

using w32reg::HandleTable;
using w32reg::Registry;
using w32reg::RegistryStore;
using w32reg::ResolveKey;

namespace {

// A null name and "" both address the key's default value, which RegSetValue stores under the
// empty name.
const char *ValueName(LPCSTR name) { return name ? name : ""; }

}  // namespace

W32_API LONG RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                             LPBYTE lpData, LPDWORD lpcbData) {
  // A null lpData with a size pointer is a size query. Data without a size is refused because
  // nothing would bound the copy.
  if (lpReserved != nullptr || (lpData != nullptr && lpcbData == nullptr)) {
    return ERROR_INVALID_PARAMETER;
  }
  return Registry::Get().Run([&](RegistryStore &store, HandleTable &handles) -> LONG {
    // The flag is false in the two query calls and true in the three calls that change the store.
    return store.Transact(false, [&]() -> LONG {
      int64_t key = 0;
      if (LONG e = ResolveKey(store, handles, hKey, KEY_QUERY_VALUE, &key)) return e;
      auto value = store.GetValue(key, ValueName(lpValueName));
      if (!value) return ERROR_FILE_NOT_FOUND;
      // The type is written before the data is copied, so the caller gets it even when the buffer
      // proves too small.
      if (lpType) *lpType = value->type;
      return w32reg::CopyData(value->data, lpData, lpcbData);
    });
  });
}

W32_API LONG RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE *lpData,
                           DWORD cbData) {
  // Null data with a count of 0 is accepted and stores an empty value. The name length is checked
  // before the store is touched.
  if ((lpData == nullptr && cbData != 0) || w32reg::ValueNameTooLong(lpValueName)) {
    return ERROR_INVALID_PARAMETER;
  }
  return Registry::Get().Run([&](RegistryStore &store, HandleTable &handles) -> LONG {
    return store.Transact(true, [&]() -> LONG {
      int64_t key = 0;
      if (LONG e = ResolveKey(store, handles, hKey, KEY_SET_VALUE, &key)) return e;
      store.SetValue(key, ValueName(lpValueName), dwType, lpData, cbData);
      return ERROR_SUCCESS;
    });
  });
}

// The default value of a key that has none reads as an empty string, as every
// key had a text value in the registry this call comes from.
W32_API LONG RegQueryValue(HKEY hKey, LPCSTR lpSubKey, LPSTR lpData, PLONG lpcbData) {
  if (lpData != nullptr && lpcbData == nullptr) return ERROR_INVALID_PARAMETER;
  std::vector<std::string> names;
  // The path is split before the store is entered, so a malformed one costs no transaction.
  if (LONG error = w32reg::SplitKeyPath(lpSubKey, &names)) return error;
  return Registry::Get().Run([&](RegistryStore &store, HandleTable &handles) -> LONG {
    return store.Transact(false, [&]() -> LONG {
      int64_t start = 0;
      // With a sub-key, hKey is only the starting point and no right is asked of it. With an empty
      // path it is the key being read and needs KEY_QUERY_VALUE.
      if (LONG e = ResolveKey(store, handles, hKey, names.empty() ? KEY_QUERY_VALUE : 0, &start)) {
        return e;
      }
      auto key = store.FindPath(start, names);
      if (!key) return ERROR_FILE_NOT_FOUND;
      auto value = store.GetValue(*key, "");
      // The view covers one byte, the terminator, so a missing default value reports a size of 1
      // rather than 0.
      std::string_view bytes = value ? std::string_view(value->data) : std::string_view("", 1);
      if (lpcbData == nullptr) return ERROR_SUCCESS;
      // A negative size counts as 0. Cast directly, -1 would become 4294967295 and pass the size
      // check in CopyData.
      DWORD size = *lpcbData < 0 ? 0 : static_cast<DWORD>(*lpcbData);
      // CopyData works on an unsigned local, which is copied back even after ERROR_MORE_DATA so
      // that the caller learns the size needed.
      LONG result = w32reg::CopyData(bytes, reinterpret_cast<LPBYTE>(lpData), &size);
      *lpcbData = static_cast<LONG>(size);
      return result;
    });
  });
}

// Sets the default value of the sub-key (created when missing) to the text
// `lpData`; only REG_SZ is allowed and the size is that of the text.
W32_API LONG RegSetValue(HKEY hKey, LPCSTR lpSubKey, DWORD dwType, LPCSTR lpData, DWORD) {
  if (dwType != REG_SZ || lpData == nullptr) return ERROR_INVALID_PARAMETER;
  std::vector<std::string> names;
  if (LONG error = w32reg::SplitKeyPath(lpSubKey, &names)) return error;
  return Registry::Get().Run([&](RegistryStore &store, HandleTable &handles) -> LONG {
    return store.Transact(true, [&]() -> LONG {
      int64_t start = 0;
      // As in RegQueryValue, the handle needs the right only when it is itself the key being
      // changed.
      if (LONG e = ResolveKey(store, handles, hKey, names.empty() ? KEY_SET_VALUE : 0, &start)) {
        return e;
      }
      bool created = false;
      int64_t key = store.CreatePath(start, names, &created);
      // The terminator is stored too: "abc" takes 4 bytes, and RegQueryValue later reports 4.
      store.SetValue(key, "", REG_SZ, lpData, std::strlen(lpData) + 1);
      return ERROR_SUCCESS;
    });
  });
}

W32_API LONG RegDeleteValue(HKEY hKey, LPCSTR lpValueName) {
  return Registry::Get().Run([&](RegistryStore &store, HandleTable &handles) -> LONG {
    return store.Transact(true, [&]() -> LONG {
      int64_t key = 0;
      if (LONG e = ResolveKey(store, handles, hKey, KEY_SET_VALUE, &key)) return e;
      // Deleting a value that does not exist is reported as an error, not passed over as success.
      return store.DeleteValue(key, ValueName(lpValueName)) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
  });
}
