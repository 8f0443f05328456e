// Laying pages and graphs out again: page resizes with the aspect lock,
// moved graphs and plot areas, blow-up and the highlight frame.
#include "shapes.h"
#include "text_style.h"

#include <tqlog.h>
#include <win32/gdi.h>
#include <win32/gdi_select.h>
#include <win32/user.h>

#include <algorithm>
#include <cmath>

using namespace tqchart;

namespace {

// Turns positions kept as fractions into logical units and pixels, and rescales what is drawn
// inside a graph. ResizePage takes a new page size: with MM_ISOTROPIC the graphs keep their
// logical size and their fractions change, otherwise the fractions stay and ResizeGraph stretches
// the graphs. The calls that set a position copy the old descriptor first and let UpdateGraphSize
// compare the two. RescaleObjects recalculates pixel widths, markers and fonts, while MoveObjects
// scales the logical coordinates of shapes. WGBlowupGraph spreads one graph over the page and puts
// it back.
int Round(double v) { return static_cast<int>(v + 0.5); }

// Page logical units to client pixels.
int ToClient(const PgDesc* page, int logical, bool horizontal) {
  int client = horizontal ? page->cxClient : page->cyClient;
  int extent = horizontal ? page->cxLogical : page->cyLogical;
  // An extent of 0 gives 0 instead of a division by zero. Otherwise 6500 of 13000 units on an
  // 801-pixel client come to 400.5 and are rounded to 401.
  if (extent == 0) return 0;
  return Round(static_cast<double>(logical) * client / extent);
}

void MoveGraphWindow(GrDesc* graph) {
  if (graph->hWnd) MoveWindow(graph->hWnd, graph->cxO, graph->cyO, graph->cxE, graph->cyE, TRUE);
}

void ResizeGraph(GrDesc* graph, int width, int height) {
  _log(128, "ResizeGraph: fxE=%f fyE=%f fxO=%f fyO=%f cxp=%d cyp=%d\n", graph->fxE, graph->fyE, graph->fxO,
       graph->fyO, width, height);
  graph->cxE = Round(width * graph->fxE);
  graph->cyE = Round(height * graph->fyE);
  graph->cxO = Round(width * graph->fxO);
  graph->cyO = Round(height * graph->fyO);
  _log(128, "ResizeGraph: cxE=%d cyE=%d cxO=%d cyO=%d\n", graph->cxE, graph->cyE, graph->cxO, graph->cyO);
  // Needs the new cxE and cyE from above, because xPix and yPix are worked out from them. The
  // logical extent stays, so the same picture spreads over more or fewer pixels.
  RescaleObjects(graph);
  MoveGraphWindow(graph);
}

void UpdateGraphSize(GrDesc* graph, const GrDesc& old) {
  _log(128, "UpdateGraphSize\n");
  _log(128, "old fxO=%f fyO=%f fxE=%f fyE=%f new fxO=%f fyO=%f fxE=%f fyE=%f\n", old.fxO, old.fyO, old.fxE, old.fyE,
       graph->fxO, graph->fyO, graph->fxE, graph->fyE);
  PgDesc* page = graph->lpPage;
  // Stays false when only the plot area changed, as from WGChangePlotPos; then rcPlot, the data
  // that depends on the axes and the repaint are all that follow.
  bool moved = graph->fxE != old.fxE || graph->fyE != old.fyE || graph->fxO != old.fxO || graph->fyO != old.fyO;
  if (moved) {
    graph->xEL = Round(page->cxLogical * graph->fxE);
    graph->yEL = Round(page->cyLogical * graph->fyE);
    graph->xOL = Round(page->cxLogical * graph->fxO);
    graph->yOL = Round(page->cyLogical * graph->fyO);
    graph->cxE = ToClient(page, graph->xEL, true);
    graph->cyE = ToClient(page, graph->yEL, false);
    graph->cxO = ToClient(page, graph->xOL, true);
    graph->cyO = ToClient(page, graph->yOL, false);
  }
  graph->rcPlot = {static_cast<LONG>(graph->xEL * graph->fPlotPos[0]), static_cast<LONG>(graph->yEL * graph->fPlotPos[1]),
                   static_cast<LONG>(graph->xEL * graph->fPlotPos[2]), static_cast<LONG>(graph->yEL * graph->fPlotPos[3])};
  ForceAllLinesUpdate(graph);
  if (moved) {
    // Shape coordinates are logical units inside the graph, so they scale by new extent over old:
    // 6500 to 3250 gives 0.5. An old extent of 0 has no ratio.
    if (old.xEL && old.yEL)
      MoveObjects(graph, static_cast<double>(graph->xEL) / old.xEL, static_cast<double>(graph->yEL) / old.yEL);
    MoveGraphWindow(graph);
    if (page->nMapMode == MM_ANISOTROPIC) RescaleObjects(graph);
  }
  InvalidateGraph(graph, TRUE);
}

}  // namespace

