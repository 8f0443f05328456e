// Drawing in device pixels on a mapped device context: while the object
// lives, the window extent equals the viewport extent (one unit = one pixel).
#pragma once

#include <win32/gdi.h>

namespace tqchart {

class PixelUnits {
 public:
  explicit PixelUnits(HDC hdc) : hdc_(hdc) {
    GetWindowExtEx(hdc, &oldWindow_);
    SIZE viewport;
    GetViewportExtEx(hdc, &viewport);
    SetWindowExtEx(hdc, viewport.cx, viewport.cy, nullptr);
  }
  ~PixelUnits() { SetWindowExtEx(hdc_, oldWindow_.cx, oldWindow_.cy, nullptr); }
  PixelUnits(const PixelUnits&) = delete;
  PixelUnits& operator=(const PixelUnits&) = delete;

 private:
  HDC hdc_;
  SIZE oldWindow_;
};

}  // namespace tqchart
