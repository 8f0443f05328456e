// Filled figures: rectangle edges, PS_INSIDEFRAME, polygon fill modes, ellipse and arc extents.
#include <gtest/gtest.h>

#include <cstdlib>

#include <katesting/canvas.h>

namespace {

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);

RECT R(int l, int t, int r, int b) { return RECT{l, t, r, b}; }
// RECT has no comparison operator, so the tests compare the four edges. Right and bottom are
// exclusive: a box ending at 10 has its last column at 9.
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(Shapes, RectangleExcludesRightAndBottomAndNullPenShrinksByOne) {
  Canvas cv(32, 32);
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ oldBrush = SelectObject(cv.dc, red);
  // The outline reaches columns 2 to 9 and rows 3 to 8, so (9, 8) is its last corner and Bounds
  // gives back the box that was passed in.
  Rectangle(cv.dc, 2, 3, 10, 9);
  EXPECT_TRUE(Same(cv.Bounds(), R(2, 3, 10, 9)));
  EXPECT_EQ(cv.At(2, 3), kBlack);
  EXPECT_EQ(cv.At(9, 8), kBlack);
  EXPECT_EQ(cv.At(5, 5), kRed);

  cv.Clear(kWhite);
  SelectObject(cv.dc, GetStockObject(NULL_PEN));
  // Without a pen the figure loses one more column and row: the fill ends at column 8 and row 7,
  // so the bounds become (2, 3, 9, 8).
  Rectangle(cv.dc, 2, 3, 10, 9);
  EXPECT_TRUE(Same(cv.Bounds(), R(2, 3, 9, 8)));
  EXPECT_EQ(cv.At(2, 3), kRed);
  // SelectObject hands back the red brush as it puts the old one in its place, so the brush is out
  // of the DC before it is deleted.
  DeleteObject(SelectObject(cv.dc, oldBrush));
}

// Rectangles are painted straight from their edges; a round rectangle with no
// rounding goes through the general figure code. Both must give the same
// pixels for every pen, size, raster operation and clip, cut edges included.
TEST(Shapes, RectangleMatchesTheGeneralFigureCode) {
  // One drawing set-up, run through both code paths. The box may have its corners swapped or reach
  // past the canvas.
  struct Case {
    RECT box;
    int pen;  // -1: null pen, else the pen width
    int rop2;
    bool hatched;
  };
  // Among the boxes are one with swapped corners, some one to three pixels wide, one that starts
  // at negative coordinates and one the size of the whole canvas.
  const Case cases[] = {
      {{4, 5, 20, 17}, 1, R2_COPYPEN, false},   {{4, 5, 20, 17}, -1, R2_COPYPEN, false},
      {{4, 5, 20, 17}, 0, R2_XORPEN, true},     {{20, 17, 4, 5}, 1, R2_NOTXORPEN, false},
      {{6, 6, 7, 20}, 1, R2_COPYPEN, false},    {{6, 6, 8, 20}, 1, R2_XORPEN, false},
      {{6, 6, 9, 9}, 1, R2_XORPEN, false},      {{6, 6, 7, 7}, -1, R2_COPYPEN, false},
      {{-5, -7, 40, 12}, 1, R2_XORPEN, true},   {{10, 2, 30, 40}, 1, R2_MASKPEN, false},
      {{0, 0, 32, 32}, -1, R2_XORPEN, true},    {{3, 3, 26, 28}, 3, R2_COPYPEN, false},
  };
  for (const Case& c : cases) {
    // Both canvases start from the same colour because the XOR and mask operations depend on the
    // pixel already there.
    Canvas plain(32, 32, RGB(30, 60, 90)), general(32, 32, RGB(30, 60, 90));
    for (Canvas* cv : {&plain, &general}) {
      // The shifted origin moves the box but not the clip region, which is in device units. The
      // box (4, 5, 20, 17) lands on (5, 3, 21, 15), so the gap between the two clip parts, columns
      // 14 to 16, cuts through it.
      SetViewportOrgEx(cv->dc, 1, -2, nullptr);
      HRGN clip = CreateRectRgn(2, 3, 14, 30), more = CreateRectRgn(17, 0, 28, 24);
      CombineRgn(clip, clip, more, RGN_OR);
      SelectClipRgn(cv->dc, clip);
      // SelectClipRgn works with a copy of the region, so both handles can be deleted at once.
      DeleteObject(clip);
      DeleteObject(more);
      SetROP2(cv->dc, c.rop2);
      // No variable keeps the new pen and brush; the DC holds the handles until the end of the
      // case, where selecting stock objects returns them for deletion.
      SelectObject(cv->dc, c.pen < 0 ? GetStockObject(NULL_PEN) : CreatePen(PS_SOLID, c.pen, RGB(200, 10, 40)));
      SelectObject(cv->dc, c.hatched ? CreateHatchBrush(HS_DIAGCROSS, RGB(5, 250, 5)) : CreateSolidBrush(kRed));
    }
    Rectangle(plain.dc, c.box.left, c.box.top, c.box.right, c.box.bottom);
    RoundRect(general.dc, c.box.left, c.box.top, c.box.right, c.box.bottom, 0, 0);
    int differ = 0;
    // Counting the differing pixels gives one failure per case, with the extent of the mismatch,
    // instead of one for each pixel.
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) differ += plain.At(x, y) != general.At(x, y);
    EXPECT_EQ(differ, 0) << c.box.left << "," << c.box.top << "," << c.box.right << "," << c.box.bottom
                         << " pen " << c.pen;
    // A one-pixel box without a pen is empty; every other case draws.
    const bool empty = c.pen < 0 && std::abs(c.box.right - c.box.left) == 1;
    // Two blank canvases would also match, so this checks that something was drawn. For (6, 6, 7,
    // 7) without a pen, the shrink by one leaves nothing.
    EXPECT_EQ(plain.Marked(RGB(30, 60, 90)).empty(), empty);
    for (Canvas* cv : {&plain, &general}) {
      // This also runs for the stock null pen, on which DeleteObject has no effect.
      DeleteObject(SelectObject(cv->dc, GetStockObject(BLACK_PEN)));
      DeleteObject(SelectObject(cv->dc, GetStockObject(WHITE_BRUSH)));
    }
  }
}

