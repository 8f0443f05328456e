/*
 * Holds a whole-window device context from construction until destruction releases it.
 */
#include <afx/CWindowDC.h>
#include <afx/CWnd.h>

IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(AfxSafeHwnd(wnd)) { Attach(::GetWindowDC(m_hWnd)); }

CWindowDC::~CWindowDC() {
  ::ReleaseDC(m_hWnd, Detach());
}
