// Free shapes on a graph: where they are drawn, how they follow their axes,
// arrow heads, the object-table operations on them and bitmap files.
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "bmp_bytes.h"
#include "chart_fixture.h"
#include "shapes.h"

namespace charttest {
namespace {

using tqchart::NormX;
using tqchart::NormY;

// The graph's background differs from the white of the plot area, so a pixel where nothing was
// drawn also tells which of the two it lies in.
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0),
                   kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kYellow = RGB(255, 255, 0),
                   kMagenta = RGB(255, 0, 255), kGraphBack = RGB(200, 200, 200);

// One page of 400 x 300 with one graph: a white plot area over 0..100 both
// ways with two axes in black; `shapes` runs in the build step after them.
class ShapeTest : public ChartTest {
 protected:
  // mkdtemp writes the name it makes over the six X, so the template has to be an array that can
  // be changed, not a pointer to a literal.
  void SetUp() override {
    ChartTest::SetUp();
    char dir[] = "/tmp/tqshapesXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
  }
  // The base class finishes first, so the bitmap files outlast whatever it tears down.
  void TearDown() override {
    ChartTest::TearDown();
    std::filesystem::remove_all(dir_);
  }
  // The callback runs inside MakeAxesGraph, before graph_ is assigned. It must therefore use the
  // graph and the DC it is given and none of the helpers below; x_ and y_ are filled by then, and
  // the callbacks read them.
  GrDesc* Build(std::function<void(GrDesc*, HDC)> shapes) {
    graph_ = MakeAxesGraph("shapes", &page_, &x_, &y_, shapes);
    return graph_;
  }
  // Invalidating only marks the window; UpdateWindow has it painted at once, so pixels can be read
  // straight after this call.
  void Repaint() {
    InvalidateRect(graph_->hWnd, nullptr, FALSE);
    UpdateWindow(graph_->hWnd);
  }
  // Goes through the axes as they are now, so after a change of range the same data point gives
  // its new place.
  POINT Logical(double x, double y) {
    int lx = 0, ly = 0;
    EngToLog(graph_, x_, y_, x, y, &lx, &ly);
    return POINT{lx, ly};
  }
  COLORREF At(POINT logical) {
    POINT p = ToPixel(graph_, logical.x, logical.y);
    return Pixel(graph_->hWnd, p.x, p.y);
  }
  COLORREF AtData(double x, double y) { return At(Logical(x, y)); }
  // Fractions of the whole graph, not of the plot area, with y growing downwards. The casts cut
  // off the fraction of a logical unit.
  COLORREF AtNorm(double x, double y) {
    return At(POINT{static_cast<LONG>(x * graph_->xEL), static_cast<LONG>(y * graph_->yEL)});
  }
  // Whether a pixel within `reach` pixels of a logical point has the colour.
  bool Near(POINT logical, COLORREF colour, int reach = 1) {
    // Searches a square of 2 * reach + 1 pixels a side, nine pixels by default. Thin outlines need
    // this, since rounding from logical units can put them one pixel beside the expected place.
    POINT p = ToPixel(graph_, logical.x, logical.y);
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx)
        if (Pixel(graph_->hWnd, p.x + dx, p.y + dy) == colour) return true;
    return false;
  }
  template <class T>
  T* Record(WORD id) {
    // The cast isn't checked, so T has to be the record type of that object. The result points at
    // the live record: later calls on the object show through it.
    return reinterpret_cast<T*>(GetObjDesc(graph_, id, nullptr));
  }
  std::string File(const char* name) { return dir_ + "/" + name; }
  // Logical sizes on the graph window: of typographic points, of device pixels across.
  int LogPoints(int points) {
    // The conversion depends on the mapping of the DC, so MapGraph must come before it; on a plain
    // DC the size wouldn't be in the graph's units.
    HDC dc = GetDC(graph_->hWnd);
    MapGraph(graph_, dc);
    int size = PointsToLogSize(graph_, dc, points);
    ReleaseDC(graph_->hWnd, dc);
    return size;
  }
  int LogPixelsAcross(int pixels) {
    HDC dc = GetDC(graph_->hWnd);
    MapGraph(graph_, dc);
    int size = tqchart::LogicalLength(dc, pixels, true);
    ReleaseDC(graph_->hWnd, dc);
    return size;
  }

