// A memory DC with a screen-compatible bitmap, read back pixel by pixel.
#pragma once
#include <win32/gdi.h>
#include <win32/surface.h>

// Gives a test a bitmap to draw on in the display's current format; the destructor selects the old
// bitmap back first, because a bitmap still selected into a DC can't be deleted.
struct Canvas {
  HDC dc;
  HBITMAP bitmap, old;
  int width, height;
  Canvas(int w, int h, COLORREF background) : width(w), height(h) {
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, w, h);
    DeleteDC(screen);
    old = static_cast<HBITMAP>(SelectObject(dc, bitmap));
    HBRUSH b = CreateSolidBrush(background);
    RECT r{0, 0, w, h};
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  COLORREF At(int x, int y) const {
    W32Surface* s = W32SurfaceOfDC(dc);
    uint32_t p = W32SurfacePixels(s)[y * W32SurfaceStride(s) + x];
    // The surface keeps red in bits 16 to 23 and COLORREF keeps it in the low byte, so red and
    // blue change places.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
};
