// Several bar or line plots drawn together: the tallest bar of each band in
// front, the band that changed, one stroke per device column.
#include <algorithm>
#include <climits>
#include <cmath>

#include "bar_fixture.h"

namespace charttest {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

class GroupedTest : public BarTest {
 protected:
  // Logical y of a data value.
  int LogicalY(double y) {
    int lx = 0, ly = 0;
    EngToLog(graph_, xAxis_, yAxis_, 0, y, &lx, &ly);
    return ly;
  }
  int LogicalPixels(int pixels) {
    MapGraph(graph_, canvas_->dc);
    POINT p[2] = {{0, 0}, {0, pixels}};
    DPtoLP(canvas_->dc, p, 2);
    return p[1].y - p[0].y;
  }
  int CountInColumn(int x, COLORREF colour) {
    int n = 0;
    for (int y = 0; y < canvas_->height; ++y) n += canvas_->At(x, y) == colour;
    return n;
  }
  const std::vector<double> x_ = {2, 5, 8};
};

TEST_F(GroupedTest, EachBandShowsTheFrontBarAndWhatSticksOutBehindIt) {
  WORD front = Bars(x_, {6, 3, 6}, 6, kRed, -1, kRed);
  WORD back = Bars(x_, {4, 8, 4}, 6, kBlue, -1, kBlue);
  WORD ids[2] = {front, back};
  short top = 0, bottom = 0;
  WGRedrawBarPlots(graph_, ids, 2, canvas_->dc, &top, &bottom, 1);
  // Band 0: the front bar is taller and hides the one behind completely.
  const int x0 = Device(2, 0).x;
  EXPECT_EQ(CountInColumn(x0, kBlue), 0);
  EXPECT_EQ(canvas_->At(x0, Device(2, 5).y), kRed);
  EXPECT_EQ(canvas_->At(x0, Device(2, 7).y), kPlotWhite);
  // Band 1: the bar behind is taller and shows above the front bar only.
  const int x1 = Device(5, 0).x;
  EXPECT_EQ(canvas_->At(x1, Device(5, 7).y), kBlue);
  EXPECT_EQ(canvas_->At(x1, Device(5, 4).y), kBlue);
  EXPECT_EQ(canvas_->At(x1, Device(5, 2).y), kRed);
  EXPECT_EQ(canvas_->At(x1, Device(5, 0.5).y), kRed);
  EXPECT_EQ(canvas_->At(x1, Device(5, 9).y), kPlotWhite);
  // The band: from the highest top drawn down to the lowest front top, plus 5 pixels.
  EXPECT_EQ(top, LogicalY(8));
  EXPECT_EQ(bottom, LogicalY(3) + LogicalPixels(5));
}

TEST_F(GroupedTest, HollowBarsAreAllDrawnWhole) {
  WORD front = Bars(x_, {6, 3, 6}, 6, kRed, -2, kRed);
  WORD back = Bars(x_, {4, 8, 4}, 6, kBlue, -1, kBlue);
  WORD ids[2] = {front, back};
  short top = 0, bottom = 0;
  WGRedrawBarPlots(graph_, ids, 2, canvas_->dc, &top, &bottom, 1);
  const POINT backTop = Device(2, 4);
  EXPECT_EQ(canvas_->At(backTop.x, backTop.y), kBlue);  // inside the front bar's outline
  EXPECT_EQ(canvas_->At(backTop.x, (backTop.y + PlotDevice().bottom) / 2), kPlotWhite);
  EXPECT_EQ(canvas_->At(Device(2, 6).x, Device(2, 6).y), kRed);
  EXPECT_EQ(bottom, LogicalY(3) + LogicalPixels(5));  // every bar counts as in front
}

TEST_F(GroupedTest, DashBarsHangFromTheirValueInFrontOfNothing) {
  WORD front = Bars(x_, {6, 3, 6}, 6, kRed, -1, kRed);
  WORD dashes = Bars(x_, {8, 8, 8}, 10, kBlue, -1, kBlue);
  WORD ids[2] = {front, dashes};
  short top = 0, bottom = 0;
  WGRedrawBarPlots(graph_, ids, 2, canvas_->dc, &top, &bottom, 1);
  const int x1 = Device(5, 0).x;
  EXPECT_EQ(canvas_->At(x1, Device(5, 8).y), kBlue);
  EXPECT_EQ(canvas_->At(x1, Device(5, 8).y - 1), kPlotWhite);  // nothing above the dash's value
  EXPECT_EQ(canvas_->At(x1, Device(5, 4).y), kPlotWhite);      // between the dash and the bar in front
  EXPECT_EQ(canvas_->At(x1, Device(5, 2).y), kRed);
  // A dash changes the band down to the plot's bottom; its top is its value.
  EXPECT_EQ(bottom, graph_->rcPlot.bottom + LogicalPixels(5));
  EXPECT_EQ(top, LogicalY(8));
}

TEST_F(GroupedTest, RecalcShowsNewValuesWithoutItTheLastConverted) {
  WORD id = Bars(x_, {3, 3, 3}, 6, kRed, -1, kRed);
  int set = WGGetDataSet(graph_, id);
  WGRedrawBarPlots(graph_, &id, 1, canvas_->dc, nullptr, nullptr, 1);
  Y(set)[1] = 9;
  canvas_->Clear(kPlotWhite);
  WGRedrawBarPlots(graph_, &id, 1, canvas_->dc, nullptr, nullptr, 0);
  EXPECT_EQ(canvas_->At(Device(5, 0).x, Device(5, 6).y), kPlotWhite);
  WGRedrawBarPlots(graph_, &id, 1, canvas_->dc, nullptr, nullptr, 1);
  EXPECT_EQ(canvas_->At(Device(5, 0).x, Device(5, 6).y), kRed);
}

// Measuring finds the band a redraw reports without drawing anything, and
// converts the points anew: the redraw after it without recalc draws them.
TEST_F(GroupedTest, MeasuringFindsTheRedrawsBandWithoutDrawing) {
  for (const bool lines : {false, true}) {
    SCOPED_TRACE(lines ? "lines" : "bars");
    canvas_->Clear(kPlotWhite);
    WORD id = 0;
    if (lines) {
      WGSetLineStyle(graph_, nullptr, 0, 1, kRed);
      id = WGLinePlot(graph_, nullptr, DataSet(x_, {3, 3, 3}), 0, 0);
    } else {
      id = Bars(x_, {3, 3, 3}, 6, kRed, -1, kRed);
    }
    Y(WGGetDataSet(graph_, id))[1] = 9;
    short measuredTop = 0, measuredBottom = 0, top = 0, bottom = 0;
    (lines ? WGMeasureLinePlots : WGMeasureBarPlots)(graph_, &id, 1, canvas_->dc, &measuredTop, &measuredBottom);
    for (int x = 0; x < canvas_->width; ++x) ASSERT_EQ(CountInColumn(x, kRed), 0) << x;
    if (lines)
      WGRedrawLinePlots(graph_, &id, 1, canvas_->dc, &top, &bottom, 0);
    else
      WGRedrawBarPlots(graph_, &id, 1, canvas_->dc, &top, &bottom, 0);
    EXPECT_EQ(top, measuredTop);
    EXPECT_EQ(bottom, measuredBottom);
    EXPECT_LT(measuredTop, LogicalY(8));
    const POINT peak = Device(5, 9);
    EXPECT_GT(CountInColumn(peak.x, kRed), 0);
    WGDeleteObject(graph_, id);
  }
}

TEST_F(GroupedTest, NothingIsDrawnForAMissingIdOrAGraphThatMayNotDraw) {
  WORD id = Bars(x_, {6, 6, 6}, 6, kRed, -1, kRed);
  const POINT inside = Device(5, 3);
  struct Case {
    const char* what;
    std::vector<WORD> ids;
    int building, noDraw;
    bool lines;
  } cases[] = {
      {"unknown id among valid ones", {id, 999}, 0, 0, false},
      {"during the build", {id}, 1, 0, false},
      {"with drawing off", {id}, 0, 1, false},
      {"lines during the build", {id}, 1, 0, true},
      {"lines with an unknown id", {id, 999}, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    graph_->bBuilding = c.building;
    graph_->bNoDraw = c.noDraw;
    short top = 1234, bottom = 4321;
    if (c.lines)
      WGRedrawLinePlots(graph_, c.ids.data(), static_cast<int>(c.ids.size()), canvas_->dc, &top, &bottom, 1);
    else
      WGRedrawBarPlots(graph_, c.ids.data(), static_cast<int>(c.ids.size()), canvas_->dc, &top, &bottom, 1);
    graph_->bBuilding = 0;
    graph_->bNoDraw = 0;
    EXPECT_EQ(top, 1234);
    EXPECT_EQ(bottom, 4321);
    EXPECT_EQ(canvas_->At(inside.x, inside.y), kPlotWhite);
  }
}

TEST_F(GroupedTest, ManyLinesDrawEachDeviceColumnFromItsLowestToItsHighestValue) {
  const int n = 20000;
  std::vector<double> x(n), y(n);
  for (int i = 0; i < n; ++i) {
    x[i] = 10.0 * i / (n - 1);
    y[i] = 5 + 3 * std::sin(i * 0.7) * (0.5 + 0.5 * std::sin(i * 0.0007));
  }
  int set = DataSet(x, y);
  WGSetLineStyle(graph_, nullptr, 0, 1, kRed);
  WORD id = WGLinePlot(graph_, nullptr, set, 0, 0);
  short top = 0, bottom = 0;
  WGRedrawLinePlots(graph_, &id, 1, canvas_->dc, &top, &bottom, 1);

  // The device range of the plot's own points in every column (the first point is not drawn).
  const RECT plot = PlotDevice();
  const auto* points = static_cast<const POINT*>(tqchart::AsPlot(GetObjDesc(graph_, id, nullptr))->hCalc);
  ASSERT_NE(points, nullptr);
  std::vector<POINT> device(points + 1, points + n);
  MapGraph(graph_, canvas_->dc);
  LPtoDP(canvas_->dc, device.data(), static_cast<int>(device.size()));
  std::vector<int> low(canvas_->width, INT_MIN), high(canvas_->width, INT_MAX);
  int highest = INT_MAX, lowest = INT_MIN;
  for (const POINT& p : device) {
    if (p.x < 0 || p.x >= canvas_->width) continue;
    low[p.x] = std::max<int>(low[p.x], p.y);
    high[p.x] = std::min<int>(high[p.x], p.y);
    highest = std::min<int>(highest, p.y);
    lowest = std::max<int>(lowest, p.y);
  }
  int columns = 0;
  for (int column = plot.left + 2; column < plot.right - 2; column += 7) {
    if (low[column] == INT_MIN || low[column] - high[column] < 2) continue;
    ++columns;
    SCOPED_TRACE(column);
    // One stroke from the highest value down to the lowest (its end pixel excluded, as lines end).
    for (int row = high[column]; row < low[column]; ++row) ASSERT_EQ(canvas_->At(column, row), kRed) << row;
  }
  EXPECT_GT(columns, 40);
  // The band: all values with 10 pixels to spare, inside the plot.
  MapGraph(graph_, canvas_->dc);
  POINT band[2] = {{0, top}, {0, bottom}};
  LPtoDP(canvas_->dc, band, 2);
  EXPECT_NEAR(band[0].y, highest - 10, 1);
  EXPECT_NEAR(band[1].y, lowest + 10, 1);
}

TEST_F(GroupedTest, TheFirstLineIsInFront) {
  std::vector<double> x = {0, 2, 4, 6, 8, 10}, y(6, 5.0);
  WGSetLineStyle(graph_, nullptr, 0, 1, kRed);
  WORD front = WGLinePlot(graph_, nullptr, DataSet(x, y), 0, 0);
  WGSetLineStyle(graph_, nullptr, 0, 1, kBlue);
  WORD back = WGLinePlot(graph_, nullptr, DataSet(x, y), 0, 0);
  WORD ids[2] = {front, back};
  WGRedrawLinePlots(graph_, ids, 2, canvas_->dc, nullptr, nullptr, 1);
  POINT at = Device(5, 5);
  EXPECT_EQ(canvas_->At(at.x, at.y), kRed);
  EXPECT_EQ(CountInColumn(at.x, kBlue), 0);
}

TEST_F(GroupedTest, ALinePlotBehindLeavesAGapWhereItHasNoData) {
  std::vector<double> x = {0, 2, 4, 6, 8, 10};
  WGSetLineStyle(graph_, nullptr, 0, 1, kRed);
  WORD front = WGLinePlot(graph_, nullptr, DataSet(x, std::vector<double>(6, 3.0)), 0, 0);
  WGSetLineStyle(graph_, nullptr, 0, 1, kBlue);
  WORD back = WGLinePlot(graph_, nullptr, DataSet(x, {5, 5, 100000, 5, 5, 5}), 0, 0);
  WORD ids[2] = {front, back};
  WGRedrawLinePlots(graph_, ids, 2, canvas_->dc, nullptr, nullptr, 1);
  EXPECT_EQ(canvas_->At(Device(7, 5).x, Device(7, 5).y), kBlue);
  EXPECT_EQ(canvas_->At(Device(4, 5).x, Device(4, 5).y), kPlotWhite);  // the gap
  const RECT plot = PlotDevice();
  const int below = Device(0, 4.5).y;
  int spikes = 0;  // no stroke towards the no-data mark
  for (int px = plot.left; px < plot.right; ++px)
    for (int py = below; py < plot.bottom; ++py) spikes += canvas_->At(px, py) == kBlue;
  EXPECT_EQ(spikes, 0);
}

}  // namespace
}  // namespace charttest