  std::string dir_;
  // Set by Build; until it has run, the pointers are null and the axis ids 0, and the helpers
  // above can't be used.
  PgDesc* page_ = nullptr;
  GrDesc* graph_ = nullptr;
  WORD x_ = 0, y_ = 0;
};

// Covers both kinds of coordinates: the rectangle, polygon and arc are given in data values, the
// ellipse and pie in fractions of the graph. After the zoom the expected places come from Logical
// again.
TEST_F(ShapeTest, FilledShapesDrawInTheirColoursAndOnlyDataShapesFollowTheirAxes) {
  static double px[3] = {60, 90, 75}, py[3] = {60, 60, 90};
  WORD rect = 0, ellipse = 0, polygon = 0, pie = 0, arc = 0;
  Build([&](GrDesc* g, HDC hdc) {
    rect = WGRectangle(g, hdc, x_, y_, 10, 10, 40, 40, kBlue, 1, TRUE, kGreen);
    ellipse = WGEllipseNorm(g, hdc, 0.3, 0.2, 0.45, 0.35, kBlue, 1, TRUE, kYellow);
    polygon = WGPolygon(g, hdc, x_, y_, px, py, 3, kBlue, 1, TRUE, kMagenta);
    // The box has its centre at (0.92, 0.89). The slice runs counter-clockwise from the point on
    // the right, (0.99, 0.89), to the one at the top, (0.92, 0.8), which makes it the upper right
    // quarter.
    pie = WGPieNorm(g, hdc, 0.85, 0.8, 0.99, 0.98, 0.99, 0.89, 0.92, 0.8, kBlue, 1, TRUE, kRed);
    // From (80, 30) counter-clockwise to (60, 30) is the upper half of the ellipse, so it passes
    // through (70, 40).
    arc = WGArc(g, hdc, x_, y_, 60, 40, 80, 20, 80, 30, 60, 30);
  });
  EXPECT_EQ(WGGetObjectType(graph_, rect), TQOBJ_RECTANGLE);
  EXPECT_EQ(WGGetObjectType(graph_, pie), TQOBJ_PIE);
  EXPECT_EQ(WGGetObjTypeSize(TQOBJ_POLYGON), static_cast<int>(sizeof(PolygonObj)));
  Repaint();
  EXPECT_EQ(AtData(25, 25), kGreen);
  EXPECT_TRUE(Near(Logical(10, 25), kBlue));
  EXPECT_EQ(AtNorm(0.375, 0.275), kYellow);
  EXPECT_EQ(AtData(75, 70), kMagenta);
  EXPECT_EQ(AtNorm(0.96, 0.86), kRed);   // inside the slice (its upper right quarter)
  EXPECT_NE(AtNorm(0.88, 0.95), kRed);   // outside it
  EXPECT_TRUE(Near(Logical(70, 40), kBlack));  // the arc's top

  // A zoom of both axes: the rectangle and the polygon are mapped again, the
  // arc keeps its place.
  const RECT arcBefore = Record<ArcObj>(arc)->h.rcObj;
  WGChangeAxisRange(graph_, x_, 0, 50, FALSE);
  WGChangeAxisRange(graph_, y_, 0, 50, FALSE);
  Repaint();
  // With the axis cut to 0..50, the edge at 40 moves to four fifths of its length.
  EXPECT_EQ(Record<RectObj>(rect)->h.rcObj.right, Logical(40, 40).x);
  EXPECT_EQ(AtData(35, 35), kGreen);
  // The vertex at 60 now lies beyond the end of both axes and is still mapped, not clipped to the
  // range.
  EXPECT_EQ(Record<PolygonObj>(polygon)->hPoints[0].x, Logical(60, 60).x);
  EXPECT_TRUE(EqualRect(&Record<ArcObj>(arc)->h.rcObj, &arcBefore));
}

