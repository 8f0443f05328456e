// CKaApp: named configurations and logging set-up.
#include "KaApp.h"

#include "SettingsTable.h"

#include <CWizards.h>
#include <path_field.h>
#include <tqlog.h>
#include <user_folder.h>
#include <win32/window_text.h>

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// Binds m_config to a named configuration's section and sets up logging. At start the base section
// is selected first, because the log mask and the name of the last configuration are read from
// there; only then is the named section selected and its settings loaded.
constexpr UINT kEnableLoggingQuestion = 62138;
constexpr char kRestoreDefaultsWizard[] = "Restore Defaults";
}  // namespace

BOOL CKaApp::IsReservedConfigName(const char* name) { return ::IsReservedConfigName(name); }

BOOL CKaApp::IsDummyConfig() const { return !strcasecmp(m_configName, "$dummy"); }

// A null name selects the base section and leaves m_configName and the registry key as they were.
// Otherwise the old key string is freed and replaced by a strdup copy, so m_pszRegistryKey must
// always hold malloc memory or null.
void CKaApp::SelectConfig(const char* name) {
  if (!name) {
    m_config.Init(kConfigSection, kProductKey);
    return;
  }
  // A caller may pass m_configName itself to select it again; the pointer test avoids copying the
  // buffer onto itself.
  if (name != m_configName) W32CopyText(m_configName, sizeof m_configName, name);
  char section[128];
  std::snprintf(section, sizeof section, "%s\\%s", kConfigSection, m_configName);
  m_config.Init(section, kProductKey);
  if (!IsDummyConfig()) m_pPeers->SetDocumentTitle(m_configName);

  char key[160];
  std::snprintf(key, sizeof key, "%s\\%s\\%s", kProfileKey, kConfigSection, m_configName);
  std::free(const_cast<char*>(m_pszRegistryKey));
  m_pszRegistryKey = strdup(key);
}

// While the restore wizard runs, the answer is the configuration it started on, not the current
// one. The path must have the section, a backslash and at least one more character; with a section
// of 6 letters, the name starts at index 7.
CString CKaApp::DefaultsConfigName() const {
  if (wizardHost && wizardHost->IsRunning(kRestoreDefaultsWizard)) {
    const CString& path = wizardHost->ConfigPathAtStart();
    const int section = static_cast<int>(std::strlen(kConfigSection));
    if (path.GetLength() > section + 1 && !strncasecmp(path, kConfigSection, section) && path[section] == '\\')
      return path.Mid(section + 1);
  }
  return m_configName;
}

int CKaApp::IsImportableConfig(const char* path, CString* failure) {
  return m_config.IsImportable(path, failure, [](const std::string& key, const std::string& name, const std::string& value) {
    return ImportedNumberFault(kConfigSection, key, name, value);
  });
}

void CKaApp::InitSettings() {
  SelectConfig(nullptr);
  if (!TakePath(nullptr, m_locatorTmpFile, UserFile("locattmp.wav").c_str())) m_locatorTmpFile[0] = 0;

  int mask = m_config.GetCfgInt("$cfg", "logmask", 0);
  // Only the low 16 bits are kept and compared: a stored -1 becomes 0xFFFF and logs with flag 0, a
  // partial mask goes on whole with flag 1, and 0 starts no logging.
  m_logMask = static_cast<WORD>(mask & 0xFFFF);
  if (m_logMask == 0xFFFF)
    SetLogging(0xFFFF, 0);
  else if (m_logMask != 0)
    SetLogging(static_cast<DWORD>(mask), 1);

  char name[sizeof m_configName];
  m_config.GetCfgStr("$cfg", "name", kDefaultConfigName, name, sizeof name);
  SelectConfig(name);
  LoadSettings();
}

void CKaApp::SetLogging(DWORD mask, int flag) {
  const std::string path = UserFile("tessra.log");
  _initLogging(path.c_str(), flag, mask, 500000);
  _log(256, "CKaApp::SetLogging\n");
  _log(128, "SetLogging logmask=%x\n", static_cast<unsigned>(mask & 0xFFFF));
}

// Any nonzero mask, even a partial one, counts as on and is cleared. Switching on takes a Yes and
// sets the full mask.
void CKaApp::ToggleLogging() {
  if (m_logMask != 0) {
    m_logMask = 0;
    AppMessageBox("Logging Disabled", MB_OK);
    SetLogging(0, 0);
    return;
  }
  if (AppMessageBoxId(kEnableLoggingQuestion, MB_YESNO) != IDYES) return;
  m_logMask = 0xFFFF;
  SetLogging(0xFFFF, 0);
}

void CKaApp::OnToggleLogging() { ToggleLogging(); }
