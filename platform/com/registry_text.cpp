// Text values below HKEY_CLASSES_ROOT, and removing keys with the parents
// they leave empty.
#include <win32/com.h>
#include <win32/registry.h>

#include <tqlog.h>

#include <cstring>

#include "com_internal.h"

// Creates the key if needed. With a null text only the key is made and no value is written; a null
// valueName means the key's default value.
HRESULT W32RegSetClassesText(const char* keyPath, const char* valueName, const char* text) {
  if (!keyPath || !*keyPath) return E_INVALIDARG;
  HKEY key = nullptr;
  LONG error = RegCreateKeyEx(HKEY_CLASSES_ROOT, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr);
  if (error == ERROR_SUCCESS && text) {
    error = RegSetValueEx(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          static_cast<DWORD>(strlen(text) + 1));
  }
  if (key) RegCloseKey(key);
  if (error != ERROR_SUCCESS) {
    _log(1, "COM registration: cannot write HKEY_CLASSES_ROOT\\%s (error %d)\n", keyPath, static_cast<int>(error));
    return REGDB_E_WRITEREGDB;
  }
  return S_OK;
}

// text is changed only on success. An empty value counts as found, so callers must test the return
// value and not the text.
bool W32RegGetClassesText(const char* keyPath, const char* valueName, std::string* text) {
  if (!keyPath || !text) return false;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, keyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  DWORD type = 0;
  DWORD size = 0;
  bool ok = false;
  // The first query only asks for type and size, so that the buffer can be made to fit.
  // REG_EXPAND_SZ is accepted, but its variables are returned unexpanded.
  if (RegQueryValueEx(key, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ)) {
    std::string buffer(size, '\0');
    if (RegQueryValueEx(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) ==
        ERROR_SUCCESS) {
      // The stored size normally includes the terminator, which must not become part of the
      // string: 4 bytes for "abc" are cut to 3 below.
      buffer.resize(size);
      while (!buffer.empty() && buffer.back() == '\0') buffer.pop_back();
      *text = buffer;
      ok = true;
    }
  }
  RegCloseKey(key);
  return ok;
}

namespace {

bool KeyExists(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// A key that cannot be opened or queried counts as not empty, so in doubt the pruning leaves it
// alone.
bool KeyIsEmpty(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD subKeys = 0, values = 0;
  LONG error = RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr,
                               nullptr, nullptr, nullptr);
  RegCloseKey(key);
  return error == ERROR_SUCCESS && subKeys == 0 && values == 0;
}

}  // namespace

HRESULT W32RemoveClassesTree(const std::string& path, int emptyParentsToPrune) {
  if (!KeyExists(path)) return S_FALSE;
  LONG error = RegDeleteTree(HKEY_CLASSES_ROOT, path.c_str());  // the key with everything below it
  // The key may vanish between the check above and the delete; that is as good as having removed
  // it.
  if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND) {
    _log(1, "COM registration: cannot remove HKEY_CLASSES_ROOT\\%s (error %d)\n", path.c_str(),
         static_cast<int>(error));
    return REGDB_E_WRITEREGDB;
  }
  std::string parent = path;
  // Works upwards one level at a time and stops at the first parent still in use. For A\B\C with a
  // limit of 2, A\B is tested and removed if empty, then A. With no backslash left there is no
  // parent below HKEY_CLASSES_ROOT, and the loop ends.
  for (int i = 0; i < emptyParentsToPrune; ++i) {
    size_t cut = parent.rfind('\\');
    if (cut == std::string::npos) break;
    parent.resize(cut);
    if (!KeyIsEmpty(parent)) break;
    RegDeleteKey(HKEY_CLASSES_ROOT, parent.c_str());
  }
  return S_OK;
}