// The last argument is the frame style, and it can override the others: style 3 fills its face
// although the fill flag is FALSE, while style 0 obeys the flag.
TEST_F(ShapeTest, RectangleFrameStyles) {
  WORD lowered = 0, plain = 0, border = 0;
  Build([&](GrDesc* g, HDC hdc) {
    lowered = WGRectangleNormEx(g, hdc, 0.25, 0.2, 0.45, 0.4, kBlue, 1, FALSE, kYellow, 3);
    plain = WGRectangleNormEx(g, hdc, 0.55, 0.2, 0.75, 0.4, kBlue, 1, FALSE, kYellow, 0);
    border = WGRectangleNormEx(g, hdc, 0.25, 0.5, 0.45, 0.7, kBlue, 2, TRUE, kYellow, 5);
  });
  auto* low = Record<RectObj>(lowered);
  EXPECT_EQ(low->bStyle, 3);
  EXPECT_EQ(low->bFill, 1);
  // Style 3 doesn't keep the blue it was given as line colour, which is why the left edge is
  // searched for blue below.
  EXPECT_EQ(low->h.ld.crLine, 0xFFFFFFFFu);
  EXPECT_EQ(Record<RectObj>(plain)->bFill, 0);
  Repaint();
  // Style 3: a face in the fill colour, a light and a dark edge, no blue.
  EXPECT_EQ(AtNorm(0.35, 0.3), kYellow);
  EXPECT_FALSE(Near(POINT{low->h.rcObj.left, (low->h.rcObj.top + low->h.rcObj.bottom) / 2}, kBlue));
  // Style 0 without fill: only the outline.
  EXPECT_EQ(AtNorm(0.65, 0.3), kWhite);
  EXPECT_TRUE(Near(POINT{NormX(graph_, 0.55), NormY(graph_, 0.3)}, kBlue));
  // Style 5: a frame in the line colour around a face in the fill colour.
  EXPECT_EQ(AtNorm(0.35, 0.6), kYellow);
  EXPECT_NE(WGGetObjectType(graph_, border), 0);
}

// A line keeps two rectangles: rcEnds with its ends as the caller gave them, and rcObj, the sorted
// box around them with room for the pen. Moving and resizing must keep the two in step.
TEST_F(ShapeTest, LinesKeepTheirEndsAreDrawnByTheRedrawAndMove) {
  WORD line = 0;
  Build([&](GrDesc* g, HDC hdc) {
    WGSetLineStyle(g, hdc, 0, 3, kRed);
    line = WGLineNorm(g, hdc, 0.9, 0.1, 0.1, 0.9);
  });
  auto* l = Record<LineObj>(line);
  // The line runs from upper right to lower left, so left is greater than right in rcEnds. Sorting
  // the ends there would turn this line into the other diagonal.
  const int x1 = NormX(graph_, 0.9), y1 = NormY(graph_, 0.1), x2 = NormX(graph_, 0.1), y2 = NormY(graph_, 0.9);
  EXPECT_EQ(l->rcEnds.left, x1);
  EXPECT_EQ(l->rcEnds.top, y1);
  EXPECT_EQ(l->rcEnds.right, x2);
  EXPECT_EQ(l->rcEnds.bottom, y2);
  // Half the pen's width in logical units: three pixels of xPix units each, halved. The box grows
  // by this on its sides, and its left edge comes from the second end, the smaller x.
  const int widen = 3 * graph_->xPix / 2;
  EXPECT_EQ(l->h.rcObj.left, x2 - widen);
  EXPECT_EQ(l->h.rcObj.right, x1 + widen);
  EXPECT_EQ(l->h.rcObj.top, y1 - widen);
  double nx1, ny1, nx2, ny2;
  ASSERT_EQ(WGGetObjectCoordNorm(graph_, line, &nx1, &ny1, &nx2, &ny2), 1);
  // The coordinates read back are those of the widened box, in sorted order, so they lie a little
  // outside 0.1 and 0.9 instead of equalling the ends passed in.
  EXPECT_LT(nx1, 0.1);
  EXPECT_GT(nx2, 0.9);

  // A paint leaves lines out; the redraw of the object draws it.
  Repaint();
  EXPECT_FALSE(Near(POINT{NormX(graph_, 0.5), NormY(graph_, 0.5)}, kRed));
  HDC hdc = GetDC(graph_->hWnd);
  WGRedrawPlot(graph_, line, hdc, FALSE, 0);
  ReleaseDC(graph_->hWnd, hdc);
  EXPECT_TRUE(Near(POINT{NormX(graph_, 0.5), NormY(graph_, 0.5)}, kRed));

  // Moved in normalised coordinates: new ends in the caller's order.
  ASSERT_EQ(WGChangeObjectCoordNorm(graph_, line, 0.2, 0.8, 0.6, 0.8, FALSE), 1);
  EXPECT_EQ(l->rcEnds.left, NormX(graph_, 0.2));
  EXPECT_EQ(l->rcEnds.bottom, NormY(graph_, 0.8));
  // A graph resized to half its size takes the line's ends along.
  const RECT ends = l->rcEnds;
  // The old extents have to be saved before the resize, as the graph's own values change with it;
  // ends is a copy for the same reason, because l points at the live record.
  const double oldWidth = graph_->xEL, oldHeight = graph_->yEL;
  WGChangeGraphPos(graph_, 0, 0, 0.5, 0.5);
  const double rx = graph_->xEL / oldWidth, ry = graph_->yEL / oldHeight;
  EXPECT_NEAR(rx, 0.5, 0.01);
  // The scaled end is cut to a whole number, not rounded, and the expected value is calculated the
  // same way so that the two can be equal.
  EXPECT_EQ(l->rcEnds.left, static_cast<LONG>(ends.left * rx));
  EXPECT_EQ(l->rcEnds.bottom, static_cast<LONG>(ends.bottom * ry));
  EXPECT_LE(l->h.rcObj.left, l->rcEnds.left);
  // Lines in data coordinates are shapes of the build step only.
  graph_->nObjects = 3;
  // With the count set to 3 by hand the call returns the next id, 4, but no object is stored under
  // it.
  EXPECT_EQ(WGLine(graph_, nullptr, x_, y_, 0, 0, 1, 1), 4);
  EXPECT_EQ(WGGetObjectType(graph_, 4), 0);
  graph_->nObjects = 0;
}

