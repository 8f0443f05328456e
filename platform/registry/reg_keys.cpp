// Opening, creating, closing, deleting and flushing keys.
#include <win32/registry.h>

#include "registry_names.h"
#include "registry_schema.h"
#include "registry_state.h"

using w32reg::HandleTable;
using w32reg::Registry;
using w32reg::RegistryStore;
using w32reg::ResolveKey;

namespace {

// Counts every id up to and including kLocalMachineId as predefined, so ordinary keys need larger
// ids, or the delete calls below refuse them.
bool IsPredefinedRow(int64_t id) { return id <= w32reg::kLocalMachineId; }

// A handle of `hKey` itself: checks that it names an existing key.
LONG CheckHandle(HKEY hKey) {
  // Asks for no rights (0) and drops the id, as only the success of the lookup matters.
  return Registry::Get().Run([&](RegistryStore &store, HandleTable &handles) -> LONG {
    return store.Transact(false, [&]() -> LONG {
      int64_t id = 0;
      return ResolveKey(store, handles, hKey, 0, &id);
    });
  });
}

}  // namespace

W32_API LONG RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
  if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  std::vector<std::string> names;
  // The path is split before the registry is entered, so a malformed name fails without a
  // transaction.
  if (LONG error = w32reg::SplitKeyPath(lpSubKey, &names)) return error;
  return Registry::Get().Run([&](RegistryStore &store, HandleTable &handles) -> LONG {
    int64_t target = 0;
    LONG error = store.Transact(false, [&]() -> LONG {
      int64_t start = 0;
      // No right is demanded of the starting handle; samDesired applies to the new handle only.
      if (LONG e = ResolveKey(store, handles, hKey, 0, &start)) return e;
      auto found = store.FindPath(start, names);
      if (!found) return ERROR_FILE_NOT_FOUND;
      target = *found;
      return ERROR_SUCCESS;
    });
    // The handle is added only once the transaction has succeeded, which is why `target` lives
    // outside the inner lambda. On failure no handle exists and *phkResult stays null.
    if (error == ERROR_SUCCESS) *phkResult = handles.Add(target, w32reg::KeyRights(samDesired));
    return error;
  });
}

W32_API LONG RegOpenKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
  // Without a name the caller gets hKey itself back, not a second handle, so closing the result
  // also closes the original unless it is predefined.
  if (lpSubKey == nullptr || *lpSubKey == '\0') {
    LONG error = CheckHandle(hKey);
    *phkResult = error == ERROR_SUCCESS ? hKey : nullptr;
    return error;
  }
  // This form has no parameter for rights, so it asks for MAXIMUM_ALLOWED.
  return RegOpenKeyEx(hKey, lpSubKey, 0, MAXIMUM_ALLOWED, phkResult);
}

// Volatile keys, links and backup semantics are not kept on this system; those
// options are refused rather than silently giving an ordinary key.
W32_API LONG RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD dwOptions,
                            REGSAM samDesired, const LPSECURITY_ATTRIBUTES, PHKEY phkResult,
                            LPDWORD lpdwDisposition) {
  if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  // A null name is an error here, while RegOpenKeyEx hands it on to SplitKeyPath.
  if (lpSubKey == nullptr || dwOptions != REG_OPTION_NON_VOLATILE) return ERROR_INVALID_PARAMETER;
  std::vector<std::string> names;
  if (LONG error = w32reg::SplitKeyPath(lpSubKey, &names)) return error;
  return Registry::Get().Run([&](RegistryStore &store, HandleTable &handles) -> LONG {
    int64_t target = 0;
    bool created = false;
    // Passes true because keys may be written; calls that only look things up pass false.
    LONG error = store.Transact(true, [&]() -> LONG {
      int64_t start = 0;
      if (LONG e = ResolveKey(store, handles, hKey, 0, &start)) return e;
      target = store.CreatePath(start, names, &created);
      return ERROR_SUCCESS;
    });
    // Returning here leaves *phkResult null and the disposition unwritten, so `created` is
    // reported only for a transaction that succeeded.
    if (error != ERROR_SUCCESS) return error;
    *phkResult = handles.Add(target, w32reg::KeyRights(samDesired));
    if (lpdwDisposition) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
  });
}

