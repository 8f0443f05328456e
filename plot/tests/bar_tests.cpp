// One bar plot: layout of the bars, the faces of the bar types, bevel shades
// and low-colour displays.
#include <win32/surface.h>

#include "bar_fixture.h"
#include "bars.h"

namespace charttest {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlack = RGB(0, 0, 0), kGrey = RGB(0xC0, 0xC0, 0xC0);

TEST(BarSpan, NeighbouringBarsTouchWithoutOverlapping) {
  struct Case {
    std::vector<int> columns;
    int i;
    bool drawn;
    int left, right;
  } cases[] = {
      {{100, 110, 130}, 0, true, 95, 106},   // first: half the spacing each side, the odd pixel right
      {{100, 110, 130}, 1, true, 106, 121},  // middle
      {{100, 110, 130}, 2, true, 121, 140},  // last: as wide as the spacing before it
      {{100, 107, 130}, 0, true, 97, 105},   // odd spacing
      {{100, 100, 130}, 0, false, 100, 101}, // the next point on the same column: no bar yet
      {{100, 120, 120, 140}, 1, false, 110, 121},
      {{100, 120, 120, 140}, 2, true, 120, 131},
      {{50}, 0, true, 50, 51},               // a lone point
  };
  // For 100, 110, 130 the middle bar takes half of each spacing: it starts at 106, where the first
  // bar ends, and stops at 121, just past 110 + 10.
  for (const Case& c : cases) {
    int left = 0, right = 0;
    SCOPED_TRACE(testing::Message() << "point " << c.i << " of " << c.columns.size());
    EXPECT_EQ(tqchart::BarSpan(c.columns.data(), c.i, 0, static_cast<int>(c.columns.size()) - 1, &left, &right),
              c.drawn);
    // Where no bar is due, only the return value is checked, so the left and right of those cases
    // are not compared.
    if (c.drawn) {
      EXPECT_EQ(left, c.left);
      EXPECT_EQ(right, c.right);
    }
  }
}

// Draws plots into the fixture's canvas and gets the expected bar edges from BarSpan itself, so
// the pixel checks below rest on the layout cases above.
class BarPlotTest : public BarTest {
 protected:
  void Draw(WORD id) { WGRedrawPlot(graph_, id, canvas_->dc, 0, 0); }
  // Device extent of the bar of point i of a plot.
  void Span(const std::vector<double>& x, double yForRow, int i, int* left, int* right) {
    // Only the x of each device point is used, since BarSpan works on pixel columns. All points
    // are converted, as the width of a bar depends on its neighbours.
    std::vector<int> columns;
    for (double v : x) columns.push_back(Device(v, yForRow).x);
    ASSERT_TRUE(tqchart::BarSpan(columns.data(), i, 0, static_cast<int>(columns.size()) - 1, left, right));
  }
  int Baseline() { return PlotDevice().bottom; }
};

TEST_F(BarPlotTest, VerticalBarsRunFromTheirTopToTheBaselineWithAGapBetween) {
  const std::vector<double> x = {2, 4, 6, 8}, y = {8, 5, 2, 6};
  // Edge and fill share one colour, so a check need not know whether its pixel lies on the outline
  // or on the face.
  WORD id = Bars(x, y, 6, kRed, -1, kRed);
  ASSERT_NE(id, 0);
  Draw(id);
  const int base = Baseline();
  for (size_t i = 0; i < x.size(); ++i) {
    SCOPED_TRACE(i);
    POINT top = Device(x[i], y[i]);
    EXPECT_EQ(canvas_->At(top.x, top.y + 1), kRed);
    EXPECT_EQ(canvas_->At(top.x, base - 1), kRed);
    EXPECT_EQ(canvas_->At(top.x, top.y - 2), kPlotWhite);
    int left, right;
    Span(x, y[i], static_cast<int>(i), &left, &right);
    EXPECT_EQ(canvas_->At(left, base - 2), kPlotWhite);  // the one-pixel gap
    EXPECT_EQ(canvas_->At(left + 1, base - 2), kRed);
    EXPECT_EQ(canvas_->At(right - 1, base - 2), kRed);
  }
}

TEST_F(BarPlotTest, PointsOnOneColumnGiveOneBarWithTheTallerValue) {
  // At 10 units over a plot of roughly 400 pixels, the 0.0001 between the middle points is about
  // 0.004 of a pixel, so both land on one column.
  WORD id = Bars({2, 5, 5.0001, 8}, {1, 3, 7, 1}, 6, kRed, -1, kRed);
  Draw(id);
  // The bar is the second point's (its left edge on that column) with the taller value.
  POINT tall = Device(5, 7);
  // Three pixels in from the column, the check is clear of the gap at the bar's left edge.
  EXPECT_EQ(canvas_->At(tall.x + 3, tall.y + 1), kRed);
  EXPECT_EQ(canvas_->At(tall.x + 3, tall.y - 2), kPlotWhite);
}

TEST_F(BarPlotTest, BevelledBarsShadeTheirEdgesFromTheFillColour) {
  // The light bevel comes out white, so on the canvas's usual white background its checks would
  // pass even with nothing drawn.
  canvas_->Clear(kBlack);
  const COLORREF fill = HLStoRGB(160, 230, 200);
  BYTE h, l, s;
  RGBtoHLS(fill, &h, &l, &s);
  // The lightness is read back from the RGB colour, as the conversion may round it. From 200 up,
  // adding 40 reaches the limit of 240, which the white bevel check needs.
  ASSERT_GE(l, 200);
  const std::vector<double> x = {1, 3, 5, 7, 9}, y = {6, 6, 6, 6, 6};
  WORD id = Bars(x, y, 8, fill, -1, fill);
  Draw(id);
  int left, right;
  Span(x, 6, 2, &left, &right);
  ASSERT_GE(right - left, 17);  // a bevel of 5 pixels
  const int mid = (Device(5, 6).y + Baseline()) / 2;
  EXPECT_EQ(canvas_->At(left, mid), HLStoRGB(h, 240, s));  // light stops at the top of the scale
  EXPECT_EQ(canvas_->At(left, mid), RGB(255, 255, 255));
  EXPECT_EQ(canvas_->At(right - 1, mid), HLStoRGB(h, l - 40, s));
  EXPECT_EQ(canvas_->At((left + right) / 2, mid), fill);
  EXPECT_EQ(canvas_->At((left + right) / 2, Device(5, 6).y), RGB(255, 255, 255));  // bevel along the top too
}

TEST_F(BarPlotTest, BevelDepthFollowsTheBarSize) {
  const COLORREF fill = RGB(0, 0, 200);
  BYTE h, l, s;
  RGBtoHLS(fill, &h, &l, &s);
  // A dark fill is lightened by 20 and a lighter one by 40. This blue has a lightness of about 94,
  // so its bevel gets about 114.
  const COLORREF light = HLStoRGB(h, l < 100 ? l + 20 : l + 40, s);
  // In type 11 a low height limits the depth as well: 30 x 10 gives 3, although a width of 30
  // gives 5 in type 8.
  struct Case {
    int type, width, height, depth;
  } cases[] = {{8, 6, 60, 1}, {8, 12, 60, 3}, {8, 30, 60, 5}, {11, 30, 10, 3}, {11, 30, 6, 1}, {11, 12, 60, 3}};
  HDC dc = canvas_->dc;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.width << " x " << c.height);
    canvas_->Clear(kBlack);
    MapGraph(graph_, dc);
    // The size is chosen in device pixels and converted to logical units, because DrawBar3D draws
    // under the graph's mapping. MapGraph must therefore run before DPtoLP.
    RECT r = {100, 100, 100 + c.width, 100 + c.height};
    DPtoLP(dc, reinterpret_cast<POINT*>(&r), 2);
    HPEN pen = CreatePen(PS_SOLID, 0, fill);
    HBRUSH brush = CreateSolidBrush(fill);
    HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
    tqchart::DrawBar3D(graph_, dc, &r, c.type, fill);
    // The old pen and brush go back first, since GDI objects must not be deleted while a device
    // context still has them selected.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
    const int mid = 100 + c.height / 2;
    // The first and last bevel columns and the one after them pin the depth exactly: for depth 3,
    // columns 100 and 102 are light and 103 is face.
    EXPECT_EQ(canvas_->At(100, mid), light);
    EXPECT_EQ(canvas_->At(100 + c.depth - 1, mid), light);
    EXPECT_EQ(canvas_->At(100 + c.depth, mid), fill);  // the face
  }
}