// Follows the heads from creation through each setter. The sizes are given in points and stored in
// logical units, and a change of size only takes effect on the stored units with the next paint.
TEST_F(ShapeTest, ArrowHeadsAndTheirAttributes) {
  WORD filled = 0, hollow = 0, point = 0, rect = 0;
  Build([&](GrDesc* g, HDC hdc) {
    WGSetLineStyle(g, hdc, 0, 1, kRed);
    filled = WGArrowNorm(g, hdc, 0.1, 0.3, 0.9, 0.3, 8, 10, TRUE, TRUE, TRUE);
    hollow = WGArrowNorm(g, hdc, 0.1, 0.6, 0.9, 0.6, 8, 10, TRUE, TRUE, FALSE);
    // Both ends are the same point, so the heads have no direction to follow. The object must
    // still be created.
    point = WGArrowNorm(g, hdc, 0.5, 0.9, 0.5, 0.9, 8, 10, TRUE, TRUE, TRUE);
    rect = WGRectangleNorm(g, hdc, 0, 0, 0.05, 0.05, kBlue, 1, FALSE, kBlue);
  });
  auto* a = Record<ArrowObj>(filled);
  // The creator takes the width first: 8 is the width and 10 the length.
  EXPECT_EQ(a->nHeadLen, LogPoints(10));
  EXPECT_EQ(a->nHeadWidth, LogPoints(8));
  ASSERT_GT(a->nHeadLen, 0);
  EXPECT_EQ(WGGetArrowPos(graph_, filled), 3);
  Repaint();
  // A filled head is solid between tip and base; a hollow head leaves its
  // inside free because the line stops at the head's base.
  const int tip = NormX(graph_, 0.1), half = a->nHeadLen / 2;
  EXPECT_EQ(At(POINT{tip + half, NormY(graph_, 0.3)}), kRed);
  EXPECT_NE(At(POINT{tip + half, NormY(graph_, 0.6)}), kRed);
  // Halfway between the ends only the shaft can be red, which shows that the hollow arrow has kept
  // its line.
  EXPECT_EQ(At(POINT{NormX(graph_, 0.5), NormY(graph_, 0.6)}), kRed);
  // Halfway along the head its outline has opened to half of the half width, a quarter of
  // nHeadWidth from the axis. The right end is used here, so the second head is checked too.
  EXPECT_TRUE(Near(POINT{NormX(graph_, 0.9) - half, NormY(graph_, 0.6) - a->nHeadWidth / 4}, kRed));
  EXPECT_EQ(WGGetObjectType(graph_, point), TQOBJ_ARROW);

  // Counts the message boxes shown so far; the valid changes and the null graph below must add
  // none.
  const size_t shown = boxes_.size();
  EXPECT_EQ(WGChangeArrowPos(graph_, hollow, 0), 1);
  EXPECT_EQ(WGGetArrowPos(graph_, hollow), 0);
  EXPECT_EQ(boxes_.size(), shown);
  for (int pos : {1, 2, 3}) {
    WGChangeArrowPos(graph_, hollow, pos);
    EXPECT_EQ(WGGetArrowPos(graph_, hollow), pos);
  }
  // Here the length comes first, the reverse of the creator's order: 20 is the length, 12 the
  // width.
  EXPECT_EQ(WGChangeArrow(graph_, hollow, 20, 12), 1);
  EXPECT_EQ(WGGetArrowLength(graph_, hollow), 20);
  EXPECT_EQ(WGGetArrowWidth(graph_, hollow), 12);
  // The setter only marks the record. The logical length is worked out in the paint that follows,
  // so nHeadLen can't be checked before it.
  EXPECT_EQ(Record<ArrowObj>(hollow)->fRecalc, 1u);
  Repaint();
  EXPECT_EQ(Record<ArrowObj>(hollow)->nHeadLen, LogPoints(20));
  EXPECT_EQ(Record<ArrowObj>(hollow)->rcEnds.left, NormX(graph_, 0.1));  // ends kept when sizes change
  EXPECT_EQ(WGChangeArrowFill(graph_, hollow, TRUE), 1);
  EXPECT_EQ(WGGetArrowFill(graph_, hollow), 1);

  EXPECT_EQ(WGGetArrowLength(nullptr, filled), 0);
  EXPECT_EQ(boxes_.size(), shown);
  // Two different failures: an id without an object, and an object that isn't an arrow. The second
  // also shows a message naming the kind of object found.
  EXPECT_EQ(WGChangeArrowFill(graph_, 77, TRUE), 0);
  EXPECT_EQ(WGGetLastError(), TQERR_NO_OBJECT);
  EXPECT_EQ(WGChangeArrowPos(graph_, rect, 1), 0);
  EXPECT_EQ(WGGetLastError(), TQERR_ILLEGAL_FUNCTION);
  EXPECT_NE(boxes_.back().text.find("rectangle"), std::string::npos);
}

