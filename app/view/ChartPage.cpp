// The program's use of the chart library's frame: its top descriptor, the
// creation of the plot page and its graphs, and the window procedures of the
// page and graph windows.
#include <tqlog.h>
#include <win32/gdi.h>
#include <win32/user.h>

#include "Graphs.h"
#include "KaView.h"
#include "Page1.h"

#include <KaAppServices.h>
#include <afx/CWinApp.h>

// Creates the chart page and its graph windows and answers their messages, with this one
// descriptor as the shared state. WGCreatePage has to come first, since it sets the library up and
// hands it both window procedures; WGCreateGraph then adds graphs to the page. Contents are built
// late: the first paint of a page or graph calls its object's build function, and later paints
// reuse the result. WGCleanup ends the library's use so that a new page can start afresh.
TopDesc _TopDesc;

namespace {

DevDesc* s_devDesc = nullptr;

// The default on a set abort flag: the main window closes through the normal
// shut-down, which saves the settings and the references of this run.
void CloseMainWindow() {
  // Painting can meet the abort flag again and again until the window is gone, so the close
  // request goes out once per run.
  static bool asked = false;
  if (asked) return;
  asked = true;
  _log(1, "chart: abort flag set, closing the program\n");
  // The message is posted, not sent, so the paint that found the flag can finish before the window
  // closes.
  if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd())
    ::PostMessage(app->m_pMainWnd->GetSafeHwnd(), WM_CLOSE, 0, 0);
}

// Not null at any time: SetChartAbortHandler puts the default in place of null, and PaintGraph
// calls it untested.
ChartAbortHandler s_onAbort = CloseMainWindow;

bool Aborted() { return _TopDesc.bAbort != 0; }

// Reads a descriptor pointer kept in the window's extra bytes. It is null as long as none is
// stored there, so callers test it before use.
template <typename T>
T* WindowDesc(HWND hwnd, int offset) {
  return reinterpret_cast<T*>(::GetWindowLongPtr(hwnd, offset));
}

// Works in two stages within one paint: the graph object is built the first time, then the
// interpreter draws the graph.
void PaintGraph(HWND hwnd, HDC hdc, GrDesc* graph) {
  PgDesc* page = graph->lpPage;
  // While one graph is blown up, the other graphs of the page draw nothing.
  if (page && page->bBlowup && page->nCurGraph != graph->nGraph) return;
  graph->bPrint = 0;
  graph->nObjects = 0;
  if (graph->lpGraphObj && !graph->bBuilt) {
    // Set before the build, so that a paint arriving during it does not start a second one.
    graph->bBuilt = 1;
    graph->lpGraphObj->ops->BuildGraph(graph->lpGraphObj, graph, hdc);
    // The page is read from the window again after the build. If it is gone, the error is reported
    // and the axes are left unconnected.
    if (!WindowDesc<PgDesc>(hwnd, TQ_WL_PAGE)) {
      ErrHdlr(TQERR_NO_GRAPH, 0, nullptr);
      CleanGDI(hdc);
      return;
    }
    graph->nObjects = 0;
    // Ends the building state, which lets the drawing below run in this same paint.
    graph->bBuilding = 0;
    ConnectAxes(graph);
  }
  if (!graph->bBuilding) {
    // A set abort flag stops painting; the program then closes in order.
    if (Aborted()) {
      s_onAbort();
    } else {
      ObjectInterpreter(graph, hdc);
      // Tested again because the interpreter can raise the flag while it draws.
      if (Aborted()) s_onAbort();
    }
  }
  CleanGDI(hdc);
}

}  // namespace

// Returns the previous handler so that a caller can put it back later; null restores the default.
ChartAbortHandler SetChartAbortHandler(ChartAbortHandler handler) {
  ChartAbortHandler old = s_onAbort;
  s_onAbort = handler ? handler : CloseMainWindow;
  return old;
}

PgDesc* WGCreatePage(const char* name, HWND parent, HINSTANCE instance, const char* title, PageObject* build,
                     const char* menuName, COLORREF background, int mapStyle, DWORD windowStyle, int placement,
                     int x, int y, int cx, int cy) {
  InitDll(&_TopDesc);
  // The set-up runs for the first page; while the descriptor stays initialised, further pages go
  // straight to InitPage.
  if (!_TopDesc.bInit) {
    s_devDesc = GetDevDesc();
    _TopDesc.hOwner = ::GetActiveWindow();
    _TopDesc.hInstance = instance;
    _TopDesc.cLenReal = 8;
    _log(128,
         "WGCreatePage: _TopDesc=%lx &fTop=%lx &verMajor=%lx &_TopDesc.cLenReal=%lx lenreal=%d size=%d\n",
         (unsigned long)(uintptr_t)&_TopDesc, (unsigned long)(uintptr_t)&_TopDesc.fTop,
         (unsigned long)(uintptr_t)&_TopDesc.verMajor, (unsigned long)(uintptr_t)&_TopDesc.cLenReal, 8, 8);
    _log(128, "WGCreatePage: &hPgMem[0]=%lx &xyDesc[0]=%lx &ct=%lx\n", (unsigned long)(uintptr_t)&_TopDesc.hPgMem[0],
         (unsigned long)(uintptr_t)&_TopDesc.xyDesc[0], (unsigned long)(uintptr_t)&_TopDesc.ct);
    _log(128, "\t: &hClipRgn=%lx &hChartCur=%lx &bFrame=%lx\n", (unsigned long)(uintptr_t)&_TopDesc.hClipRgn,
         (unsigned long)(uintptr_t)&_TopDesc.hChartCur, (unsigned long)(uintptr_t)&_TopDesc.bFrame);
    // On failure the application exit is requested and null is returned, so the caller must test
    // the page before adding graphs.
    if (!InitTop(&_TopDesc, PageProc, GraphProc, 139)) {
      ExitApplication();
      return nullptr;
    }
  }
  return InitPage(name, parent, title, menuName, background, mapStyle, windowStyle, placement, x, y, cx, cy, build);
}