TEST_F(BarPlotTest, LowColourDisplaysGetPlainNarrowedBars) {
  HDC screen = GetDC(nullptr);
  // The real depth is kept because the 8 bits set below apply beyond this test's own objects. It
  // is put back right after drawing, before any check.
  const int bits = GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
  W32SetScreenMetrics(0, 0, 8, 0);
  canvas_->Clear(kBlack);
  const COLORREF fill = RGB(0, 0, 200);
  const std::vector<double> x = {1, 3, 5, 7, 9}, y = {6, 6, 6, 6, 6};
  WORD id = Bars(x, y, 8, fill, -1, fill);
  Draw(id);
  W32SetScreenMetrics(0, 0, bits, 0);
  int left, right;
  Span(x, 6, 2, &left, &right);
  const int mid = (Device(5, 6).y + Baseline()) / 2;
  // Both sides lose 5 pixels, so the bar covers left + 5 to right - 6, and each end is checked
  // from inside and outside.
  EXPECT_EQ(canvas_->At(left + 4, mid), kBlack);  // narrowed by the bevel depth of 5
  EXPECT_EQ(canvas_->At(left + 5, mid), fill);
  EXPECT_EQ(canvas_->At(right - 6, mid), fill);
  EXPECT_EQ(canvas_->At(right - 5, mid), kBlack);
}

