// CPaintDC: the DC of a WM_PAINT handler, from BeginPaint to EndPaint.
#pragma once

#include <afx/CDC.h>
#include <win32/user.h>

class W32_API CPaintDC : public CDC {
  DECLARE_DYNAMIC(CPaintDC)
public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps{};

protected:
  HWND m_hWnd = nullptr;
};
