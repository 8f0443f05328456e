/*
 * Brackets painting: BeginPaint supplies the DC, and Detach follows EndPaint, which has released
 * it.
 */
#include <afx/CPaintDC.h>
#include <afx/CWnd.h>

IMPLEMENT_DYNAMIC(CPaintDC, CDC)

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(AfxSafeHwnd(wnd)) { Attach(::BeginPaint(m_hWnd, &m_ps)); }

CPaintDC::~CPaintDC() {
  ::EndPaint(m_hWnd, &m_ps);
  Detach();
}