namespace tqchart {

namespace {

RECT ScaledRect(const RECT& r, double rx, double ry) {
  return RECT{static_cast<LONG>(r.left * rx), static_cast<LONG>(r.top * ry), static_cast<LONG>(r.right * rx),
              static_cast<LONG>(r.bottom * ry)};
}

}  // namespace

void RescaleObjects(GrDesc* graph) {
  // Logical units per pixel, rounded: 13000 units over 800 pixels are 16.25 and give 16. With a
  // pixel extent of 0 the former value is kept.
  if (graph->cxE) graph->xPix = static_cast<int32_t>(static_cast<double>(graph->xEL) / graph->cxE + 0.5);
  if (graph->cyE) graph->yPix = static_cast<int32_t>(static_cast<double>(graph->yEL) / graph->cyE + 0.5);
  if (!graph->hObjTable) return;
  const int px = graph->xPix ? graph->xPix : 1, py = graph->yPix ? graph->yPix : 1;
  // Size factor against the graph's first height: a page scale of 1.5 and a graph cut from 0.8 to
  // 0.4 of the page give 0.75.
  double s = graph->fyE0 != 0 && graph->lpPage ? graph->lpPage->fyScale * graph->fyE / graph->fyE0 : 1.0;
  HDC hdc = nullptr;
  for (int i = 0; i < graph->nObjCap; ++i) {
    ObjDesc* obj = ObjectTable(graph)[i];
    if (!obj) continue;
    obj->ld.wPixWidth = static_cast<int16_t>(obj->ld.ptWidth.x / px);
    if (PlotObj* plot = AsPlot(obj)) {
      if (obj->wSubType == 4 || obj->wSubType == 5) {
        // Scaled from wMarkSize0, not from the last result, so repeated resizing does not pile up
        // rounding errors. The device context is fetched only when first needed and released once
        // at the end.
        plot->wMarkSize = static_cast<int16_t>(plot->wMarkSize0 * s + 0.5);
        if (!hdc) hdc = GetMappedDC(graph);
        plot->nMarkLog = PointsToLogSize(graph, hdc, plot->wMarkSize);
      }
    } else if (obj->wType == TQOBJ_ARROW) {
      auto* arrow = reinterpret_cast<ArrowObj*>(obj);
      // One divisor, the diagonal of a pixel, serves both head sizes: at 16 units each way it is
      // about 22.6, and a length of 300 becomes 13 pixels.
      const double diagonal = std::sqrt(static_cast<double>(px) * px + static_cast<double>(py) * py);
      arrow->wHeadLen = static_cast<int16_t>(arrow->nHeadLen / diagonal);
      arrow->wHeadWidth = static_cast<int16_t>(arrow->nHeadWidth / diagonal);
    } else if (TextStyle* style = ObjectTextStyle(obj)) {
      // Texts and labels keep their size relative to the graph: the size the
      // caller gave, scaled like the graph's height since creation.
      style->wPoints = static_cast<int16_t>(std::max(1, static_cast<int>(style->wSize * s + 0.5)));
      if (!hdc) hdc = GetMappedDC(graph);
      SetFontHeight(graph, hdc, style);
      if (TextObj* text = AsText(obj)) text->fRecalcText = 1;
    } else if (obj->wType == TQOBJ_AXIS) {
      auto* axis = reinterpret_cast<AxisObj*>(obj);
      int unit = axis->ax.isX ? py : px;
      axis->ax.majorGridLine.wPixWidth = static_cast<int16_t>(axis->ax.majorGridLine.ptWidth.x / unit);
      axis->ax.minorGridLine.wPixWidth = static_cast<int16_t>(axis->ax.minorGridLine.ptWidth.x / unit);
    }
  }
  if (hdc) ReleaseMappedDC(graph, hdc);
}

void MoveObjects(GrDesc* graph, double rx, double ry) {
  if (!graph->hObjTable) return;
  for (int i = 0; i < graph->nObjCap; ++i) {
    ObjDesc* obj = ObjectTable(graph)[i];
    if (!obj || !FollowsAxes(obj)) continue;
    RECT& r = obj->rcObj;
    // Taken before left and top are overwritten, because the far edges are rebuilt from them: 100
    // to 300 with rx 0.5 becomes 50 to 150. A right or bottom of 0 is left alone.
    int width = r.right - r.left, height = r.bottom - r.top;
    r.left = static_cast<LONG>(r.left * rx);
    r.top = static_cast<LONG>(r.top * ry);
    if (r.right) r.right = r.left + static_cast<LONG>(width * rx);
    if (r.bottom) r.bottom = r.top + static_cast<LONG>(height * ry);
    // What the shape is drawn from moves with its extent.
    if (RECT* ends = EndsOf(obj)) *ends = ScaledRect(*ends, rx, ry);
    if (obj->wType == TQOBJ_POLYGON) {
      auto* polygon = reinterpret_cast<PolygonObj*>(obj);
      for (int k = 0; polygon->hPoints && k < polygon->nVertices; ++k) {
        POINT& p = polygon->hPoints[k];
        p = POINT{static_cast<LONG>(p.x * rx), static_cast<LONG>(p.y * ry)};
      }
    }
  }
}

}  // namespace tqchart

