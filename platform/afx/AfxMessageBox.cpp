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
  // The box shows the icon its type gives and none when the type gives none (type 0: a plain OK box).
  LPCTSTR caption = AfxGetAppName();
  return ::MessageBoxA(owner, text ? text : "", caption ? caption : "", type);
}

int AfxMessageBox(UINT id, UINT type, UINT helpId) {
  CString text;
  text.LoadString(id);
  return AfxMessageBox(text, type, helpId == static_cast<UINT>(-1) ? id : helpId);
}