// During a rebuild ids are given out by counting, so these calls still have to step the count when
// they create nothing; otherwise the ids of later objects would shift.
TEST_F(ShapeTest, BuildStepCreatorsOutsideTheBuildOnlyStepTheCount) {
  Build([](GrDesc*, HDC) {});
  static double px[3] = {0.1, 0.2, 0.3};
  using Creator = std::function<WORD()>;
  const std::vector<Creator> buildOnly = {
      [&] { return WGRectangleNorm(graph_, nullptr, 0, 0, 1, 1, kBlue, 1, 0, 0); },
      [&] { return WGEllipse(graph_, nullptr, x_, y_, 0, 0, 1, 1, kBlue, 1, 0, 0); },
      [&] { return WGArcNorm(graph_, nullptr, 0, 0, 1, 1, 0, 0, 1, 1); },
      [&] { return WGPie(graph_, nullptr, x_, y_, 0, 0, 1, 1, 0, 0, 1, 1, kBlue, 1, 0, 0); },
      [&] { return WGPolygonNorm(graph_, nullptr, px, px, 3, kBlue, 1, 0, 0); },
      [&] { return WGBitmapNorm(graph_, nullptr, 0, 0, 1, 1, FALSE, "x"); },
      [&] { return WGArrow(graph_, nullptr, x_, y_, 0, 0, 1, 1, 5, 5, 1, 1, 1); },
  };
  // Starting at 2, the seven calls return 3 to 9 and store nothing. The line, the arrow and the
  // bitmap after them get 10, 11 and 12 and do exist.
  graph_->nObjects = 2;
  WORD expected = 3;
  for (const Creator& create : buildOnly) {
    EXPECT_EQ(create(), expected);
    EXPECT_EQ(WGGetObjectType(graph_, expected), 0);
    ++expected;
  }
  // These three create whenever called.
  EXPECT_EQ(WGLineNorm(graph_, nullptr, 0, 0, 1, 1), expected);
  // The increment takes effect after the lookup: the type is read for the id just returned, and
  // expected then stands for the next call.
  EXPECT_EQ(WGGetObjectType(graph_, expected++), TQOBJ_LINE);
  EXPECT_EQ(WGArrowNorm(graph_, nullptr, 0, 0, 1, 1, 4, 4, 0, 1, 0), expected);
  EXPECT_EQ(WGGetObjectType(graph_, expected++), TQOBJ_ARROW);
  // The bitmap in data coordinates is created here, while its normalised form in the list above
  // only steps the count.
  EXPECT_EQ(WGBitmap(graph_, nullptr, x_, y_, 0, 0, 1, 1, FALSE, "x"), expected);
  EXPECT_EQ(WGGetObjectType(graph_, expected++), TQOBJ_BITMAP);
  graph_->nObjects = 0;
}

