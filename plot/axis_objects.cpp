// Axis objects: creation from the graph's defaults, the getters and
// changers of ranges, crossings, scales, ticks and grids.
#include "chart_internal.h"

#include <win32/user.h>

#include <cmath>

using namespace tqchart;

namespace {

// Creates axis objects and serves the calls that read or alter them. A new axis copies ranges,
// crossings and scales from the graph, becomes the current object and is passed to DrawAxis, which
// completes its layout. Later calls look the axis up by id and edit its description; changes of
// range, crossing or scale then go through AfterChange, which updates linked axes and plots and
// may request a repaint. The redraw functions borrow the graph's current object pointer for
// DrawAxis and put it back when done.
WORD CreateAxis(GrDesc* graph, HDC hdc, double tickStep, int minorTicks, int tickDir, bool isX) {
  if (graph->rcPlot.right - graph->rcPlot.left == 0) {
    ErrHdlr(TQERR_EMPTY_PLOT_RECT, 0, nullptr);
    return 0;
  }
  auto* obj = reinterpret_cast<AxisObj*>(NewObject(graph, TQOBJ_AXIS, 0));
  if (!obj) return 0;
  AxisDesc& a = obj->ax;
  obj->h.lpfnDraw = DrawAxis;
  a.xMin = graph->dXMin;
  a.xMax = graph->dXMax;
  a.yMin = graph->dYMin;
  a.yMax = graph->dYMax;
  a.x0 = graph->dXIntercept;
  a.y0 = graph->dYIntercept;
  a.logMin = isX ? graph->dLogRange[0] : graph->dLogRange[2];
  a.logMax = isX ? graph->dLogRange[1] : graph->dLogRange[3];
  a.scale = static_cast<int16_t>(isX ? graph->nXScale : graph->nYScale);
  a.otherScale = static_cast<int16_t>(isX ? graph->nYScale : graph->nXScale);
  a.isX = isX ? 1 : 0;
  a.drawEnabled = 1;
  a.minorTicks = static_cast<int16_t>(minorTicks);
  a.tickDir = static_cast<int16_t>(tickDir);
  double span = isX ? std::fabs(a.xMax - a.xMin) : std::fabs(a.yMax - a.yMin);
  // The step may not exceed the range: a step of 50 on an axis from 0 to 10 becomes 10.
  a.tickStep = tickStep < span ? tickStep : span;
  WORD id = ++graph->nObjects;
  // DrawAxis finds its axis through this pointer, so it has to be set before the call.
  graph->lpCurObj = &obj->h;
  DrawAxis(graph, hdc);
  if (isX) graph->nXAxis = id;
  else graph->nYAxis = id;
  return id;
}

// The axis of an id: 0 without report for a missing object, error 29 for an
// object of another type (or error 56 for a missing one when `reportMissing`).
AxisObj* AxisFor(GrDesc* graph, WORD id, bool reportMissing = false) {
  ObjDesc* obj = GetObjDesc(graph, id, nullptr);
  if (!obj) {
    if (reportMissing) ErrHdlr(TQERR_NO_OBJECT, 0, nullptr);
    return nullptr;
  }
  if (obj->wType != TQOBJ_AXIS) {
    ReportIllFunc(obj);
    return nullptr;
  }
  return reinterpret_cast<AxisObj*>(obj);
}

// Common end of the range, crossing and scale changes. Linked axes are updated before the plots,
// and the repaint comes last so that it sees both. The scratch id skips the links; other ids are
// passed on less one, as a table index.
void AfterChange(GrDesc* graph, WORD id, AxisObj* axis, BOOL redraw) {
  if (id != TQ_SCRATCH_ID) {
    UpdateAxisStyle(graph, &axis->h, &axis->ax);
    ForceLinesUpdate(graph, id - 1);
  }
  if (redraw) InvalidateGraph(graph, TRUE);
}

}  // namespace

WORD WGDrawXAxis(GrDesc* graph, HDC hdc, double tickStep, int minorTicks, int tickDir) {
  return CreateAxis(graph, hdc, tickStep, minorTicks, tickDir, true);
}

WORD WGDrawYAxis(GrDesc* graph, HDC hdc, double tickStep, int minorTicks, int tickDir) {
  return CreateAxis(graph, hdc, tickStep, minorTicks, tickDir, false);
}

// Turns on the major grid for 0, the minor grid for 1 and both for 2, and gives them the graph's
// current line style. Outside the build step it does nothing; use WGToggleGrid and WGChangeGrid
// there.
void WGDrawGrid(GrDesc* graph, WORD axisId, int which) {
  if (!graph->bBuilding) return;
  if (axisId == 0 || axisId > graph->nObjCap || !GetObjDesc(graph, axisId, nullptr)) {
    ErrHdlr(TQERR_NO_AXIS, 0, nullptr);
    return;
  }
  AxisObj* axis = AxisFor(graph, axisId);
  if (!axis) return;
  if (which == 0 || which == 2) {
    axis->ax.majorGrid = 1;
    axis->ax.majorGridLine = graph->ldCurrent;
  }
  if (which == 1 || which == 2) {
    axis->ax.minorGrid = 1;
    axis->ax.minorGridLine = graph->ldCurrent;
  }
}