// With the aspect lock one resize takes two calls: the first, at cAspect 1, works out a matching
// window size and asks for it; the second, at cAspect 2, lays out the page. Until the last lines
// the page still holds its old client size, on which the ratios here depend.
void ResizePage(HWND window, int width, int height) {
  PgDesc* page = reinterpret_cast<PgDesc*>(GetWindowLongPtr(window, TQ_WL_DESC));
  if (IsIconic(window) || !page || height < 1 || width == 0) return;
  if (page->cxClient == 0 || page->cyClient == 0) return;  // not laid out yet
  if (page->cAspect) {
    RECT frame, client;
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    int nonClientH = (frame.bottom - frame.top) - client.bottom;
    int nonClientW = (frame.right - frame.left) - client.right;
    // The height follows the width in the old proportions: an 800 by 600 client made 400 wide gets
    // 300, plus the non-client height.
    int newHeight = width * page->cyClient / page->cxClient + nonClientH;
    int newWidth = width + nonClientW;
    int left = frame.left, top = frame.top;
    if (newHeight > g_dev.cyScreen && g_dev.cyScreen > 0) {
      newHeight = g_dev.cyScreen;
      // With a screen height of 1080 and 30 pixels of non-client height, 1050 remain, so an 800 by
      // 600 page gets a client width of 1400.
      newWidth = (newHeight - nonClientH) * page->cxClient / page->cyClient + nonClientW;
      if (left < 0) left = 0;
      if (top < 0) top = 0;
    }
    if (page->cAspect == 1) {
      // Set before SetWindowPos, which sends the size message before it returns; the nested call
      // must find 2 here.
      page->cAspect = 2;
      SetWindowPos(window, nullptr, left, top, newWidth, newHeight, SWP_NOZORDER | SWP_NOACTIVATE);
      return;
    }
    page->cAspect = 1;
  }
  page->fxScale = static_cast<float>(static_cast<double>(width) / page->cxClient0);
  page->fyScale = static_cast<float>(static_cast<double>(height) / page->cyClient0);
  if (page->nMapMode == MM_ISOTROPIC) {
    // The logical extent grows with the client and so keeps the units per pixel: 8000 units at 800
    // pixels become 12000 at 1200. The product is formed in 64 bits so that it does not overflow
    // before the division.
    page->cxLogical = static_cast<int32_t>(static_cast<long long>(page->cxLogical) * width / page->cxClient);
    page->cyLogical = static_cast<int32_t>(static_cast<long long>(page->cyLogical) * height / page->cyClient);
    for (int slot = 0; slot < page->nGraphs && slot < TQ_GRAPHS_PER_PAGE; ++slot) {
      auto* graph = static_cast<GrDesc*>(page->hGrMem[slot]);
      if (!graph) continue;
      // The graph's logical place stays, so its share of the page changes: an extent of 4000 was
      // 0.5 of 8000 and is 0.333 of 12000.
      graph->fxO = static_cast<float>(static_cast<double>(graph->xOL) / page->cxLogical);
      graph->fyO = static_cast<float>(static_cast<double>(graph->yOL) / page->cyLogical);
      graph->fxE = static_cast<float>(static_cast<double>(graph->xEL) / page->cxLogical);
      graph->fyE = static_cast<float>(static_cast<double>(graph->yEL) / page->cyLogical);
    }
  } else {
    for (int slot = 0; slot < TQ_GRAPHS_PER_PAGE; ++slot) {
      auto* graph = static_cast<GrDesc*>(page->hGrMem[slot]);
      if (graph) ResizeGraph(graph, width, height);
    }
  }
  page->cxClient = width;
  page->cyClient = height;
}

