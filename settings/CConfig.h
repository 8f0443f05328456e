// CConfig: the settings store. Every setting is a text value (REG_SZ) below
// HKEY_CURRENT_USER\<root>\<section>\<key>. Get operations fall back to the
// caller's default on any failure, Set operations drop what they cannot
// write; both only log (mask 128). Names are matched without regard to case.
#pragma once

#include <afx/CString.h>
#include <win32/types.h>

#include <cstdio>
#include <functional>
#include <string>

class W32_API CConfig {
public:
  // Base path = root + "\" + section + "\"; also records the running module's folder.
  void Init(const char* section, const char* root);
  // The module folder with its trailing separator ("" when unknown).
  char* GetModuleDir() { return m_moduleDir; }
  const char* GetBasePath() const { return m_basePath; }
  const char* GetRoot() const { return m_root; }

  void GetCfgStr(const char* key, const char* name, const char* defaultText, char* buffer, int size);
  int GetCfgInt(const char* key, const char* name, int defaultValue);
  int GetCfgBool(const char* key, const char* name, int defaultValue);
  LONG GetCfgLong(const char* key, const char* name, LONG defaultValue);
  double GetCfgFloat(const char* key, const char* name, float defaultValue);
  LONG GetCfgColor(const char* scheme, const char* name, LONG defaultValue);

  void SetCfgVal(const char* key, const char* name, const char* text);
  void SetCfgStr(const char* key, const char* name, const char* text) { SetCfgVal(key, name, text); }
  void SetCfgInt(const char* key, const char* name, int value);
  void SetCfgBool(const char* key, const char* name, int value);
  void SetCfgLong(const char* key, const char* name, LONG value);
  void SetCfgFloat(const char* key, const char* name, float value);
  void SetCfgColor(const char* scheme, const char* name, LONG value);

  // Name of the index-th sub-key of root (key null) or root\key: 1 found, 0 at the end or on error.
  int EnumSectionNames(const char* key, int index, char* buffer, int size);
  // Number of sub-keys of base path + key, and the longest sub-key name (no terminator).
  int GetNumSubKeys(const char* key, int* longestName);
  // Names of sub-keys 0..count-1 into consecutive slots of slotSize bytes; returns 0.
  int GetSubKeyNames(const char* key, char* names, int slotSize, int count);
  // Deletes base path + key + "\" + name (base path + name for an empty key; root + "\" +
  // name when key is null) with
  // everything below it: 1 on success, else 0.
  int RemoveSubKey(const char* key, const char* name);
  // Whether base path + key exists.
  BOOL KeyExists(const char* key);
  // Recursive delete of parent\name: 0 or the registry's error; 1010 for a missing or empty name.
  LONG RemoveKeyTree(HKEY parent, const char* name);

  int GetNumColorSchemes(int* longestName) { return GetNumSubKeys("colorSchemes", longestName); }
  int GetColorSchemeNames(char* names, int slotSize, int count) {
    return GetSubKeyNames("colorSchemes", names, slotSize, count);
  }
  int RemoveColorScheme(const char* scheme) { return RemoveSubKey("colorSchemes", scheme); }
  void GetColorSchemeKey(const char* scheme, CString& key);

  // REGEDIT4 text files. Export: 1 when the file was written whole; else 0 and,
  // when asked, the cause in words. Import: 1 when the file was read to its
  // end without a refused line (a refused file writes nothing); it only writes
  // keys at or below this store's root, skipping (and logging) the others with
  // their values, and counts them in *skippedKeys when asked.
  int ExportConfig(const char* keyName, const char* path, CString* failure = nullptr);
  int ExportKey(const char* fullKey, FILE* file);
  int ImportConfig(const char* path, int* skippedKeys = nullptr);
  // A check of a value the import would write: its key's path below the root, its name ("" for the default
  // value) and its text; "" takes it, anything else says what is wrong with it.
  using ImportValueCheck =
      std::function<std::string(const std::string& key, const std::string& name, const std::string& value)>;
  // 1 when ImportConfig would take the file and every value passes the check (nothing is written); else 0
  // and, when asked, the line refused and what is wrong in it.
  int IsImportable(const char* path, CString* failure = nullptr, const ImportValueCheck& check = {});

private:
  int ImportFile(const char* path, bool write, int* skippedKeys, std::string* fault, const ImportValueCheck* check);
  int ImportLines(FILE* file, bool write, int* skippedKeys, std::string& fault, const ImportValueCheck* check);
  BOOL BuildKeyPath(char* out, const char* prefix, const char* key, const char* where);
  LONG ReadText(const char* keyPath, const char* name, char* buffer, int size, const char* who);
  void WriteText(const char* keyPath, const char* name, const char* text, const char* who);

  char m_basePath[512] = "";
  char m_moduleDir[256] = "";
  CString m_root;
  CString m_exportFailure;  // the first cause of a failed export, in words
};
