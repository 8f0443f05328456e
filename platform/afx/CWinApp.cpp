/*
 * Holds the application object's state: its names, its stored settings, its document templates and
 * its command line. The constructor enters the object in its module's state, where AfxGetApp finds
 * it. SetCurrentHandles fills in the names, SetRegistryKey builds on them, and the profile methods
 * then read and write below Software\key\profile under the current user. Without a registry key
 * and profile name, reads return their defaults and writes fail.
 */
#include <afx/CDocTemplate.h>
#include <afx/CWinApp.h>
#include <afx/afxres_ids.h>
#include <win32/kernel.h>
#include <win32/resources.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {

// Slots own strdup copies that the destructor frees. The old text is freed before the new one is
// copied, so text must not point into the same slot.
void replaceText(LPCTSTR& slot, LPCTSTR text) {
  std::free(const_cast<char*>(slot));
  slot = text ? strdup(text) : nullptr;
}

std::vector<std::string>& arguments() {
  // Filled on first use and never deleted, so the list stays usable while static objects are being
  // destroyed.
  static std::vector<std::string>* args = [] {
    auto* list = new std::vector<std::string>;
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each argument ends in a null byte, and empty ones are kept: "a\0\0b\0" gives "a", "" and
    // "b".
    for (size_t start = 0; start < all.size();) {
      size_t end = all.find('\0', start);
      if (end == std::string::npos) end = all.size();
      list->push_back(all.substr(start, end - start));
      start = end + 1;
    }
    return list;
  }();
  return *args;
}

LPCTSTR kFileSection = "Recent File List";
LPCTSTR kFileEntry = "File%d";
LPCTSTR kPreviewSection = "Settings";
LPCTSTR kPreviewEntry = "PreviewPages";

}  // namespace

// Replaces the whole list, the program name at index 0 included.
void AfxSetCommandArguments(int argc, const char* const* argv) {
  auto& args = arguments();
  args.clear();
  for (int i = 0; i < argc && argv; ++i) args.emplace_back(argv[i] ? argv[i] : "");
}

CWinApp::CWinApp(LPCTSTR appName) {
  replaceText(m_pszAppName, appName);
  // A static application object lies in its module's data; one on the heap
  // or the stack belongs to the current module.
  m_pModuleState = AfxGetModuleStateOfAddress(this);
  if (m_pModuleState == AfxGetAppModuleState()) m_pModuleState = AfxGetModuleState();
  // The first application object of a module becomes its current one and later ones leave it in
  // place. Only a DLL's is marked as waiting to be started.
  if (m_pModuleState->m_pCurrentWinApp == nullptr) {
    m_pModuleState->m_pCurrentWinApp = this;
    m_pModuleState->m_bAppStartPending = m_pModuleState->m_bDLL;
  }
  m_hInstance = m_pModuleState->m_hCurrentInstanceHandle;
}

CWinApp::~CWinApp() {
  // An object that never became the current one must not clear another's entry.
  if (m_pModuleState->m_pCurrentWinApp == this) {
    m_pModuleState->m_pCurrentWinApp = nullptr;
    m_pModuleState->m_bAppStartPending = FALSE;
  }
  delete m_pRecentFileList;
  // Templates belong to the application once added, so callers must not delete them.
  for (CDocTemplate* docTemplate : m_templates) delete docTemplate;
  std::free(const_cast<char*>(m_pszAppName));
  std::free(const_cast<char*>(m_pszRegistryKey));
  std::free(const_cast<char*>(m_pszProfileName));
  std::free(const_cast<char*>(m_pszExeName));
  std::free(m_lpCmdLine);
}

int CWinApp::ExitInstance() {
  if (m_pRecentFileList) SaveStdProfileSettings();
  // When the loop ended on WM_QUIT, this is the exit code given to PostQuitMessage.
  return static_cast<int>(m_msgCur.wParam);
}

