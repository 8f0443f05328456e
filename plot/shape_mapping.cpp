// Record access and coordinate mapping shared by the shapes and the data
// cursor, and the brush and pen selections of their draw routines.
#include "shapes.h"

#include <win32/gdi.h>

#include <algorithm>
#include <utility>

namespace tqchart {

// The cast relies on each of these records starting with the common head followed directly by
// fRecalc. A new shape type must keep that layout before it is listed here.
ShapeHead* AsShape(ObjDesc* obj) {
  if (!obj) return nullptr;
  switch (obj->wType) {
    case TQOBJ_LINE: case TQOBJ_ARROW: case TQOBJ_ARC: case TQOBJ_ELLIPSE: case TQOBJ_BITMAP:
    case TQOBJ_POLYGON: case TQOBJ_RECTANGLE: case TQOBJ_PIE: case TQOBJ_CURSOR:
      return reinterpret_cast<ShapeHead*>(obj);
    default: return nullptr;
  }
}

// Arcs and pies are shapes for AsShape but are not in this list. Unlike the functions around it,
// this one needs a non-null object.
bool FollowsAxes(const ObjDesc* obj) {
  switch (obj->wType) {
    case TQOBJ_LINE: case TQOBJ_ARROW: case TQOBJ_ELLIPSE: case TQOBJ_BITMAP: case TQOBJ_POLYGON:
    case TQOBJ_RECTANGLE: case TQOBJ_CURSOR:
      return true;
    default: return false;
  }
}

TwoPointShape* AsTwoPoint(ObjDesc* obj) {
  if (!obj) return nullptr;
  switch (obj->wType) {
    case TQOBJ_LINE: case TQOBJ_ARROW: case TQOBJ_ELLIPSE: case TQOBJ_BITMAP: case TQOBJ_RECTANGLE:
    case TQOBJ_CURSOR:
      return reinterpret_cast<TwoPointShape*>(obj);
    default: return nullptr;
  }
}

// The other two-point shapes give null because rcObj itself holds their points; RemapTwoPoints
// depends on that.
RECT* EndsOf(ObjDesc* obj) {
  if (!obj) return nullptr;
  switch (obj->wType) {
    case TQOBJ_LINE: return &reinterpret_cast<LineObj*>(obj)->rcEnds;
    case TQOBJ_ARROW: return &reinterpret_cast<ArrowObj*>(obj)->rcEnds;
    case TQOBJ_CURSOR: return &reinterpret_cast<CursorObj*>(obj)->rcEnds;
    default: return nullptr;
  }
}

// The pointer leads into the record, so writing through it changes the shape's colour.
COLORREF* FillColourOf(ObjDesc* obj) {
  if (!obj) return nullptr;
  switch (obj->wType) {
    case TQOBJ_ELLIPSE: return &reinterpret_cast<EllipseObj*>(obj)->crFill;
    case TQOBJ_RECTANGLE: return &reinterpret_cast<RectObj*>(obj)->crFill;
    case TQOBJ_POLYGON: return &reinterpret_cast<PolygonObj*>(obj)->crFill;
    case TQOBJ_PIE: return &reinterpret_cast<PieObj*>(obj)->crFill;
    default: return nullptr;
  }
}

bool AxesInTable(GrDesc* graph, WORD xAxisId, WORD yAxisId) {
  // The ids are compared with the table's capacity, not with the number of objects, and passing
  // does not show that the slot holds an axis.
  if (xAxisId <= graph->nObjCap && yAxisId <= graph->nObjCap) return true;
  ErrHdlr(TQERR_NO_AXIS, 0, nullptr);
  return false;
}

// Values outside 0..1 are not clamped: with a width of 1001, 0.5 gives 500 and 2.0 gives 2002.
int NormX(GrDesc* graph, double x) { return static_cast<int>(x * graph->xEL); }
int NormY(GrDesc* graph, double y) { return static_cast<int>(y * graph->yEL); }

void MapTwoPoints(GrDesc* graph, TwoPointShape* s, WORD xAxisId, WORD yAxisId, double x1, double y1, double x2,
                  double y2) {
  s->h.wXAxis = xAxisId;
  s->h.wYAxis = yAxisId;
  s->dCoord[0] = x1;
  s->dCoord[1] = y1;
  s->dCoord[2] = x2;
  s->dCoord[3] = y2;
  // The axes and coordinates are already stored at this point, so a refused id still leaves them
  // in the record, while rcObj and fRecalc stay as they were.
  if (!AxesInTable(graph, xAxisId, yAxisId)) return;
  RemapTwoPoints(graph, s);
}

void RemapTwoPoints(GrDesc* graph, TwoPointShape* s) {
  // A coordinate without an axis keeps its logical value (a line's end point).
  RECT& r = s->h.rcObj;
  const RECT* ends = EndsOf(&s->h);
  // After SetEnds, rcObj is sorted and widened and no longer holds the true points, so shapes with
  // separate ends start from those. Afterwards rcObj holds bare points again, and SetEnds has to
  // follow to renew the ends.
  const RECT from = ends ? *ends : r;
  int lx = from.left, ly = from.top;
  EngToLog(graph, s->h.wXAxis, s->h.wYAxis, s->dCoord[0], s->dCoord[1], &lx, &ly);
  int rx = from.right, ry = from.bottom;
  EngToLog(graph, s->h.wXAxis, s->h.wYAxis, s->dCoord[2], s->dCoord[3], &rx, &ry);
  r = RECT{lx, ly, rx, ry};
  s->fRecalc = 0;
}

// rcObj must hold the bare points on entry. A second call without a remap would take the widened
// rectangle for the end points. The ends are copied before the swaps, so a line keeps its
// direction.
void SetEnds(GrDesc* graph, ObjDesc* obj, bool moved) {
  RECT* ends = EndsOf(obj);
  if (!ends) return;
  RECT& r = obj->rcObj;
  *ends = r;
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  int wx = 0, wy = 0;
  const int pixels = obj->ld.wPixWidth;
  if (obj->wType == TQOBJ_ARROW) {
    wx = wy = (reinterpret_cast<ArrowObj*>(obj)->nHeadWidth + pixels * graph->xPix) / 2;
  } else if (pixels > 0) {
    // A 3-pixel pen with xPix = 4 widens each side by 12 / 2 = 6, or by 12 for a moved line. Only
    // a moved line and a cursor use yPix for the height; the rest take the horizontal margin.
    wx = moved && obj->wType == TQOBJ_LINE ? pixels * graph->xPix : pixels * graph->xPix / 2;
    wy = moved && obj->wType == TQOBJ_LINE ? pixels * graph->yPix
         : obj->wType == TQOBJ_CURSOR      ? pixels * graph->yPix / 2
                                           : wx;
  }
  r.left -= wx;
  r.right += wx;
  r.top -= wy;
  r.bottom += wy;
}

void MapArc(GrDesc* graph, ArcObj* arc) {
  for (int i = 0; i < 4; ++i)
    EngToLog(graph, arc->h.wXAxis, arc->h.wYAxis, arc->dArc[2 * i], arc->dArc[2 * i + 1], &arc->ptArc[2 * i],
             &arc->ptArc[2 * i + 1]);
  arc->fRecalc = 0;
  // The first two mapped pairs are taken as they come, so left may be greater than right.
  arc->h.rcObj = RECT{arc->ptArc[0], arc->ptArc[1], arc->ptArc[2], arc->ptArc[3]};
}

void MapPolygon(GrDesc* graph, PolygonObj* polygon) {
  // The flag is cleared even when there are no arrays to read, so such a polygon keeps its
  // vertices and is not tried again at each draw.
  polygon->fRecalc = 0;
  if (!polygon->hPoints || !polygon->pdX || !polygon->pdY) return;
  for (int i = 0; i < polygon->nVertices; ++i) {
    POINT& p = polygon->hPoints[i];
    int x = p.x, y = p.y;
    EngToLog(graph, polygon->h.wXAxis, polygon->h.wYAxis, polygon->pdX[i], polygon->pdY[i], &x, &y);
    p = POINT{x, y};
  }
}

// Vertices (10, 40), (30, 5) and (20, 60) give left 10, top 5, right 30, bottom 60. The pen width
// is not added, and without vertices rcObj is left alone.
void PolygonExtent(PolygonObj* polygon) {
  if (!polygon->hPoints || polygon->nVertices < 1) return;
  RECT r = {polygon->hPoints[0].x, polygon->hPoints[0].y, polygon->hPoints[0].x, polygon->hPoints[0].y};
  for (int i = 1; i < polygon->nVertices; ++i) {
    const POINT& p = polygon->hPoints[i];
    r.left = std::min(r.left, p.x);
    r.right = std::max(r.right, p.x);
    r.top = std::min(r.top, p.y);
    r.bottom = std::max(r.bottom, p.y);
  }
  polygon->h.rcObj = r;
}

void SelectHollowBrush(HDC hdc) {
  SelectReplacing(hdc, GetStockObject(HOLLOW_BRUSH));
}

void SelectNullPen(HDC hdc) {
  SelectReplacing(hdc, GetStockObject(NULL_PEN));
}

void SelectFill(GrDesc* graph, HDC hdc, bool fill, COLORREF colour) {
  // When the solid brush cannot be selected, the shape is drawn hollow instead of with whatever
  // brush was selected before.
  if (!fill || !SelectSolidBrush(graph, hdc, colour)) SelectHollowBrush(hdc);
}

void SelectOutline(GrDesc* graph, HDC hdc, LineDesc* line, bool outline) {
  // The null pen also stands in when the pen cannot be selected, so no earlier pen draws the
  // outline.
  if (!outline || line->crLine == 0xFFFFFFFF || !SelectPenIndirect(graph, hdc, line)) SelectNullPen(hdc);
}

void SelectAreaTools(GrDesc* graph, HDC hdc, ObjDesc* obj, bool fill, COLORREF colour, bool outline) {
  SelectFill(graph, hdc, fill, colour);
  SelectOutline(graph, hdc, &obj->ld, outline);
}

}  // namespace tqchart
