// The data cursor: a line, crosshair or box marking a position of a graph.
#include "shapes.h"

#include <win32/gdi.h>
#include <win32/gdi_select.h>

using namespace tqchart;

namespace {

// Creates, moves, recalculates and draws the cursor object of a graph. Its position is held in
// data coordinates in dCoord, which MapCursor turns into the logical extent that drawing uses.
// Kinds 0 and 1 are a vertical and a horizontal line across the axis range, 2 a crosshair, 3 a
// box, and 4 and 5 lines across the whole plot area. A new cursor is hidden until WGMoveDataCursor
// shows it.
CursorObj* AsCursor(ObjDesc* obj) {
  return obj && obj->wType == TQOBJ_CURSOR ? reinterpret_cast<CursorObj*>(obj) : nullptr;
}

// Maps the cursor's data coordinates to its extent through its own axes.
void MapCursor(GrDesc* graph, CursorObj* c) {
  RemapTwoPoints(graph, reinterpret_cast<TwoPointShape*>(c));
  SetEnds(graph, &c->h);
}

// The initial data coordinates of a cursor by its kind.
void PlaceCursor(GrDesc* graph, CursorObj* c, int sizeLogical) {
  AxisObj* xa = GetAxisObj(graph, c->h.wXAxis);
  AxisObj* ya = GetAxisObj(graph, c->h.wYAxis);
  const RECT& p = graph->rcPlot;
  // Without an axis the range falls back to 0 to 1.
  double xLo = xa ? xa->ax.xMin : 0, xHi = xa ? xa->ax.xMax : 1;
  double yLo = ya ? ya->ax.yMin : 0, yHi = ya ? ya->ax.yMax : 1;
  // LogToEng writes only the coordinates whose axis it finds; the others keep the value they had.
  auto toData = [&](int lx, int ly, double* x, double* y) { LogToEng(graph, c->h.wXAxis, c->h.wYAxis, lx, ly, x, y); };
  switch (c->h.wSubType) {
    case 0:
      c->dCoord[0] = c->dCoord[2] = xLo;
      c->dCoord[1] = yLo;
      c->dCoord[3] = yHi;
      break;
    case 1:
      c->dCoord[1] = c->dCoord[3] = yLo;
      c->dCoord[0] = xLo;
      c->dCoord[2] = xHi;
      break;
    case 2:
    case 3:
      // The centre is remembered because later moves are measured from it. A sizeLogical of 20
      // puts the corners 10 units to either side.
      c->dCurX = xLo;
      c->dCurY = yLo;
      toData(p.left - sizeLogical / 2, p.bottom - sizeLogical / 2, &c->dCoord[0], &c->dCoord[1]);
      toData(p.left + sizeLogical / 2, p.bottom + sizeLogical / 2, &c->dCoord[2], &c->dCoord[3]);
      break;
    case 4:
      toData(p.left, p.bottom, &c->dCoord[0], &c->dCoord[1]);
      toData(p.left, p.top, &c->dCoord[2], &c->dCoord[3]);
      break;
    case 5:
      toData(p.left, p.top, &c->dCoord[0], &c->dCoord[1]);
      toData(p.right, p.top, &c->dCoord[2], &c->dCoord[3]);
      break;
    default: break;
  }
}

}  // namespace

WORD WGSetDataCursor(GrDesc* graph, HDC hdc, int kind, WORD xAxisId, WORD yAxisId, int size, int width, int style,
                     COLORREF colour) {
  if (kind < 0 || kind > 5) {
    ErrHdlr(TQERR_BAD_ARGUMENT, 2, "WGSetDataCursor");
    return 0;
  }
  auto* c = reinterpret_cast<CursorObj*>(NewObject(graph, TQOBJ_CURSOR, kind));
  if (!c) return 0;
  c->h.wXAxis = xAxisId;
  c->h.wYAxis = yAxisId;
  c->h.lpfnDraw = DrawDataCursor;
  SetLine(&c->h.ld, hdc, colour, style, width);
  c->h.bVisible = 0;
  // Kinds 4 and 5 ignore the caller's size, as their length comes from the plot area.
  c->wSize = static_cast<int16_t>(kind == 4 || kind == 5 ? 100 : size);
  PlaceCursor(graph, c, PointsToLogSize(graph, hdc, c->wSize));
  if (AxesInTable(graph, xAxisId, yAxisId)) MapCursor(graph, c);
  // The new object count doubles as the cursor's id.
  return ++graph->nObjects;
}