void CWinApp::SetCurrentHandles() {
  // The executable name comes first because the application name falls back on it when there is no
  // title resource.
  if (!m_pszExeName) {
    char path[4096] = "";
    std::string name = GetModuleFileName(m_hInstance, path, sizeof path) ? path : "";
    // "/opt/app/tool.exe" becomes "tool.exe" and then "tool". Without a separator npos + 1 wraps
    // to 0 and keeps the whole name; a dot in first place is not taken as an extension.
    name = name.substr(name.find_last_of("/\\") + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    replaceText(m_pszExeName, name.c_str());
  }
  if (!m_pszAppName) {
    std::string title;
    const bool titled = W32LoadStringText(m_hInstance, AFX_IDS_APP_TITLE, title) && !title.empty();
    replaceText(m_pszAppName, titled ? title.c_str() : m_pszExeName);
  }
}

void CWinApp::SetRegistryKey(LPCTSTR key) {
  replaceText(m_pszRegistryKey, key);
  // The profile name is taken from the application name, which must be set by then; one already
  // there is kept.
  if (!m_pszProfileName) replaceText(m_pszProfileName, m_pszAppName);
}

void CWinApp::SetRegistryKey(UINT stringId) {
  CString key;
  if (key.LoadString(stringId)) SetRegistryKey(key);
}

// Creates the key if needed. The caller must close the handle, and null means a name is missing or
// the registry refused.
HKEY CWinApp::GetAppRegistryKey() {
  if (!m_pszRegistryKey || !*m_pszRegistryKey || !m_pszProfileName || !*m_pszProfileName) return nullptr;
  CString path;
  path.Format("Software\\%s\\%s", m_pszRegistryKey, m_pszProfileName);
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                     &disposition) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

HKEY CWinApp::GetSectionKey(LPCTSTR section) {
  if (section == nullptr || *section == '\0') return nullptr;
  HKEY app = GetAppRegistryKey();
  if (app == nullptr) return nullptr;
  HKEY key = nullptr;
  DWORD disposition = 0;
  LONG status = RegCreateKeyEx(app, section, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                               &key, &disposition);
  // The parent key is closed on success and failure alike; only the section key passes to the
  // caller.
  RegCloseKey(app);
  return status == ERROR_SUCCESS ? key : nullptr;
}

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) {
  CString result(defaultValue);
  if (!m_pszRegistryKey || !m_pszProfileName || !section || !entry) return result;
  CString path;
  path.Format("Software\\%s\\%s\\%s", m_pszRegistryKey, m_pszProfileName, section);
  HKEY key = nullptr;
  // Opens without creating, so reading a setting leaves no empty keys behind.
  if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return result;
  DWORD type = 0;
  DWORD size = 0;
  // The first query only asks for type and size; a value that isn't a string leaves the default in
  // place.
  if (RegQueryValueEx(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ)) {
    // One byte more than reported, since a registry string may be stored without its terminator.
    std::string data(size + 1, '\0');
    if (RegQueryValueEx(key, entry, nullptr, &type, reinterpret_cast<LPBYTE>(data.data()), &size) == ERROR_SUCCESS)
      result = data.c_str();
  }
  RegCloseKey(key);
  return result;
}

UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) {
  if (!m_pszRegistryKey || !m_pszProfileName || !section || !entry) return static_cast<UINT>(defaultValue);
  CString path;
  path.Format("Software\\%s\\%s\\%s", m_pszRegistryKey, m_pszProfileName, section);
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return static_cast<UINT>(defaultValue);
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  LONG status = RegQueryValueEx(key, entry, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
  RegCloseKey(key);
  // Only a full DWORD is accepted, so a number stored as a string gives the default.
  if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value) return static_cast<UINT>(defaultValue);
  return value;
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value) {
  if (section == nullptr || *section == '\0') return FALSE;
  // A null entry deletes the whole section with all below it, while a null value deletes just that
  // entry. Either way, something already absent counts as success.
  if (entry == nullptr) {
    HKEY app = GetAppRegistryKey();
    if (app == nullptr) return FALSE;
    LONG status = RegDeleteTree(app, section);
    RegCloseKey(app);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
  }
  HKEY key = GetSectionKey(section);
  if (key == nullptr) return FALSE;
  LONG status;
  if (value == nullptr) {
    status = RegDeleteValue(key, entry);
    if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;
  } else {
    status = RegSetValueEx(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                           static_cast<DWORD>(std::strlen(value) + 1));
  }
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value) {
  if (entry == nullptr) return FALSE;
  HKEY key = GetSectionKey(section);
  if (key == nullptr) return FALSE;
  // A negative value keeps its bit pattern: -1 reads back from GetProfileInt as 4294967295, which
  // cast to int is -1 again.
  DWORD data = static_cast<DWORD>(value);
  LONG status = RegSetValueEx(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

void CWinApp::LoadStdProfileSettings(UINT maxMRU) {
  // The recent file list holds at most 16 names, and 0 means no list at all.
  if (maxMRU > 16) maxMRU = 16;
  delete m_pRecentFileList;
  m_pRecentFileList = nullptr;
  if (maxMRU != 0) {
    m_pRecentFileList = new CRecentFileList(0, kFileSection, kFileEntry, static_cast<int>(maxMRU));
    m_pRecentFileList->ReadList();
  }
  m_nNumPreviewPages = GetProfileInt(kPreviewSection, kPreviewEntry, 0);
}

void CWinApp::SaveStdProfileSettings() {
  if (m_pRecentFileList) m_pRecentFileList->WriteList();
  // A count of 0 is not written, so an earlier stored value stays.
  if (m_nNumPreviewPages != 0) WriteProfileInt(kPreviewSection, kPreviewEntry, static_cast<int>(m_nNumPreviewPages));
}

void CWinApp::AddToRecentFileList(LPCTSTR pathName) {
  if (m_pRecentFileList) m_pRecentFileList->Add(pathName);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  const auto& args = arguments();
  // Starts at 1 to skip the program name.
  for (size_t i = 1; i < args.size(); ++i) {
    const char* param = args[i].c_str();
    BOOL isFlag = FALSE;
    // One leading '-' or '/' is removed and marks a flag, so "-x" arrives as "x" and "--x" as
    // "-x".
    if (param[0] == '-' || param[0] == '/') {
      isFlag = TRUE;
      ++param;
    }
    // The last argument is reported as such, so the parser can tell when its input is complete.
    info.ParseParam(param, isFlag, i + 1 == args.size());
  }
}

CWinApp* AfxGetApp() { return AfxGetModuleState()->m_pCurrentWinApp; }

// Null if the current module has no application object, or if its name isn't set yet.
LPCTSTR AfxGetAppName() {
  CWinApp* app = AfxGetApp();
  return app ? app->m_pszAppName : nullptr;
}
