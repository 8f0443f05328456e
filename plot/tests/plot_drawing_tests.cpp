/*
 * Draws line plots, markers, splines and data cursors into a real window and checks the result by
 * pixel, by trace text or by object state. The fixture paints black axes on white and leaves the
 * current line red, so red pixels belong to a plot. Plots are added after the build and drawn
 * directly, and a repaint of the graph clears what earlier drawings left. Where pixels can't show
 * how a line was split, the log output is captured and its lines are counted.
 */
#include <tqlog.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "chart_fixture.h"

namespace charttest {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kWhite = RGB(255, 255, 255);

// Points to the list that receives traces while a capture runs; when it is null, Capture drops the
// text.
std::vector<std::string>* g_lines = nullptr;

void Capture(void*, uint32_t, const char* text, size_t length) {
  // The text is copied by its given length, without relying on a terminating zero.
  if (g_lines) g_lines->emplace_back(text, length);
}

// A page with one graph over 0..10 x 0..10; plots are made and drawn by the tests.
class PlotTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    page_ = MakePage("plots", 400, 300, 8);
    graph_ = MakeGraph(page_, 0, 0, 1, 1, [this](GrDesc* g, HDC hdc) {
      WGSetPlotArea(g, hdc, 0.1, 0.1, 0.9, 0.9, kWhite, 0);
      WGScalePlotArea(g, 0, 0, 10, 10);
      WGSetLineStyle(g, hdc, 0, 1, RGB(0, 0, 0));
      xAxis_ = WGDrawXAxis(g, hdc, 0, 0, 0);
      yAxis_ = WGDrawYAxis(g, hdc, 0, 0, 0);
      // Set after the axes are drawn, so they stay black and the plots made later take red from
      // the current style.
      WGSetLineStyle(g, hdc, 0, 1, kRed);
    });
    ASSERT_NE(graph_, nullptr);
  }
  void TearDown() override {
    // The sink is removed first, so logging during the rest of the teardown can't reach Capture.
    tqlogSetSink(nullptr, nullptr);
    _initLogging(nullptr, 0, 0, 0);
    g_lines = nullptr;
    ChartTest::TearDown();
  }
  // Makes a line plot of n points spread evenly over x 0..10. The data set refers to xs_ and ys_,
  // which the next call refills, so just the latest plot made here should be drawn.
  WORD Line(int n, std::function<double(int)> y, uint8_t fill = 0) {
    xs_.assign(n, 0);
    ys_.assign(n, 0);
    for (int i = 0; i < n; ++i) {
      // A single point would divide by zero, so its divisor is 1 and it lands at x = 0.
      xs_[i] = 10.0 * i / (n > 1 ? n - 1 : 1);
      ys_[i] = y(i);
    }
    int set = WGDefineDataSetPtr(nullptr, xs_.data(), ys_.data(), n);
    // The count stands at the two axes, so the plot gets id 3.
    graph_->nObjects = 2;
    WORD id = WGLinePlot(graph_, nullptr, set, fill, 0);
    graph_->nObjects = 0;
    return id;
  }
  // Returns the trace lines of one drawing. Logging is switched on around DrawPlot alone, and
  // g_lines is cleared before returning because it points to a local list.
  std::vector<std::string> Traces(WORD id) {
    std::vector<std::string> lines;
    g_lines = &lines;
    tqlogSetSink(Capture, nullptr);
    _initLogging(nullptr, 0, 256, 0);
    DrawPlot(graph_, id);
    _initLogging(nullptr, 0, 0, 0);
    tqlogSetSink(nullptr, nullptr);
    g_lines = nullptr;
    return lines;
  }
  COLORREF At(double x, double y) {
    POINT p = DataPixel(graph_, xAxis_, yAxis_, x, y);
    return PagePixel(page_, p.x, p.y);
  }
  // Counts the page's pixels of exactly this colour and gives their bounding box, with all four
  // edges inclusive.
  int CountColour(COLORREF colour, RECT* box = nullptr) {
    int n = 0;
    // The box starts inside out, so the first match sets all edges; without a match, left stays
    // greater than right.
    RECT b = {10000, 10000, -1, -1};
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x)
        if (PagePixel(page_, x, y) == colour) {
          ++n;
          b = {std::min<LONG>(b.left, x), std::min<LONG>(b.top, y), std::max<LONG>(b.right, x),
               std::max<LONG>(b.bottom, y)};
        }
    if (box) *box = b;
    return n;
  }
  // Paints the graph again (background, plot area, axes).
  void Repaint() {
    // UpdateWindow paints before it returns, so pixels read afterwards already show the new
    // picture.
    InvalidateRect(graph_->hWnd, nullptr, TRUE);
    UpdateWindow(graph_->hWnd);
  }
  PgDesc* page_ = nullptr;
  GrDesc* graph_ = nullptr;
  WORD xAxis_ = 0, yAxis_ = 0;
  std::vector<double> xs_, ys_;
};

