// CConfig: listing, counting and deleting sub-keys.
#include <CConfig.h>

#include <tqlog.h>
#include <win32/kernel.h>
#include <win32/registry.h>

#include <string>

namespace {
// The bound includes the terminator, so a path of 1023 characters is the longest that fits.
constexpr int kKeyPathSize = 1024;
}

// Builds its path from m_root, so it lists the sections themselves and not what lies below
// m_basePath. A caller counts index up from 0 until the result is 0; a failure ends the listing in
// the same way.
int CConfig::EnumSectionNames(const char* key, int index, char* buffer, int size) {
  std::string path = m_root.str();
  if (key) path += std::string("\\") + key;
  if (path.size() >= kKeyPathSize || size <= 0 || index < 0) return 0;
  HKEY h = nullptr;
  LONG error = RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &h);
  if (error != ERROR_SUCCESS) {
    _log(128, "CConfig::EnumSectionNames, could not open key \"%s\", error=%ld\n", path.c_str(),
         static_cast<long>(error));
    return 0;
  }
  // Goes in as the room in buffer, terminator included, and comes back as the length of the name
  // without it.
  DWORD length = static_cast<DWORD>(size);
  error = RegEnumKeyEx(h, static_cast<DWORD>(index), buffer, &length, nullptr, nullptr, nullptr, nullptr);
  RegCloseKey(h);
  if (error == ERROR_SUCCESS) {
    _log(128, "CConfig::EnumSectionNames, found section \"%s\"\n", buffer);
    return 1;
  }
  if (error != ERROR_NO_MORE_ITEMS) _log(128, "CConfig::EnumSectionNames, error=%ld\n", static_cast<long>(error));
  return 0;
}

// longestName is cleared first, so each failing return leaves 0 there. The length comes without a
// terminator: slots for GetSubKeyNames need one character more, 19 for a longest name of 18.
int CConfig::GetNumSubKeys(const char* key, int* longestName) {
  if (longestName) *longestName = 0;
  char path[kKeyPathSize];
  if (!BuildKeyPath(path, m_basePath, key, "CConfig::GetNumSubKeys")) return 0;
  HKEY h = nullptr;
  LONG error = RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &h);
  if (error != ERROR_SUCCESS) {
    _log(128, "CConfig::GetNumSubKeys, could not open key \"%s\", error=%ld\n", path, static_cast<long>(error));
    return 0;
  }
  DWORD count = 0, longest = 0;
  error = RegQueryInfoKey(h, nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr);
  RegCloseKey(h);
  if (error != ERROR_SUCCESS) {
    _log(128, "CConfig::GetNumSubKeys, could not query key \"%s\", error=%ld\n", path, static_cast<long>(error));
    return 0;
  }
  if (longestName) *longestName = static_cast<int>(longest);
  return static_cast<int>(count);
}

// Fills count slots of fixed width. The result is 0 on each path, so the names are read from the
// slots, which stay untouched when the key can't be opened.
int CConfig::GetSubKeyNames(const char* key, char* names, int slotSize, int count) {
  char path[kKeyPathSize];
  if (slotSize <= 0 || !BuildKeyPath(path, m_basePath, key, "CConfig::GetSubKeyNames")) return 0;
  HKEY h = nullptr;
  LONG error = RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &h);
  if (error != ERROR_SUCCESS) {
    _log(128, "CConfig::GetSubKeyNames, could not open key \"%s\", error=%ld\n", path, static_cast<long>(error));
    return 0;
  }
  for (int i = 0; i < count; ++i) {
    // With slotSize 19 the third name starts at byte 38.
    char* slot = names + static_cast<size_t>(i) * static_cast<size_t>(slotSize);
    DWORD length = static_cast<DWORD>(slotSize);
    if (RegEnumKeyEx(h, static_cast<DWORD>(i), slot, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
        length < static_cast<DWORD>(slotSize))
      slot[length] = '\0';
    else
      slot[0] = '\0';  // a name that could not be fetched reads as empty
  }
  RegCloseKey(h);
  return 0;
}

// A null key leaves out the section: after Init with "Section", a null key and the name "Section"
// remove m_root\Section, while "Presets" and "Preset1" remove m_root\Section\Presets\Preset1.
// m_basePath already ends in a backslash, m_root does not.
int CConfig::RemoveSubKey(const char* key, const char* name) {
  // An empty name would name the parent itself and delete all of it.
  if (!name || !*name) {
    _log(128, "CConfig::RemoveSubKey could not remove key \"%s\", error=%ld\n", key ? key : "", 1010L);
    return 0;
  }
  // An empty key names the base path itself.
  std::string path = !key ? m_root.str() + "\\" + name
                     : *key ? std::string(m_basePath) + key + "\\" + name
                            : std::string(m_basePath) + name;
  LONG error = path.size() < kKeyPathSize ? RemoveKeyTree(HKEY_CURRENT_USER, path.c_str()) : ERROR_BADKEY;
  if (error != ERROR_SUCCESS) {
    _log(128, "CConfig::RemoveSubKey could not remove key \"%s\", error=%ld\n", path.c_str(), static_cast<long>(error));
    return 0;
  }
  return 1;
}

// Deletes depth first, because RegDeleteKey refuses a key that still has sub-keys. A failure stops
// the work at once, and what was deleted before it stays deleted.
LONG CConfig::RemoveKeyTree(HKEY parent, const char* name) {
  if (!name || !*name) return ERROR_BADKEY;
  HKEY h = nullptr;
  LONG error = RegOpenKeyEx(parent, name, 0, KEY_ENUMERATE_SUB_KEYS | DELETE, &h);
  if (error != ERROR_SUCCESS) return error;
  for (;;) {
    char sub[kKeyPathSize];
    DWORD length = sizeof sub;
    // The index stays 0: deleting a child moves the next one to the front, and counting up would
    // skip keys.
    error = RegEnumKeyEx(h, 0, sub, &length, nullptr, nullptr, nullptr, nullptr);
    if (error == ERROR_NO_MORE_ITEMS) break;
    if (error == ERROR_SUCCESS) error = RemoveKeyTree(h, sub);
    // Going on after a failure would fetch the same undeleted child without end.
    if (error != ERROR_SUCCESS) {
      RegCloseKey(h);
      return error;
    }
  }
  error = RegDeleteKey(parent, name);
  RegCloseKey(h);
  return error;
}

// FALSE also covers a key that is there but can't be opened for reading.
BOOL CConfig::KeyExists(const char* key) {
  char path[kKeyPathSize];
  if (!BuildKeyPath(path, m_basePath, key, "CConfig::KeyExists")) return FALSE;
  HKEY h = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &h) != ERROR_SUCCESS) return FALSE;
  RegCloseKey(h);
  return TRUE;
}
