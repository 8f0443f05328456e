// Rectangles (plain or with a 3D frame) and ellipses, in normalised or data
// coordinates; their extent holds the two corners in the caller's order.
#include "shapes.h"

#include <win32/gdi.h>

using namespace tqchart;

namespace {

// The outline and fill given to a rectangle or ellipse creator.
template <class T>
T* NewArea(GrDesc* graph, HDC hdc, int type, int subtype, ObjDrawProc draw, COLORREF lineColour, int lineWidth,
           BOOL fill, COLORREF fillColour) {
  T* shape = NewShape<T>(graph, type, subtype, draw);
  if (!shape) return nullptr;
  SetLine(&shape->h.ld, hdc, lineColour, PS_SOLID, lineWidth);
  shape->crFill = fillColour;
  shape->bFill = fill ? 1 : 0;
  return shape;
}

template <class T>
WORD AreaNorm(GrDesc* graph, HDC hdc, int type, int subtype, ObjDrawProc draw, double left, double top, double right,
              double bottom, COLORREF lineColour, int lineWidth, BOOL fill, COLORREF fillColour) {
  // Outside a build nothing is created, and the id that OutsideBuild filled in is returned as it
  // is.
  if (WORD id; OutsideBuild(graph, &id)) return id;
  CreationDC dc(graph, hdc);
  T* shape = NewArea<T>(graph, dc.get(), type, subtype, draw, lineColour, lineWidth, fill, fillColour);
  if (!shape) return 0;
  // The fractions themselves are not kept, only the coordinates worked out from them.
  shape->h.rcObj = RECT{NormX(graph, left), NormY(graph, top), NormX(graph, right), NormY(graph, bottom)};
  return StepObjectCount(graph);
}

template <class T>
WORD AreaInData(GrDesc* graph, HDC hdc, int type, int subtype, ObjDrawProc draw, WORD xAxisId, WORD yAxisId, double x1,
                double y1, double x2, double y2, COLORREF lineColour, int lineWidth, BOOL fill, COLORREF fillColour) {
  if (WORD id; OutsideBuild(graph, &id)) return id;
  CreationDC dc(graph, hdc);
  T* shape = NewArea<T>(graph, dc.get(), type, subtype, draw, lineColour, lineWidth, fill, fillColour);
  if (!shape) return 0;
  // The cast asks that T lay out its fields as TwoPointShape does, up to the last one that
  // MapTwoPoints and RemapTwoPoints touch. A field added or moved in RectObj or EllipseObj has to
  // respect this.
  MapTwoPoints(graph, reinterpret_cast<TwoPointShape*>(shape), xAxisId, yAxisId, x1, y1, x2, y2);
  return StepObjectCount(graph);
}

// Rectangles and ellipses: the extent mapped again when asked, fill and pen.
template <class T>
T* PrepareArea(GrDesc* graph, HDC hdc, int type, bool outline = true) {
  T* shape = CurrentShape<T>(graph, type);
  if (!shape) return nullptr;
  // Remapping comes first because callers read rcObj after this returns, so they draw with the
  // current extent.
  if (shape->fRecalc) RemapTwoPoints(graph, reinterpret_cast<TwoPointShape*>(shape));
  SelectAreaTools(graph, hdc, &shape->h, shape->bFill != 0, shape->crFill, outline);
  return shape;
}

}  // namespace

WORD WGRectangleNorm(GrDesc* graph, HDC hdc, double left, double top, double right, double bottom,
                     COLORREF lineColour, int lineWidth, BOOL fill, COLORREF fillColour) {
  return AreaNorm<RectObj>(graph, hdc, TQOBJ_RECTANGLE, 6, DrawRect, left, top, right, bottom, lineColour, lineWidth,
                           fill, fillColour);
}