int CountPrefix(const std::vector<std::string>& lines, const char* prefix) {
  // Searching backwards from position 0 can match just at the start of the line.
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

TEST_F(PlotTest, LongLinesAreDrawnInOverlappingChunks) {
  WORD id = Line(2049, [](int) { return 5.0; });
  auto lines = Traces(id);
  std::vector<std::string> chunks;
  for (auto& l : lines)
    if (l.rfind("Plot - calling MyPloyline", 0) == 0) chunks.push_back(l);
  // Chunks overlap by one point so that the line has no break: points 0..1024, 1024..2048 and then
  // 2048 alone, which makes the third chunk a single point.
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0], "Plot - calling MyPloyline i=0 nPoints=1025\n");
  EXPECT_EQ(chunks[1], "Plot - calling MyPloyline i=1 nPoints=1025\n");
  EXPECT_EQ(chunks[2], "Plot - calling MyPloyline i=2 nPoints=1\n");
  EXPECT_EQ(CountPrefix(lines, "MyPolyline - nPoints=1025"), 2);  // the one-point chunk draws nothing
  EXPECT_EQ(At(5, 5), kRed);
}

TEST_F(PlotTest, NoDataAtTheEndsIsSkipped) {
  WORD id = Line(100, [](int i) { return i < 10 || i >= 95 ? 100000.0 : 5.0; });
  auto lines = Traces(id);
  // Points 10 to 94 remain, which is 85, and they are drawn as a single chunk.
  EXPECT_EQ(CountPrefix(lines, "Plot - calling MyPloyline i=0 nPoints=85"), 1);
}

TEST_F(PlotTest, GapsAndLonePoints) {
  // With 11 points, x equals the index. The missing points 4 and 6 leave point 5 without a
  // neighbour to join.
  WORD id = Line(11, [](int i) { return i == 4 || i == 6 ? 100000.0 : 5.0; });
  DrawPlot(graph_, id);
  EXPECT_EQ(At(2.5, 5), kRed);
  EXPECT_EQ(At(3.5, 5), kWhite);  // gap after point 3
  EXPECT_EQ(At(4.5, 5), kWhite);
  POINT lone = DataPixel(graph_, xAxis_, yAxis_, 5, 5);
  EXPECT_EQ(PagePixel(page_, lone.x, lone.y), kRed);  // a one-pixel stub
  EXPECT_EQ(PagePixel(page_, lone.x + 2, lone.y), kWhite);
  EXPECT_EQ(At(6, 5), kWhite);
  EXPECT_EQ(At(7.5, 5), kRed);
}

TEST_F(PlotTest, DrawingIsClippedToThePlotArea) {
  WORD id = Line(2, [](int) { return 5.0; });
  xs_[0] = -5;
  xs_[1] = 15;
  // The plot computed its points when it was made, so they must be dropped for the new x values to
  // take effect.
  DropPlotPoints(reinterpret_cast<PlotObj*>(GetObjDesc(graph_, id, nullptr)));
  DrawPlot(graph_, id);
  EXPECT_EQ(At(0.5, 5), kRed);
  EXPECT_EQ(At(9.5, 5), kRed);
  RECT box;
  CountColour(kRed, &box);
  POINT left = DataPixel(graph_, xAxis_, yAxis_, 0, 5), right = DataPixel(graph_, xAxis_, yAxis_, 10, 5);
  // The line runs from -5 to 15, so it would pass both edges without clipping; the right side
  // allows one pixel for rounding.
  EXPECT_EQ(box.left, left.x);
  EXPECT_LE(box.right, right.x + 1);
}

