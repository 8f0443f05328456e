// A memory DC with a screen-compatible colour bitmap selected, filled with a
// background, for tests that read drawn pixels back.
#pragma once

#include <win32/gdi.h>
#include <win32/surface.h>

#include <algorithm>
#include <set>
#include <utility>

struct Canvas {
  HDC dc;
  HBITMAP bitmap, old;
  int width, height;
  Canvas(int w = 64, int h = 64, COLORREF background = RGB(255, 255, 255)) : width(w), height(h) {
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, w, h);
    DeleteDC(screen);
    old = static_cast<HBITMAP>(SelectObject(dc, bitmap));
    Clear(background);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  // Fills every pixel, whatever mapping, origins and clipping a drawing left on the DC.
  void Clear(COLORREF c) {
    int saved = SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SelectClipRgn(dc, nullptr);
    HBRUSH b = CreateSolidBrush(c);
    RECT r{0, 0, width, height};
    FillRect(dc, &r, b);
    DeleteObject(b);
    RestoreDC(dc, saved);
  }
  // The pixel of the bitmap, whatever the DC's mapping and clipping.
  COLORREF At(int x, int y) const {
    W32Surface* s = W32SurfaceOfDC(dc);
    uint32_t p = W32SurfacePixels(s)[y * W32SurfaceStride(s) + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // Pixels whose colour differs from `background`.
  std::set<std::pair<int, int>> Marked(COLORREF background = RGB(255, 255, 255)) const {
    std::set<std::pair<int, int>> s;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (At(x, y) != background) s.insert({x, y});
    return s;
  }
  RECT Bounds(COLORREF background = RGB(255, 255, 255)) const {
    RECT r{width, height, -1, -1};
    for (auto [x, y] : Marked(background)) {
      r.left = std::min<LONG>(r.left, x);
      r.top = std::min<LONG>(r.top, y);
      r.right = std::max<LONG>(r.right, x + 1);
      r.bottom = std::max<LONG>(r.bottom, y + 1);
    }
    return r;
  }
};

using Pixels = std::set<std::pair<int, int>>;