WORD WGRectangleNormEx(GrDesc* graph, HDC hdc, double left, double top, double right, double bottom,
                       COLORREF lineColour, int lineWidth, BOOL fill, COLORREF fillColour, int style) {
  // Read before the creation call: outside a build that call returns an id without making a
  // rectangle, and the style must not be written to whatever object has it.
  const bool creating = graph && graph->bBuilding;
  WORD id = WGRectangleNorm(graph, hdc, left, top, right, bottom, lineColour, lineWidth, fill, fillColour);
  ObjDesc* obj = creating && id ? GetObjDesc(graph, id, nullptr) : nullptr;
  // The type check guards the cast below; the id is still returned when no style could be set.
  if (!obj || obj->wType != TQOBJ_RECTANGLE) return id;
  auto* rect = reinterpret_cast<RectObj*>(obj);
  // The style is stored in one byte, so it has to lie within 0 to 255 to reach DrawRect unchanged.
  rect->bStyle = static_cast<uint8_t>(style);
  // Styles 0 and 5 keep the caller's fill choice. The others are filled whatever was asked: style
  // 2 with fill FALSE still ends with bFill 1.
  if (style != 0 && style != 5) rect->bFill = 1;
  if (style == 3 || style == 4) rect->h.ld.crLine = 0xFFFFFFFF;
  return id;
}

WORD WGRectangle(GrDesc* graph, HDC hdc, WORD xAxisId, WORD yAxisId, double x1, double y1, double x2, double y2,
                 COLORREF lineColour, int lineWidth, BOOL fill, COLORREF fillColour) {
  return AreaInData<RectObj>(graph, hdc, TQOBJ_RECTANGLE, 6, DrawRect, xAxisId, yAxisId, x1, y1, x2, y2, lineColour,
                             lineWidth, fill, fillColour);
}

WORD WGEllipseNorm(GrDesc* graph, HDC hdc, double left, double top, double right, double bottom, COLORREF lineColour,
                   int lineWidth, BOOL fill, COLORREF fillColour) {
  return AreaNorm<EllipseObj>(graph, hdc, TQOBJ_ELLIPSE, 0, DrawEllipse, left, top, right, bottom, lineColour,
                              lineWidth, fill, fillColour);
}

WORD WGEllipse(GrDesc* graph, HDC hdc, WORD xAxisId, WORD yAxisId, double x1, double y1, double x2, double y2,
               COLORREF lineColour, int lineWidth, BOOL fill, COLORREF fillColour) {
  return AreaInData<EllipseObj>(graph, hdc, TQOBJ_ELLIPSE, 0, DrawEllipse, xAxisId, yAxisId, x1, y1, x2, y2,
                                lineColour, lineWidth, fill, fillColour);
}

void DrawRect(GrDesc* graph, HDC hdc) {
  // The pen draws plain and raised frames only.
  RectObj* rect = CurrentShape<RectObj>(graph, TQOBJ_RECTANGLE);
  // The style must be known before PrepareArea runs, as it decides whether an outline is asked
  // for.
  if (!rect || !PrepareArea<RectObj>(graph, hdc, TQOBJ_RECTANGLE, rect->bStyle < 4)) return;
  // Copied only after PrepareArea, which may have remapped the extent. The frame helpers get a
  // pointer to this copy, so the stored rectangle stays as it is.
  RECT r = rect->h.rcObj;
  switch (rect->bStyle) {
    case 0: Rectangle(hdc, r.left, r.top, r.right, r.bottom); break;
    case 1: case 2: RaisedRect(graph, hdc, &r, rect->crFill, rect->bStyle); break;
    case 3: case 4: LowRect(graph, hdc, &r, rect->crFill, rect->bStyle); break;
    case 5: Rect3DBorder(graph, hdc, &r, rect->h.ld.wPixWidth, rect->h.ld.crLine); break;
    // A style above 5 draws nothing, though PrepareArea has already selected the tools for it.
    default: break;
  }
}

void DrawEllipse(GrDesc* graph, HDC hdc) {
  EllipseObj* ellipse = PrepareArea<EllipseObj>(graph, hdc, TQOBJ_ELLIPSE);
  // Null means CurrentShape gave no ellipse, and in that case nothing was remapped or selected.
  if (!ellipse) return;
  const RECT& r = ellipse->h.rcObj;
  Ellipse(hdc, r.left, r.top, r.right, r.bottom);
}
