#include <cmath>
#include <limits>
#include <vector>

#include "chart_fixture.h"

namespace charttest {
namespace {

// A graph whose plot rectangle is 1000 units wide from x 100 and 1000 high.
class CoordinateTest : public ChartTest {
 protected:
  GrDesc* Graph(double x0, double x1, double y0, double y1, WORD xScale, WORD yScale) {
    if (!page_) page_ = MakePage("coordinates", 400, 400, 8);
    GrDesc* g = MakeGraph(page_, 0, 0, 1, 1, [=](GrDesc* g, HDC hdc) {
      WGSetPlotArea(g, hdc, 0.1, 0.1, 0.9, 0.9, RGB(255, 255, 255), 0);
      WGScalePlotArea(g, x0, y0, x1, y1);
      WGSetAxesScale(g, xScale, yScale);
      WGDrawXAxis(g, hdc, 0, 0, 0);
      WGDrawYAxis(g, hdc, 0, 0, 0);
    });
    g->rcPlot = {100, 0, 1100, 1000};
    return g;
  }
  // The points of a new line plot over the arrays.
  const POINT* Convert(GrDesc* g, double* x, double* y, int n, PlotObj** plotOut = nullptr) {
    int set = WGDefineDataSetPtr(nullptr, x, y, n);
    g->nObjects = 2;
    WORD id = WGLinePlot(g, nullptr, set, 0, 0);
    g->nObjects = 0;
    if (!id) return nullptr;
    auto* plot = reinterpret_cast<PlotObj*>(GetObjDesc(g, id, nullptr));
    if (plotOut) *plotOut = plot;
    return static_cast<const POINT*>(plot->hCalc);
  }
  PgDesc* page_ = nullptr;
};

TEST_F(CoordinateTest, LinearValuesMapAndClamp) {
  GrDesc* g = Graph(0, 10, 0, 10, 0, 0);
  double x[5] = {2.5, 1e6, -1e6, 1e300, 5}, y[5] = {5, 100000.0, 0, 10, std::nan("")};
  PlotObj* plot = nullptr;
  const POINT* p = Convert(g, x, y, 5, &plot);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[0].x, 350);
  EXPECT_EQ(p[0].y, 500);
  EXPECT_EQ(p[1].x, 32000);
  EXPECT_EQ(p[1].y, TQ_NO_DATA_LOG);
  EXPECT_EQ(p[2].x, -20000);
  EXPECT_EQ(p[3].x, 32000);
  EXPECT_EQ(p[4].y, TQ_NO_DATA_LOG);  // not a number: no data
  EXPECT_EQ(plot->rcExtent.left, -20000);
  EXPECT_EQ(plot->rcExtent.right, 32000);
  EXPECT_EQ(plot->rcExtent.top, 0);       // y 10
  EXPECT_EQ(plot->rcExtent.bottom, 1000); // y 0; the no-data points are left out
  EXPECT_EQ(plot->nBaseline, 1000);       // the x axis crosses at y 0
}

TEST_F(CoordinateTest, LogAxisMapsDecades) {
  GrDesc* g = Graph(10, 1000, 0, 10, 1, 0);
  double x[1] = {100}, y[1] = {1};
  const POINT* p = Convert(g, x, y, 1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[0].x, 600);
}

// The positions on a logarithmic axis are kept between conversions: values
// changed in place, another axis range or another plot width convert anew.
TEST_F(CoordinateTest, LogPositionsFollowTheValuesTheAxisAndTheWidth) {
  GrDesc* g = Graph(10, 1000, 0, 10, 1, 0);
  // As many values as a trace has (a few, as of a marker, are not kept).
  std::vector<double> x(256, 100.0), y(256, 1.0);
  x[1] = 1000;
  PlotObj* plot = nullptr;
  ASSERT_NE(Convert(g, x.data(), y.data(), 256, &plot), nullptr);
  auto again = [&] {
    EXPECT_EQ(tqchart::MakePlotPoints(g, plot), 0);
    return static_cast<const POINT*>(plot->hCalc);
  };
  EXPECT_EQ(again()[0].x, 600);
  x[0] = 10;
  EXPECT_EQ(again()[0].x, 100);
  EXPECT_EQ(again()[1].x, 1100);
  g->rcPlot.right = 2100;
  EXPECT_EQ(again()[1].x, 2100);
  tqchart::GetAxisObj(g, plot->h.wXAxis)->ax.logMax = 100000;
  EXPECT_EQ(again()[1].x, 100 + 2000 / 4 * 2);
}

TEST_F(CoordinateTest, NonPositiveOnLogXAsksAndStops) {
  GrDesc* g = Graph(10, 1000, 0, 10, 1, 0);
  double x[3] = {100, 0, 1000}, y[3] = {1, 1, 1};
  const POINT* p = Convert(g, x, y, 3);
  ASSERT_NE(p, nullptr);  // Yes: the plot is kept
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text.find("Value not positive"), 0u);
  EXPECT_NE(boxes_[0].text.find("Log x <= 0\n(i = 1 rx="), std::string::npos);
  EXPECT_EQ(p[0].x, 600);
  EXPECT_EQ(p[2].x, 0);  // left unconverted
  answer_ = 7;           // No: the plot is dropped and drawing stops
  EXPECT_EQ(Convert(g, x, y, 3), nullptr);
  EXPECT_EQ(g_top.bAbort, 1);
}