void WGMoveDataCursor(GrDesc* graph, WORD cursorId, double x, double y, BOOL show) {
  ObjDesc* obj = GetObjDesc(graph, cursorId, nullptr);
  CursorObj* c = AsCursor(obj);
  if (!obj) return;
  if (!c) {
    ReportIllFunc(obj);
    return;
  }
  if (!show) {
    if (c->h.bVisible) InvalidateObject(graph, &c->h);
    c->h.bVisible = 0;
    return;
  }
  double* d = c->dCoord;
  switch (c->h.wSubType) {
    case 0:
    case 4:
      // A vertical line follows x alone: y is ignored, and an unchanged x causes no coordinate
      // change.
      if (x != d[0]) WGChangeObjectCoord(graph, cursorId, x, d[1], x, d[3], TRUE);
      break;
    case 1:
    case 5:
      if (y != d[1]) WGChangeObjectCoord(graph, cursorId, d[0], y, d[2], y, TRUE);
      break;
    default: {
      // Crosshair and box are shifted as a whole. With dCurX 2 and x 5, corners at 1 and 3 move to
      // 4 and 6.
      double dx = x - c->dCurX, dy = y - c->dCurY;
      if (dx != 0 || dy != 0) WGChangeObjectCoord(graph, cursorId, d[0] + dx, d[1] + dy, d[2] + dx, d[3] + dy, TRUE);
      c->dCurX = x;
      c->dCurY = y;
      break;
    }
  }
  c->h.bVisible = 1;
}

void WGRecalcCursor(GrDesc* graph, WORD cursorId) {
  CursorObj* c = AsCursor(GetObjDesc(graph, cursorId, nullptr));
  if (!c) return;
  // These kinds are tied to the plot rectangle, so they are placed again from its corners, which
  // returns them to the left or top edge. The size of 0 is not used for them.
  if (c->h.wSubType == 4 || c->h.wSubType == 5) PlaceCursor(graph, c, 0);
  MapCursor(graph, c);
}

void DrawDataCursor(GrDesc* graph, HDC hdc) {
  CursorObj* c = AsCursor(graph->lpCurObj);
  if (!c) return;
  if (c->fRecalc) MapCursor(graph, c);
  if (!SelectPenIndirect(graph, hdc, &c->h.ld)) return;
  SetBkMode(hdc, TRANSPARENT);
  const RECT& r = c->h.rcObj;
  const RECT& p = graph->rcPlot;
  auto line = [&](int x1, int y1, int x2, int y2) {
    MoveToEx(hdc, x1, y1, nullptr);
    LineTo(hdc, x2, y2);
  };
  switch (c->h.wSubType) {
    case 0: line(r.left, r.top, r.left, r.bottom); break;
    case 1: line(r.left, r.top, r.right, r.top); break;
    case 2: {
      int cx = r.left + (r.right - r.left) / 2, cy = r.bottom - (r.bottom - r.top) / 2;
      line(r.left, cy, r.right, cy);
      line(cx, r.bottom, cx, r.top);
      break;
    }
    case 3: {
      // Rectangle leaves out the right and bottom edges of its coordinates, so for a thin pen both
      // are pushed outward. The null brush keeps the graph inside the box visible.
      bool narrow = c->h.ld.wPixWidth < 2;
      ScopedSelect hollow(hdc, GetStockObject(NULL_BRUSH));
      Rectangle(hdc, r.left, r.top, r.right + (narrow ? graph->xPix : 0), r.bottom + (narrow ? graph->yPix : 0));
      break;
    }
    case 4:
      // The line takes only its x from the extent and its length from the plot; on or beyond an
      // edge it is not drawn.
      if (p.left < r.left && r.left < p.right) line(r.left, p.top, r.left, p.bottom);
      break;
    case 5:
      if (p.top < r.top && r.top < p.bottom) line(p.left, r.top, p.right, r.top);
      break;
    default: break;
  }
}