TEST_F(PlotTest, FilledLinesArePolygonsUntilTheyAreTooLong) {
  WORD id = Line(14999, [](int) { return 5.0; }, 1);
  DrawPlot(graph_, id);
  EXPECT_EQ(At(5, 2.5), kRed);  // filled down to the baseline
  EXPECT_EQ(At(5, 7.5), kWhite);
  EXPECT_EQ(WGGetPlotType(graph_, id), 3);
  WORD longer = Line(15000, [](int) { return 5.0; }, 1);
  DrawPlot(graph_, longer);
  // 14999 points are still filled as a polygon, but at 15000 the drawing itself changes the plot's
  // stored type to 6.
  EXPECT_EQ(WGGetPlotType(graph_, longer), 6);  // drawn as bars from now on
}

TEST_F(PlotTest, EveryMarkerShapeIsDrawnAtItsPoint) {
  static double x[2] = {5, 6}, y[2] = {5, 6};
  int set = WGDefineDataSetPtr(nullptr, x, y, 1);
  // Types 26 to 28 are drawn from two points, so they get a set of their own.
  int pairSet = WGDefineDataSetPtr("pairs", x, y, 2);
  POINT at = DataPixel(graph_, xAxis_, yAxis_, 5, 5);
  POINT plotTopLeft = ToPixel(graph_, graph_->rcPlot.left, graph_->rcPlot.top);
  POINT plotBottomRight = ToPixel(graph_, graph_->rcPlot.right, graph_->rcPlot.bottom);
  for (int type = 1; type <= 28; ++type) {
    // Removes the previous marker, since the red box is measured over the whole page.
    Repaint();
    graph_->nObjects = 2;
    WORD id = WGScatterPlot(graph_, nullptr, type >= 26 ? pairSet : set, type, kRed, 4, 0, 0);
    graph_->nObjects = 0;
    ASSERT_NE(id, 0) << type;
    DrawPlot(graph_, id);
    RECT box;
    int n = CountColour(kRed, &box);
    SCOPED_TRACE("marker type " + std::to_string(type));
    if (type == 10) {
      EXPECT_GT(n, 0);  // the stem down to 0
      EXPECT_EQ(box.left, at.x);
      EXPECT_GE(box.bottom, plotBottomRight.y);
    } else if (type == 9) {
      EXPECT_EQ(n, 1);
      EXPECT_EQ(box.left, at.x);
      EXPECT_EQ(box.top, at.y);
    } else if (type == 11 || type == 14 || type == 15 || type == 16 || type == 17 || type == 20) {
      EXPECT_LE(box.top, plotTopLeft.y + 2);  // through the plot's height (type 20 dashed)
      // A dashed line may end in a gap, so type 20 is allowed to stop up to 12 pixels short of the
      // bottom.
      EXPECT_GE(box.bottom, plotBottomRight.y - (type == 20 ? 12 : 1));
      EXPECT_EQ(box.left <= at.x && at.x <= box.right, true);
    } else if (type == 12) {
      EXPECT_LE(box.left, plotTopLeft.x + 2);
      EXPECT_GE(box.right, plotBottomRight.x - 1);
    } else if (type == 26 || type == 27 || type == 28) {
      EXPECT_GT(n, 0);
    } else {
      EXPECT_GT(n, 4);
      EXPECT_LE(box.left, at.x);
      EXPECT_GE(box.right, at.x);
      EXPECT_LE(box.top, at.y);
      EXPECT_GE(box.bottom, at.y);
      // An ordinary marker must enclose its point and stay small, which tells it apart from the
      // lines that cross the plot.
      EXPECT_LT(box.right - box.left, 40);
      EXPECT_LT(box.bottom - box.top, 40);
      if (type == 3) {
        EXPECT_EQ(box.bottom, at.y);  // tip at the point
      } else if (type == 18) {
        // Type 18 reaches further to the left of its point, and type 19 is its opposite.
        EXPECT_GT(at.x - box.left, box.right - at.x);
      } else if (type == 19) {
        EXPECT_LT(at.x - box.left, box.right - at.x);
      }
    }
    WGDeleteObject(graph_, id);
  }
}

