// CClientDC: a DC of a window's client area for the life of the object.
#pragma once

#include <afx/CDC.h>

class W32_API CClientDC : public CDC {
  DECLARE_DYNAMIC(CClientDC)
public:
  explicit CClientDC(CWnd* wnd);  // null: the screen
  ~CClientDC() override;

protected:
  HWND m_hWnd = nullptr;
};
