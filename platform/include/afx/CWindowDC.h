// CWindowDC: a DC of a whole window (frame included) for the life of the object.
#pragma once

#include <afx/CDC.h>

class W32_API CWindowDC : public CDC {
  DECLARE_DYNAMIC(CWindowDC)
public:
  explicit CWindowDC(CWnd* wnd);  // null: the screen
  ~CWindowDC() override;

protected:
  HWND m_hWnd = nullptr;
};
