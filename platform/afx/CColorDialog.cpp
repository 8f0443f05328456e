/*
 * Runs the system colour dialog: the constructor fills the structure, and DoModal adds an owner
 * window.
 */
#include <afx/CColorDialog.h>
#include <afx/CWinApp.h>

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : m_pParentWnd(parent) {
  m_cc.lStructSize = sizeof m_cc;
  m_cc.rgbResult = initial;
  m_cc.Flags = flags | (initial ? CC_RGBINIT : 0);
}

INT_PTR CColorDialog::DoModal() {
  HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  // Without a parent window, the main window's last active popup becomes the owner.
  if (!owner)
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd) owner = ::GetLastActivePopup(app->m_pMainWnd->m_hWnd);
  m_cc.hwndOwner = owner;
  return ::ChooseColorA(&m_cc) ? IDOK : IDCANCEL;
}
