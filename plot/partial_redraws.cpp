// Partial redraws of plots into a device context the caller gives: one plot,
// or a group of line plots drawn together with the band they touched. A paint
// of a graph never draws plots; these are the only way plots reach a screen.
#include "chart_internal.h"

#include <tqlog.h>
#include <win32/gdi.h>

#include <algorithm>
#include <climits>

using namespace tqchart;

namespace {

constexpr int kMaxGroup = 20;

bool MayDraw(GrDesc* graph) { return graph && !graph->bBuilding && !graph->bNoDraw; }

// The vertical extent (logical) of the points with data of a plot.
void PointBand(const PlotObj* plot, int* top, int* bottom) {
  const auto* p = static_cast<const POINT*>(plot->hCalc);
  if (!p) return;
  for (int i = 0; i < plot->xy.nPoints; ++i) {
    if (p[i].y == TQ_NO_DATA_LOG) continue;
    *top = std::min<int>(*top, p[i].y);
    *bottom = std::max<int>(*bottom, p[i].y);
  }
}

}  // namespace

void WGRedrawPlot(GrDesc* graph, WORD id, HDC hdc, BOOL recalc, int) {
  if (!graph) return (void)_log(256, "-- WGRedrawPlot - not ploting 1\n");
  if (graph->bBuilding) return (void)_log(256, "-- WGRedrawPlot - not ploting 2\n");
  if (graph->bNoDraw) return (void)_log(256, "-- WGRedrawPlot - not ploting 3\n");
  ObjDesc* obj = GetObjDesc(graph, id, nullptr);
  if (!obj) return (void)_log(256, "-- WGRedrawPlot - not ploting 4\n");
  MapGraph(graph, hdc);
  ObjDesc* saved = graph->lpCurObj;
  graph->lpCurObj = obj;
  if (recalc) DropPlotPoints(AsPlot(obj));
  ClipToGraph(graph, hdc);
  _log(256, "-- WGRedrawPlot - plotting...\n");
  if (obj->lpfnDraw) obj->lpfnDraw(graph, hdc);
  CleanGDI(hdc);
  graph->lpCurObj = saved;
}

void WGRedrawLinePlots(GrDesc* graph, const WORD* ids, int count, HDC hdc, short* top, short* bottom,
                       BOOL recalc) {
  if (!MayDraw(graph) || !ids || count <= 0) return;
  count = std::min(count, kMaxGroup);
  PlotObj* plots[kMaxGroup];
  for (int i = 0; i < count; ++i) {
    plots[i] = AsPlot(GetObjDesc(graph, ids[i], nullptr));
    if (!plots[i]) return;
  }
  MapGraph(graph, hdc);
  ObjDesc* saved = graph->lpCurObj;
  int bandTop = INT_MAX, bandBottom = INT_MIN;
  for (int i = 0; i < count; ++i) {
    if (recalc) DropPlotPoints(plots[i]);
    if (!plots[i]->hCalc && MakePlotPoints(graph, plots[i]) != 0) {
      graph->lpCurObj = saved;
      CleanGDI(hdc);
      return;
    }
  }
  SetROP2(hdc, R2_COPYPEN);
  ClipToPlot(graph, hdc);
  // The first plot is in front: it is drawn last.
  for (int i = count - 1; i >= 0; --i) {
    PlotObj* plot = plots[i];
    if (!SelectPenIndirect(graph, hdc, &plot->h.ld)) continue;
    MyPolyline(hdc, static_cast<const POINT*>(plot->hCalc), plot->xy.nPoints);
    PointBand(plot, &bandTop, &bandBottom);
  }
  ClipToGraph(graph, hdc);
  CleanGDI(hdc);
  graph->lpCurObj = saved;
  if (bandTop > bandBottom) bandTop = bandBottom = graph->rcPlot.top;
  bandTop = std::max<int>(bandTop, graph->rcPlot.top);
  bandBottom = std::min<int>(bandBottom, graph->rcPlot.bottom);
  if (top) *top = static_cast<short>(std::clamp(bandTop, -32767, 32767));
  if (bottom) *bottom = static_cast<short>(std::clamp(bandBottom, -32767, 32767));
}
