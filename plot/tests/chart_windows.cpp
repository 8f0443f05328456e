/*
 * Gives the tests the program's side of the chart library: one shared top descriptor, the page and
 * graph window procedures, and objects whose build steps forward to stored functions.
 * InitChartWindows has to succeed before windows of these classes are created. A page runs its
 * build function on its first paint; a graph does the same, then connects its axes and draws in
 * that same paint. Both procedures find their descriptor in the window's TQ_WL_DESC slot.
 */
#include "chart_windows.h"

namespace charttest {

TopDesc g_top;

namespace {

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

bool InitChartWindows() {
  static bool ready = false;
  InitDll(&g_top);
  if (!ready) {
    // InitTop refuses a descriptor with a real size of 4, so the size of a double has to be in
    // place before the call.
    g_top.cLenReal = 8;
    ready = InitTop(&g_top, TestPageProc, TestGraphProc, 139) != 0;
  }
  return ready;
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
        // Marked before the call, so that a paint arriving during the build does not start the
        // build again.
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
        // With bBlowup set, only the graph numbered nCurGraph builds and draws; the others just
        // validate their area.
        if (!(page->bBlowup && page->nCurGraph != graph->nGraph)) {
          graph->bPrint = 0;
          graph->nObjects = 0;
          if (graph->lpGraphObj && !graph->bBuilt) {
            graph->bBuilt = 1;
            graph->lpGraphObj->ops->BuildGraph(graph->lpGraphObj, graph, hdc);
            if (!GetWindowLongPtr(hwnd, TQ_WL_PAGE)) ErrHdlr(TQERR_NO_GRAPH, 0, nullptr);
            graph->nObjects = 0;
            // Clearing the flag lets this same paint go on to the drawing below. The axes are
            // connected only now because the build step is what creates them.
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


}  // namespace charttest