TEST(Shapes, InsideFramePenStaysInsideTheBoxWhileASolidPenStraddlesIt) {
  for (int width : {1, 2, 3, 6}) {
    Canvas cv(40, 40);
    HPEN pen = CreatePen(PS_INSIDEFRAME, width, kBlack);
    HGDIOBJ old = SelectObject(cv.dc, pen);
    Rectangle(cv.dc, 10, 10, 30, 26);
    EXPECT_TRUE(Same(cv.Bounds(), R(10, 10, 30, 26))) << width;
    // For width 3 this checks columns 10 to 12, columns 29 down to 27 and rows 10 to 12; the pixel
    // at column 13 must then already be interior.
    for (int k = 0; k < width; ++k) {
      EXPECT_EQ(cv.At(10 + k, 18), kBlack) << width;
      EXPECT_EQ(cv.At(29 - k, 18), kBlack) << width;
      EXPECT_EQ(cv.At(20, 10 + k), kBlack) << width;
    }
    EXPECT_EQ(cv.At(10 + width, 18), kWhite) << width;
    cv.Clear(kWhite);
    Ellipse(cv.dc, 10, 10, 30, 26);
    EXPECT_TRUE(Same(cv.Bounds(), R(10, 10, 30, 26))) << width;
    DeleteObject(SelectObject(cv.dc, old));

    cv.Clear(kWhite);
    pen = CreatePen(PS_SOLID, width, kBlack);
    old = SelectObject(cv.dc, pen);
    Rectangle(cv.dc, 10, 10, 30, 26);
    RECT b = cv.Bounds();
    // A one-pixel pen lies on the edge itself, so the spill to the left is expected from width 2
    // on.
    if (width > 1) {
      EXPECT_LT(b.left, 10) << width;
    }
    EXPECT_GE(b.right, 30) << width;
    DeleteObject(SelectObject(cv.dc, old));
  }
}

