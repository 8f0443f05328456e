// Measuring one plot: the rows its redraw reaches, found without drawing.
#include <algorithm>
#include <climits>
#include <functional>

#include "bar_fixture.h"

namespace charttest {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

class PlotExtentTest : public BarTest {
 protected:
  // The first and last canvas rows holding a pixel other than the plot's white.
  std::pair<int, int> DrawnRows() {
    int first = INT_MAX, last = INT_MIN;
    for (int y = 0; y < canvas_->height; ++y)
      for (int x = 0; x < canvas_->width; ++x)
        if (canvas_->At(x, y) != kPlotWhite) {
          first = std::min(first, y);
          last = std::max(last, y);
          break;
        }
    return {first, last};
  }
  // The device rows of a measured logical band.
  std::pair<int, int> DeviceRows(short top, short bottom) {
    const int a = DeviceOf(0, top).y, b = DeviceOf(0, bottom).y;
    return {std::min(a, b), std::max(a, b)};
  }
};

// Whatever a redraw draws lies within the measured rows; a line's rows are
// those it reaches and its pen, not the whole plot.
TEST_F(PlotExtentTest, ARedrawStaysWithinTheMeasuredRows) {
  const std::vector<double> x = {1, 3, 5, 7, 9};
  struct Case {
    const char* name;
    std::vector<double> y;
    std::function<WORD(int set)> make;
    bool wholePlot;
  };
  const Case cases[] = {
      {"thin line", {4, 6, 4.5, 5, 4}, [&](int set) { return WGLinePlot(graph_, nullptr, set, 0, 0); }, false},
      {"wide pen",
       {4, 6, 4.5, 5, 4},
       [&](int set) {
         const WORD id = WGLinePlot(graph_, nullptr, set, 0, 0);
         WGChangeLineWidth(graph_, id, 7, 0);
         return id;
       },
       false},
      // The spline overshoots the points around the sharp peak.
      {"spline", {4, 4, 8, 4, 4}, [&](int set) { return WGLinePlot(graph_, nullptr, set, 0, 1); }, false},
      {"gap with stubs", {4, TQ_NO_DATA, 6, TQ_NO_DATA, 5}, [&](int set) { return WGLinePlot(graph_, nullptr, set, 0, 0); },
       false},
      {"filled down to the baseline", {4, 6, 4.5, 5, 4}, [&](int set) { return WGLinePlot(graph_, nullptr, set, 1, 0); },
       false},
      {"filled with a gap", {4, TQ_NO_DATA, 6, 5, 4}, [&](int set) { return WGLinePlot(graph_, nullptr, set, 1, 0); },
       true},
      {"markers", {4, 6, 4.5, 5, 4}, [&](int set) { return WGScatterPlot(graph_, nullptr, set, 2, kRed, 6, 0, 0); },
       true},
  };
  const RECT plot = PlotDevice();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WGSetLineStyle(graph_, nullptr, 0, 1, kRed);
    const WORD id = c.make(DataSet(x, c.y));
    ASSERT_NE(id, 0);
    canvas_->Clear(kPlotWhite);
    short top = 0, bottom = 0;
    ASSERT_TRUE(WGMeasurePlot(graph_, id, canvas_->dc, &top, &bottom));
    EXPECT_EQ(DrawnRows().first, INT_MAX) << "measuring drew";
    WGRedrawPlot(graph_, id, canvas_->dc, 0, 0);
    const auto drawn = DrawnRows();
    const auto band = DeviceRows(top, bottom);
    ASSERT_NE(drawn.first, INT_MAX) << "nothing drawn";
    EXPECT_LE(band.first, drawn.first);
    EXPECT_GE(band.second, drawn.second);
    if (c.wholePlot) {
      EXPECT_LE(band.first, plot.top);
      EXPECT_GE(band.second, plot.bottom - 1);
    } else {
      EXPECT_GT(band.first, plot.top + 5);  // the rows above the data are not in the band
    }
    WGDeleteObject(graph_, id);
  }
}

TEST_F(PlotExtentTest, NothingIsMeasuredForAMissingPlotOrAGraphThatMayNotDraw) {
  const WORD id = WGLinePlot(graph_, nullptr, DataSet({1, 5, 9}, {3, 5, 4}), 0, 0);
  short top = 11, bottom = 22;
  EXPECT_FALSE(WGMeasurePlot(graph_, 999, canvas_->dc, &top, &bottom));
  graph_->bNoDraw = 1;
  EXPECT_FALSE(WGMeasurePlot(graph_, id, canvas_->dc, &top, &bottom));
  graph_->bNoDraw = 0;
  EXPECT_EQ(top, 11);
  EXPECT_EQ(bottom, 22);
  // A line without any value draws nothing.
  const WORD empty = WGLinePlot(graph_, nullptr, DataSet({1, 5, 9}, {TQ_NO_DATA, TQ_NO_DATA, TQ_NO_DATA}), 0, 0);
  EXPECT_FALSE(WGMeasurePlot(graph_, empty, canvas_->dc, &top, &bottom));
}

}  // namespace
}  // namespace charttest