// A dash hangs from its value a third of its width deep: its top edge stands
// where a bar of the same value ends, so that it reads as that level.
TEST_F(BarPlotTest, DashBarsHangFromTheValueAThirdOfTheirWidthDeep) {
  const std::vector<double> x = {2, 5, 8}, y = {5, 5, 5};
  WORD id = Bars(x, y, 10, kRed, -1, kRed);
  Draw(id);
  POINT at = Device(5, 5);
  int left, right;
  Span(x, 5, 1, &left, &right);
  // Points 3 units apart make the bar some 120 pixels wide and the dash about 40 deep. The lower
  // check stands 2 rows past the end to allow for rounding.
  const int third = (right - left) / 3;
  EXPECT_EQ(canvas_->At(at.x, at.y), kRed);
  EXPECT_EQ(canvas_->At(at.x, at.y - 1), kPlotWhite);
  EXPECT_EQ(canvas_->At(at.x, at.y + third - 1), kRed);
  EXPECT_EQ(canvas_->At(at.x, at.y + third + 2), kPlotWhite);
  // An ordinary bar would reach down to here, so this tells the dash from one.
  EXPECT_EQ(canvas_->At(at.x, Baseline() - 1), kPlotWhite);
}

TEST_F(BarPlotTest, DisabledBarsAreGreyOutlines) {
  const std::vector<double> x = {2, 4, 6, 8}, y = {6, 6, 6, 6};
  WORD id = Bars(x, y, 6, kRed, -1, kRed);
  // The count belongs to the graph, not to the plot, and covers points from the first on: here x 2
  // and 4 turn grey while 6 and 8 stay red. It is reset once the plot is drawn.
  graph_->nDisabledBars = 2;
  Draw(id);
  graph_->nDisabledBars = 0;
  const int mid = (Device(2, 6).y + Baseline()) / 2;
  EXPECT_EQ(canvas_->At(Device(2, 6).x, mid), kPlotWhite);  // hollow
  EXPECT_EQ(canvas_->At(Device(2, 6).x, Device(2, 6).y), kGrey);
  EXPECT_EQ(canvas_->At(Device(4, 6).x, mid), kPlotWhite);
  EXPECT_EQ(canvas_->At(Device(6, 6).x, mid), kRed);
  EXPECT_EQ(canvas_->At(Device(8, 6).x, mid), kRed);
}

TEST_F(BarPlotTest, HollowBarsAreOutlinesInTheEdgeColour) {
  const std::vector<double> x = {2, 5, 8}, y = {6, 6, 6};
  // With hatch -2 the red fill must not show, so the edge gets a different colour to tell the two
  // apart.
  WORD id = Bars(x, y, 6, kRed, -2, RGB(0, 0, 255));
  Draw(id);
  POINT top = Device(5, 6);
  EXPECT_EQ(canvas_->At(top.x, top.y), RGB(0, 0, 255));
  EXPECT_EQ(canvas_->At(top.x, (top.y + Baseline()) / 2), kPlotWhite);
}

TEST_F(BarPlotTest, AVeryLongFilledLineIsDrawnAsBars) {
  std::vector<double> x(15000), y(15000, 5.0);
  // Dividing by the count less one puts the first point at 0 and the last at 10, so the points
  // span the whole x axis.
  for (size_t i = 0; i < x.size(); ++i) x[i] = 10.0 * static_cast<double>(i) / (x.size() - 1);
  int set = DataSet(x, y);
  // WGLinePlot takes no colour argument, so the red comes from the line style set here, which must
  // precede it.
  WGSetLineStyle(graph_, nullptr, 0, 1, kRed);
  WORD id = WGLinePlot(graph_, nullptr, set, 1, 0);
  Draw(id);
  // The plot was made as a line but reports 6, the type the plain bar tests above pass to Bars.
  EXPECT_EQ(WGGetPlotType(graph_, id), 6);
  POINT below = Device(5, 2.5), above = Device(5, 7.5);
  EXPECT_EQ(canvas_->At(below.x, below.y), kRed);
  EXPECT_EQ(canvas_->At(above.x, above.y), kPlotWhite);
}

}  // namespace
}  // namespace charttest