W32_API LONG RegCreateKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
  // Nothing is created without a name: as in RegOpenKey, hKey itself comes back if it names an
  // existing key.
  if (lpSubKey == nullptr || *lpSubKey == '\0') {
    LONG error = CheckHandle(hKey);
    *phkResult = error == ERROR_SUCCESS ? hKey : nullptr;
    return error;
  }
  return RegCreateKeyEx(hKey, lpSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, MAXIMUM_ALLOWED,
                        nullptr, phkResult, nullptr);
}

W32_API LONG RegCloseKey(HKEY hKey) {
  // Predefined keys are not removed from the handle table, so closing one changes nothing and may
  // be repeated.
  if (w32reg::PredefinedKeyId(hKey)) return ERROR_SUCCESS;
  return Registry::Get().Run([&](RegistryStore &, HandleTable &handles) -> LONG {
    return handles.Remove(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
  });
}

// The rights to delete a key are those of the key itself, not of the handle
// the name is given relative to; a predefined key cannot be deleted.
W32_API LONG RegDeleteKey(HKEY hKey, LPCSTR lpSubKey) {
  if (lpSubKey == nullptr) return ERROR_INVALID_PARAMETER;
  std::vector<std::string> names;
  if (LONG error = w32reg::SplitKeyPath(lpSubKey, &names)) return error;
  return Registry::Get().Run([&](RegistryStore &store, HandleTable &handles) -> LONG {
    return store.Transact(true, [&]() -> LONG {
      int64_t start = 0;
      if (LONG e = ResolveKey(store, handles, hKey, 0, &start)) return e;
      auto target = store.FindPath(start, names);
      if (!target) return ERROR_FILE_NOT_FOUND;
      // Only a key without sub-keys can go this way; RegDeleteTree takes a whole branch. The
      // checks and the deletion share one transaction, so they act on the same state.
      if (IsPredefinedRow(*target) || store.HasSubKeys(*target)) return ERROR_ACCESS_DENIED;
      store.DeleteKey(*target);
      return ERROR_SUCCESS;
    });
  });
}

// The handle needs the rights to delete, enumerate and query, and to set
// values when there are values to delete.
W32_API LONG RegDeleteTree(HKEY hKey, LPCSTR lpSubKey) {
  std::vector<std::string> names;
  if (LONG error = w32reg::SplitKeyPath(lpSubKey, &names)) return error;
  return Registry::Get().Run([&](RegistryStore &store, HandleTable &handles) -> LONG {
    return store.Transact(true, [&]() -> LONG {
      int64_t start = 0;
      if (LONG e = ResolveKey(store, handles, hKey,
                              DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE, &start)) {
        return e;
      }
      auto target = store.FindPath(start, names);
      if (!target) return ERROR_FILE_NOT_FOUND;
      // With a name the key itself goes along with its contents; without one only what lies below
      // hKey is deleted. A predefined key can therefore be emptied but not removed.
      bool withSelf = !names.empty();
      if (withSelf && IsPredefinedRow(*target)) return ERROR_ACCESS_DENIED;
      int64_t ignored = 0;
      // This second lookup only probes for KEY_SET_VALUE. Lacking that right is no error by
      // itself: the tree is then searched, and the call is refused only if it holds a value. The
      // check precedes DeleteTree, so a refusal deletes nothing.
      if (ResolveKey(store, handles, hKey, KEY_SET_VALUE, &ignored) != ERROR_SUCCESS &&
          store.TreeHasValues(*target)) {
        return ERROR_ACCESS_DENIED;
      }
      store.DeleteTree(*target, withSelf);
      return ERROR_SUCCESS;
    });
  });
}

W32_API LONG RegFlushKey(HKEY hKey) {
  return Registry::Get().Run([&](RegistryStore &store, HandleTable &handles) -> LONG {
    LONG error = store.Transact(false, [&]() -> LONG {
      int64_t id = 0;
      return ResolveKey(store, handles, hKey, 0, &id);
    });
    // The key serves only to validate the handle; Flush takes no key and runs after the
    // transaction has ended, and its result becomes that of the call.
    return error == ERROR_SUCCESS ? store.Flush() : error;
  });
}
