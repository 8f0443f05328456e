#include "chart_fixture.h"

namespace charttest {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 160, 0),
                   kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

// One page with one graph laid out by `build`; checks read the page's pixels.
class AxisTest : public ChartTest {
 protected:
  GrDesc* Build(std::function<void(GrDesc*, HDC)> axes, int frame = 0) {
    page_ = MakePage("axes", 400, 300, 8);
    return MakeGraph(page_, 0, 0, 1, 1, [axes, frame](GrDesc* g, HDC hdc) {
      WGSetPlotArea(g, hdc, 0.1, 0.1, 0.9, 0.9, kWhite, frame);
      axes(g, hdc);
    });
  }
  // Colour at a data value along the x axis (vertical grid lines), mid-height.
  COLORREF AtX(GrDesc* g, double x) {
    POINT p = DataPixel(g, x_, 0, x, 0);
    POINT mid = DataPixel(g, 0, y_, 0, midY_);
    return PagePixel(page_, p.x, mid.y);
  }
  COLORREF AtY(GrDesc* g, double y) {
    POINT p = DataPixel(g, 0, y_, 0, y);
    POINT mid = DataPixel(g, x_, 0, midX_, 0);
    return PagePixel(page_, mid.x, p.y);
  }
  PgDesc* page_ = nullptr;
  WORD x_ = 0, y_ = 0;
  double midX_ = 0, midY_ = 0;
};

TEST_F(AxisTest, LinearGridLinesPassThroughTheCrossing) {
  GrDesc* g = Build([this](GrDesc* g, HDC hdc) {
    WGScalePlotArea(g, 0, 0, 100, 100);
    WGSetXYIntercepts(g, 0, 3);
    WGSetLineStyle(g, hdc, 0, 1, kBlack);
    x_ = WGDrawXAxis(g, hdc, 20, 1, 0);
    y_ = WGDrawYAxis(g, hdc, 20, 1, 0);
    WGSetLineStyle(g, hdc, 0, 1, kRed);
    WGDrawGrid(g, y_, 0);
    WGSetLineStyle(g, hdc, 0, 1, kBlue);
    WGDrawGrid(g, x_, 2);
  });
  midX_ = 55;
  midY_ = 55;
  ASSERT_NE(g, nullptr);
  auto* yAxis = reinterpret_cast<AxisObj*>(GetObjDesc(g, y_, nullptr));
  EXPECT_DOUBLE_EQ(yAxis->ax.firstTick, 3);
  for (double v : {23.0, 43.0, 63.0, 83.0}) EXPECT_EQ(AtY(g, v), kRed) << v;
  EXPECT_EQ(AtY(g, 13), kWhite);
  EXPECT_EQ(AtY(g, 3), kBlack);  // the x axis stands at the crossing
  for (double v : {10.0, 20.0, 30.0, 90.0}) EXPECT_EQ(AtX(g, v), kBlue) << v;  // majors and minors
  EXPECT_EQ(AtX(g, 15), kWhite);
}

TEST_F(AxisTest, DecadeTicksOnALogAxis) {
  GrDesc* g = Build([this](GrDesc* g, HDC hdc) {
    WGScalePlotArea(g, 20, 0, 20000, 10);
    WGSetAxesScale(g, 1, 0);
    x_ = WGDrawXAxis(g, hdc, 0, 0, 0);
    y_ = WGDrawYAxis(g, hdc, 0, 0, 0);
    WGSetLineStyle(g, hdc, 0, 1, kBlue);
    WGDrawGrid(g, x_, 0);
    WGSetLineStyle(g, hdc, 0, 1, kGreen);
    WGDrawGrid(g, x_, 1);
  });
  midY_ = 5;
  for (double v : {100.0, 1000.0, 10000.0}) EXPECT_EQ(AtX(g, v), kBlue) << v;
  for (double v : {30.0, 90.0, 200.0, 5000.0, 9000.0}) EXPECT_EQ(AtX(g, v), kGreen) << v;
  EXPECT_EQ(AtX(g, 20000), kWhite);  // the upper bound is left out
  EXPECT_EQ(AtX(g, 150), kWhite);
}

TEST_F(AxisTest, OctaveTicksInsideTheRange) {
  GrDesc* g = Build([this](GrDesc* g, HDC hdc) {
    WGScalePlotArea(g, 20, 0, 20000, 10);
    WGSetAxesScale(g, 1, 0);
    x_ = WGDrawXAxis(g, hdc, 0, 0, 0);
    y_ = WGDrawYAxis(g, hdc, 0, 0, 0);
    WGChangeAxisTickType(g, x_, 2);
    WGSetLineStyle(g, hdc, 0, 1, kBlue);
    WGDrawGrid(g, x_, 2);
  });
  midY_ = 5;
  for (double v : {31.5, 63.0, 125.0, 1000.0, 16000.0}) EXPECT_EQ(AtX(g, v), kBlue) << v;
  EXPECT_EQ(AtX(g, 100), kWhite);  // no decades with octave ticks
}

