// Free shapes of the chart library on a page and graph of the program's own
// chart windows: created in the graph's build step and drawn by the
// program's graph window procedure through the shared library.
#include <katesting/ui_driver.h>

#include <functional>

#include "view_fixture.h"

namespace {

struct ShapeGraph : GraphObject {
  std::function<void(GrDesc*, HDC)> build;
  ShapeGraph() {
    static const GraphObjectOps ops = {
        [](GraphObject* self, GrDesc* graph, HDC hdc) { static_cast<ShapeGraph*>(self)->build(graph, hdc); },
        nullptr};
    this->ops = &ops;
  }
};

constexpr COLORREF kGreen = RGB(0, 255, 0), kYellow = RGB(255, 255, 0), kRed = RGB(255, 0, 0);

}  // namespace

TEST_F(ViewFixture, ShapesOnAGraphOfTheProgramsChartWindows) {
  ShapeGraph shapes;
  WORD xAxis = 0, yAxis = 0, rect = 0, line = 0;
  shapes.build = [&](GrDesc* g, HDC hdc) {
    WGSetPlotArea(g, hdc, 0.1, 0.1, 0.9, 0.9, RGB(255, 255, 255), 0);
    WGScalePlotArea(g, 0, 0, 100, 100);
    xAxis = WGDrawXAxis(g, hdc, 20, 0, 0);
    yAxis = WGDrawYAxis(g, hdc, 20, 0, 0);
    rect = WGRectangle(g, hdc, xAxis, yAxis, 10, 10, 40, 40, RGB(0, 0, 255), 1, TRUE, kGreen);
    WGEllipseNorm(g, hdc, 0.6, 0.2, 0.8, 0.4, 0xFFFFFFFF, 1, TRUE, kYellow);
    WGSetLineStyle(g, hdc, 0, 2, kRed);
    line = WGLine(g, hdc, xAxis, yAxis, 50, 60, 90, 60);
  };
  PgDesc* page = WGCreatePage("SHAPES", nullptr, AfxGetInstanceHandle(), "shapes", nullptr, nullptr, 0xC0C0C0, 8,
                              WS_POPUP | WS_VISIBLE, 2, 0, 0, 400, 300);
  ASSERT_NE(page, nullptr);
  GrDesc* graph = WGCreateGraph(page, &shapes, 0, 0, 1, 1, RGB(200, 200, 200), 0xFFFFFFFF, 0);
  ASSERT_NE(graph, nullptr);
  HWND window = WGGetGraphWindow(graph);
  EXPECT_EQ(WGGetObjectType(graph, rect), TQOBJ_RECTANGLE);
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);

  auto pixel = [&](double x, double y) {
    POINT p = {};
    WGEngToPixel(graph, xAxis, x, yAxis, y, &p);
    return katesting::WindowPixel(window, p.x, p.y);
  };
  EXPECT_EQ(pixel(25, 25), kGreen);
  EXPECT_EQ(pixel(70, 30), RGB(255, 255, 255));
  EXPECT_EQ(katesting::WindowPixel(window, 280, 90), kYellow);  // the ellipse's middle
  EXPECT_NE(pixel(70, 60), kRed);                                // lines wait for their redraw

  // The line is drawn by the redraw of its object, and the rectangle follows a zoom.
  HDC hdc = GetDC(window);
  WGRedrawPlot(graph, line, hdc, FALSE, 0);
  ReleaseDC(window, hdc);
  EXPECT_EQ(pixel(70, 60), kRed);
  WGChangeAxisRange(graph, xAxis, 0, 50, FALSE);
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
  EXPECT_EQ(pixel(35, 25), kGreen);
  EXPECT_NE(pixel(45, 25), kGreen);

  DestroyWindow(WGGetPageWindow(page));
}
