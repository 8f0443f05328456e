// The partial redraws other than the grouped plots: crosshair, text,
// background, plot area and one object on the graph window.
#include <utility>

#include "bar_fixture.h"

namespace charttest {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 160, 0), kPlotColour = RGB(250, 250, 210);

// Adds logical-to-device conversion to the bar fixture, because the redraws report their areas in
// logical units while the canvas is read by pixel.
class PartialRedrawTest : public BarTest {
 protected:
  RECT ToDevice(RECT r) {
    // The graph's mapping has to be set on the canvas before LPtoDP, which converts with whatever
    // mapping the device context holds at that moment.
    MapGraph(graph_, canvas_->dc);
    LPtoDP(canvas_->dc, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
};

TEST_F(PartialRedrawTest, CrosshairArmsAreAFortiethOfThePlotWidth) {
  double x[1] = {5}, y[1] = {5};
  int set = WGDefineDataSetPtr(nullptr, x, y, 1);
  WORD id = WGScatterPlot(graph_, nullptr, set, 8, kGreen, 4, 0, 0);
  // Filled with odd values so that a redraw which forgets to report its area is noticed.
  RECT drawn = {1, 2, 3, 4};
  WGRedrawCrosshair(graph_, id, canvas_->dc, &drawn);
  const RECT plot = PlotDevice();
  // Each arm is a fortieth of the plot width, and the same length is used vertically, so the cross
  // is square in pixels.
  const int h = (plot.right - plot.left) / 40;
  const POINT at = Device(5, 5);
  EXPECT_EQ(canvas_->At(at.x, at.y - h), kGreen);
  // GDI lines leave out their end point, so the last painted pixel is at h - 1 on the right and
  // bottom arms but at h on the left and top ones.
  EXPECT_EQ(canvas_->At(at.x, at.y + h - 1), kGreen);
  EXPECT_EQ(canvas_->At(at.x - h, at.y), kGreen);
  EXPECT_EQ(canvas_->At(at.x + h - 1, at.y), kGreen);
  EXPECT_EQ(canvas_->At(at.x + h + 2, at.y), kPlotWhite);
  // A pixel off both arms stays white, which shows that the space between them is not filled.
  EXPECT_EQ(canvas_->At(at.x + 3, at.y + 3), kPlotWhite);
  const RECT device = ToDevice(drawn);
  EXPECT_EQ(device.left, at.x - h);
  EXPECT_EQ(device.top, at.y - h);
  EXPECT_EQ(device.right, at.x + h);
  EXPECT_EQ(device.bottom, at.y + h);

  // The data set refers to y itself, so this write reaches the plot without a new definition.
  y[0] = TQ_NO_DATA;  // no data: nothing drawn, an empty area
  canvas_->Clear(kPlotWhite);
  WGRedrawCrosshair(graph_, id, canvas_->dc, &drawn);
  EXPECT_EQ(canvas_->At(at.x, at.y - h), kPlotWhite);
  EXPECT_TRUE(IsRectEmpty(&drawn));
  WGFreeDataSet(set, FALSE);
}

// A stand-in text object: each draw moves it 100 units right and paints it.
void MovingText(GrDesc* graph, HDC hdc) {
  // The draw function gets no object argument and finds its object in lpCurObj, which the caller
  // must have set.
  ObjDesc* text = graph->lpCurObj;
  OffsetRect(&text->rcObj, 100, 0);
  RECT area = text->rcObj;
  // A text may hold its top and bottom in either order, so the copy is put in order before it is
  // filled; the object keeps its own order.
  if (area.top > area.bottom) std::swap(area.top, area.bottom);
  HBRUSH brush = CreateSolidBrush(kRed);
  FillRect(hdc, &area, brush);
  DeleteObject(brush);
}

TEST_F(PartialRedrawTest, ATextThatMovedGivesAnAreaCoveringOldAndNewPlace) {
  double x[1] = {5}, y[1] = {5};
  int set = WGDefineDataSetPtr(nullptr, x, y, 1);
  WORD id = WGScatterPlot(graph_, nullptr, set, 8, kGreen, 4, 0, 0);
  ObjDesc* text = GetObjDesc(graph_, id, nullptr);
  // The plot's record is borrowed as a text by changing its type and draw function. Both are put
  // back at the end, before the data set is freed.
  text->wType = TQOBJ_TEXT;
  text->lpfnDraw = MovingText;
  text->rcObj = RECT{1000, 1200, 1500, 1000};  // as texts keep it: bottom above top is allowed
  RECT area = {};
  WGRedrawText(graph_, id, canvas_->dc, &area);
  // The area joins the old place, 1000..1500, with the new one, 1100..1600, and adds one pixel's
  // worth of logical units at the right and bottom. Its top and bottom come out in order although
  // the text's were not.
  EXPECT_EQ(area.left, 1000);
  EXPECT_EQ(area.top, 1000);
  EXPECT_EQ(area.right, 1600 + graph_->xPix);
  EXPECT_EQ(area.bottom, 1200 + graph_->yPix);
  const RECT painted = ToDevice(RECT{1100, 1000, 1600, 1200});
  EXPECT_EQ(canvas_->At((painted.left + painted.right) / 2, (painted.top + painted.bottom) / 2), kRed);

  // With drawing switched off the area must come back empty, and the text must stay where the
  // first redraw left it, at 1100.
  graph_->bNoDraw = 1;
  area = RECT{1, 2, 3, 4};
  WGRedrawText(graph_, id, canvas_->dc, &area);
  graph_->bNoDraw = 0;
  EXPECT_TRUE(IsRectEmpty(&area));
  EXPECT_EQ(text->rcObj.left, 1100);  // not drawn
  text->wType = TQOBJ_PLOT;
  text->lpfnDraw = nullptr;
  WGFreeDataSet(set, FALSE);
}

TEST_F(PartialRedrawTest, RedrawingATextObjectInvalidatesItsOldAndNewPlace) {
  double x[1] = {5}, y[1] = {5};
  int set = WGDefineDataSetPtr(nullptr, x, y, 1);
  WORD id = WGScatterPlot(graph_, nullptr, set, 8, kGreen, 4, 0, 0);
  ObjDesc* text = GetObjDesc(graph_, id, nullptr);
  text->wType = TQOBJ_TEXT;
  text->lpfnDraw = MovingText;
  text->rcObj = RECT{1000, 1000, 1500, 1200};
  // Clears what is already waiting to be painted, so the update area found below comes from the
  // redraw alone.
  ValidateRect(graph_->hWnd, nullptr);
  WGRedrawObject(graph_, id, 0);
  RECT update = {};
  ASSERT_TRUE(GetUpdateRect(graph_->hWnd, &update, FALSE));
  const RECT both = ToDevice(RECT{1000, 1000, 1600, 1200});
  // The comparisons allow a larger area, since what matters is that both places are covered.
  EXPECT_LE(update.left, both.left);
  EXPECT_GE(update.right, both.right);
  EXPECT_LE(update.top, both.top);
  EXPECT_GE(update.bottom, both.bottom);
  EXPECT_EQ(text->rcObj.left, 1100);  // laid out once, off screen
  text->wType = TQOBJ_PLOT;
  text->lpfnDraw = nullptr;
  WGFreeDataSet(set, FALSE);
}

TEST_F(PartialRedrawTest, BackgroundIsThePlotColourInsideThePlotAreaElseBitmapOrGraphColour) {
  graph_->rgbPlotBack = kPlotColour;
  const RECT plot = graph_->rcPlot;
  // One rectangle lies within the plot area; the other is a strip ending at its left edge, so the
  // two take different backgrounds.
  const RECT inside = {plot.left + 100, plot.top + 100, plot.left + 600, plot.top + 600};
  const RECT outside = {0, 0, plot.left, plot.top + 300};
  auto centre = [&](const RECT& r) {
    RECT d = ToDevice(r);
    return canvas_->At((d.left + d.right) / 2, (d.top + d.bottom) / 2);
  };
  WGRedrawBackground(graph_, canvas_->dc, &outside);
  EXPECT_EQ(centre(outside), graph_->rgbGraphBack);

  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
  HDC bits = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(bits, bitmap);
  RECT all = {0, 0, 8, 8};
  HBRUSH green = CreateSolidBrush(kGreen);
  FillRect(bits, &all, green);
  DeleteObject(green);
  // The bitmap is taken out of this context before use, because GDI lets a bitmap be selected into
  // just one context at a time.
  SelectObject(bits, old);
  DeleteDC(bits);
  ReleaseDC(nullptr, screen);
  WGSetBkBitmap(graph_, bitmap);
  // The strip still holds the graph colour from the first redraw, so the canvas is cleared before
  // the bitmap is tested.
  canvas_->Clear(kPlotWhite);
  WGRedrawBackground(graph_, canvas_->dc, &outside);
  WGRedrawBackground(graph_, canvas_->dc, &inside);
  EXPECT_EQ(centre(outside), kGreen);
  EXPECT_EQ(centre(inside), kPlotColour);  // the bitmap is never tiled inside the plot area
  // The graph lets go of the bitmap before it is deleted, so no later background drawing can use a
  // dead handle.
  WGSetBkBitmap(graph_, nullptr);
  DeleteObject(bitmap);
}

TEST_F(PartialRedrawTest, ErasingThePlotRepaintsItsAreaOnly) {
  WORD id = Bars({2, 5, 8}, {6, 6, 6}, 6, kRed, -1, kRed);
  WGRedrawPlot(graph_, id, canvas_->dc, 0, 0);
  // Changed after the bars are drawn, so the new colour can come just from the erase. The point 5,
  // 3 lies inside the middle bar.
  graph_->rgbPlotBack = kPlotColour;
  WGErasePlot(graph_, canvas_->dc);
  const RECT plot = PlotDevice();
  const POINT bar = Device(5, 3);
  EXPECT_EQ(canvas_->At(bar.x, bar.y), kPlotColour);
  EXPECT_EQ(canvas_->At(plot.left, plot.top), kPlotColour);
  // The right and bottom edges belong to the erased area, so the fill has to include them, while 2
  // pixels left of it the canvas is untouched.
  EXPECT_EQ(canvas_->At(plot.right, plot.bottom), kPlotColour);
  EXPECT_EQ(canvas_->At(plot.left - 2, plot.top), kPlotWhite);
}

TEST_F(PartialRedrawTest, RedrawingALinePlotWithRecalcLeavesNoTraceOfTheOldLine) {
  std::vector<double> x = {0, 10}, y = {3, 3};
  int set = DataSet(x, y);
  WGSetLineStyle(graph_, nullptr, 0, 1, kRed);
  WORD id = WGLinePlot(graph_, nullptr, set, 0, 0);
  // The line is drawn into the window itself, since the old line has to be on screen for its
  // removal to be tested.
  HDC window = GetDC(graph_->hWnd);
  WGRedrawPlot(graph_, id, window, 0, 0);
  ReleaseDC(graph_->hWnd, window);
  const POINT before = Device(5, 3), after = Device(5, 7);
  ASSERT_EQ(Pixel(graph_->hWnd, before.x, before.y), kRed);
  Y(set)[0] = Y(set)[1] = 7;
  // The last argument asks for the points to be computed again; the line moves from 3 to 7, and
  // the old row must return to the plot background.
  WGRedrawObject(graph_, id, 1);
  EXPECT_EQ(Pixel(graph_->hWnd, before.x, before.y), graph_->rgbPlotBack);
  EXPECT_EQ(Pixel(graph_->hWnd, after.x, after.y), kRed);
}

TEST_F(PartialRedrawTest, RedrawingAMissingObjectIsAnError) {
  WGRedrawObject(graph_, 999, 0);
  // The unknown id is reported in exactly one box.
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(WGGetLastError(), TQERR_NO_OBJECT);
}

}  // namespace
}  // namespace charttest
