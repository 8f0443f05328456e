// Elliptic arcs and pie slices: a bounding box, a start and an end point.
// Both are mapped once at creation; they keep their place when the axes
// change later.
#include "shapes.h"

#include <win32/gdi.h>

using namespace tqchart;

namespace {

// Places an arc or a pie (whose record begins as an arc's) by eight values:
// fractions of the graph without axes, else data values mapped through them.
WORD PlaceArc(GrDesc* graph, ArcObj* arc, const WORD* axes, const double (&v)[8]) {
  if (!arc) return 0;
  if (axes) {
    arc->h.wXAxis = axes[0];
    arc->h.wYAxis = axes[1];
    for (int i = 0; i < 8; ++i) arc->dArc[i] = v[i];
    if (AxesInTable(graph, axes[0], axes[1])) MapArc(graph, arc);
  } else {
    for (int i = 0; i < 8; i += 2) {
      arc->ptArc[i] = NormX(graph, v[i]);
      arc->ptArc[i + 1] = NormY(graph, v[i + 1]);
    }
    arc->h.rcObj = RECT{arc->ptArc[0], arc->ptArc[1], arc->ptArc[2], arc->ptArc[3]};
  }
  return StepObjectCount(graph);
}

ArcObj* NewPie(GrDesc* graph, HDC hdc, COLORREF lineColour, int lineWidth, BOOL fill, COLORREF fillColour) {
  auto* pie = NewShape<PieObj>(graph, TQOBJ_PIE, 0, DrawPie);
  if (!pie) return nullptr;
  SetLine(&pie->h.ld, hdc, lineColour, PS_SOLID, lineWidth);
  pie->crFill = fillColour;
  pie->bFill = fill ? 1 : 0;
  return reinterpret_cast<ArcObj*>(pie);
}

}  // namespace

WORD WGArcNorm(GrDesc* graph, HDC, double left, double top, double right, double bottom, double xStart, double yStart,
               double xEnd, double yEnd) {
  if (WORD id; OutsideBuild(graph, &id)) return id;
  return PlaceArc(graph, NewShape<ArcObj>(graph, TQOBJ_ARC, 3, DrawArc), nullptr,
                  {left, top, right, bottom, xStart, yStart, xEnd, yEnd});
}

WORD WGArc(GrDesc* graph, HDC, WORD xAxisId, WORD yAxisId, double left, double top, double right, double bottom,
           double xStart, double yStart, double xEnd, double yEnd) {
  if (WORD id; OutsideBuild(graph, &id)) return id;
  const WORD axes[2] = {xAxisId, yAxisId};
  return PlaceArc(graph, NewShape<ArcObj>(graph, TQOBJ_ARC, 3, DrawArc), axes,
                  {left, top, right, bottom, xStart, yStart, xEnd, yEnd});
}

WORD WGPieNorm(GrDesc* graph, HDC hdc, double left, double top, double right, double bottom, double xStart,
               double yStart, double xEnd, double yEnd, COLORREF lineColour, int lineWidth, BOOL fill,
               COLORREF fillColour) {
  if (WORD id; OutsideBuild(graph, &id)) return id;
  CreationDC dc(graph, hdc);
  return PlaceArc(graph, NewPie(graph, dc.get(), lineColour, lineWidth, fill, fillColour), nullptr,
                  {left, top, right, bottom, xStart, yStart, xEnd, yEnd});
}

WORD WGPie(GrDesc* graph, HDC hdc, WORD xAxisId, WORD yAxisId, double left, double top, double right, double bottom,
           double xStart, double yStart, double xEnd, double yEnd, COLORREF lineColour, int lineWidth, BOOL fill,
           COLORREF fillColour) {
  if (WORD id; OutsideBuild(graph, &id)) return id;
  CreationDC dc(graph, hdc);
  const WORD axes[2] = {xAxisId, yAxisId};
  return PlaceArc(graph, NewPie(graph, dc.get(), lineColour, lineWidth, fill, fillColour), axes,
                  {left, top, right, bottom, xStart, yStart, xEnd, yEnd});
}

void DrawArc(GrDesc* graph, HDC hdc) {
  auto* arc = CurrentShape<ArcObj>(graph, TQOBJ_ARC);
  if (!arc) return;
  if (arc->fRecalc) MapArc(graph, arc);
  // Without a new pen the arc is drawn with the one selected before.
  SelectPenIndirect(graph, hdc, &arc->h.ld);
  SetBkMode(hdc, TRANSPARENT);
  const int32_t* p = arc->ptArc;
  Arc(hdc, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
}

void DrawPie(GrDesc* graph, HDC hdc) {
  auto* pie = CurrentShape<PieObj>(graph, TQOBJ_PIE);
  if (!pie) return;
  if (pie->fRecalc) MapArc(graph, reinterpret_cast<ArcObj*>(pie));
  SelectAreaTools(graph, hdc, &pie->h, pie->bFill != 0, pie->crFill);
  const int32_t* p = pie->ptArc;
  Pie(hdc, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
}