int WGChangeAxisRange(GrDesc* graph, WORD axisId, double min, double max, BOOL redraw) {
  AxisObj* axis = AxisFor(graph, axisId);
  if (!axis) return 0;
  AxisDesc& a = axis->ax;
  if (a.isX) {
    a.xMin = min;
    a.xMax = max;
  } else {
    a.yMin = min;
    a.yMax = max;
  }
  // A log axis also keeps its own limits, from which LogPixel computes positions, so they have to
  // follow the new range.
  if (a.scale == 1) {
    a.logMin = min;
    a.logMax = max;
    ScaleLog(&a.logMin, &a.logMax);
  }
  AfterChange(graph, axisId, axis, redraw);
  return 1;
}

// The crossing is a value on the other axis: an x axis stores the y at which it stands, and a y
// axis stores the x.
int WGChangeAxisIntercept(GrDesc* graph, WORD axisId, double value, BOOL redraw) {
  AxisObj* axis = AxisFor(graph, axisId);
  if (!axis) return 0;
  if (axis->ax.isX) axis->ax.y0 = value;
  else axis->ax.x0 = value;
  AfterChange(graph, axisId, axis, redraw);
  return 1;
}

// On a log axis this returns the limits adjusted by ScaleLog, which may differ from those passed
// to WGChangeAxisRange. The pointers for min and max are required, while intercept may be null.
int WGGetAxisRange(GrDesc* graph, WORD axisId, double* min, double* max, double* intercept) {
  AxisObj* axis = AxisFor(graph, axisId);
  if (!axis) return 0;
  const AxisDesc& a = axis->ax;
  if (a.scale == 1) {
    *min = a.logMin;
    *max = a.logMax;
  } else {
    *min = a.isX ? a.xMin : a.yMin;
    *max = a.isX ? a.xMax : a.yMax;
  }
  if (intercept) *intercept = a.isX ? a.y0 : a.x0;
  return 1;
}

int WGChangeAxisScale(GrDesc* graph, WORD axisId, int scale, BOOL redraw) {
  AxisObj* axis = AxisFor(graph, axisId);
  if (!axis) return 0;
  AxisDesc& a = axis->ax;
  // Asking for the scale already in use counts as success, but neither updates the links nor
  // repaints.
  if (a.scale == scale) return 1;
  a.scale = static_cast<int16_t>(scale);
  // The log limits are derived afresh from the linear range at a change of scale, so earlier ones
  // are not carried over.
  a.logMin = a.isX ? a.xMin : a.yMin;
  a.logMax = a.isX ? a.xMax : a.yMax;
  ScaleLog(&a.logMin, &a.logMax);
  AfterChange(graph, axisId, axis, redraw);
  return 1;
}

// Returns -1 for a missing object without reporting an error; an object of another type also gives
// -1, but AxisFor reports it.
int WGGetAxisScale(GrDesc* graph, WORD axisId) {
  if (!GetObjDesc(graph, axisId, nullptr)) return -1;
  AxisObj* axis = AxisFor(graph, axisId);
  return axis ? axis->ax.scale : -1;
}

int WGGetAxisDir(GrDesc* graph, WORD axisId) {
  if (!GetObjDesc(graph, axisId, nullptr)) return -1;
  AxisObj* axis = AxisFor(graph, axisId);
  return axis ? axis->ax.isX : -1;
}

int WGChangeAxisTicks(GrDesc* graph, WORD axisId, double tickStep, int minorTicks, int tickDir) {
  AxisObj* axis = AxisFor(graph, axisId);
  if (!axis) return 0;
  AxisDesc& a = axis->ax;
  double span = a.isX ? std::fabs(a.xMax - a.xMin) : std::fabs(a.yMax - a.yMin);
  // A step wider than the range is ignored and the old one stays, while the minor count and
  // direction below are still applied. No repaint is requested, so the caller has to ask for one.
  if (tickStep <= span) a.tickStep = tickStep;
  a.minorTicks = static_cast<int16_t>(minorTicks);
  a.tickDir = static_cast<int16_t>(tickDir);
  return 1;
}

// Null may be passed for results that are not wanted. Unlike the range getter, this reports a
// missing object.
int WGGetAxisTicks(GrDesc* graph, WORD axisId, double* tickStep, int* minorTicks, int* tickDir) {
  AxisObj* axis = AxisFor(graph, axisId, true);
  if (!axis) return 0;
  if (tickStep) *tickStep = axis->ax.tickStep;
  if (minorTicks) *minorTicks = axis->ax.minorTicks;
  if (tickDir) *tickDir = axis->ax.tickDir;
  return 1;
}

