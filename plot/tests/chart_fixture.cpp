#include "chart_fixture.h"

#include <win32/gdi.h>
#include <win32/surface.h>
#include <win32/user.h>

namespace charttest {

TopDesc g_top;

namespace {

ChartTest* g_current = nullptr;

int AnswerBox(const char* caption, const char* text, UINT style) {
  if (!g_current) return 1;
  return g_current->boxes_.push_back({caption, text, style}), g_current->answer_;
}

LRESULT TestPageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      InitDll(&g_top);
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      if (cs && cs->lpCreateParams) static_cast<PgDesc*>(cs->lpCreateParams)->hWnd = hwnd;
      return 0;
    }
    case WM_SIZE:
      ResizePage(hwnd, LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_PAINT: {
      auto* page = reinterpret_cast<PgDesc*>(GetWindowLongPtr(hwnd, TQ_WL_DESC));
      if (!page) break;
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (page->bHighlight) HighlightGraph(page, page->nCurGraph);
      if (page->lpPageObj && !page->bBuilt) {
        page->bBuilt = 1;
        page->lpPageObj->ops->BuildPage(page->lpPageObj, page);
      }
      HBRUSH brush = CreateSolidBrush(page->rgbBack);
      FillRect(hdc, &ps.rcPaint, brush);
      DeleteObject(brush);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_DESTROY: {
      auto* page = reinterpret_cast<PgDesc*>(GetWindowLongPtr(hwnd, TQ_WL_DESC));
      if (page && page->nPage) KillGraphPage(page->nPage);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT TestGraphProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      InitDll(&g_top);
      auto* graph = reinterpret_cast<GrDesc*>(GetWindowLongPtr(hwnd, TQ_WL_DESC));
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (graph) {
        PgDesc* page = graph->lpPage;
        if (!(page->bBlowup && page->nCurGraph != graph->nGraph)) {
          graph->bPrint = 0;
          graph->nObjects = 0;
          if (graph->lpGraphObj && !graph->bBuilt) {
            graph->bBuilt = 1;
            graph->lpGraphObj->ops->BuildGraph(graph->lpGraphObj, graph, hdc);
            if (!GetWindowLongPtr(hwnd, TQ_WL_PAGE)) ErrHdlr(TQERR_NO_GRAPH, 0, nullptr);
            graph->nObjects = 0;
            graph->bBuilding = 0;
            ConnectAxes(graph);
          }
          // On the abort flag the owner stops painting (and closes in order).
          if (!graph->bBuilding && !g_top.bAbort) ObjectInterpreter(graph, hdc);
        }
        CleanGDI(hdc);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    default:
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

const GraphObjectOps kGraphOps = {
    [](GraphObject* self, GrDesc* graph, HDC hdc) {
      auto* g = static_cast<TestGraph*>(self);
      if (g->build) g->build(graph, hdc);
    },
    [](GraphObject*, HWND, UINT, int, int, WPARAM) {}};

const PageObjectOps kPageOps = {[](PageObject* self, PgDesc* page) {
  auto* p = static_cast<TestPage*>(self);
  if (p->build) p->build(page);
}};

}  // namespace

TestGraph::TestGraph() { ops = &kGraphOps; }
TestPage::TestPage() { ops = &kPageOps; }

void ChartTest::SetUp() {
  g_current = this;
  tqchart::SetErrorBoxHook(AnswerBox);
  static bool ready = false;
  InitDll(&g_top);
  if (!ready) {
    g_top.cLenReal = 8;
    ASSERT_NE(InitTop(&g_top, TestPageProc, TestGraphProc, 139), 0);
    ready = true;
  }
  g_top.bAbort = 0;
  g_top.bErrMsgs = 1;
  g_top.bGridsOrder = 0;
}

void ChartTest::TearDown() {
  InitDll(&g_top);
  for (PgDesc* page : pages_) {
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

COLORREF ChartTest::Pixel(HWND window, int x, int y) {
  HDC hdc = GetDC(window);
  COLORREF c = GetPixel(hdc, x, y);
  ReleaseDC(window, hdc);
  return c;
}

COLORREF ChartTest::PagePixel(PgDesc* page, int x, int y) {
  W32Surface* surface = W32GetWindowSurface(page->hWnd);
  if (!surface || x < 0 || y < 0 || x >= W32SurfaceWidth(surface) || y >= W32SurfaceHeight(surface)) return 0xFFFFFFFF;
  uint32_t rgb = W32SurfacePixels(surface)[y * W32SurfaceStride(surface) + x];
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

POINT ChartTest::DataPixel(GrDesc* graph, WORD xAxis, WORD yAxis, double x, double y) {
  int lx = 0, ly = 0;
  EngToLog(graph, xAxis, yAxis, x, y, &lx, &ly);
  POINT p = ToPixel(graph, lx, ly);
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
  graph->lpCurObj = GetObjDesc(graph, id, nullptr);
  tqchart::Plot(graph, hdc);
  CleanGDI(hdc);
  ReleaseDC(graph->hWnd, hdc);
}

}  // namespace charttest
