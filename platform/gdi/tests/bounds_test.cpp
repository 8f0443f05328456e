// Bounds accumulation: the box of what drawing touched, as the window system
// takes it from a surface DC (to show only that) and as SetBoundsRect and
// GetBoundsRect keep it for the application.
#include <gtest/gtest.h>

#include <win32/gdi.h>
#include <win32/surface.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Checks the box that a DC reports for its drawing against the pixels that really changed or a
// rectangle worked out by hand. SurfaceDc supplies a fresh white surface with a DC, a case draws
// through the DC, and Changed scans the surface for the box that W32TakeDrawnBounds must match in
// surface coordinates. Taking the box also empties it, so a second take must report nothing. The
// last test follows the box of SetBoundsRect and GetBoundsRect, which is in logical coordinates
// and has to be enabled first.
constexpr uint32_t kWhitePixel = 0xFFFFFF;

// A white surface and a DC on it whose device origin lies at (10, 5), clipped to (10, 5)-(90, 65).
struct SurfaceDc {
  W32Surface *surface = W32CreateSurface(100, 70);
  HDC dc = nullptr;
  SurfaceDc() {
    uint32_t *p = W32SurfacePixels(surface);
    std::fill(p, p + 100 * 70, kWhitePixel);
    HRGN clip = CreateRectRgn(10, 5, 90, 65);
    dc = W32CreateSurfaceDC(surface, POINT{10, 5}, clip);
    DeleteObject(clip);
  }
  ~SurfaceDc() {
    // The DC goes first because it draws on the surface.
    W32DeleteSurfaceDC(dc);
    W32DestroySurface(surface);
  }
  // The box of the pixels that are no longer white (surface coordinates), empty when none.
  RECT Changed() const {
    RECT r{0, 0, 0, 0};
    bool any = false;
    const uint32_t *p = W32SurfacePixels(surface);
    for (int y = 0; y < 70; ++y)
      for (int x = 0; x < 100; ++x) {
        // The top byte is masked off, as only the colour decides whether a pixel changed.
        if ((p[y * 100 + x] & 0xFFFFFF) == kWhitePixel) continue;
        // The first changed pixel starts the box; growing it from the zero rectangle would pin its
        // corner at (0, 0). The added 1 makes right and bottom exclusive.
        if (!any) r = RECT{x, y, x + 1, y + 1};
        any = true;
        r.left = std::min<LONG>(r.left, x);
        r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1);
        r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
    return r;
  }
};

bool Empty(const RECT &r) { return r.right <= r.left || r.bottom <= r.top; }

