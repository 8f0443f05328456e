// Elliptic arcs and pie slices: a bounding box, a start and an end point.
// Both are mapped once at creation; they keep their place when the axes
// change later.
#include "shapes.h"

#include <win32/gdi.h>

using namespace tqchart;

namespace {

// Fills the logical values from eight fractions of the graph.
void PlaceNorm(GrDesc* graph, int32_t* pt, const double (&v)[8]) {
  for (int i = 0; i < 8; i += 2) {
    pt[i] = NormX(graph, v[i]);
    pt[i + 1] = NormY(graph, v[i + 1]);
  }
}

// Stores the eight data values and maps them through the axes.
void PlaceInData(GrDesc* graph, ArcObj* arc, WORD xAxisId, WORD yAxisId, const double (&v)[8]) {
  arc->h.wXAxis = xAxisId;
  arc->h.wYAxis = yAxisId;
  for (int i = 0; i < 8; ++i) arc->dArc[i] = v[i];
  if (AxesInTable(graph, xAxisId, yAxisId)) MapArc(graph, arc);
}

RECT Box(const int32_t* pt) { return RECT{pt[0], pt[1], pt[2], pt[3]}; }

PieObj* NewPie(GrDesc* graph, HDC hdc, COLORREF lineColour, int lineWidth, BOOL fill, COLORREF fillColour) {
  auto* pie = NewShape<PieObj>(graph, TQOBJ_PIE, 0, DrawPie);
  if (!pie) return nullptr;
  SetLine(&pie->h.ld, hdc, lineColour, PS_SOLID, lineWidth);
  pie->crFill = fillColour;
  pie->bFill = fill ? 1 : 0;
  return pie;
}

}  // namespace

WORD WGArcNorm(GrDesc* graph, HDC, double left, double top, double right, double bottom, double xStart, double yStart,
               double xEnd, double yEnd) {
  if (!graph) return 0;
  if (!graph->bBuilding) return StepObjectCount(graph);
  auto* arc = NewShape<ArcObj>(graph, TQOBJ_ARC, 3, DrawArc);
  if (!arc) return 0;
  PlaceNorm(graph, arc->ptArc, {left, top, right, bottom, xStart, yStart, xEnd, yEnd});
  arc->h.rcObj = Box(arc->ptArc);
  return StepObjectCount(graph);
}

WORD WGArc(GrDesc* graph, HDC, WORD xAxisId, WORD yAxisId, double left, double top, double right, double bottom,
           double xStart, double yStart, double xEnd, double yEnd) {
  if (!graph) return 0;
  if (!graph->bBuilding) return StepObjectCount(graph);
  auto* arc = NewShape<ArcObj>(graph, TQOBJ_ARC, 3, DrawArc);
  if (!arc) return 0;
  PlaceInData(graph, arc, xAxisId, yAxisId, {left, top, right, bottom, xStart, yStart, xEnd, yEnd});
  return StepObjectCount(graph);
}

WORD WGPieNorm(GrDesc* graph, HDC hdc, double left, double top, double right, double bottom, double xStart,
               double yStart, double xEnd, double yEnd, COLORREF lineColour, int lineWidth, BOOL fill,
               COLORREF fillColour) {
  if (!graph) return 0;
  if (!graph->bBuilding) return StepObjectCount(graph);
  CreationDC dc(graph, hdc);
  PieObj* pie = NewPie(graph, dc.get(), lineColour, lineWidth, fill, fillColour);
  if (!pie) return 0;
  PlaceNorm(graph, pie->ptArc, {left, top, right, bottom, xStart, yStart, xEnd, yEnd});
  pie->h.rcObj = Box(pie->ptArc);
  return StepObjectCount(graph);
}

WORD WGPie(GrDesc* graph, HDC hdc, WORD xAxisId, WORD yAxisId, double left, double top, double right, double bottom,
           double xStart, double yStart, double xEnd, double yEnd, COLORREF lineColour, int lineWidth, BOOL fill,
           COLORREF fillColour) {
  if (!graph) return 0;
  if (!graph->bBuilding) return StepObjectCount(graph);
  CreationDC dc(graph, hdc);
  PieObj* pie = NewPie(graph, dc.get(), lineColour, lineWidth, fill, fillColour);
  if (!pie) return 0;
  // A pie's record begins as an arc's does.
  PlaceInData(graph, reinterpret_cast<ArcObj*>(pie), xAxisId, yAxisId,
              {left, top, right, bottom, xStart, yStart, xEnd, yEnd});
  return StepObjectCount(graph);
}

void DrawArc(GrDesc* graph, HDC hdc) {
  ObjDesc* obj = graph ? graph->lpCurObj : nullptr;
  if (!obj || obj->wType != TQOBJ_ARC) return;
  auto* arc = reinterpret_cast<ArcObj*>(obj);
  if (arc->fRecalc) MapArc(graph, arc);
  // Without a new pen the arc is drawn with the one selected before.
  SelectPenIndirect(graph, hdc, &obj->ld);
  SetBkMode(hdc, TRANSPARENT);
  const int32_t* p = arc->ptArc;
  Arc(hdc, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
}

void DrawPie(GrDesc* graph, HDC hdc) {
  ObjDesc* obj = graph ? graph->lpCurObj : nullptr;
  if (!obj || obj->wType != TQOBJ_PIE) return;
  auto* pie = reinterpret_cast<PieObj*>(obj);
  if (pie->fRecalc) MapArc(graph, reinterpret_cast<ArcObj*>(pie));
  SelectFill(graph, hdc, pie->bFill != 0, pie->crFill);
  SelectOutline(graph, hdc, &obj->ld);
  const int32_t* p = pie->ptArc;
  Pie(hdc, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
}
