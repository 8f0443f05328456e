// Graphs: creation in a page slot with their window, look-up, validity,
// the end of the build step and destruction.
#include "chart_internal.h"

#include <tqlog.h>
#include <win32/gdi.h>
#include <win32/kernel.h>
#include <win32/user.h>

using namespace tqchart;

namespace {

// Page client pixels to page logical units.
int ToPageLogical(const PgDesc* page, int pixels, bool horizontal) {
  int client = horizontal ? page->cxClient : page->cyClient;
  int logical = horizontal ? page->cxLogical : page->cyLogical;
  // A page without client area has no scale; returning 0 avoids the division by zero.
  if (client == 0) return 0;
  double v = static_cast<double>(pixels) * logical / client;
  // The cast truncates towards zero, so half a unit is added away from zero: 2.5 becomes 3 and
  // -2.5 becomes -3.
  return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

// Rounds a non-negative value to thousandths: 0.3336 gives 333.6 + 0.5, cut to 334, hence 0.334.
float ThreeDecimals(double v) { return static_cast<float>(static_cast<int>(v * 1000 + 0.5) / 1000.0); }

// Closes the build step of one graph. It sets bBuilt, which WGUpdatePage tests so that a graph
// already built is not ended again, and gives back the DC held during the build.
void EndBuild(GrDesc* graph, HDC hdc) {
  graph->bBuilt = 1;
  graph->nObjects = 0;
  graph->bBuilding = 0;
  ConnectAxes(graph);
  CleanGDI(hdc);
  if (graph->hBuildDC) {
    ReleaseDC(graph->hWnd, graph->hBuildDC);
    graph->hBuildDC = nullptr;
  }
  InvalidateRect(graph->hWnd, nullptr, FALSE);
}

}  // namespace

HWND CreateGraphWindow(const char* className, GrDesc* graph, HINSTANCE instance) {
  // For a child window the menu argument carries its id, here the graph number. The descriptor
  // travels as the creation parameter, which the window procedure can read from the CREATESTRUCT.
  return CreateWindowEx(WS_EX_NOPARENTNOTIFY, className, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                        graph->cxO, graph->cyO, graph->cxE, graph->cyE, graph->lpPage->hWnd,
                        reinterpret_cast<HMENU>(static_cast<intptr_t>(graph->nGraph)), instance, graph);
}

// The four edges are fractions of the page's client area. They become pixels, then logical units,
// and are finally turned back into fractions. The result is null without a page, a free slot or
// memory, but a failed window still returns the graph, with no hWnd.
GrDesc* InitGraph(TopDesc* top, PgDesc* page, double left, double top_, double right, double bottom,
                  COLORREF background, COLORREF borderColour, int borderWidth, GraphObject* graphObject) {
  g_top = top;
  if (!page) return nullptr;
  int slot = -1;
  // The lowest free slot is taken, so a slot cleared by WGDeleteGraph is used again.
  for (int i = 0; i < TQ_GRAPHS_PER_PAGE && slot < 0; ++i)
    if (!page->hGrMem[i]) slot = i;
  if (slot < 0) {
    ErrHdlr(TQERR_NO_GRAPH_SLOT, 0, nullptr);
    return nullptr;
  }
  auto* graph = static_cast<GrDesc*>(AllocBlock(sizeof(GrDesc)));
  auto* table = static_cast<ObjDesc**>(AllocBlock(sizeof(ObjDesc*) * 20));
  if (!graph || !table) {
    FreeBlock(graph);
    FreeBlock(table);
    ErrHdlr(TQERR_NO_MEMORY, 0, nullptr);
    return nullptr;
  }
  page->hGrMem[slot] = graph;
  ++page->nGraphs;
  // Page and slot are packed into one number: slot 3 on page 2 gives 3 + 32 + 60 = 95.
  // GetGrDescPtr undoes this, which needs slots below 16. Numbers start at 60, leaving 0 free to
  // mean no current graph.
  graph->nGraph = static_cast<int16_t>(slot + 16 * page->nPage + 60);
  if (!page->nCurGraph) page->nCurGraph = graph->nGraph;
  graph->rgbGraphBack = background;
  graph->dXMin = 0;
  graph->dXMax = 1;
  graph->dYMin = 0;
  graph->dYMax = 1;
  graph->dLogRange[0] = 1;
  graph->dLogRange[1] = 10;
  graph->dLogRange[2] = 1;
  graph->dLogRange[3] = 10;
  // Must equal the number of entries allocated for the table above, because loops over the objects
  // run up to this capacity.
  graph->nObjCap = 20;
  graph->hObjTable = table;
  graph->lpGraphObj = graphObject;
  graph->lpPage = page;
  graph->bBuilding = 1;
  graph->nMapMode = page->nMapMode;

  graph->ldBorder.iStyle = PS_INSIDEFRAME;
  graph->ldBorder.crLine = borderColour;
  graph->ldBorder.wPixWidth = static_cast<int16_t>(borderWidth);
  // The colour 0xFFFFFFFF means no border, so bBorder and the pen colour are not set here.
  if (borderColour != 0xFFFFFFFF) {
    graph->ldBorder.crPen = borderColour;
    graph->bBorder = 1;
    int w = ToPageLogical(page, borderWidth, true);
    graph->ldBorder.ptWidth = {w, w};
  }

  // With a client width of 800, left 0.25 and right 0.75 give origin 200 and extent 400.
  graph->cxO = static_cast<int32_t>(left * page->cxClient + 0.5);
  graph->cyO = static_cast<int32_t>(top_ * page->cyClient + 0.5);
  graph->cxE = static_cast<int32_t>((right - left) * page->cxClient + 0.5);
  graph->cyE = static_cast<int32_t>((bottom - top_) * page->cyClient + 0.5);
  graph->xOL = ToPageLogical(page, graph->cxO, true);
  graph->yOL = ToPageLogical(page, graph->cyO, false);
  graph->xEL = ToPageLogical(page, graph->cxE, true);
  graph->yEL = ToPageLogical(page, graph->cyE, false);
  // Taken from the rounded logical values, so the fractions describe the rectangle really used
  // rather than the one asked for.
  graph->fxO = static_cast<float>(static_cast<double>(graph->xOL) / page->cxLogical);
  graph->fyO = static_cast<float>(static_cast<double>(graph->yOL) / page->cyLogical);
  graph->fxE = ThreeDecimals(static_cast<double>(graph->xEL) / page->cxLogical);
  graph->fyE = ThreeDecimals(static_cast<double>(graph->yEL) / page->cyLogical);
  graph->fxE0 = graph->fxE;
  graph->fyE0 = graph->fyE;
  // Logical units per device pixel, rounded: 1000 units over 400 pixels give 2.5, stored as 3. An
  // empty extent gets 1 instead of a division by zero.
  graph->xPix = graph->cxE ? static_cast<int32_t>(static_cast<double>(graph->xEL) / graph->cxE + 0.5) : 1;
  graph->yPix = graph->cyE ? static_cast<int32_t>(static_cast<double>(graph->yEL) / graph->cyE + 0.5) : 1;
  HDC screen = GetDC(page->hWnd);
  if (screen) {
    g_dev.nColors = GetDeviceCaps(screen, NUMCOLORS);
    ReleaseDC(page->hWnd, screen);
  }

  HWND hwnd = CreateGraphWindow("GrWin", graph, top ? top->hInstance : nullptr);
  if (!hwnd) {
    ErrHdlr(TQERR_NO_WINDOW, 0, nullptr);
    return graph;
  }
  graph->hWnd = hwnd;
  graph->ldBorder.hWnd = hwnd;
  graph->ldCurrent.hWnd = hwnd;
  // WGGetGraphDesc finds the graph through this slot and also compares hWnd, so both must be set
  // before the window can be resolved to its graph.
  SetWindowLongPtr(hwnd, TQ_WL_DESC, reinterpret_cast<LONG_PTR>(graph));
  SetWindowLongPtr(hwnd, TQ_WL_TOP, reinterpret_cast<LONG_PTR>(top));
  SetWindowLongPtr(hwnd, TQ_WL_PAGE, reinterpret_cast<LONG_PTR>(page));
  SetWindowLongPtr(hwnd, TQ_WL_SPARE, 0);
  ShowWindow(hwnd, SW_SHOW);
  // SendMessage returns after the window procedure has handled the paint, so the first drawing is
  // done before the graph is handed back.
  SendMessage(hwnd, WM_PAINT, 0, 0);
  return graph;
}

GrDesc* GetGrDescNum(PgDesc* page, int slot) {
  if (!page || slot < 0 || slot >= TQ_GRAPHS_PER_PAGE) return nullptr;
  return static_cast<GrDesc*>(page->hGrMem[slot]);
}

GrDesc* GetGrDescPtr(int number) {
  // Numbers below 60 belong to no graph. For 95 the remainder 35 splits into page 2 and slot 3.
  int page = number >= 60 ? (number - 60) / 16 : 0;
  int slot = number >= 60 ? (number - 60) % 16 : 0;
  GrDesc* graph = number >= 60 ? GetGrDescNum(GetPgDescPtr(page), slot) : nullptr;
  if (!graph) ErrHdlr(TQERR_NO_GRAPH, 0, nullptr);
  return graph;
}

GrDesc* WGGetGraphDesc(HWND window) {
  auto* graph = reinterpret_cast<GrDesc*>(GetWindowLongPtr(window, TQ_WL_DESC));
  // Validity is tested before hWnd is read, and the comparison rejects a descriptor that belongs
  // to a different window.
  return graph && WGIsGraphDescValid(graph) && graph->hWnd == window ? graph : nullptr;
}

HWND WGGetGraphWindow(GrDesc* graph) { return graph ? graph->hWnd : nullptr; }

BOOL WGIsGraphDescValid(const void* pointer) {
  return WGIsPageDescValid(pointer) && static_cast<const GrDesc*>(pointer)->lpPage ? TRUE : FALSE;
}

void WGUpdatePage(PgDesc* page) {
  if (!page || page->bBuilt) return;
  page->bBuilt = 1;
  for (int slot = 0; slot < TQ_GRAPHS_PER_PAGE; ++slot) {
    auto* graph = static_cast<GrDesc*>(page->hGrMem[slot]);
    if (!graph) break;
    HDC hdc = GetMappedDC(graph);
    if (!graph->bBuilt) EndBuild(graph, hdc);
    ReleaseMappedDC(graph, hdc);
  }
  InvalidateRect(page->hWnd, nullptr, TRUE);
  SendMessage(page->hWnd, WM_PAINT, 0, 0);
}

// Takes the graph apart in dependency order: the blow-up is undone while the graph is still
// current, objects go while the table and window exist, and the memory is freed last. The pointer
// is dead afterwards.
void WGDeleteGraph(GrDesc* graph) {
  if (!graph) return;
  PgDesc* page = graph->lpPage;
  if (page && page->bBlowup && page->nCurGraph == graph->nGraph) WGBlowupGraph(graph, FALSE);
  // Object ids start at 1, so they run up to and including the capacity.
  for (int id = graph->nObjCap; id >= 1; --id) WGDeleteObject(graph, static_cast<WORD>(id));
  WGDeleteObject(graph, TQ_SCRATCH_ID);
  if (page && page->nCurGraph == graph->nGraph) {
    if (page->bHighlight) HighlightGraph(page, graph->nGraph);
    page->nCurGraph = 0;
  }
  HWND hwnd = graph->hWnd;
  graph->hWnd = nullptr;
  if (hwnd) {
    // DestroyWindow sends messages to the window procedure before it returns; with the link
    // cleared first, WGGetGraphDesc yields null for them.
    SetWindowLongPtr(hwnd, TQ_WL_DESC, 0);
    DestroyWindow(hwnd);
  }
  if (page) {
    --page->nGraphs;
    for (int slot = 0; slot < TQ_GRAPHS_PER_PAGE; ++slot)
      if (page->hGrMem[slot] == graph) page->hGrMem[slot] = nullptr;
  }
  FreeBlock(graph->hObjTable);
  graph->hObjTable = nullptr;
  graph->nGraph = 0;
  graph->lpPage = nullptr;
  FreeBlock(graph);
}