std::string Text(const RECT &r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// Black drawing on white: every pixel written changes, so the box taken is exactly the box changed.
TEST(DrawnBounds, EachWayOfDrawingReportsTheBoxItWrote) {
  HDC black = CreateCompatibleDC(nullptr);
  HBITMAP bits = CreateBitmap(8, 8, 1, 32, nullptr);  // all black
  HGDIOBJ oldBits = SelectObject(black, bits);
  const BITMAPINFOHEADER dibHeader{sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  const uint32_t dibPixels[4] = {0, 0, 0, 0};
  struct Case {
    const char *name;
    std::function<void(HDC)> draw;
  };
  // The coordinates count from the DC's origin at (10, 5), so the pixel at (33, 44) must be
  // reported as 43,49-44,50.
  const std::vector<Case> cases = {
      {"diagonal line", [](HDC dc) { MoveToEx(dc, 3, 4, nullptr); LineTo(dc, 20, 30); }},
      {"horizontal line", [](HDC dc) { MoveToEx(dc, 5, 7, nullptr); LineTo(dc, 40, 7); }},
      {"dashed line",
       [](HDC dc) {
         HPEN pen = CreatePen(PS_DASH, 1, RGB(0, 0, 0));
         HGDIOBJ old = SelectObject(dc, pen);
         // In opaque mode the gaps would be painted in the white background colour: written, yet
         // not visible to Changed.
         SetBkMode(dc, TRANSPARENT);
         MoveToEx(dc, 2, 50, nullptr);
         LineTo(dc, 60, 20);
         // SelectObject returns the pen it replaces, so one statement puts the old pen back and
         // deletes the new one.
         DeleteObject(SelectObject(dc, old));
       }},
      {"wide line",
       [](HDC dc) {
         HPEN pen = CreatePen(PS_SOLID, 5, RGB(0, 0, 0));
         HGDIOBJ old = SelectObject(dc, pen);
         MoveToEx(dc, 20, 20, nullptr);
         LineTo(dc, 40, 25);
         DeleteObject(SelectObject(dc, old));
       }},
      {"fill", [](HDC dc) { RECT r{4, 6, 17, 9}; FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); }},
      {"ellipse", [](HDC dc) { SelectObject(dc, GetStockObject(BLACK_BRUSH)); Ellipse(dc, 10, 10, 31, 22); }},
      {"pixel", [](HDC dc) { SetPixel(dc, 33, 44, RGB(0, 0, 0)); }},
      {"text", [](HDC dc) { SetBkMode(dc, TRANSPARENT); TextOut(dc, 5, 5, "Wg", 2); }},
      {"copy", [&](HDC dc) { BitBlt(dc, 30, 30, 6, 4, black, 0, 0, SRCCOPY); }},
      {"stretch", [&](HDC dc) { StretchBlt(dc, 2, 3, 16, 12, black, 0, 0, 8, 8, SRCCOPY); }},
      {"pattern", [](HDC dc) { PatBlt(dc, 50, 40, 7, 3, BLACKNESS); }},
      {"dib",
       [&](HDC dc) {
         BITMAPINFO info{};
         info.bmiHeader = dibHeader;
         SetDIBitsToDevice(dc, 60, 50, 2, 2, 0, 0, 0, 2, dibPixels, &info, DIB_RGB_COLORS);
       }},
      {"clipped at the DC's edge", [](HDC dc) { MoveToEx(dc, -20, 10, nullptr); LineTo(dc, 200, 10); }},
  };
  for (const Case &c : cases) {
    SurfaceDc s;
    RECT got;
    // The white fill in SurfaceDc goes straight to memory and must not count as drawing.
    EXPECT_FALSE(W32TakeDrawnBounds(s.dc, &got)) << c.name << ": nothing is drawn yet";
    c.draw(s.dc);
    const RECT changed = s.Changed();
    ASSERT_FALSE(Empty(changed)) << c.name;
    EXPECT_TRUE(W32TakeDrawnBounds(s.dc, &got)) << c.name;
    // Compared as text so that a failure prints both boxes.
    EXPECT_EQ(Text(got), Text(changed)) << c.name;
    EXPECT_FALSE(W32TakeDrawnBounds(s.dc, &got)) << c.name << ": taken once";
    EXPECT_TRUE(Empty(got)) << c.name;
  }
  SelectObject(black, oldBits);
  DeleteObject(bits);
  DeleteDC(black);
}

TEST(DrawnBounds, NothingWhenTheDrawingMissesTheClipOrOnlyAsks) {
  SurfaceDc s;
  RECT r;
  // The clip is 80 x 60 in the DC's coordinates, so the whole line lies beyond it.
  MoveToEx(s.dc, 100, 100, nullptr);  // outside the clip
  LineTo(s.dc, 150, 120);
  GetPixel(s.dc, 3, 3);
  GetClipBox(s.dc, &r);
  POINT p{5, 5};
  LPtoDP(s.dc, &p, 1);
  EXPECT_FALSE(W32TakeDrawnBounds(s.dc, &r));
}

TEST(BoundsRect, AccumulatesInLogicalCoordinatesOnlyWhileEnabled) {
  SurfaceDc s;
  RECT r;
  EXPECT_EQ(GetBoundsRect(s.dc, &r, 0), static_cast<UINT>(DCB_RESET | DCB_DISABLE));
  FillRect(s.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(GetBoundsRect(s.dc, &r, 0), static_cast<UINT>(DCB_RESET | DCB_DISABLE)) << "off by default";

  SetViewportOrgEx(s.dc, 4, 2, nullptr);
  // The call returns the state before it, so enabling still reports disabled.
  EXPECT_EQ(SetBoundsRect(s.dc, nullptr, DCB_ENABLE), static_cast<UINT>(DCB_RESET | DCB_DISABLE));
  RECT a{1, 2, 6, 9};
  FillRect(s.dc, &a, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(GetBoundsRect(s.dc, &r, 0), static_cast<UINT>(DCB_SET | DCB_ENABLE));
  // The viewport origin moves the pixels on the surface, but the box comes back in logical units,
  // equal to the rectangle filled.
  EXPECT_EQ(Text(r), "1,2-6,9");

  // A rectangle added by hand joins it; DCB_RESET with it replaces it.
  RECT b{20, 1, 25, 3};
  SetBoundsRect(s.dc, &b, DCB_ACCUMULATE);
  GetBoundsRect(s.dc, &r, 0);
  // The union takes the smaller left and top, 1 and 1, and the larger right and bottom, 25 and 9.
  EXPECT_EQ(Text(r), "1,1-25,9");
  SetBoundsRect(s.dc, &b, DCB_RESET | DCB_ACCUMULATE);
  // DCB_RESET hands out the box and then empties it; accumulation stays enabled, as the next call
  // shows.
  GetBoundsRect(s.dc, &r, DCB_RESET);
  EXPECT_EQ(Text(r), "20,1-25,3");
  EXPECT_EQ(GetBoundsRect(s.dc, &r, 0), static_cast<UINT>(DCB_RESET | DCB_ENABLE));

  SetBoundsRect(s.dc, nullptr, DCB_DISABLE);
  // While disabled, drawing adds nothing, so the box stays empty.
  FillRect(s.dc, &a, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(GetBoundsRect(s.dc, &r, 0), static_cast<UINT>(DCB_RESET | DCB_DISABLE));
  EXPECT_TRUE(Empty(r));
  EXPECT_EQ(GetBoundsRect(nullptr, &r, 0), 0u);
}

}  // namespace