TEST_F(AxisTest, AngleAndPercentageFamilies) {
  GrDesc* g = Build([this](GrDesc* g, HDC hdc) {
    WGScalePlotArea(g, 0, -200, 10, 200);
    x_ = WGDrawXAxis(g, hdc, 0, 0, 0);
    y_ = WGDrawYAxis(g, hdc, 0, 0, 0);
    WGChangeAxisTickType(g, y_, 256);
    WGSetLineStyle(g, hdc, 0, 1, kRed);
    WGDrawGrid(g, y_, 0);
  });
  midX_ = 5;
  for (double v : {-180.0, -90.0, 90.0, 180.0}) EXPECT_EQ(AtY(g, v), kRed) << v;  // span 400: every 90
  EXPECT_EQ(AtY(g, 45), kWhite);
}

TEST_F(AxisTest, ZeroLineOfAHorizontalAxis) {
  GrDesc* g = Build([this](GrDesc* g, HDC hdc) {
    WGScalePlotArea(g, -10, 0, 10, 10);
    WGSetXYIntercepts(g, -10, 0);
    x_ = WGDrawXAxis(g, hdc, 5, 0, 0);
    y_ = WGDrawYAxis(g, hdc, 5, 0, 0);
    WGSetLineStyle(g, hdc, 0, 1, kRed);
    WGDrawGrid(g, x_, 0);
  });
  midY_ = 5;
  EXPECT_EQ(AtX(g, 5), kRed);
  // The dotted zero line alternates its colour with the background.
  POINT p = DataPixel(g, x_, y_, 0, 5);
  int dotted = 0;
  for (int dy = 0; dy < 8; ++dy) dotted += PagePixel(page_, p.x, p.y + dy) == RGB(0, 255, 255);
  EXPECT_GE(dotted, 2);
  EXPECT_LE(dotted, 6);
}

TEST_F(AxisTest, FramedPlotAreaMovesTheTicksOutside) {
  GrDesc* g = Build(
      [this](GrDesc* g, HDC hdc) {
        WGScalePlotArea(g, 0, 0, 10, 10);
        WGSetLineStyle(g, hdc, 0, 1, kRed);
        x_ = WGDrawXAxis(g, hdc, 5, 0, 0);
        y_ = WGDrawYAxis(g, hdc, 5, 0, 0);
      },
      1);
  POINT corner = DataPixel(g, x_, y_, 0, 0);
  POINT middle = DataPixel(g, x_, y_, 5, 5);
  EXPECT_EQ(PagePixel(page_, corner.x - 3, middle.y + 20), kBlack);  // the 5-pixel frame
  EXPECT_EQ(PagePixel(page_, corner.x, middle.y + 20), kWhite);  // no axis line on the plot edge
  EXPECT_EQ(PagePixel(page_, corner.x - 6, middle.y), kRed);     // ticks start 6 pixels out
  EXPECT_EQ(PagePixel(page_, middle.x, corner.y + 5), kRed);     // and 5 below
}

