// Closed polygons through the caller's vertices. The polygon keeps its own
// logical vertices; one in data coordinates also keeps the caller's arrays
// and reads them again whenever its axes change.
#include "shapes.h"

#include <win32/gdi.h>

using namespace tqchart;

namespace {

// A polygon of `count` vertices, still without their positions; null after
// an error (the table is then as it was).
PolygonObj* NewPolygon(GrDesc* graph, HDC hdc, const char* creator, const double* x, const double* y, int count,
                       COLORREF lineColour, int lineWidth, BOOL fill, COLORREF fillColour) {
  // PolygonExtent starts from vertex 0, so a polygon needs at least one vertex.
  if (!x || !y || count < 1) {
    ErrHdlr(TQERR_BAD_ARGUMENT, 2, creator);
    return nullptr;
  }
  auto* polygon = NewShape<PolygonObj>(graph, TQOBJ_POLYGON, 6, DrawPolygon);
  if (!polygon) return nullptr;
  polygon->hPoints = static_cast<POINT*>(AllocBlock(sizeof(POINT) * static_cast<size_t>(count)));
  if (!polygon->hPoints) {
    ErrHdlr(TQERR_NO_MEMORY, 0, nullptr);
    // The object count is stepped only when a creator finishes, so the half-made record still sits
    // in the slot after it. With 7 objects in the graph it is deleted as object 8.
    WGDeleteObject(graph, static_cast<WORD>(graph->nObjects + 1));
    return nullptr;
  }
  polygon->nVertices = count;
  SetLine(&polygon->h.ld, hdc, lineColour, PS_SOLID, lineWidth);
  polygon->crFill = fillColour;
  polygon->bFill = fill ? 1 : 0;
  return polygon;
}

}  // namespace

WORD WGPolygonNorm(GrDesc* graph, HDC hdc, double* x, double* y, int count, COLORREF lineColour, int lineWidth,
                   BOOL fill, COLORREF fillColour) {
  if (WORD id; OutsideBuild(graph, &id)) return id;
  CreationDC dc(graph, hdc);
  PolygonObj* polygon =
      NewPolygon(graph, dc.get(), "WGPolygonNorm", x, y, count, lineColour, lineWidth, fill, fillColour);
  if (!polygon) return 0;
  // The fractions become logical positions once, here. The caller's arrays are not stored, so they
  // need not outlive this call.
  for (int i = 0; i < count; ++i) polygon->hPoints[i] = POINT{NormX(graph, x[i]), NormY(graph, y[i])};
  PolygonExtent(polygon);
  return StepObjectCount(graph);
}

WORD WGPolygon(GrDesc* graph, HDC hdc, WORD xAxisId, WORD yAxisId, double* x, double* y, int count,
               COLORREF lineColour, int lineWidth, BOOL fill, COLORREF fillColour) {
  if (WORD id; OutsideBuild(graph, &id)) return id;
  CreationDC dc(graph, hdc);
  PolygonObj* polygon = NewPolygon(graph, dc.get(), "WGPolygon", x, y, count, lineColour, lineWidth, fill, fillColour);
  if (!polygon) return 0;
  polygon->h.wXAxis = xAxisId;
  polygon->h.wYAxis = yAxisId;
  // The pointers are kept, not the values. Both arrays must stay in place with at least `count`
  // elements for as long as the polygon can be remapped.
  polygon->pdX = x;
  polygon->pdY = y;
  if (AxesInTable(graph, xAxisId, yAxisId)) MapPolygon(graph, polygon);
  PolygonExtent(polygon);
  return StepObjectCount(graph);
}

void DrawPolygon(GrDesc* graph, HDC hdc) {
  auto* polygon = CurrentShape<PolygonObj>(graph, TQOBJ_POLYGON);
  if (!polygon) return;
  // Remapping waits for the draw. MapPolygon clears the flag, so later draws reuse the stored
  // vertices until it is set again.
  if (polygon->fRecalc) MapPolygon(graph, polygon);
  if (!polygon->hPoints || polygon->nVertices < 1) return;
  SelectAreaTools(graph, hdc, &polygon->h, polygon->bFill != 0, polygon->crFill);
  // ALTERNATE fills the areas enclosed an odd number of times, so the centre of a five-pointed
  // star drawn in one stroke stays unfilled. Polygon joins the last vertex to the first by itself.
  SetPolyFillMode(hdc, ALTERNATE);
  Polygon(hdc, polygon->hPoints, polygon->nVertices);
}
