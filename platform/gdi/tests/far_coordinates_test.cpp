// Coordinates far outside the surface cost nothing and draw exactly the visible part.
#include <gtest/gtest.h>

#include <chrono>

#include <katesting/canvas.h>

namespace {

// Draws on a 32 by 32 canvas with coordinates of up to two billion and checks the visible result
// and the time taken. Each test notes a start time, makes its calls, reads pixels back after some
// of them and bounds the elapsed time at the end. The first test covers thin lines and the phase
// of a dash pattern, the second filled figures, blits, text and regions.
const COLORREF kBlack = RGB(0, 0, 0);
// This fits a signed 32-bit int, but the distance from -kFar to kFar, 4,000,000,000, does not.
const int kFar = 2000000000;

TEST(FarCoordinates, LinesKeepTheirPixelsAndDashPhase) {
  Canvas cv(32, 32);
  auto start = std::chrono::steady_clock::now();
  MoveToEx(cv.dc, -kFar, -kFar, nullptr);
  LineTo(cv.dc, kFar, kFar);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(cv.At(i, i), kBlack) << i;
  EXPECT_EQ(cv.Marked().size(), 32u);

  // A dotted line (3 on, 3 off) starting 1,000,003 pixels to the left: pixel 0 is its step 1,000,003.
  cv.Clear(RGB(255, 255, 255));
  HPEN dot = CreatePen(PS_DOT, 1, kBlack);
  HGDIOBJ old = SelectObject(cv.dc, dot);
  SetBkMode(cv.dc, TRANSPARENT);
  MoveToEx(cv.dc, -1000003, 3, nullptr);
  LineTo(cv.dc, 20, 3);
  // The pattern repeats every 6 steps and 1,000,003 = 6 * 166,667 + 1, so pixel 0 is the second
  // step of a dash: two more on, three off, then a full dash.
  const bool on[] = {true, true, false, false, false, true, true, true, false};
  for (int x = 0; x < 9; ++x) EXPECT_EQ(cv.At(x, 3) == kBlack, on[x]) << x;
  DeleteObject(SelectObject(cv.dc, old));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST(FarCoordinates, FiguresBlitsAndTextFinishQuickly) {
  Canvas cv(32, 32);
  auto start = std::chrono::steady_clock::now();
  HPEN wide = CreatePen(PS_SOLID, 7, kBlack);
  SelectObject(cv.dc, GetStockObject(BLACK_BRUSH));
  Ellipse(cv.dc, -kFar, -kFar, kFar, kFar);
  EXPECT_EQ(cv.At(0, 0), kBlack);
  EXPECT_EQ(cv.At(31, 31), kBlack);
  cv.Clear(RGB(255, 255, 255));
  Rectangle(cv.dc, -kFar, 10, kFar, 20);
  EXPECT_EQ(cv.At(16, 15), kBlack);
  EXPECT_EQ(cv.At(16, 5), RGB(255, 255, 255));
  RoundRect(cv.dc, -kFar, -kFar, kFar, kFar, kFar, kFar);
  Pie(cv.dc, -kFar, -kFar, kFar, kFar, kFar, 0, 0, -kFar);
  Chord(cv.dc, -kFar, -kFar, kFar, kFar, kFar, 0, 0, -kFar);
  POINT poly[] = {{-kFar, -kFar}, {kFar, -kFar}, {0, kFar}};
  Polygon(cv.dc, poly, 3);
  HGDIOBJ old = SelectObject(cv.dc, wide);
  Polygon(cv.dc, poly, 3);
  MoveToEx(cv.dc, -kFar, 5, nullptr);
  LineTo(cv.dc, kFar, 7);
  Rectangle(cv.dc, -kFar, -kFar, kFar, kFar);
  SelectObject(cv.dc, old);
  DeleteObject(wide);
  RECT huge{-kFar, -kFar, kFar, kFar};
  // This covers the whole canvas, so the gray read next does not depend on what the figures above
  // left there.
  FillRect(cv.dc, &huge, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  EXPECT_EQ(cv.At(3, 3), RGB(128, 128, 128));
  DrawFocusRect(cv.dc, &huge);
  InvertRect(cv.dc, &huge);
  DrawEdge(cv.dc, &huge, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  Canvas src(8, 8, RGB(1, 2, 3));
  // The third and fourth numbers are a width and a height, not a corner: the target runs from
  // -kFar up to 0, exclusive, and ends just short of the canvas.
  EXPECT_TRUE(BitBlt(cv.dc, -kFar, -kFar, kFar, kFar, src.dc, -kFar, -kFar, SRCCOPY));
  EXPECT_TRUE(StretchBlt(cv.dc, -kFar, -kFar, kFar, kFar, src.dc, 0, 0, 8, 8, SRCCOPY));
  EXPECT_TRUE(StretchBlt(cv.dc, 0, 0, 32, 32, src.dc, -kFar, -kFar, kFar, kFar, SRCCOPY));
  EXPECT_TRUE(PatBlt(cv.dc, -kFar, -kFar, kFar, kFar, PATINVERT));
  TextOut(cv.dc, kFar, kFar, "far", 3);
  TextOut(cv.dc, -kFar, 0, "far", 3);
  HRGN rgn = CreateRectRgn(-kFar, -kFar, kFar, kFar);
  FillRgn(cv.dc, rgn, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(cv.At(20, 20), kBlack);
  DeleteObject(rgn);
  POINT tri[] = {{-kFar, 0}, {kFar, 0}, {0, kFar}};
  rgn = CreatePolygonRgn(tri, 3, WINDING);
  EXPECT_NE(rgn, nullptr);
  DeleteObject(rgn);
  // Rasterizing the far parts would take minutes; the bound is loose so that a
  // loaded machine does not fail it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

}  // namespace