// Needs a page from WGCreatePage, which has set the descriptor up. The graph object's build
// function runs at the first paint, so the object must live until then.
GrDesc* WGCreateGraph(PgDesc* page, GraphObject* graphObject, double left, double top, double right,
                      double bottom, COLORREF background, COLORREF border, int borderWidth) {
  return InitGraph(&_TopDesc, page, left, top, right, bottom, background, border, borderWidth, graphObject);
}

void WGCleanup(BOOL freeArrays) {
  // Does nothing when no page was created.
  if (!_TopDesc.bInit) return;
  // This goes before the classes are removed: Windows refuses to unregister a class while one of
  // its windows exists.
  Cleanup(&_TopDesc, freeArrays);
  // The window classes go with the top descriptor, so that a later page
  // creation sets the library up afresh.
  ::UnregisterClass("GrWin", _TopDesc.hInstance);
  ::UnregisterClass("PgWin", _TopDesc.hInstance);
}

LRESULT PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      InitDll(&_TopDesc);
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      // The descriptor arrives as the creation parameter and learns its window here, before the
      // creating call returns.
      if (auto* page = static_cast<PgDesc*>(cs->lpCreateParams)) page->hWnd = hwnd;
      break;
    }
    case WM_DESTROY:
      InitDll(&_TopDesc);
      // A window destroyed from outside still takes its page out of the library.
      if (PgDesc* page = WindowDesc<PgDesc>(hwnd, TQ_WL_DESC)) KillGraphPage(page->nPage);
      break;
    case WM_SIZE:
      InitDll(&_TopDesc);
      ResizePage(hwnd, LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_PAINT: {
      PgDesc* page = WindowDesc<PgDesc>(hwnd, TQ_WL_DESC);
      if (!page) return 0;
      InitDll(&_TopDesc);
      PAINTSTRUCT ps;
      HDC hdc = ::BeginPaint(hwnd, &ps);
      if (page->bHighlight) HighlightGraph(page, page->nCurGraph);
      if (page->lpPageObj && !page->bBuilt) {
        // Marked before the call, since building the page can cause another paint of this window.
        page->bBuilt = 1;
        page->lpPageObj->ops->BuildPage(page->lpPageObj, page);
      }
      // The rest fills the clip box with the page colour: an opaque text call with an empty string
      // paints just the rectangle.
      RECT clip;
      ::GetClipBox(hdc, &clip);
      ::SetBkMode(hdc, OPAQUE);
      ::SetBkColor(hdc, page->rgbBack);
      ::ExtTextOut(hdc, 0, 0, ETO_OPAQUE, &clip, nullptr, 0, nullptr);
      ::EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Reports the background as erased. WM_PAINT fills it, and erasing here too would flicker.
      return 1;
    case WM_COMMAND:
      InitDll(&_TopDesc);
      (void)WindowDesc<PgDesc>(hwnd, TQ_WL_DESC);
      break;
    default:
      break;
  }
  return ::DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT GraphProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      InitDll(&_TopDesc);
      if (GrDesc* graph = WindowDesc<GrDesc>(hwnd, TQ_WL_DESC)) {
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(hwnd, &ps);
        PaintGraph(hwnd, hdc, graph);
        ::EndPaint(hwnd, &ps);
      } else {
        // Nothing to paint; the region is validated all the same.
        ::ValidateRect(hwnd, nullptr);
      }
      auto* app = KaApp();
      // The view draws after EndPaint, on top of the fresh chart, and not before the program has
      // started.
      if (app && app->m_bStarted) {
        if (CKaView* view = CKaView::GetView()) view->Repaint();
      }
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      InitDll(&_TopDesc);
      // Keys end here and do not reach the default procedure.
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSELEAVE: {
      const int x = LOWORD(lParam), y = HIWORD(lParam);
      // A leave carries no position: the last one stands (a leave that clears the cursors forgets it).
      if (DevDesc* dev = GetDevDesc(); dev && message != WM_MOUSELEAVE) {
        dev->xMouse = x;
        dev->yMouse = y;
      }
      InitDll(&_TopDesc);
      GrDesc* graph = WindowDesc<GrDesc>(hwnd, TQ_WL_DESC);
      // The mouse function is optional for a graph object, unlike the build function, which is
      // called untested. On a leave it receives no real position.
      if (graph && graph->lpGraphObj && graph->lpGraphObj->ops->Mouse)
        graph->lpGraphObj->ops->Mouse(graph->lpGraphObj, hwnd, message, x, y, wParam);
      return 0;
    }
    default:
      break;
  }
  return ::DefWindowProc(hwnd, message, wParam, lParam);
}