TEST_F(ShapeTest, ShapesThroughTheObjectTable) {
  static double px[4] = {20, 40, 40, 20}, py[4] = {20, 20, 40, 40};
  WORD polygon = 0, rect = 0, line = 0, pie = 0;
  Build([&](GrDesc* g, HDC hdc) {
    polygon = WGPolygon(g, hdc, x_, y_, px, py, 4, kBlue, 1, TRUE, kGreen);
    rect = WGRectangle(g, hdc, x_, y_, 60, 60, 80, 80, kBlue, 1, TRUE, kGreen);
    line = WGLine(g, hdc, x_, y_, 0, 0, 100, 100);
    pie = WGPie(g, hdc, x_, y_, 60, 40, 80, 20, 80, 30, 60, 30, kBlue, 1, TRUE, kGreen);
    // A missing vertex array is refused with 0 and an error, unlike the calls outside the build
    // step, which return an id.
    EXPECT_EQ(WGPolygon(g, hdc, x_, y_, nullptr, py, 4, kBlue, 1, TRUE, kGreen), 0);
    EXPECT_EQ(WGGetLastError(), TQERR_BAD_ARGUMENT);
  });
  // Fill colours of shapes; a line has none.
  EXPECT_EQ(WGChangeAreaColor(graph_, pie, kYellow, 0), 1);
  EXPECT_EQ(WGGetAreaColor(graph_, pie, 0), kYellow);
  // The call is refused by the kind of object: the line exists, but the error is the one for a
  // function that doesn't apply to it.
  EXPECT_EQ(WGChangeAreaColor(graph_, line, kYellow, 0), 0);
  EXPECT_EQ(WGGetLastError(), TQERR_ILLEGAL_FUNCTION);
  EXPECT_EQ(WGChangePlotType(graph_, pie, 11), 1);

  // A polygon's copy owns its vertices: the copy changed and written back,
  // then the original deleted, with nothing freed twice.
  ASSERT_EQ(WGDuplicateObject(graph_, polygon), TQ_SCRATCH_ID);
  // Two different pointers mean two vertex arrays. With a shared one, deleting the polygon would
  // leave the copy pointing at freed memory.
  EXPECT_NE(Record<PolygonObj>(TQ_SCRATCH_ID)->hPoints, Record<PolygonObj>(polygon)->hPoints);
  EXPECT_EQ(WGChangeAreaColor(graph_, TQ_SCRATCH_ID, kRed, 0), 1);
  // Writes the scratch copy over the original, so the red given to the copy alone shows at the
  // polygon's place after the paint.
  EXPECT_EQ(WGObjUpdate(graph_, TQ_SCRATCH_ID, polygon), 1);
  Repaint();
  EXPECT_EQ(AtData(30, 30), kRed);
  WGDeleteObject(graph_, polygon);
  EXPECT_EQ(WGGetObjectType(graph_, polygon), 0);

  // Moving a rectangle in data coordinates with redraw: its old and its new
  // place are repainted by the next paint. Then its corners read back.
  Repaint();
  ASSERT_EQ(WGChangeObjectCoord(graph_, rect, 10, 50, 30, 70, TRUE), 1);
  // UpdateWindow alone, not Repaint: only what the move itself invalidated gets painted. Repaint
  // would mark the whole window and hide an old or a new place that the move had forgotten.
  UpdateWindow(graph_->hWnd);
  EXPECT_EQ(AtData(20, 60), kGreen);
  EXPECT_NE(AtData(70, 70), kGreen);
  double x1, y1, x2, y2;
  ASSERT_EQ(WGGetObjectCoord(graph_, rect, &x1, &y1, &x2, &y2), 1);
  // The corners went to whole logical units and back, so they return close to the values given,
  // not equal to them.
  EXPECT_NEAR(x1, 10, 0.5);
  EXPECT_NEAR(y1, 50, 0.5);
  EXPECT_NEAR(x2, 30, 0.5);
  EXPECT_NEAR(y2, 70, 0.5);
  // A pie can't be moved by two corners; the call fails and sets the error.
  EXPECT_EQ(WGChangeObjectCoord(graph_, pie, 0, 0, 1, 1, FALSE), 0);
  EXPECT_EQ(WGGetLastError(), TQERR_ILLEGAL_FUNCTION);
}