TEST_F(PlotTest, SplineNeedsPointsAndWidth) {
  WORD three = Line(3, [](int i) { return 1.0 + i; });
  EXPECT_EQ(WGToggleSpline(graph_, three, TRUE), 1);
  // The call returns 1 even with three points, so success has to be read from the flag.
  EXPECT_EQ(WGGetSplineFlag(graph_, three), 0);  // fewer than 4 points
  WORD many = Line(50, [](int i) { return 5 + (i % 2); });
  EXPECT_EQ(WGToggleSpline(graph_, many, TRUE), 1);
  auto* plot = reinterpret_cast<PlotObj*>(GetObjDesc(graph_, many, nullptr));
  ASSERT_NE(plot->hSpline, nullptr);
  EXPECT_GT(plot->nSpline, 10);
  auto* s = static_cast<POINT*>(plot->hSpline);
  // The first x value is 0, the left end of the axis, so the curve must begin at the plot's left
  // edge.
  EXPECT_EQ(s[0].x, graph_->rcPlot.left);
  DrawPlot(graph_, many);
  EXPECT_EQ(WGToggleSpline(graph_, many, FALSE), 1);
  EXPECT_EQ(plot->hSpline, nullptr);
}

TEST_F(PlotTest, DataCursorsMoveAndStayInsideThePlot) {
  constexpr COLORREF kBlue = RGB(0, 0, 255);
  HDC hdc = GetDC(graph_->hWnd);
  // The cursors are made outside a build, so the graph's mapping is set on the context first.
  MapGraph(graph_, hdc);
  // Both cursors are made without resetting the count in between, so they get ids 3 and 4.
  graph_->nObjects = 2;
  WORD line = WGSetDataCursor(graph_, hdc, 4, xAxis_, yAxis_, 0, 1, 0, kBlue);
  WORD cross = WGSetDataCursor(graph_, hdc, 2, xAxis_, yAxis_, 10, 1, 0, kBlue);
  graph_->nObjects = 0;
  ReleaseDC(graph_->hWnd, hdc);
  ASSERT_EQ(line, 3);
  ASSERT_EQ(cross, 4);
  Repaint();
  EXPECT_EQ(CountColour(kBlue), 0);  // created hidden

  // The last argument shows the cursor; both were created hidden.
  WGMoveDataCursor(graph_, line, 5, 0, TRUE);
  Repaint();
  EXPECT_EQ(At(5, 2), kBlue);
  EXPECT_EQ(At(5, 8), kBlue);
  WGMoveDataCursor(graph_, line, 20, 0, TRUE);  // outside the plot: not drawn
  Repaint();
  EXPECT_EQ(CountColour(kBlue), 0);
  // Recalculating brings the position back into the plot but must not make the cursor visible.
  WGRecalcCursor(graph_, line);  // back on the left edge, still not drawn
  Repaint();
  EXPECT_EQ(CountColour(kBlue), 0);
  // Hides the line, so that the blue pixels measured next belong to the cross alone.
  WGMoveDataCursor(graph_, line, 5, 0, FALSE);

  WGMoveDataCursor(graph_, cross, 5, 5, TRUE);
  Repaint();
  POINT centre = DataPixel(graph_, xAxis_, yAxis_, 5, 5);
  RECT box;
  EXPECT_GT(CountColour(kBlue, &box), 0);
  EXPECT_NEAR((box.left + box.right) / 2.0, centre.x, 1.5);
  EXPECT_NEAR((box.top + box.bottom) / 2.0, centre.y, 1.5);
}

TEST_F(PlotTest, LineStyleAboveSixIsRefused) {
  // A refused style must leave the whole record unchanged, including the width and colour passed
  // with it, so all its bytes are compared.
  LineDesc before = graph_->ldCurrent;
  WGSetLineStyle(graph_, nullptr, 7, 1, RGB(0, 0, 255));
  EXPECT_EQ(WGGetLastError(), TQERR_BAD_ARGUMENT);
  EXPECT_EQ(memcmp(&before, &graph_->ldCurrent, sizeof before), 0);
}

TEST_F(PlotTest, DataSetsOfSeveralValuesPerPointAreRefused) {
  static double x[2] = {1, 2}, y[4] = {1, 2, 3, 4};
  // Two points with two y values each: the set can be defined, but a line plot takes one value per
  // point and refuses it without counting a use.
  int set = DefineAnyDataSet(nullptr, nullptr, nullptr, 2, 2, x, y);
  graph_->nObjects = 2;
  EXPECT_EQ(WGLinePlot(graph_, nullptr, set, 0, 0), 0);
  graph_->nObjects = 0;
  EXPECT_EQ(WGGetLastError(), TQERR_BAD_FORMAT);
  EXPECT_EQ(g_top.xyDesc[set].bUse, 0);
}

}  // namespace
}  // namespace charttest