TEST_F(AxisTest, TickSettingsAndGridSwitches) {
  GrDesc* g = Build([this](GrDesc* g, HDC hdc) {
    WGScalePlotArea(g, 0, 0, 50, 10);
    x_ = WGDrawXAxis(g, hdc, 0, 4, 1);
    y_ = WGDrawYAxis(g, hdc, 100, 0, 0);
  });
  double step;
  int minor, dir;
  ASSERT_EQ(WGGetAxisTicks(g, x_, &step, &minor, &dir), 1);
  EXPECT_DOUBLE_EQ(step, 10);  // chosen at the first draw: span / 5
  WGGetAxisTicks(g, y_, &step, nullptr, nullptr);
  EXPECT_DOUBLE_EQ(step, 10);  // larger than the span: the span
  EXPECT_EQ(WGChangeAxisTicks(g, x_, 80, 2, 3), 1);
  WGGetAxisTicks(g, x_, &step, &minor, &dir);
  EXPECT_DOUBLE_EQ(step, 10);
  EXPECT_EQ(minor, 2);
  EXPECT_EQ(dir, 3);
  int major = -1, minorOn = -1;
  EXPECT_EQ(WGToggleGrid(g, x_, 3, TRUE), 1);
  WGGetGrid(g, x_, &major, &minorOn, nullptr, nullptr);
  EXPECT_EQ(major, 0);
  EXPECT_EQ(minorOn, 0);
  EXPECT_EQ(WGChangeGrid(g, x_, 2, 2, 1, kRed), 1);
  LineDesc *majorLine, *minorLine;
  WGGetGrid(g, x_, nullptr, nullptr, &majorLine, &minorLine);
  EXPECT_EQ(majorLine->iStyle, 2);
  EXPECT_EQ(minorLine->crPen, kRed);
  EXPECT_EQ(WGGetGrid(g, 9, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(WGGetLastError(), TQERR_NO_OBJECT);
  EXPECT_EQ(WGGetAxisScale(g, 9), -1);
  EXPECT_EQ(WGGetAxisDir(g, x_), 1);
  WGDrawGrid(g, x_, 0);  // outside the build step: nothing
  WGGetGrid(g, x_, &major, nullptr, nullptr, nullptr);
  EXPECT_EQ(major, 0);
}

// Ranges and tick steps that once overflowed the pixel step of the ticks (the
// same cases stand as seeds of the axis fuzz target): a range narrower than
// the smallest normal double, a huge tick step, and a range narrowed a
// millionfold that keeps its old step. Each still draws its axis line, and
// no more major ticks than the axis has pixels.
TEST_F(AxisTest, ExtremeRangesAndTickStepsStillDrawTheirAxis) {
  struct Case {
    const char* name;
    double from, to, step;
    bool narrow;
    double narrowFrom, narrowTo;
  } cases[] = {
      {"range below 1e-308", 0, 1e-309, 0, false, 0, 0},
      {"range of one denormal step", 1e-320, 2e-320, 0, false, 0, 0},
      {"huge negative tick step", 0, 100, -1e300, false, 0, 0},
      {"huge step of a huge range", -1e308, 1e308, 1e308, false, 0, 0},
      {"narrowed a millionfold keeping its step", 0, 1e6, 1e6, true, 0, 1},
      {"narrowed to a denormal range", 0, 100, 20, true, 0, 1e-310},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool vertical : {true, false}) {
      GrDesc* g = Build([this, &c, vertical](GrDesc* g, HDC hdc) {
        if (vertical) WGScalePlotArea(g, 0, c.from, 100, c.to);
        else WGScalePlotArea(g, c.from, 0, c.to, 100);
        WGSetLineStyle(g, hdc, 0, 1, kBlack);
        WGSetXYIntercepts(g, vertical ? 0 : c.from, vertical ? c.from : 0);
        x_ = WGDrawXAxis(g, hdc, vertical ? 20 : c.step, 4, 0);
        y_ = WGDrawYAxis(g, hdc, vertical ? c.step : 20, 4, 0);
        WGDrawGrid(g, vertical ? y_ : x_, 2);
      });
      ASSERT_NE(g, nullptr);
      const WORD axis = vertical ? y_ : x_;
      if (c.narrow) {
        EXPECT_EQ(WGChangeAxisRange(g, axis, c.narrowFrom, c.narrowTo, TRUE), 1);
        DrawPlot(g, axis);
      }
      auto* drawn = reinterpret_cast<AxisObj*>(GetObjDesc(g, axis, nullptr));
      EXPECT_LE(drawn->ax.majorCount, 400);
      // The axis line along the plot area's left (vertical) or bottom edge.
      const RECT& r = g->rcPlot;
      POINT onLine = vertical ? ToPixel(g, r.left, (r.top + r.bottom) / 2) : ToPixel(g, (r.left + r.right) / 2, r.bottom);
      onLine.x += g->cxO;
      onLine.y += g->cyO;
      bool black = false;
      for (int d = -1; d <= 1; ++d)
        black = black || PagePixel(page_, onLine.x + (vertical ? d : 0), onLine.y + (vertical ? 0 : d)) == kBlack;
      EXPECT_TRUE(black) << (vertical ? "vertical" : "horizontal");
      WGClosePage(page_);  // the next case's page takes its name
    }
  }
}

TEST_F(AxisTest, AxesOfEqualRangeAreLinked) {
  GrDesc* g = Build([this](GrDesc* g, HDC hdc) {
    WGScalePlotArea(g, 0, 0, 10, 10);
    x_ = WGDrawXAxis(g, hdc, 0, 0, 0);
    y_ = WGDrawYAxis(g, hdc, 0, 0, 0);
    WGSetXYIntercepts(g, 10, 0);
    WGDrawYAxis(g, hdc, 0, 0, 2);  // id 3: a second vertical axis at the right
  });
  EXPECT_EQ(GetObjDesc(g, y_, nullptr)->wXAxis, 3);  // twins
  EXPECT_EQ(GetObjDesc(g, 3, nullptr)->wXAxis, y_);
  EXPECT_EQ(GetObjDesc(g, x_, nullptr)->wYAxis, y_);  // partner: the lowest id
  EXPECT_EQ(WGChangeAxisRange(g, y_, -5, 5, FALSE), 1);
  double lo, hi, cross;
  WGGetAxisRange(g, 3, &lo, &hi, &cross);  // the twin follows
  EXPECT_EQ(lo, -5);
  EXPECT_EQ(hi, 5);
  EXPECT_EQ(cross, 10);
  auto* x = reinterpret_cast<AxisObj*>(GetObjDesc(g, x_, nullptr));
  EXPECT_EQ(x->ax.yMax, 5);  // and so does the partner
  EXPECT_EQ(WGChangeAxisScale(g, x_, 1, FALSE), 1);
  EXPECT_EQ(x->ax.logMin, 1);
  EXPECT_EQ(x->ax.logMax, 10);
  EXPECT_EQ(reinterpret_cast<AxisObj*>(GetObjDesc(g, y_, nullptr))->ax.otherScale, 1);
}

}  // namespace
}  // namespace charttest
