// Partial redraws into a device context the caller gives: one plot, a group
// of bar or line plots with the band they changed, a crosshair, a text, a
// piece of background, the plot area; and one object on the graph window.
// A paint of a graph never draws plots; these are the only way plots reach
// a screen.
#include "chart_internal.h"

#include <tqlog.h>
#include <win32/gdi.h>
#include <win32/gdi_select.h>
#include <win32/user.h>

#include <algorithm>

#include "bars.h"
#include "pixel_units.h"
#include "text_style.h"

using namespace tqchart;

namespace {

bool MayDraw(GrDesc* graph) { return graph && !graph->bBuilding && !graph->bNoDraw; }

// Makes `obj` the graph's current object for the lifetime of the guard.
class CurrentObject {
 public:
  CurrentObject(GrDesc* graph, ObjDesc* obj) : graph_(graph), saved_(graph->lpCurObj) { graph->lpCurObj = obj; }
  ~CurrentObject() { graph_->lpCurObj = saved_; }
  CurrentObject(const CurrentObject&) = delete;
  CurrentObject& operator=(const CurrentObject&) = delete;

 private:
  GrDesc* graph_;
  ObjDesc* saved_;
};

RECT Normalised(RECT r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

RECT Union(const RECT& a, const RECT& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool IsPlainLinePlot(const ObjDesc* obj) { return obj->wType == TQOBJ_PLOT && obj->wSubType == 3; }

// The grouped redraws: the plots' points (converted again with recalc),
// then the renderer with all plots, the first in front; without `draw` the
// renderer only finds the band.
using GroupRenderer = void (*)(GrDesc*, HDC, const POINT* const*, PlotObj* const*, int, short*, short*, bool);

void RedrawGroup(GrDesc* graph, const WORD* ids, int count, HDC hdc, short* top, short* bottom, BOOL recalc,
                 GroupRenderer render, bool draw) {
  if (!MayDraw(graph) || !ids || count <= 0) return;
  count = std::min(count, kMaxGroupedPlots);
  MapGraph(graph, hdc);
  PlotObj* plots[kMaxGroupedPlots];
  for (int i = 0; i < count; ++i) {
    plots[i] = AsPlot(GetObjDesc(graph, ids[i], nullptr));
    if (!plots[i]) return;
  }
  if (recalc)
    for (int i = 0; i < count; ++i) DropPlotPoints(plots[i]);
  const POINT* points[kMaxGroupedPlots];
  for (int i = 0; i < count; ++i) {
    if (!plots[i]->hCalc && MakePlotPoints(graph, plots[i]) != 0) {
      CleanGDI(hdc);
      return;
    }
    points[i] = static_cast<const POINT*>(plots[i]->hCalc);
  }
  SetROP2(hdc, R2_COPYPEN);
  ClipToPlot(graph, hdc);
  render(graph, hdc, points, plots, count, top, bottom, draw);
  ClipToGraph(graph, hdc);
  CleanGDI(hdc);
}

// The text's extent before and after its draw routine, joined: old and new
// place of a text that moved or changed.
RECT TextArea(GrDesc* graph, HDC hdc, ObjDesc* text) {
  RECT before = Normalised(text->rcObj);
  // Laid out again: its string may have changed since it was last drawn.
  if (TextObj* t = AsText(text)) t->fRecalcText = 1;
  if (text->lpfnDraw) text->lpfnDraw(graph, hdc);
  RECT area = Union(before, Normalised(text->rcObj));
  area.right += graph->xPix;
  area.bottom += graph->yPix;
  return area;
}

}  // namespace

void WGRedrawPlot(GrDesc* graph, WORD id, HDC hdc, BOOL recalc, int) {
  if (!graph) return (void)_log(256, "-- WGRedrawPlot - not ploting 1\n");
  if (graph->bBuilding) return (void)_log(256, "-- WGRedrawPlot - not ploting 2\n");
  if (graph->bNoDraw) return (void)_log(256, "-- WGRedrawPlot - not ploting 3\n");
  ObjDesc* obj = GetObjDesc(graph, id, nullptr);
  if (!obj) return (void)_log(256, "-- WGRedrawPlot - not ploting 4\n");
  MapGraph(graph, hdc);
  CurrentObject current(graph, obj);
  if (recalc) DropPlotPoints(AsPlot(obj));
  ClipToGraph(graph, hdc);
  _log(256, "-- WGRedrawPlot - plotting...\n");
  if (obj->lpfnDraw) obj->lpfnDraw(graph, hdc);
  CleanGDI(hdc);
}

void WGRedrawBarPlots(GrDesc* graph, const WORD* ids, int count, HDC hdc, short* top, short* bottom, BOOL recalc) {
  RedrawGroup(graph, ids, count, hdc, top, bottom, recalc, DrawManyBars, true);
}

void WGRedrawLinePlots(GrDesc* graph, const WORD* ids, int count, HDC hdc, short* top, short* bottom,
                       BOOL recalc) {
  RedrawGroup(graph, ids, count, hdc, top, bottom, recalc, DrawManyLines, true);
}

void WGMeasureBarPlots(GrDesc* graph, const WORD* ids, int count, HDC hdc, short* top, short* bottom) {
  RedrawGroup(graph, ids, count, hdc, top, bottom, TRUE, DrawManyBars, false);
}

void WGMeasureLinePlots(GrDesc* graph, const WORD* ids, int count, HDC hdc, short* top, short* bottom) {
  RedrawGroup(graph, ids, count, hdc, top, bottom, TRUE, DrawManyLines, false);
}

void WGRedrawCrosshair(GrDesc* graph, WORD id, HDC hdc, RECT* rect) {
  if (rect) *rect = RECT{};
  if (!MayDraw(graph)) return;
  MapGraph(graph, hdc);
  PlotObj* plot = AsPlot(GetObjDesc(graph, id, nullptr));
  if (!plot) return;
  DestroyCalcData(&plot->h);
  if (MakePlotPoints(graph, plot) != 0) {
    CleanGDI(hdc);
    return;
  }
  ClipToPlot(graph, hdc);
  const POINT first = static_cast<const POINT*>(plot->hCalc)[0];
  if (first.y != TQ_NO_DATA_LOG) {
    HPEN pen = CreatePen(PS_SOLID, plot->h.ld.ptWidth.x, plot->crMark);
    ScopedSelect markPen(hdc, pen);
    RECT area = graph->rcPlot;
    LPtoDP(hdc, reinterpret_cast<POINT*>(&area), 2);
    const int h = (area.right - area.left) / 40;
    POINT at = first;
    LPtoDP(hdc, &at, 1);
    {
      PixelUnits pixels(hdc);
      POINT origin = {0, 0}, window = {0, 0};
      GetViewportOrgEx(hdc, &origin);
      GetWindowOrgEx(hdc, &window);
      const int x = at.x + window.x - origin.x, y = at.y + window.y - origin.y;
      MoveToEx(hdc, x, y - h, nullptr);
      LineTo(hdc, x, y + h);
      MoveToEx(hdc, x - h, y, nullptr);
      LineTo(hdc, x + h, y);
    }
    RECT drawn = {at.x - h, at.y - h, at.x + h, at.y + h};
    DPtoLP(hdc, reinterpret_cast<POINT*>(&drawn), 2);
    if (rect) *rect = drawn;
    markPen.Restore();
    DeleteObject(pen);
  }
  ClipToGraph(graph, hdc);
  CleanGDI(hdc);
}

void WGRedrawText(GrDesc* graph, WORD id, HDC hdc, RECT* rect) {
  if (rect) *rect = RECT{};
  if (!MayDraw(graph)) return;
  ObjDesc* text = GetObjDesc(graph, id, nullptr);
  if (!text) return;
  MapGraph(graph, hdc);
  CurrentObject current(graph, text);
  ClipToGraph(graph, hdc);
  RECT area = TextArea(graph, hdc, text);
  if (rect) *rect = Union(area, Normalised(text->rcObj));
  CleanGDI(hdc);
}

void WGRedrawObject(GrDesc* graph, WORD id, BOOL recalc) {
  if (!MayDraw(graph)) return;
  HDC hdc = GetMappedDC(graph);
  if (!hdc) return;
  ObjDesc* obj = GetObjDesc(graph, id, nullptr);
  if (!obj) {
    ErrHdlr(TQERR_NO_OBJECT, 0, nullptr);
    ReleaseMappedDC(graph, hdc);
    return;
  }
  {
    CurrentObject current(graph, obj);
    if (recalc && obj->wType == TQOBJ_PLOT) {
      PlotObj* plot = AsPlot(obj);
      if (IsPlainLinePlot(obj) && plot->hCalc) {
        // The old line is wiped out by drawing it once more in the plot colour.
        const COLORREF colour = plot->h.ld.crPen;
        plot->h.ld.crPen = graph->rgbPlotBack;
        Plot(graph, hdc);
        plot->h.ld.crPen = colour;
      }
      DropPlotPoints(plot);
    }
    if (obj->wType == TQOBJ_TEXT && graph->hWnd) {
      // Old and new place of the text, found by laying it out on a scratch
      // bitmap, are repainted by the next paint.
      HDC scratch = CreateCompatibleDC(hdc);
      HBITMAP bits = CreateCompatibleBitmap(hdc, 1, 1);
      ScopedSelect scratchBits(scratch, bits);
      MapGraph(graph, scratch);
      RECT area = TextArea(graph, scratch, obj);
      InflateRect(&area, graph->xPix, graph->yPix);
      LPtoDP(hdc, reinterpret_cast<POINT*>(&area), 2);
      InvalidateRect(graph->hWnd, &area, FALSE);
      scratchBits.Restore();
      CleanGDI(scratch);
      DeleteObject(bits);
      DeleteDC(scratch);
    }
    if ((obj->wType == TQOBJ_AXIS || IsPlainLinePlot(obj)) && obj->lpfnDraw) {
      ClipToGraph(graph, hdc);
      obj->lpfnDraw(graph, hdc);
    } else {
      InvalidateObject(graph, obj);
    }
  }
  CleanGDI(hdc);
  ReleaseMappedDC(graph, hdc);
}

void WGRedrawBackground(GrDesc* graph, HDC hdc, const RECT* rect) {
  if (!graph || !rect) return;
  MapGraph(graph, hdc);
  const RECT area = Normalised(*rect);
  const RECT& plot = graph->rcPlot;
  const RECT joined = Union(area, plot);
  if (EqualRect(&joined, &plot)) {
    FillArea(hdc, area, graph->rgbPlotBack);
  } else if (graph->hBkBitmap) {
    TileBitmap(graph, hdc, area);
  } else {
    FillArea(hdc, area, graph->rgbGraphBack);
  }
}

void WGErasePlot(GrDesc* graph, HDC hdc) {
  if (!graph) return;
  MapGraph(graph, hdc);
  LineDesc fill = {PS_SOLID, {0, 0}, graph->rgbPlotBack, 1, graph->rgbPlotBack, graph->hWnd};
  const RECT& r = graph->rcPlot;
  if (SelectPenIndirect(graph, hdc, &fill) && SelectSolidBrush(graph, hdc, graph->rgbPlotBack))
    Rectangle(hdc, r.left, r.top, r.right + graph->xPix, r.bottom + graph->yPix);
  if (graph->nFrame) DrawPlotFrame(graph, hdc);
}
