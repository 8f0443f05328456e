// Lines: end points, Bresenham steps, pen styles and widths, raster operations.
#include <gtest/gtest.h>

#include <katesting/canvas.h>

namespace {

// Draws lines with different pens, mapping modes, clips and raster operations on small white
// canvases and compares the pixels with expected ones worked out by hand. Most checks compare
// either the full set of changed pixels, which also catches stray ones, or the colours along one
// row or column. Pens created here are deselected before they are deleted, since a pen still
// selected into a DC must not be deleted.
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);

TEST(Lines, LineToLeavesOutTheEndPointAndMovesTheCurrentPosition) {
  struct Case {
    POINT a, b;
    // In the shallow case the exact y at x = 5 is 1.5 and the pixel is at 2, so a tie goes to the
    // larger coordinate. A line of no length draws nothing, yet LineTo must still succeed.
    Pixels expected;
  } cases[] = {
      {{2, 5}, {6, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
      {{6, 5}, {2, 5}, {{6, 5}, {5, 5}, {4, 5}, {3, 5}}},
      {{3, 1}, {3, 4}, {{3, 1}, {3, 2}, {3, 3}}},
      {{1, 1}, {4, 4}, {{1, 1}, {2, 2}, {3, 3}}},
      // Bresenham steps of a shallow line: y moves where the exact line crosses a half pixel.
      {{0, 0}, {10, 3}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 3}}},
      {{0, 0}, {3, 10}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 8}, {3, 9}}},
      {{4, 4}, {4, 4}, {}},
  };
  for (const Case& c : cases) {
    Canvas cv(16, 16);
    MoveToEx(cv.dc, c.a.x, c.a.y, nullptr);
    ASSERT_TRUE(LineTo(cv.dc, c.b.x, c.b.y));
    EXPECT_EQ(cv.Marked(), c.expected) << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;
    POINT cur;
    GetCurrentPositionEx(cv.dc, &cur);
    EXPECT_EQ(cur.x, c.b.x);
    EXPECT_EQ(cur.y, c.b.y);
  }
}

TEST(Lines, PolylineDrawsEachVertexOnceAndLeavesOutTheLast) {
  Canvas cv(16, 16);
  SetROP2(cv.dc, R2_XORPEN);  // a pixel drawn twice would come back white
  HPEN pen = CreatePen(PS_SOLID, 1, kWhite);
  SelectObject(cv.dc, pen);
  POINT pts[] = {{1, 1}, {8, 1}, {8, 8}, {1, 8}, {1, 1}};
  ASSERT_TRUE(Polyline(cv.dc, pts, 5));
  Pixels frame = cv.Marked();
  // Four sides of 7 pixels each: a side leaves out its end, which the next side draws as its
  // start, and the last end is the first vertex, already drawn.
  EXPECT_EQ(frame.size(), 28u);  // the closed square outline, each pixel once
  EXPECT_TRUE(frame.count({1, 1}) && frame.count({8, 1}) && frame.count({8, 8}) && frame.count({1, 8}));
  DeleteObject(SelectObject(cv.dc, GetStockObject(BLACK_PEN)));
}

TEST(Lines, StyledPensFollowTheirDashPatternAndTheBackgroundMode) {
  struct Case {
    int style;
    std::vector<int> runs;  // on, off, on, off ... in pixels
  } cases[] = {
      {PS_DASH, {18, 6}}, {PS_DOT, {3, 3}}, {PS_DASHDOT, {9, 6, 3, 6}}, {PS_DASHDOTDOT, {9, 3, 3, 3, 3, 3}}};
  for (const Case& c : cases) {
    for (int mode : {TRANSPARENT, OPAQUE}) {
      Canvas cv(80, 4);
      SetBkMode(cv.dc, mode);
      SetBkColor(cv.dc, RGB(0, 0, 255));
      HPEN pen = CreatePen(c.style, 1, RGB(255, 0, 0));
      HGDIOBJ old = SelectObject(cv.dc, pen);
      MoveToEx(cv.dc, 0, 1, nullptr);
      LineTo(cv.dc, 72, 1);
      int x = 0;
      // The run lists have even lengths, so even indexes remain pen runs and odd ones gaps after
      // the index wraps.
      for (size_t i = 0; x < 72; i = (i + 1) % c.runs.size()) {
        for (int k = 0; k < c.runs[i] && x < 72; ++k, ++x) {
          COLORREF want = i % 2 == 0 ? RGB(255, 0, 0) : (mode == OPAQUE ? RGB(0, 0, 255) : kWhite);
          ASSERT_EQ(cv.At(x, 1), want) << "style " << c.style << " mode " << mode << " x " << x;
        }
      }
      // 72 is a whole number of periods (24 pixels, or 6 for the dots), so a line that drew its
      // end point would show a pen pixel here.
      EXPECT_EQ(cv.At(72, 1), kWhite);
      DeleteObject(SelectObject(cv.dc, old));
    }
  }
}