TEST(Shapes, PolygonFillModes) {
  // A five-pointed star drawn in one stroke: its centre is inside for WINDING, outside for ALTERNATE.
  POINT star[] = {{30, 2}, {48, 56}, {2, 22}, {58, 22}, {12, 56}};
  // The outline winds twice around the centre. WINDING counts that as inside because it is not
  // zero, ALTERNATE as outside because it is even. The points of the star are wound once and are
  // filled in both modes.
  for (int mode : {ALTERNATE, WINDING}) {
    Canvas cv(60, 60);
    SetPolyFillMode(cv.dc, mode);
    HBRUSH red = CreateSolidBrush(kRed);
    HGDIOBJ oldBrush = SelectObject(cv.dc, red);
    SelectObject(cv.dc, GetStockObject(NULL_PEN));
    Polygon(cv.dc, star, 5);
    EXPECT_EQ(cv.At(30, 32), mode == WINDING ? kRed : kWhite);
    EXPECT_EQ(cv.At(30, 10), kRed);  // a point of the star
    EXPECT_EQ(cv.At(2, 50), kWhite);
    DeleteObject(SelectObject(cv.dc, oldBrush));
  }
  // A null-pen square polygon fills the left and top edges but not the right and bottom ones.
  Canvas cv(20, 20);
  SelectObject(cv.dc, GetStockObject(BLACK_BRUSH));
  SelectObject(cv.dc, GetStockObject(NULL_PEN));
  POINT sq[] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
  Polygon(cv.dc, sq, 4);
  // Unlike Rectangle, Polygon does not shrink by a further pixel without a pen: columns 2 to 11
  // are filled, which gives the bound 12.
  EXPECT_TRUE(Same(cv.Bounds(), R(2, 2, 12, 12)));
  // With a pen the outline covers every vertex.
  cv.Clear(kWhite);
  SelectObject(cv.dc, GetStockObject(BLACK_PEN));
  SelectObject(cv.dc, GetStockObject(NULL_BRUSH));
  Polygon(cv.dc, sq, 4);
  // The pen also draws the vertices at 12, so the exclusive bounds move on to 13.
  EXPECT_TRUE(Same(cv.Bounds(), R(2, 2, 13, 13)));
  EXPECT_EQ(cv.At(7, 7), kWhite);
}

TEST(Shapes, EllipseTouchesEachSideOfItsBoxAndNoMore) {
  // The sizes run from a single pixel to 38 by 39, with a box three pixels wide and 29 high among
  // them.
  RECT boxes[] = {R(3, 4, 23, 14), R(5, 5, 6, 6), R(2, 2, 40, 41), R(10, 1, 13, 30)};
  for (const RECT& b : boxes) {
    Canvas cv(48, 48);
    Ellipse(cv.dc, b.left, b.top, b.right, b.bottom);
    EXPECT_TRUE(Same(cv.Bounds(), b)) << b.left << "," << b.top << "," << b.right << "," << b.bottom;
    // The middle is taken between the first and last pixel, hence the -1: for the box from 3 to 23
    // it is (3 + 23 - 1) / 2 = 12.
    int cx = (b.left + b.right - 1) / 2, cy = (b.top + b.bottom - 1) / 2;
    EXPECT_EQ(cv.At(b.left, cy), kBlack);
    EXPECT_EQ(cv.At(cx, b.top), kBlack);
  }
}

TEST(Shapes, ArcRunsCounterClockwiseFromStartToEnd) {
  // From the right (3 o'clock) to the top (12 o'clock): the upper right quarter only.
  Canvas cv(40, 40);
  // The last four numbers are two points, (40, 20) and (20, 0). They give the directions from the
  // centre in which the arc starts and ends.
  Arc(cv.dc, 0, 0, 40, 40, 40, 20, 20, 0);
  for (auto [x, y] : cv.Marked()) {
    EXPECT_GE(x, 19);
    EXPECT_LE(y, 20);
  }
  EXPECT_EQ(cv.At(39, 18), kBlack);
  EXPECT_EQ(cv.At(21, 0), kBlack);
  // Clockwise direction takes the other three quarters.
  cv.Clear(kWhite);
  SetArcDirection(cv.dc, AD_CLOCKWISE);
  Arc(cv.dc, 0, 0, 40, 40, 40, 20, 20, 0);
  EXPECT_EQ(cv.At(0, 20), kBlack);
  EXPECT_EQ(cv.At(20, 39), kBlack);
  // This pixel lies on the upper right quarter, which the clockwise arc must leave out.
  EXPECT_EQ(cv.At(34, 5), kWhite);
}

