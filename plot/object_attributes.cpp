// Generic attributes of drawing objects: pens, areas, bars, markers, plot
// kinds and visibility.
#include "shapes.h"

#include <win32/user.h>

using namespace tqchart;

namespace {

// The line operations report a missing graph (65) but not a missing object.
LineDesc* LineFor(GrDesc* graph, WORD id) { return GetLineDesc(graph, id, 0); }

PlotObj* PlotFor(GrDesc* graph, WORD id) { return AsPlot(ObjectFor(graph, id, {TQOBJ_PLOT})); }

// The length of the axis range that bar widths are measured against: the x range for subtypes 6,
// 8, 10 and 11, the y range for 7 and 9. For other subtypes *known is false and the width
// functions leave their target alone.
double BarSpan(const PlotObj* plot, bool* known) {
  *known = true;
  switch (plot->h.wSubType) {
    case 6: case 8: case 10: case 11: return plot->dXMax - plot->dXMin;
    case 7: case 9: return plot->dYMax - plot->dYMin;
    default: *known = false; return 0;
  }
}

}  // namespace

// Both colour fields are set together; WGGetLineColor reads back only crLine.
int WGChangeLineColor(GrDesc* graph, WORD id, COLORREF colour, int) {
  LineDesc* line = LineFor(graph, id);
  if (!line) return 0;
  line->crPen = colour;
  line->crLine = colour;
  return 1;
}

// A missing line gives 0, which is also the value of black.
COLORREF WGGetLineColor(GrDesc* graph, WORD id, int) {
  LineDesc* line = LineFor(graph, id);
  return line ? line->crLine : 0;
}

// Keeps the requested pixel count in wPixWidth, which WGGetLineWidth returns, and has LineWidth
// work out the width for the window's mapping through a mapped DC.
int WGChangeLineWidth(GrDesc* graph, WORD id, int pixels, int) {
  LineDesc* line = LineFor(graph, id);
  if (!line) return 0;
  line->wPixWidth = static_cast<int16_t>(pixels);
  HDC hdc = GetMappedDC(graph);
  int style = line->iStyle;
  // The width is recomputed for the window's mapping whatever the style.
  line->iStyle = 0;
  LineWidth(line, hdc, pixels);
  // The style was cleared only for the call above; without this line a change of width would also
  // reset the style.
  line->iStyle = style;
  ReleaseMappedDC(graph, hdc);
  return 1;
}

int WGGetLineWidth(GrDesc* graph, WORD id, int) {
  LineDesc* line = LineFor(graph, id);
  return line ? line->wPixWidth : -1;
}

int WGChangeLineStyle(GrDesc* graph, WORD id, int style, int) {
  LineDesc* line = LineFor(graph, id);
  if (!line) return 0;
  line->iStyle = style;
  return 1;
}

// Returns -1 for a missing line, because 0 is itself a style value.
int WGGetLineStyle(GrDesc* graph, WORD id, int) {
  LineDesc* line = LineFor(graph, id);
  return line ? line->iStyle : -1;
}

namespace {

// The fill colour of a plot (its bar colour) or of a filled shape.
COLORREF* AreaColourFor(GrDesc* graph, WORD id) {
  // The pointer leads into the object itself, so WGChangeAreaColor writes through it and
  // WGGetAreaColor reads the same field.
  ObjDesc* obj = ObjectFor(graph, id, {TQOBJ_PLOT, TQOBJ_ELLIPSE, TQOBJ_RECTANGLE, TQOBJ_POLYGON, TQOBJ_PIE});
  if (PlotObj* plot = AsPlot(obj)) return &plot->crBar;
  return FillColourOf(obj);
}

}  // namespace

int WGChangeAreaColor(GrDesc* graph, WORD id, COLORREF colour, int) {
  COLORREF* fill = AreaColourFor(graph, id);
  if (!fill) return 0;
  *fill = colour;
  return 1;
}

COLORREF WGGetAreaColor(GrDesc* graph, WORD id, int) {
  COLORREF* fill = AreaColourFor(graph, id);
  return fill ? *fill : 0;
}

int WGChangeHatchStyle(GrDesc* graph, WORD id, int hatch, int) {
  PlotObj* plot = PlotFor(graph, id);
  if (!plot) return 0;
  plot->cHatch = static_cast<int8_t>(hatch);
  return 1;
}

int WGGetHatchStyle(GrDesc* graph, WORD id, int) {
  if (!graph) return 0;
  PlotObj* plot = PlotFor(graph, id);
  return plot ? plot->cHatch : -1;
}

// The width is stored as a fraction of the axis range, not in data units. A width of 5 on a range
// of 0 to 50 is kept as 0.1. If the range later grows to 100, the same bar reads as 10.
int WGChangeBarWidth(GrDesc* graph, WORD plotId, double width) {
  PlotObj* plot = PlotFor(graph, plotId);
  if (!plot) return 0;
  bool known;
  double span = BarSpan(plot, &known);
  // A zero range would divide by zero, so the old fraction stays; the call still returns 1.
  if (known && span != 0) plot->dBarWidth = width / span;
  return 1;
}

// For a subtype without a known range, *width is not written although the result is 1, so callers
// should preset it.
int WGGetBarWidth(GrDesc* graph, WORD plotId, double* width) {
  PlotObj* plot = PlotFor(graph, plotId);
  if (!plot) return 0;
  bool known;
  double span = BarSpan(plot, &known);
  if (known && width) *width = plot->dBarWidth * span;
  return 1;
}

