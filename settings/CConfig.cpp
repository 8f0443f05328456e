// CConfig: initialisation and key paths.
#include <CConfig.h>

#include <tqlog.h>
#include <win32/kernel.h>
#include <win32/resources.h>

#include <cstring>

namespace {
constexpr int kKeyPathSize = 1024;  // every key path is built in a buffer of this size
}

void CConfig::Init(const char* section, const char* root) {
  m_root = root;
  int n = std::snprintf(m_basePath, sizeof m_basePath, "%s\\%s\\", root ? root : "", section ? section : "");
  if (n < 0 || n >= static_cast<int>(sizeof m_basePath)) {
    // A cut base path would point at another key: use none at all.
    _log(128, "CConfig::Init, base path too long for \"%s\"\n", section ? section : "");
    m_basePath[0] = '\0';
  }

  // The folder of the running module: its file name cut after the last
  // separator ("\" or ":" of a program path, "/" of a file-system path).
  char file[1024] = "";
  DWORD got = GetModuleFileName(W32GetResourceModule(), file, sizeof file);
  m_moduleDir[0] = '\0';
  if (got > 0 && got < sizeof file) {
    file[got] = '\0';
    char* cut = nullptr;
    for (char* p = file; *p; ++p)
      if (*p == '\\' || *p == '/' || *p == ':') cut = p;
    if (cut && cut - file + 2 <= static_cast<int>(sizeof m_moduleDir)) {
      cut[1] = '\0';
      std::strcpy(m_moduleDir, file);
    }
  }
  _log(128, "CConfig::Init, base=\"%s\"\n", m_basePath);
}

BOOL CConfig::BuildKeyPath(char* out, const char* prefix, const char* key, const char* where) {
  // Without a base path (no Init, or one too long for it) a key would land
  // directly below HKEY_CURRENT_USER.
  if (!*prefix) {
    _log(128, "%s, no base path for key \"%s\"\n", where, key ? key : "");
    out[0] = '\0';
    return FALSE;
  }
  int n = std::snprintf(out, kKeyPathSize, "%s%s", prefix, key ? key : "");
  if (n < 0 || n >= kKeyPathSize) {
    _log(128, "%s, key path too long: \"%s%s\"\n", where, prefix, key ? key : "");
    out[0] = '\0';
    return FALSE;
  }
  return TRUE;
}

void CConfig::GetColorSchemeKey(const char* scheme, CString& key) {
  key = "colorSchemes\\";
  key += scheme;
}