TEST(Lines, WidePenCoversItsWidthAcrossTheLine) {
  for (int width : {2, 3, 4, 5}) {
    Canvas cv(40, 40);
    HPEN pen = CreatePen(PS_SOLID, width, kBlack);
    HGDIOBJ old = SelectObject(cv.dc, pen);
    MoveToEx(cv.dc, 10, 20, nullptr);
    LineTo(cv.dc, 30, 20);
    int count = 0;
    // Column 20 is the middle of the line, away from whatever shape its ends have.
    for (int y = 0; y < 40; ++y) count += cv.At(20, y) == kBlack;
    EXPECT_EQ(count, width) << "width " << width;
    // The count alone would also accept a line drawn beside its path.
    EXPECT_EQ(cv.At(20, 20), kBlack);
    DeleteObject(SelectObject(cv.dc, old));
  }
}

TEST(Lines, PenWidthIsInLogicalUnits) {
  Canvas cv(60, 60);
  // The mode comes first because the extents cannot be changed in MM_TEXT. With 3 pixels to a unit
  // the line runs along device row 30, from x = 6 to 54.
  SetMapMode(cv.dc, MM_ANISOTROPIC);
  SetWindowExtEx(cv.dc, 1, 1, nullptr);
  SetViewportExtEx(cv.dc, 3, 3, nullptr);
  HPEN pen = CreatePen(PS_SOLID, 3, kBlack);  // 9 device pixels
  HGDIOBJ old = SelectObject(cv.dc, pen);
  MoveToEx(cv.dc, 2, 10, nullptr);
  LineTo(cv.dc, 18, 10);
  SetMapMode(cv.dc, MM_TEXT);
  int count = 0;
  for (int y = 0; y < 60; ++y) count += cv.At(30, y) == kBlack;
  EXPECT_EQ(count, 9);
  DeleteObject(SelectObject(cv.dc, old));
}

TEST(Lines, XorDrawnTwiceRestoresAndNotInvertsTheFrame) {
  Canvas cv(32, 32);
  // A picture underneath, so that restoring is not trivially white.
  HBRUSH blue = CreateSolidBrush(RGB(10, 20, 200));
  RECT half{0, 0, 16, 32};
  FillRect(cv.dc, &half, blue);
  DeleteObject(blue);
  std::vector<COLORREF> before;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) before.push_back(cv.At(x, y));

  SetROP2(cv.dc, R2_XORPEN);
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(200, 100, 50));
  HGDIOBJ old = SelectObject(cv.dc, pen);
  SelectObject(cv.dc, GetStockObject(NULL_BRUSH));
  // XOR undoes itself: a pixel hit n times in one pass is hit 2n times in both, so it comes back
  // even where the line and the ellipse cross.
  for (int pass = 0; pass < 2; ++pass) {
    MoveToEx(cv.dc, 2, 3, nullptr);
    LineTo(cv.dc, 29, 27);
    Ellipse(cv.dc, 4, 4, 28, 20);
  }
  std::vector<COLORREF> after;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) after.push_back(cv.At(x, y));
  EXPECT_EQ(before, after);
  DeleteObject(SelectObject(cv.dc, old));

  // R2_NOT with a hollow brush inverts exactly the rectangle's frame.
  SetROP2(cv.dc, R2_NOT);
  SelectObject(cv.dc, GetStockObject(BLACK_PEN));
  // The hollow brush selected above is still in place. The frame spans x 20 to 25 and y 4 to 9, on
  // the white half of the canvas.
  Rectangle(cv.dc, 20, 4, 26, 10);
  EXPECT_EQ(cv.At(20, 4), RGB(0, 0, 0));
  EXPECT_EQ(cv.At(25, 9), RGB(0, 0, 0));
  EXPECT_EQ(cv.At(22, 6), kWhite);  // inside untouched
  EXPECT_EQ(cv.At(26, 9), kWhite);  // right edge excluded
  EXPECT_EQ(cv.At(5, 5), RGB(10, 20, 200));  // outside the frame untouched
}

}  // namespace

namespace {

TEST(Lines, HorizontalLineKeepsToAClipOfTwoPiecesAndTheOrigin) {
  // Left to right leaves out the right end, right to left the left end.
  struct Case {
    // These are logical, the expected pixels device positions 3 to the right. From 0 to 20 covers
    // device 3 to 22, of which the clip leaves 3 to 5 and 10 to 13; from 20 to 0 leaves out device
    // 3.
    int from, to;
    Pixels expected;
  } cases[] = {
      {0, 20, {{3, 2}, {4, 2}, {5, 2}, {10, 2}, {11, 2}, {12, 2}, {13, 2}}},
      {20, 0, {{4, 2}, {5, 2}, {10, 2}, {11, 2}, {12, 2}, {13, 2}}},
      {-40, 1, {{2, 2}, {3, 2}}},
  };
  for (const Case& c : cases) {
    Canvas cv(32, 8);
    HRGN clip = CreateRectRgn(2, 0, 6, 8), second = CreateRectRgn(10, 0, 14, 8);
    CombineRgn(clip, clip, second, RGN_OR);
    // The DC takes a copy of the region, so both handles can go at once. Clip regions are in
    // device units, so the origin set afterwards does not move it.
    SelectClipRgn(cv.dc, clip);
    DeleteObject(clip);
    DeleteObject(second);
    SetViewportOrgEx(cv.dc, 3, 0, nullptr);
    MoveToEx(cv.dc, c.from, 2, nullptr);
    LineTo(cv.dc, c.to, 2);
    EXPECT_EQ(cv.Marked(), c.expected) << c.from << " -> " << c.to;
  }
}

}  // namespace