void WGChangeGraphPos(GrDesc* graph, double left, double top, double right, double bottom) {
  GrDesc old = *graph;
  graph->fxO = static_cast<float>(left);
  graph->fyO = static_cast<float>(top);
  // Kept as an extent, not as an edge: left 0.25 and right 0.75 are stored as 0.25 and 0.5, and
  // WGGetGraphPos adds them up again.
  graph->fxE = static_cast<float>(right - left);
  graph->fyE = static_cast<float>(bottom - top);
  UpdateGraphSize(graph, old);
}

void WGGetGraphPos(GrDesc* graph, double* left, double* top, double* right, double* bottom) {
  *left = graph->fxO;
  *top = graph->fyO;
  *right = static_cast<double>(graph->fxO) + graph->fxE;
  *bottom = static_cast<double>(graph->fyO) + graph->fyE;
}

void WGChangePlotPos(GrDesc* graph, double left, double top, double right, double bottom) {
  GrDesc old = *graph;
  graph->fPlotPos[0] = static_cast<float>(left);
  graph->fPlotPos[1] = static_cast<float>(top);
  graph->fPlotPos[2] = static_cast<float>(right);
  graph->fPlotPos[3] = static_cast<float>(bottom);
  UpdateGraphSize(graph, old);
}

void WGGetPlotPos(GrDesc* graph, double* left, double* top, double* right, double* bottom) {
  *left = graph->fPlotPos[0];
  *top = graph->fPlotPos[1];
  *right = graph->fPlotPos[2];
  *bottom = graph->fPlotPos[3];
}

