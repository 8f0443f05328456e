// The vertical band one plot covers when it is drawn, found without drawing:
// what a caller needs to redraw only the rows a changing plot reaches.
#include "chart_internal.h"

#include <win32/gdi.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "bars.h"

using namespace tqchart;

namespace {

struct Rows {
  int top = INT_MAX, bottom = INT_MIN;
  void Add(int y) {
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  bool Empty() const { return top > bottom; }
};

Rows WholePlot(const GrDesc* graph) {
  Rows rows;
  rows.Add(graph->rcPlot.top);
  rows.Add(graph->rcPlot.bottom);
  return rows;
}

// The rows of a line plot (subtype 3) as Plot draws it: the line through
// its points (or its spline), or the area between them and the baseline.
// Lines with a label, and the long filled lines drawn as bars, cover the
// whole plot as far as this is concerned.
Rows LineRows(const GrDesc* graph, const PlotObj* plot, HDC hdc) {
  const POINT* line = static_cast<const POINT*>(plot->hCalc);
  int count = plot->xy.nPoints;
  if (plot->bSpline && plot->hSpline) {
    line = static_cast<const POINT*>(plot->hSpline);
    count = plot->nSpline;
  }
  if (plot->wLabel || (plot->bFillPlot && plot->xy.nPoints >= kFilledAsBars)) return WholePlot(graph);
  Rows rows;
  for (int i = 0; i < count; ++i) {
    if (line[i].y != TQ_NO_DATA_LOG) {
      rows.Add(line[i].y);
    } else if (plot->bFillPlot) {
      return WholePlot(graph);  // the area's outline runs through the mark
    }
  }
  if (rows.Empty()) return rows;
  if (plot->bFillPlot) rows.Add(plot->nBaseline);
  // The pen's width around the line, and a few pixels for its joins and ends.
  const int margin = std::abs(static_cast<int>(plot->h.ld.ptWidth.x)) + PixelsDown(hdc, 3);
  rows.top -= margin;
  rows.bottom += margin;
  return rows;
}

}  // namespace

BOOL WGMeasurePlot(GrDesc* graph, WORD id, HDC hdc, short* top, short* bottom) {
  if (!graph || graph->bBuilding || graph->bNoDraw) return FALSE;
  ObjDesc* obj = GetObjDesc(graph, id, nullptr);
  if (!obj || !obj->lpfnDraw) return FALSE;
  MapGraph(graph, hdc);
  PlotObj* plot = AsPlot(obj);
  Rows rows;
  if (!plot || obj->lpfnDraw != Plot) {
    rows = WholePlot(graph);
  } else {
    DropPlotPoints(plot);
    if (MakePlotPoints(graph, plot) != 0) return FALSE;  // Plot draws nothing either
    rows = plot->h.wSubType == 3 ? LineRows(graph, plot, hdc) : WholePlot(graph);
  }
  if (rows.Empty()) return FALSE;
  if (top) *top = static_cast<short>(ClampShort(rows.top));
  if (bottom) *bottom = static_cast<short>(ClampShort(rows.bottom));
  return TRUE;
}
