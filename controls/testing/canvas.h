// A memory image a test draws a control into through the container's
// interface (IAfxOleControl::Draw), then reads pixel by pixel.
#pragma once

#include <win32/com.h>
#include <win32/gdi.h>

class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }
  // Has the control (any of its interfaces) draw itself into bounds.
  HRESULT Draw(IUnknown* control, const RECT& bounds);

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};