TEST_F(ShapeTest, BitmapsAtTheirOwnSizeOrStretched) {
  // Rows from the top down, each pixel as 0xRRGGBB. Four different colours show a picture that is
  // mirrored or has its channels swapped.
  const std::vector<std::vector<uint32_t>> image = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFF00}};
  ASSERT_TRUE(WriteBytes(File("PIC.BMP"), BmpFile(image)));
  ASSERT_TRUE(WriteBytes(File("pal.bmp"), BmpFile(image, true)));
  const std::string bare = File("PIC"), named = File("pal.bmp");
  WORD natural = 0, stretched = 0, missing = 0;
  Build([&](GrDesc* g, HDC hdc) {
    // The name has no extension here, and the record must then hold it with ".BMP" added, in
    // capitals like the file written above, since file names may be case-sensitive.
    natural = WGBitmapNorm(g, hdc, 0.3, 0.3, 0.9, 0.9, FALSE, bare.c_str());
    stretched = WGBitmapNorm(g, hdc, 0.05, 0.05, 0.25, 0.45, TRUE, named.c_str());
    missing = WGBitmapNorm(g, hdc, 0.5, 0.05, 0.6, 0.1, TRUE, "");
  });
  auto* b = Record<BitmapObj>(natural);
  EXPECT_EQ(std::string(b->szFile), bare + ".BMP");
  EXPECT_EQ(std::string(Record<BitmapObj>(stretched)->szFile), named);
  Repaint();
  // Two by two device pixels from the extent's left top corner, which shrinks to them.
  POINT corner = ToPixel(graph_, NormX(graph_, 0.3), NormY(graph_, 0.3));
  EXPECT_EQ(Pixel(graph_->hWnd, corner.x, corner.y), kRed);
  EXPECT_EQ(Pixel(graph_->hWnd, corner.x + 1, corner.y), kGreen);
  EXPECT_EQ(Pixel(graph_->hWnd, corner.x, corner.y + 1), kBlue);
  EXPECT_EQ(Pixel(graph_->hWnd, corner.x + 1, corner.y + 1), kYellow);
  // Three pixels from the corner is well inside the extent asked for, which reaches to 0.9, so
  // white there shows that the picture wasn't stretched.
  EXPECT_EQ(Pixel(graph_->hWnd, corner.x + 3, corner.y + 3), kWhite);
  // The record's extent shrinks as well: its right edge lies two device pixels, in logical units,
  // from the left one.
  EXPECT_EQ(b->h.rcObj.right, NormX(graph_, 0.3) + LogPixelsAcross(2));
  // The palette image stretched over its extent, by quarters.
  EXPECT_EQ(AtNorm(0.1, 0.1), kRed);
  // The extent runs from 0.05 to 0.25 across and 0.05 to 0.45 down, so its middle is (0.15, 0.25)
  // and each of the four samples falls in another quarter.
  EXPECT_EQ(AtNorm(0.2, 0.1), kGreen);
  EXPECT_EQ(AtNorm(0.1, 0.4), kBlue);
  EXPECT_EQ(AtNorm(0.2, 0.4), kYellow);
  // This spot is outside the white plot area, so an object that draws nothing leaves the graph's
  // background showing.
  EXPECT_EQ(AtNorm(0.55, 0.07), kGraphBack);
  EXPECT_EQ(WGGetObjectType(graph_, missing), TQOBJ_BITMAP);
}

