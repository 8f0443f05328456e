// The About dialog and splash.
#include "KaAboutDlg.h"

#include "KaApp.h"

#include <afx/CDC.h>
#include <tqlog.h>

namespace {
constexpr int kVersionText = 158, kLogo = 239;
constexpr COLORREF kGrey = RGB(0xC0, 0xC0, 0xC0);
HBRUSH g_greyBrush = nullptr;
}  // namespace

BEGIN_MESSAGE_MAP(CKaAboutDlg, CDialog)
  ON_WM_CTLCOLOR()
  ON_WM_TIMER()
END_MESSAGE_MAP()

HBRUSH CKaAboutDlg::SharedBrush() {
  if (!g_greyBrush) g_greyBrush = ::CreateSolidBrush(kGrey);
  return g_greyBrush;
}

void CKaAboutDlg::FreeSharedBrush() {
  if (g_greyBrush) ::DeleteObject(g_greyBrush);
  g_greyBrush = nullptr;
}

// Black text on light grey, the box and every control alike.
HBRUSH CKaAboutDlg::OnCtlColor(CDC* dc, CWnd*, UINT) {
  dc->SetTextColor(RGB(0, 0, 0));
  dc->SetBkColor(kGrey);
  return SharedBrush();
}

// The splash's time is looked at here as well as in the main loop's idle
// pass: a modal box opened meanwhile runs a loop of its own, with no idle
// pass of the application, but it delivers this timer.
void CKaAboutDlg::OnTimer(UINT id) {
  if (id != kSplashTimer || m_bModalFlag) return;
  if (auto* app = static_cast<CKaApp*>(AfxGetApp())) app->EndSplashWhenDue();
}

CKaAboutDlg::CKaAboutDlg(LPCTSTR templateName, CWnd* parent) : CDialog(templateName, parent) {}

CString CKaAboutDlg::VersionText() {
  char line[160];
  std::snprintf(line, sizeof line, "%s Version %s\n", static_cast<LPCTSTR>(CKaApp::ProgramString(62168)),
                static_cast<LPCTSTR>(CKaApp::ProgramString(62155)));
  return CString(line);
}

BOOL CKaAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  // The logo's bitmaps come from the resource module in use: the splash
  // library's when it is loaded, else the program's.
  if (!m_logo.AutoLoad(kLogo, this)) _log(128, "CKaAboutDlg: no logo bitmaps\n");
  CWnd* version = GetDlgItem(kVersionText);
  if (version) version->SetWindowText(VersionText());
  CWnd* ok = GetDlgItem(IDOK);
  if (ok && m_bModalFlag) {
    ok->EnableWindow(TRUE);
  } else if (ok && version) {
    // The splash has no OK button: the version text runs to its right edge.
    RECT okRect, textRect;
    ::GetWindowRect(ok->GetSafeHwnd(), &okRect);
    ::GetWindowRect(version->GetSafeHwnd(), &textRect);
    ok->ShowWindow(SW_HIDE);
    POINT corner{textRect.left, textRect.top};
    ::ScreenToClient(GetSafeHwnd(), &corner);
    ::MoveWindow(version->GetSafeHwnd(), corner.x, corner.y, okRect.right - textRect.left,
                 textRect.bottom - textRect.top, TRUE);
  }
  return TRUE;
}

void CKaAboutDlg::OnOK() {
  if (m_bModalFlag) CDialog::OnOK();
}

void CKaAboutDlg::OnCancel() {
  if (m_bModalFlag) CDialog::OnCancel();
}

BOOL CKaAboutDlg::DestroyWindow() {
  if (!m_bModalFlag && GetSafeHwnd() && m_hNotify && ::IsWindow(m_hNotify))
    ::PostMessageA(m_hNotify, WM_KA_STARTUP, 0, 0);
  return CDialog::DestroyWindow();
}
