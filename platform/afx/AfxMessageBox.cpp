#include <afx/AfxMessageBox.h>
#include <afx/CString.h>
#include <afx/CWinApp.h>
#include <afx/CWnd.h>

int AfxMessageBox(LPCTSTR text, UINT type, UINT) {
  HWND owner = nullptr;
  if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd && app->m_pMainWnd->m_hWnd) {
    owner = ::GetLastActivePopup(app->m_pMainWnd->m_hWnd);
    if (owner && !::IsWindowEnabled(owner)) owner = ::GetActiveWindow();
  } else {
    owner = ::GetActiveWindow();
  }
  // Without an icon the type says, the box shows the one for its buttons.
  if ((type & MB_ICONMASK) == 0) {
    UINT buttons = type & MB_TYPEMASK;
    type |= (buttons == MB_OK || buttons == MB_OKCANCEL) ? MB_ICONEXCLAMATION
            : (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? MB_ICONQUESTION
                                                                  : 0;
  }
  LPCTSTR caption = AfxGetAppName();
  return ::MessageBoxA(owner, text ? text : "", caption ? caption : "", type);
}

int AfxMessageBox(UINT id, UINT type, UINT helpId) {
  CString text;
  text.LoadString(id);
  return AfxMessageBox(text, type, helpId == static_cast<UINT>(-1) ? id : helpId);
}
