// Lines between two points, in normalised or data coordinates. A paint does
// not draw them; they are drawn by the redraw of one plot or object.
#include "shapes.h"

#include <win32/gdi.h>

using namespace tqchart;

WORD WGLineNorm(GrDesc* graph, HDC, double x1, double y1, double x2, double y2) {
  if (!graph) return 0;
  auto* line = NewShape<LineObj>(graph, TQOBJ_LINE, 3, DrawLine);
  if (!line) return 0;
  line->h.rcObj = RECT{NormX(graph, x1), NormY(graph, y1), NormX(graph, x2), NormY(graph, y2)};
  SetEnds(graph, &line->h);
  return StepObjectCount(graph);
}

WORD WGLine(GrDesc* graph, HDC, WORD xAxisId, WORD yAxisId, double x1, double y1, double x2, double y2) {
  if (WORD id; OutsideBuild(graph, &id)) return id;
  auto* line = NewShape<LineObj>(graph, TQOBJ_LINE, 3, DrawLine);
  if (!line) return 0;
  MapTwoPoints(graph, reinterpret_cast<TwoPointShape*>(line), xAxisId, yAxisId, x1, y1, x2, y2);
  SetEnds(graph, &line->h);
  return StepObjectCount(graph);
}

void DrawLine(GrDesc* graph, HDC hdc) {
  auto* line = CurrentShape<LineObj>(graph, TQOBJ_LINE);
  if (!line) return;
  if (line->fRecalc) {
    RemapTwoPoints(graph, reinterpret_cast<TwoPointShape*>(line));
    SetEnds(graph, &line->h);
  }
  if (!SelectPenIndirect(graph, hdc, &line->h.ld)) return;
  SetBkMode(hdc, TRANSPARENT);
  MoveToEx(hdc, line->rcEnds.left, line->rcEnds.top, nullptr);
  LineTo(hdc, line->rcEnds.right, line->rcEnds.bottom);
}