void WGBlowupGraph(GrDesc* graph, BOOL on) {
  _log(128, "WGBlowupGraph\n");
  if (!graph || !graph->lpPage || !graph->lpPage->nCurGraph) return;
  PgDesc* page = graph->lpPage;
  page->nPrevGraph = page->nCurGraph;
  page->nCurGraph = graph->nGraph;
  page->bBlowup = on;
  if (on) {
    // Position and mapping mode must be saved before the lines below replace them; switching off
    // reads them back from the page.
    page->fSavedPos[0] = graph->fxO;
    page->fSavedPos[1] = graph->fyO;
    page->fSavedPos[2] = graph->fxE;
    page->fSavedPos[3] = graph->fyE;
    page->nSavedMapMode = page->nMapMode;
    page->nMapMode = MM_ANISOTROPIC;
    graph->nMapMode = MM_ANISOTROPIC;
    graph->fxO = graph->fyO = 0;
    graph->fxE = graph->fyE = 1;
  } else {
    graph->fxO = page->fSavedPos[0];
    graph->fyO = page->fSavedPos[1];
    graph->fxE = page->fSavedPos[2];
    graph->fyE = page->fSavedPos[3];
    if (page->nSavedMapMode) page->nMapMode = page->nSavedMapMode;
    graph->nMapMode = page->nMapMode;
  }
  // Only the pixel extent is recalculated. The logical extent and rcPlot stay as they were, so the
  // picture is magnified and the shapes need no MoveObjects.
  graph->cxO = ToClient(page, Round(page->cxLogical * graph->fxO), true);
  graph->cyO = ToClient(page, Round(page->cyLogical * graph->fyO), false);
  graph->cxE = ToClient(page, Round(page->cxLogical * graph->fxE), true);
  graph->cyE = ToClient(page, Round(page->cyLogical * graph->fyE), false);
  RescaleObjects(graph);
  MoveGraphWindow(graph);
  if (graph->hWnd) {
    if (on) {
      BringWindowToTop(graph->hWnd);
    } else {
      // From graph number to slot: number 79 on page 1 gives 79 - 60 - 16 = 3. BringWindowToTop
      // changed the stacking, so the graph goes back behind the one in the slot before it.
      int slot = graph->nGraph - 60 - 16 * page->nPage;
      if (slot > 0) {
        auto* before = static_cast<GrDesc*>(page->hGrMem[slot - 1]);
        HWND after = before && before->hWnd ? before->hWnd : HWND_TOP;
        SetWindowPos(graph->hWnd, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      }
    }
  }
  InvalidateRect(page->hWnd, nullptr, TRUE);
  for (int slot = 0; slot < TQ_GRAPHS_PER_PAGE; ++slot)
    if (auto* g = static_cast<GrDesc*>(page->hGrMem[slot])) InvalidateGraph(g, TRUE);
}

void HighlightGraph(PgDesc* page, int number) {
  _log(128, "HighlightGraph\n");
  if (!page || number == 0) return;
  int slot = number - 60 - 16 * page->nPage;
  GrDesc* graph = GetGrDescNum(page, slot);
  if (!graph || !graph->hWnd) return;
  RECT r;
  GetWindowRect(graph->hWnd, &r);
  // The rectangle grows by 4 pixels and the 4-pixel pen draws inside its edge, so the frame lies
  // just around the graph's window.
  InflateRect(&r, 4, 4);
  MapWindowPoints(nullptr, page->hWnd, reinterpret_cast<POINT*>(&r), 2);
  HDC hdc = GetDC(page->hWnd);
  if (!hdc) return;
  // R2_NOT inverts what is on the screen, so drawing the same frame a second time takes it away.
  int oldRop = SetROP2(hdc, R2_NOT);
  HPEN pen = CreatePen(PS_INSIDEFRAME, 4, RGB(0, 0, 0));
  {
    // The inner block puts the old pen back before DeleteObject, because GDI does not delete a pen
    // that is still selected.
    ScopedSelect selectPen(hdc, pen);
    ScopedSelect hollow(hdc, GetStockObject(NULL_BRUSH));
    Rectangle(hdc, r.left, r.top, r.right, r.bottom);
  }
  DeleteObject(pen);
  SetROP2(hdc, oldRop);
  ReleaseDC(page->hWnd, hdc);
}
