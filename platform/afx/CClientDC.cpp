/*
 * Holds a window's client-area DC from construction until the destructor releases it.
 */
#include <afx/CClientDC.h>
#include <afx/CWnd.h>

IMPLEMENT_DYNAMIC(CClientDC, CDC)

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(AfxSafeHwnd(wnd)) { Attach(::GetDC(m_hWnd)); }

CClientDC::~CClientDC() {
  ::ReleaseDC(m_hWnd, Detach());
}
