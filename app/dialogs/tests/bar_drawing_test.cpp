/*
 * Paints into small memory canvases and compares single pixels, so every expectation is an exact
 * colour at a chosen point. Each canvas starts in a known background, which lets a test also prove
 * where DrawBevel and TileTexture leave pixels alone. The display depth set through
 * W32SetScreenMetrics is shared by the whole process and changes what DrawBevel and ShadeRect
 * produce, so the fixture sets it back after each test.
 */
#include <gtest/gtest.h>
#include <win32/surface.h>

#include "bar_drawing.h"
#include <katesting/canvas.h>
#include <tqchart.h>

namespace {
constexpr COLORREF kBack = 0x123456, kDark = 0x3F3F3F, kLight = 0xC0C0C0;

class BarDrawing : public ::testing::Test {
 protected:
  // Runs even when an ASSERT leaves the test early, so the 8-bit display of one test can't reach
  // the exact RGB checks of the next.
  void TearDown() override { W32SetScreenMetrics(1280, 1024, 32, 96); }
};
}  // namespace

TEST_F(BarDrawing, BevelEdgesAndCorners) {
  struct Case {
    int style;
    COLORREF topLeft, bottomRight;
  };
  for (Case c : {Case{1, kDark, kLight}, Case{2, kLight, kDark}}) {
    Canvas cv(12, 12, kBack);
    DrawBevel(cv.dc, RECT{1, 1, 11, 11}, 2, kDark, kLight, c.style);
    EXPECT_EQ(cv.At(1, 1), c.topLeft);
    EXPECT_EQ(cv.At(10, 1), c.topLeft);  // top-right corner belongs to the top edge
    EXPECT_EQ(cv.At(2, 5), c.topLeft);
    EXPECT_EQ(cv.At(1, 10), c.bottomRight);  // bottom-left corner to the bottom edge
    // The rectangle covers pixels 1 to 10, so a two-pixel bevel takes 1 and 2 on one side, 9 and
    // 10 on the other.
    EXPECT_EQ(cv.At(9, 9), c.bottomRight);
    EXPECT_EQ(cv.At(3, 3), kBack);  // inside the two-pixel bevel
    EXPECT_EQ(cv.At(0, 0), kBack);
    EXPECT_EQ(cv.At(11, 11), kBack);
  }
  // Style 0 draws no bevel: the corner pixel, which styles 1 and 2 would cover, keeps the
  // background.
  Canvas none(12, 12, kBack);
  DrawBevel(none.dc, RECT{0, 0, 12, 12}, 2, kDark, kLight, 0);
  EXPECT_EQ(none.At(0, 0), kBack);
}

TEST_F(BarDrawing, ShadeRunsFromTopColour) {
  Canvas cv(4, 10, kBack);
  ShadeRect(cv.dc, RECT{0, 0, 4, 10}, 0x808080, 0x000000);
  BYTE h, l, s;
  ::RGBtoHLS(0x808080, &h, &l, &s);
  EXPECT_EQ(cv.At(0, 0), ::HLStoRGB(h, l, s));
  EXPECT_EQ(cv.At(3, 0), cv.At(0, 0));
  // Lightness drops by 120/10 per row: row 9 is lightness 120 - 9*12 = 12.
  EXPECT_EQ(cv.At(0, 9), ::HLStoRGB(0, 12, 0));
  for (int y = 1; y < 10; ++y) EXPECT_LT(GetRValue(cv.At(1, y)), GetRValue(cv.At(1, y - 1))) << y;
}

TEST_F(BarDrawing, LowColourDisplayFallsBack) {
  W32SetScreenMetrics(800, 600, 8, 96);
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_TRUE(IsPaletteDisplay(screen));
  DeleteDC(screen);
  // Created after the switch to 8 bits, because the canvas takes its format from the display at
  // construction.
  Canvas cv(12, 12, 0xFFFFFF);
  ASSERT_TRUE(IsPaletteDisplay(cv.dc));
  DrawBevel(cv.dc, RECT{0, 0, 12, 12}, 1, kDark, kLight, 1);
  // On a palette display the bevel ignores kDark and kLight and uses plain grey and white.
  EXPECT_EQ(cv.At(0, 0), 0x808080u);
  ShadeRect(cv.dc, RECT{2, 2, 10, 10}, 0x808080, 0x000000);  // flat in the top colour
  EXPECT_EQ(cv.At(5, 2), cv.At(5, 9));
  DrawBevel(cv.dc, RECT{2, 2, 10, 10}, 1, kDark, kLight, 2);
  EXPECT_EQ(cv.At(2, 2), 0xFFFFFFu);
  EXPECT_EQ(cv.At(9, 9), 0x808080u);
}

TEST_F(BarDrawing, TextureTilesWithOffsets) {
  // A 64 x 64 texture whose pixel (x, y) is RGB(x, y, 7).
  Canvas tex(64, 64, 0);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) SetPixel(tex.dc, x, y, RGB(x, y, 7));
  struct Case {
    RECT client;
    int ox, oy;
  };
  for (Case c : {Case{{0, 0, 100, 30}, 10, 0}, Case{{0, 0, 100, 30}, 0, 0}, Case{{5, 3, 150, 140}, 70, 40},
                 Case{{0, 0, 20, 20}, -3, -70}}) {
    Canvas bar(150, 140, 0xFFFFFF);
    TileTexture(bar.dc, c.client, tex.dc, 64, 64, c.ox, c.oy);
    for (int y = c.client.top; y < c.client.bottom; y += 7)
      for (int x = c.client.left; x < c.client.right; x += 5) {
        // The % operator keeps the sign of its left side, so 64 is added before the second one: x
        // = 0 with offset -3 gives -3, then 61.
        int tx = ((x + c.ox) % 64 + 64) % 64, ty = ((y + c.oy) % 64 + 64) % 64;
        ASSERT_EQ(bar.At(x, y), RGB(tx, ty, 7)) << x << "," << y << " offset " << c.ox << "," << c.oy;
      }
    // The steps of 5 and 7 miss the last column and row, so the far corner is checked by itself.
    EXPECT_EQ(bar.At(c.client.right - 1, c.client.bottom - 1),
              RGB(((c.client.right - 1 + c.ox) % 64 + 64) % 64, ((c.client.bottom - 1 + c.oy) % 64 + 64) % 64, 7));
    if (c.client.right < 150) {
      EXPECT_EQ(bar.At(c.client.right, 0), 0xFFFFFFu);  // nothing outside the client area
    }
  }
  Canvas bar(100, 30, 0xFFFFFF);
  TileTexture(bar.dc, RECT{0, 0, 100, 30}, tex.dc, 64, 64, 10, 0);
  EXPECT_EQ(bar.At(0, 0), RGB(10, 0, 7));
  // 54 + 10 = 64 is the first column past the texture's width, so it starts again at texture
  // column 0.
  EXPECT_EQ(bar.At(54, 0), RGB(0, 0, 7));
}
