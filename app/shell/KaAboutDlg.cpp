// The About dialog and splash.
#include "KaAboutDlg.h"

#include "KaApp.h"

namespace {
constexpr int kVersionText = 158;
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