int WGChangeBarJust(GrDesc* graph, WORD plotId, int just) {
  PlotObj* plot = PlotFor(graph, plotId);
  if (!plot) return 0;
  plot->bJust = static_cast<uint8_t>(just);
  return 1;
}

int WGGetBarJust(GrDesc* graph, WORD plotId) {
  PlotObj* plot = PlotFor(graph, plotId);
  return plot ? plot->bJust : -1;
}

// Asking for the state already set returns at once, so an existing curve is neither rebuilt nor
// freed twice.
int WGToggleSpline(GrDesc* graph, WORD plotId, BOOL on) {
  PlotObj* plot = PlotFor(graph, plotId);
  if (!plot) return 0;
  bool want = on != 0;
  if (want == (plot->bSpline != 0)) return 1;
  plot->bSpline = want ? 1 : 0;
  if (want) {
    // Without calculated points there is nothing to build from yet; only the flag is recorded.
    if (plot->hCalc) MakeSpline(graph, plot);
  } else {
    // Pointer and count are cleared along with the block, so that nothing reads the freed curve.
    FreeBlock(plot->hSpline);
    plot->hSpline = nullptr;
    plot->nSpline = 0;
  }
  return 1;
}

int WGGetSplineFlag(GrDesc* graph, WORD plotId) {
  PlotObj* plot = PlotFor(graph, plotId);
  return plot ? plot->bSpline : 0;
}

int WGChangeObjFill(GrDesc* graph, WORD id, BOOL fill) {
  PlotObj* plot = PlotFor(graph, id);
  if (!plot) return 0;
  plot->bFillPlot = static_cast<uint8_t>(fill);
  return 1;
}

int WGGetFillFlag(GrDesc* graph, WORD id) {
  PlotObj* plot = PlotFor(graph, id);
  return plot ? static_cast<int8_t>(plot->bFillPlot) : 0;
}

int WGChangeMarkerColor(GrDesc* graph, WORD plotId, COLORREF colour) {
  PlotObj* plot = PlotFor(graph, plotId);
  if (!plot) return 0;
  plot->crMark = colour;
  return 1;
}

COLORREF WGGetMarkerColor(GrDesc* graph, WORD plotId) {
  PlotObj* plot = PlotFor(graph, plotId);
  return plot ? plot->crMark : 0;
}

// nMarkLog is reset only when the size differs; a change of type or style alone keeps it.
int WGChangeMarkerType(GrDesc* graph, WORD plotId, int type, int size, int style) {
  PlotObj* plot = PlotFor(graph, plotId);
  if (!plot) return 0;
  plot->wMarkType = static_cast<int16_t>(type);
  plot->nMarkStyle = static_cast<int16_t>(style);
  if (size != plot->wMarkSize) {
    plot->wMarkSize = static_cast<int16_t>(size);
    plot->nMarkLog = 0;
  }
  return 1;
}

// Each output pointer may be null when the caller does not need that value.
int WGGetMarkerType(GrDesc* graph, WORD plotId, int* type, int* style, int* size) {
  PlotObj* plot = PlotFor(graph, plotId);
  if (!plot) return 0;
  if (type) *type = plot->wMarkType;
  if (style) *style = plot->nMarkStyle;
  if (size) *size = plot->wMarkSize;
  return 1;
}

// Plots accept subtypes 3 to 11, pies only 10 and 11; anything else leaves the object unchanged
// and returns 0. The subtype also selects the range in BarSpan: with a stored fraction of 0.1, an
// x range of 50 and a y range of 200, going from 6 to 7 turns a bar width of 5 into 20.
int WGChangePlotType(GrDesc* graph, WORD id, int subtype) {
  ObjDesc* obj = ObjectFor(graph, id, {TQOBJ_PLOT, TQOBJ_PIE});
  if (!obj) return 0;
  bool allowed = obj->wType == TQOBJ_PLOT ? subtype >= 3 && subtype <= 11 : subtype == 10 || subtype == 11;
  if (!allowed) return 0;
  obj->wSubType = static_cast<int16_t>(subtype);
  return 1;
}

// The 0 for a missing object cannot be mistaken for a subtype set by WGChangePlotType, which
// accepts none below 3.
int WGGetPlotType(GrDesc* graph, WORD id) {
  ObjDesc* obj = ObjectFor(graph, id, {TQOBJ_PLOT, TQOBJ_PIE});
  return obj ? obj->wSubType : 0;
}

// Sets only the flag that ObjectInterpreter tests; the window is not invalidated here.
void WGShowObject(GrDesc* graph, WORD id, BOOL show) {
  ObjDesc* obj = GetObjDesc(graph, id, nullptr);
  if (obj) obj->bVisible = show ? 1 : 0;
}

// Divides the stored rectangle by the graph's logical extents: a left edge of 250 in an extent of
// 1000 gives 0.25. Zero extents are refused, and any output pointer may be null.
int WGGetObjectCoordNorm(GrDesc* graph, WORD id, double* x1, double* y1, double* x2, double* y2) {
  ObjDesc* obj = GetObjDesc(graph, id, nullptr);
  if (!obj || graph->xEL == 0 || graph->yEL == 0) return 0;
  double w = graph->xEL, h = graph->yEL;
  if (x1) *x1 = obj->rcObj.left / w;
  if (y1) *y1 = obj->rcObj.top / h;
  if (x2) *x2 = obj->rcObj.right / w;
  if (y2) *y2 = obj->rcObj.bottom / h;
  return 1;
}
