// The help commands and the About box.
#include "KaApp.h"

#include <afx/afxres_ids.h>
#include <tqlog.h>

namespace {
// Help commands of the help system.
constexpr UINT kHelpContext = 0x0001;
constexpr UINT kHelpKey = 0x0101;
constexpr UINT kHelpCommand = 0x0102;
constexpr UINT kHelpPartialKey = 0x0105;
constexpr UINT kIdHelpKeyboard = 32905;
constexpr UINT kIdHelpSearch = 33079;
constexpr DWORD kKeyboardTopic = 1008;
}  // namespace

BEGIN_MESSAGE_MAP(CKaApp, CWinApp)
  ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
  ON_COMMAND(ID_APP_EXIT, OnAppExit)
  ON_COMMAND(ID_HELP_FINDER, OnHelpFinder)
  ON_COMMAND(ID_HELP_INDEX, OnHelpIndex)
  ON_COMMAND(kIdHelpKeyboard, OnHelpKeyboard)
  ON_COMMAND(kIdHelpSearch, OnHelpSearch)
  ON_COMMAND(ID_FILE_PRINT_SETUP, OnPrintSetup)
  ON_COMMAND(kIdToggleLogging, OnToggleLogging)
END_MESSAGE_MAP()

void CKaApp::OnPrintSetup() { OnFilePrintSetup(); }

CString CKaApp::HelpFilePath() {
  CString path = m_config.GetModuleDir();
  path += "quentro5.hlp";
  return path;
}

// This system has no help viewer and no help file: the call fails as the
// help system does when it cannot show the file, and the request is logged.
BOOL CKaApp::CallHelp(UINT command, DWORD_PTR data) {
  _log(1, "help: \"%s\" command 0x%x data %lu: no help system\n", static_cast<LPCTSTR>(HelpFilePath()), command,
       static_cast<unsigned long>(data));
  return FALSE;
}

void CKaApp::OnHelpFinder() {
  if (m_pMainFrame) CallHelp(kHelpCommand, reinterpret_cast<DWORD_PTR>("Contents()"));
}

void CKaApp::OnHelpIndex() {
  if (m_pMainFrame) CallHelp(kHelpKey, reinterpret_cast<DWORD_PTR>(""));
}

void CKaApp::OnHelpKeyboard() {
  if (m_pMainFrame) CallHelp(kHelpContext, kKeyboardTopic);
}

void CKaApp::OnHelpSearch() {
  if (m_pMainFrame) CallHelp(kHelpPartialKey, reinterpret_cast<DWORD_PTR>(""));
}

void CKaApp::OnAppAbout() {
  LoadSplashDll();
  CKaAboutDlg about("ABOUTBOX", nullptr);
  m_bBusy = 1;
  about.DoModal();
  FreeSplashDll();
  m_bBusy = 0;
}