TEST(Shapes, PieAndChordFillTheirPart) {
  Canvas cv(40, 40);
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ oldBrush = SelectObject(cv.dc, red);
  Pie(cv.dc, 0, 0, 40, 40, 40, 20, 20, 0);  // upper right quarter
  EXPECT_EQ(cv.At(28, 12), kRed);
  EXPECT_EQ(cv.At(10, 28), kWhite);
  EXPECT_EQ(cv.At(10, 10), kWhite);
  cv.Clear(kWhite);
  // The chord joins (40, 20) and (20, 0). The point (32, 8) lies beyond it, while (24, 16) is on
  // the centre's side, where the pie would have filled it.
  Chord(cv.dc, 0, 0, 40, 40, 40, 20, 20, 0);  // the cap beyond the chord
  EXPECT_EQ(cv.At(32, 8), kRed);
  EXPECT_EQ(cv.At(24, 16), kWhite);
  DeleteObject(SelectObject(cv.dc, oldBrush));
}

TEST(Shapes, RoundRectCutsItsCorners) {
  Canvas cv(40, 40);
  // The corner ellipse is 12 by 12, so each corner is rounded with a radius of 6. The box corner
  // stays blank while the middles of the sides still touch the box.
  RoundRect(cv.dc, 4, 4, 36, 30, 12, 12);
  EXPECT_TRUE(Same(cv.Bounds(), R(4, 4, 36, 30)));
  EXPECT_EQ(cv.At(4, 4), kWhite);
  EXPECT_EQ(cv.At(4, 17), kBlack);
  EXPECT_EQ(cv.At(20, 4), kBlack);
}

TEST(Shapes, HatchedBrushLeavesGapsTransparentOrInBackgroundColour) {
  Canvas cv(16, 16);
  HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, kRed);
  SetBkMode(cv.dc, TRANSPARENT);
  RECT r{0, 0, 16, 16};
  FillRect(cv.dc, &r, hatch);
  int red = 0, white = 0;
  // The eight rows cover one period of the hatch pattern, which has one line in it.
  for (int y = 0; y < 8; ++y) (cv.At(3, y) == kRed ? red : white) += 1;
  EXPECT_EQ(red, 1);
  EXPECT_EQ(white, 7);
  SetBkMode(cv.dc, OPAQUE);
  SetBkColor(cv.dc, RGB(0, 0, 255));
  FillRect(cv.dc, &r, hatch);
  // The second fill goes over the first, so a white pixel left here would mean that a gap was not
  // painted.
  for (int y = 0; y < 8; ++y) EXPECT_TRUE(cv.At(3, y) == kRed || cv.At(3, y) == RGB(0, 0, 255));
  DeleteObject(hatch);
}

TEST(Shapes, DrawEdgeSunkenUsesShadowTopLeftAndHighlightBottomRight) {
  Canvas cv(20, 20);
  RECT r{2, 2, 12, 10};
  // The edge is two pixels thick: the outer ring runs through columns 2 and 11, the inner one
  // through 3 and 10. BF_ADJUST moves r inside both, from (2, 2, 12, 10) to (4, 4, 10, 8).
  DrawEdge(cv.dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  EXPECT_EQ(cv.At(5, 2), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(cv.At(2, 5), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(cv.At(5, 9), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(cv.At(11, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(cv.At(5, 3), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(cv.At(10, 5), GetSysColor(COLOR_3DLIGHT));
  EXPECT_TRUE(Same(r, R(4, 4, 10, 8)));
}

TEST(Shapes, FocusRectDrawnTwiceRestores) {
  Canvas cv(20, 20, RGB(30, 60, 90));
  RECT r{3, 3, 15, 12};
  DrawFocusRect(cv.dc, &r);
  // Without this check a DrawFocusRect that draws nothing would pass, since the canvas would be
  // unchanged at the end as well.
  EXPECT_FALSE(cv.Marked(RGB(30, 60, 90)).empty());
  DrawFocusRect(cv.dc, &r);
  EXPECT_TRUE(cv.Marked(RGB(30, 60, 90)).empty());
}

}  // namespace