// Files the bitmap reader must refuse, each with the error it reports (0:
// none). The reader never reads outside the file (the sanitizers watch).
TEST_F(ShapeTest, TheBitmapReaderRefusesHostileFiles) {
  // Three pixels by two at 24 bits: a row has 9 bytes, padded to 12, so the picture needs 24
  // bytes. The cases that damage sizes are measured against this.
  const std::vector<uint8_t> good = BmpFile({{0xFF0000, 0x00FF00, 0x0000FF}, {1, 2, 3}});
  const std::vector<uint8_t> paletted = BmpFile({{0xFF0000, 0x00FF00}}, true);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool readable;
    int error;
  };
  // Takes the bytes by value, so each case changes its own copy and the good file stays whole.
  // Fields of 16 bits need width 2, or the field behind them would be overwritten too.
  auto with = [](std::vector<uint8_t> b, size_t at, uint32_t v, int width = 4) {
    if (width == 2) Put16(b, at, static_cast<uint16_t>(v));
    else Put32(b, at, v);
    return b;
  };
  auto cut = [](std::vector<uint8_t> b, size_t n) {
    b.resize(n);
    return b;
  };
  // The offsets are those of the BMP headers: 10 the start of the bits, 14 the header size, 18 the
  // width, 22 the height, 28 the bits per pixel, 30 the compression, 34 the image size, 46 the
  // colour count. The smallest negative height has no positive counterpart in 32 bits, so it can't
  // be turned round like the -2 of the top-down case. A table of 256 colours would take 1024
  // bytes, more than the small file has.
  const std::vector<Case> cases = {
      {"24 bits", good, true, 0},
      {"8 bits with a colour table", paletted, true, 0},
      {"not BM", with(good, 0, 'X', 2), false, 0},
      {"core header", with(good, 14, 12), false, 0},
      {"header shorter than 40", with(good, 14, 20), false, 0},
      {"header longer than the file", with(good, 14, 100000), false, 0},
      {"short file header", cut(good, 10), false, 23},
      {"short information header", cut(good, 30), false, 23},
      {"32 bits", with(good, 28, 32, 2), false, 0},
      {"0 bits", with(good, 28, 0, 2), false, 0},
      {"compressed", with(paletted, 30, 1), false, 0},
      {"colour count above 256", with(paletted, 46, 100000), false, 0},
      {"colour table past the end", with(paletted, 46, 256), false, 0},
      {"huge width", with(good, 18, 0x7FFFFFFF), false, 0},
      {"negative width", with(good, 18, 0xFFFFFFFF), false, 0},
      {"no height", with(good, 22, 0), false, 0},
      {"smallest negative height", with(good, 22, 0x80000000u), false, 0},
      {"image size below the rows", with(good, 34, 4), false, 0},
      {"bits offset past the end", with(good, 10, 0x7FFFFFF0), false, 0},
      {"bits cut short", cut(good, good.size() - 1), false, 0},
      {"top-down rows", with(good, 22, static_cast<uint32_t>(-2)), true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteBytes(File("case.bmp"), c.bytes));
    // Cleared before each file, because many refusals report no error and would otherwise show the
    // one left by an earlier case.
    tqchart::g_lastError = 0;
    std::vector<uint8_t> dib;
    EXPECT_EQ(tqchart::ReadDIBFile(File("case.bmp").c_str(), dib), c.readable);
    EXPECT_EQ(WGGetLastError(), c.error);
    if (c.readable) {
      auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
      EXPECT_EQ(h->biSize, 40u);
      // The buffer holds the 40-byte header, four bytes for each colour and the rows, without the
      // file header. The equation also requires biClrUsed and biSizeImage in the result to be the
      // sizes really stored.
      EXPECT_EQ(dib.size(), 40 + h->biClrUsed * 4 + h->biSizeImage);
    }
  }
  std::vector<uint8_t> dib;
  tqchart::g_lastError = 0;
  EXPECT_FALSE(tqchart::ReadDIBFile(File("absent.bmp").c_str(), dib));
  // A file that can't be found has its own error, 16, apart from the 23 of a header cut short, and
  // the message names the file.
  EXPECT_EQ(WGGetLastError(), 16);
  EXPECT_NE(boxes_.back().text.find("absent.bmp"), std::string::npos);

  // A bitmap object over a refused file draws nothing.
  ASSERT_TRUE(WriteBytes(File("bad.bmp"), with(good, 34, 4)));
  const std::string bad = File("bad.bmp");
  // The file claims 4 bytes of image where its rows need 24. The reader refuses it, and the plot
  // area stays white in the middle of the object's extent.
  Build([&](GrDesc* g, HDC hdc) { WGBitmapNorm(g, hdc, 0.3, 0.3, 0.5, 0.5, TRUE, bad.c_str()); });
  Repaint();
  EXPECT_EQ(AtNorm(0.4, 0.4), kWhite);
}

}  // namespace
}  // namespace charttest