TEST_F(CoordinateTest, NonPositiveOnLogYTurnsTheAxisLinear) {
  GrDesc* g = Graph(0, 10, 0, 10, 0, 1);
  double x[3] = {0, 5, 10}, y[3] = {5, 10, -3};
  const POINT* p = Convert(g, x, y, 3);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].text.find("Y #2"), std::string::npos);
  EXPECT_EQ(WGGetAxisScale(g, 2), 0);
  EXPECT_EQ(p[0].y, 500);   // all points again, on the linear scale
  EXPECT_EQ(p[2].y, 1300);
}

TEST_F(CoordinateTest, EngToLogClampsAndLogToEngInverts) {
  GrDesc* g = Graph(20, 20000, 0, 10, 1, 0);
  g->rcPlot = {0, 0, 1000, 1000};
  int lx = -1, ly = -1;
  EXPECT_EQ(EngToLog(g, 1, 2, 632.456, 1e9, &lx, &ly), 1);
  EXPECT_NEAR(lx, 500, 1);
  EXPECT_EQ(ly, -32767);
  EXPECT_EQ(EngToLog(g, 0, 2, 0, -1e9, &lx, &ly), 1);
  EXPECT_EQ(ly, 32767);
  lx = ly = 7;
  EXPECT_EQ(EngToLog(g, 0, 0, 1, 1, &lx, &ly), 0);
  EXPECT_EQ(lx, 7);
  double x = 0, y = 0;
  EXPECT_EQ(LogToEng(g, 1, 2, 0, 250, &x, &y), 1);
  EXPECT_DOUBLE_EQ(x, 20);
  EXPECT_DOUBLE_EQ(y, 7.5);
  EXPECT_EQ(LogToEng(g, 1, 0, 1000, 0, &x, &y), 1);
  EXPECT_NEAR(x, 20000, 1e-6);
}

TEST_F(CoordinateTest, ScalePlotAreaRangesAndLogRanges) {
  GrDesc* g = Graph(0, 1, 0, 1, 0, 0);
  WGScalePlotArea(g, 0.5, -10, 1000, -1);
  EXPECT_EQ(g->dLogRange[0], 1.0);
  EXPECT_EQ(g->dLogRange[1], 1000);
  EXPECT_EQ(g->dLogRange[2], 0);
  EXPECT_EQ(g->dLogRange[3], 0);
  // Equal bounds are widened around their value: the graph stays drawable and
  // nothing stops (a stored range of zero width once closed the program).
  WGScalePlotArea(g, 5, 0, 5, 1);
  EXPECT_EQ(WGGetLastError(), TQERR_EQUAL_BOUNDS);
  EXPECT_DOUBLE_EQ(g->dXMin, 4.95);
  EXPECT_DOUBLE_EQ(g->dXMax, 5.05);
  EXPECT_EQ(g_top.bAbort, 0);
  WGScalePlotArea(g, 0, -3, 1, -3);
  EXPECT_DOUBLE_EQ(g->dYMin, -3.03);
  WGScalePlotArea(g, 0, 0, 1, 0);
  EXPECT_DOUBLE_EQ(g->dYMin, -1);
  EXPECT_DOUBLE_EQ(g->dYMax, 1);
  // Bounds that are not numbers, or too far apart to subtract, are refused.
  for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    WGScalePlotArea(g, bad, 0, 1, 1);
    EXPECT_EQ(g->dXMin, 0);
  }
  WGScalePlotArea(g, -1.7e308, 0, 1.7e308, 1);
  EXPECT_EQ(g->dXMin, 0);
  EXPECT_EQ(g_top.bAbort, 0);
}

}  // namespace
}  // namespace charttest
