/*
 * Opens pages and graphs for a test, reads back their pixels and closes what is left at the end. A
 * graph's content comes from a function object, which the fixture keeps while InitGraph gets a
 * pointer to it. Message boxes go to a hook that records them in the running test and returns its
 * preset answer.
 */
#include "chart_fixture.h"

#include <win32/gdi.h>
#include <win32/surface.h>
#include <win32/user.h>

namespace charttest {

namespace {

// The hook is a plain function without a test argument, so it finds the running test here. It is
// null between tests.
ChartTest* g_current = nullptr;

int AnswerBox(const char* caption, const char* text, UINT style) {
  if (!g_current) return 1;
  return g_current->boxes_.push_back({caption, text, style}), g_current->answer_;
}

}  // namespace


void ChartTest::SetUp() {
  g_current = this;
  tqchart::SetErrorBoxHook(AnswerBox);
  ASSERT_TRUE(InitChartWindows());
  g_top.bAbort = 0;
  g_top.bErrMsgs = 1;
  g_top.bGridsOrder = 0;
}

void ChartTest::TearDown() {
  InitDll(&g_top);
  for (PgDesc* page : pages_) {
    // A page the test has already closed is no longer in the table, so it is not closed twice.
    // Only pointers are compared here.
    for (int i = 1; i <= TQ_MAX_PAGES; ++i)
      if (g_top.hPgMem[i] == page) WGClosePage(page);
  }
  FreeAllDataSets(FALSE);
  g_top.bAbort = 0;
  tqchart::SetErrorBoxHook(nullptr);
  g_current = nullptr;
}

PgDesc* ChartTest::MakePage(const char* name, int width, int height, int mappingStyle, PageObject* object) {
  PgDesc* page = InitPage(name, nullptr, "test page", nullptr, RGB(255, 255, 255), mappingStyle, WS_POPUP, 2, 0, 0,
                          width, height, object);
  if (page) pages_.push_back(page);
  return page;
}

GrDesc* ChartTest::MakeGraph(PgDesc* page, double left, double top, double right, double bottom,
                             std::function<void(GrDesc*, HDC)> build) {
  graphs_.push_back(std::make_unique<TestGraph>());
  graphs_.back()->build = std::move(build);
  return InitGraph(&g_top, page, left, top, right, bottom, RGB(200, 200, 200), 0xFFFFFFFF, 0, graphs_.back().get());
}

GrDesc* ChartTest::MakeAxesGraph(const char* name, PgDesc** page, WORD* xAxis, WORD* yAxis,
                                 std::function<void(GrDesc*, HDC)> more) {
  *page = MakePage(name, 400, 300, 8);
  // The axis ids are stored when the build runs, so the caller's variables must still exist then.
  return MakeGraph(*page, 0, 0, 1, 1, [xAxis, yAxis, more](GrDesc* g, HDC hdc) {
    WGSetPlotArea(g, hdc, 0.2, 0.15, 0.8, 0.75, RGB(255, 255, 255), 0);
    WGScalePlotArea(g, 0, 0, 100, 100);
    WGSetLineStyle(g, hdc, 0, 1, RGB(0, 0, 0));
    *xAxis = WGDrawXAxis(g, hdc, 20, 0, 0);
    *yAxis = WGDrawYAxis(g, hdc, 20, 0, 0);
    more(g, hdc);
  });
}

COLORREF ChartTest::Pixel(HWND window, int x, int y) {
  HDC hdc = GetDC(window);
  COLORREF c = GetPixel(hdc, x, y);
  ReleaseDC(window, hdc);
  return c;
}

COLORREF ChartTest::PagePixel(PgDesc* page, int x, int y) {
  W32Surface* surface = W32GetWindowSurface(page->hWnd);
  // No RGB colour equals 0xFFFFFFFF, so a point off the surface cannot match an expected colour.
  if (!surface || x < 0 || y < 0 || x >= W32SurfaceWidth(surface) || y >= W32SurfaceHeight(surface)) return 0xFFFFFFFF;
  uint32_t rgb = W32SurfacePixels(surface)[y * W32SurfaceStride(surface) + x];
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

POINT ChartTest::DataPixel(GrDesc* graph, WORD xAxis, WORD yAxis, double x, double y) {
  int lx = 0, ly = 0;
  EngToLog(graph, xAxis, yAxis, x, y, &lx, &ly);
  POINT p = ToPixel(graph, lx, ly);
  // ToPixel counts from the graph's window, and adding its offset gives the page position that
  // PagePixel expects.
  p.x += graph->cxO;
  p.y += graph->cyO;
  return p;
}

POINT ChartTest::ToPixel(GrDesc* graph, int lx, int ly) {
  HDC hdc = GetDC(graph->hWnd);
  MapGraph(graph, hdc);
  POINT p = {lx, ly};
  LPtoDP(hdc, &p, 1);
  ReleaseDC(graph->hWnd, hdc);
  return p;
}

void ChartTest::DrawPlot(GrDesc* graph, WORD id) {
  HDC hdc = GetDC(graph->hWnd);
  MapGraph(graph, hdc);
  // Plot takes no id, so the object to draw is chosen through lpCurObj beforehand.
  graph->lpCurObj = GetObjDesc(graph, id, nullptr);
  tqchart::Plot(graph, hdc);
  CleanGDI(hdc);
  ReleaseDC(graph->hWnd, hdc);
}

}  // namespace charttest
