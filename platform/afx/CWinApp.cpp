#include <afx/CWinApp.h>

#include <cstdlib>
#include <cstring>

namespace {
CWinApp* g_app = nullptr;

void replaceText(LPCTSTR& slot, LPCTSTR text) {
  std::free(const_cast<char*>(slot));
  slot = text ? strdup(text) : nullptr;
}
}  // namespace

CWinApp::CWinApp(LPCTSTR appName) {
  replaceText(m_pszAppName, appName);
  if (!g_app) g_app = this;
}

CWinApp::~CWinApp() {
  std::free(const_cast<char*>(m_pszAppName));
  std::free(const_cast<char*>(m_pszRegistryKey));
  std::free(const_cast<char*>(m_pszProfileName));
  if (g_app == this) g_app = nullptr;
}

void CWinApp::SetRegistryKey(LPCTSTR key) {
  replaceText(m_pszRegistryKey, key);
  if (!m_pszProfileName) replaceText(m_pszProfileName, m_pszAppName);
}

CWinApp* AfxGetApp() { return g_app; }
