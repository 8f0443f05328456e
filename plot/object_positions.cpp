// Where objects stand: reading and changing the position of shapes, data
// cursors and texts in data or normalised coordinates.
#include "shapes.h"
#include "text_style.h"

using namespace tqchart;

namespace {

// Expects rcObj to hold the new position already, since SetEnds runs before the redraw.
void MoveShape(GrDesc* graph, WORD id, ObjDesc* obj, BOOL redraw) {
  SetEnds(graph, obj, true);
  if (redraw) WGRedrawObject(graph, id, FALSE);
}

}  // namespace

// Converts the stored rectangle through the graph's current axes, so it needs an x axis. Any
// output pointer may be null for shapes.
int WGGetObjectCoord(GrDesc* graph, WORD id, double* x1, double* y1, double* x2, double* y2) {
  if (!graph || !graph->nXAxis) return 0;
  ObjDesc* obj =
      ObjectFor(graph, id, {TQOBJ_LINE, TQOBJ_ARROW, TQOBJ_ELLIPSE, TQOBJ_BITMAP, TQOBJ_RECTANGLE, TQOBJ_TEXT});
  if (!obj) return 0;
  // A text has one anchor point, so x2 and y2 are not written.
  if (TextObj* text = AsText(obj)) return GetTextCoord(graph, text, x1, y1);
  const RECT& r = obj->rcObj;
  double v[4] = {0, 0, 0, 0};
  LogToEng(graph, graph->nXAxis, graph->nYAxis, r.left, r.top, &v[0], &v[1]);
  LogToEng(graph, graph->nXAxis, graph->nYAxis, r.right, r.bottom, &v[2], &v[3]);
  double* out[4] = {x1, y1, x2, y2};
  for (int i = 0; i < 4; ++i)
    if (out[i]) *out[i] = v[i];
  return 1;
}

// For shapes, the new data coordinates are stored first and RemapTwoPoints then places the shape
// from them; texts use only x1 and y1.
int WGChangeObjectCoord(GrDesc* graph, WORD id, double x1, double y1, double x2, double y2, BOOL redraw) {
  ObjDesc* obj = ObjectFor(
      graph, id, {TQOBJ_LINE, TQOBJ_ARROW, TQOBJ_ELLIPSE, TQOBJ_BITMAP, TQOBJ_RECTANGLE, TQOBJ_CURSOR, TQOBJ_TEXT});
  if (!obj) return 0;
  if (TextObj* text = AsText(obj)) return ChangeTextCoord(graph, text, x1, y1, redraw);
  TwoPointShape* shape = AsTwoPoint(obj);
  // Must come before the coordinates change, because the area is taken from rcObj; later, the old
  // place would not be repainted.
  if (redraw) InvalidateObject(graph, obj);
  shape->dCoord[0] = x1;
  shape->dCoord[1] = y1;
  shape->dCoord[2] = x2;
  shape->dCoord[3] = y2;
  RemapTwoPoints(graph, shape);
  MoveShape(graph, id, obj, redraw);
  return 1;
}

// Unlike WGChangeObjectCoord, this sets rcObj straight from fractions of the graph, needs no axes
// and does not accept TQOBJ_CURSOR.
int WGChangeObjectCoordNorm(GrDesc* graph, WORD id, double x1, double y1, double x2, double y2, BOOL redraw) {
  ObjDesc* obj =
      ObjectFor(graph, id, {TQOBJ_LINE, TQOBJ_ARROW, TQOBJ_ELLIPSE, TQOBJ_BITMAP, TQOBJ_RECTANGLE, TQOBJ_TEXT});
  if (!obj) return 0;
  if (TextObj* text = AsText(obj)) return ChangeTextCoordNorm(graph, text, x1, y1, redraw);
  // Marks the old area while rcObj still describes it.
  if (redraw) InvalidateObject(graph, obj);
  obj->rcObj = RECT{NormX(graph, x1), NormY(graph, y1), NormX(graph, x2), NormY(graph, y2)};
  MoveShape(graph, id, obj, redraw);
  return 1;
}