// Replaces the whole set of flags, so the caller must pass the ones it wants to keep. The value is
// stored in 16 bits.
int WGChangeAxisTickType(GrDesc* graph, WORD axisId, int tickType) {
  AxisObj* axis = GetAxisObj(graph, axisId);
  if (!axis) return 0;
  axis->ax.tickType = static_cast<int16_t>(tickType);
  return 1;
}

int WGSetPiano(GrDesc* graph, WORD axisId, BOOL on) {
  AxisObj* axis = GetAxisObj(graph, axisId);
  if (!axis) return 0;
  // Affects horizontal log axes, where DrawAxis then draws grid lines without ticks.
  axis->ax.piano = on;
  return 1;
}

// The line results point into the axis object itself, not to copies, so they must not be used once
// that object is gone.
int WGGetGrid(GrDesc* graph, WORD axisId, int* majorOn, int* minorOn, LineDesc** majorLine, LineDesc** minorLine) {
  AxisObj* axis = AxisFor(graph, axisId, true);
  if (!axis) return 0;
  if (majorOn) *majorOn = axis->ax.majorGrid;
  if (minorOn) *minorOn = axis->ax.minorGrid;
  if (majorLine) *majorLine = &axis->ax.majorGridLine;
  if (minorLine) *minorLine = &axis->ax.minorGridLine;
  return 1;
}

int WGChangeGrid(GrDesc* graph, WORD axisId, int which, int style, int width, COLORREF colour) {
  AxisObj* axis = AxisFor(graph, axisId, true);
  if (!axis) return 0;
  if (style > 6 || style < 0) {
    // The style is refused; the grid pens stay as they were.
    ErrHdlr(TQERR_BAD_ARGUMENT, 2, "WGSetLineStyle");
    return 1;
  }
  // A fresh description starts from the pen it replaces, so that a colour of
  // -1 keeps that pen's colour.
  LineDesc line = which == 1 ? axis->ax.minorGridLine : axis->ax.majorGridLine;
  HDC hdc = GetMappedDC(graph);
  SetLine(&line, hdc, colour, style, width);
  ReleaseMappedDC(graph, hdc);
  if (which == 0 || which == 2) axis->ax.majorGridLine = line;
  if (which == 1 || which == 2) axis->ax.minorGridLine = line;
  return 1;
}

// Switches the grids without touching their pens, so a grid turned on again looks as it did
// before.
int WGToggleGrid(GrDesc* graph, WORD axisId, int which, BOOL on) {
  AxisObj* axis = AxisFor(graph, axisId, true);
  if (!axis) return 0;
  if (which == 0 || which == 2) axis->ax.majorGrid = on;
  if (which == 1 || which == 2) axis->ax.minorGrid = on;
  return 1;
}

void WGSetTickSize(PgDesc* page, int major, int minor) {
  // Lengths are kept in 16 unsigned bits, so 70000 would be stored as 4464.
  page->nMajorTickLen = static_cast<uint16_t>(major);
  page->nMinorTickLen = static_cast<uint16_t>(minor);
}

void WGToggleGridsOrder(BOOL flag) {
  if (g_top) g_top->bGridsOrder = flag;
}

namespace tqchart {
// With the flag cleared, DrawAxis still computes layout and bounding box but paints nothing.
// WGRedrawAxes and WGRedrawGrids set the flag again for the axes they draw.
void SuspendAxes(GrDesc* graph) {
  for (int i = 1; i <= graph->nObjCap; ++i)
    if (AxisObj* a = GetAxisObj(graph, static_cast<WORD>(i))) a->ax.drawEnabled = 0;
}
}  // namespace tqchart

BOOL WGRedrawAxes(GrDesc* graph, WORD axisId1, WORD axisId2, HDC hdc) {
  MapGraph(graph, hdc);
  ObjDesc* saved = graph->lpCurObj;
  for (WORD id : {axisId1, axisId2}) {
    // An id of 0 leaves that place unused, so one axis can be redrawn alone.
    if (!id) continue;
    AxisObj* axis = AxisFor(graph, id);
    if (!axis) continue;
    // The flag stays set after this call, so the axis is painted by later draws as well.
    axis->ax.drawEnabled = 1;
    graph->lpCurObj = &axis->h;
    DrawAxis(graph, hdc);
  }
  graph->lpCurObj = saved;
  return CleanGDI(hdc);
}

BOOL WGRedrawGrids(GrDesc* graph, HDC hdc) {
  MapGraph(graph, hdc);
  ObjDesc* saved = graph->lpCurObj;
  for (int i = 1; i <= graph->nObjCap; ++i) {
    AxisObj* axis = GetAxisObj(graph, static_cast<WORD>(i));
    // Hidden axes are passed over and keep their drawEnabled flag as it was.
    if (!axis || !axis->h.bVisible) continue;
    axis->ax.drawEnabled = 1;
    graph->lpCurObj = &axis->h;
    DrawAxis(graph, hdc);
  }
  graph->lpCurObj = saved;
  return CleanGDI(hdc);
}
