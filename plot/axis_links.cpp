// Links between axes (twins of equal range, partners across) and between
// plots and their axes.
#include "chart_internal.h"

using namespace tqchart;

namespace {

// Keeps axes that belong together in step, using object ids stored in their headers. ConnectAxes
// sets wXAxis between axes of the same direction with identical ranges, and wYAxis from an axis to
// a partner of the other direction. UpdateAxisStyle later copies a changed axis along the wXAxis
// chain, and at each stop to the partners that point there. ConnectAxLine ties a plot to its two
// axes in the same way. Ids are table index plus one, and 0 means no link.
bool SameRanges(const AxisDesc& a, const AxisDesc& b) {
  return a.xMin == b.xMin && a.xMax == b.xMax && a.yMin == b.yMin && a.yMax == b.yMax;
}

void PropagateToPartners(GrDesc* graph, WORD sourceId, const AxisDesc& src) {
  for (int i = 0; i < graph->nObjCap; ++i) {
    AxisObj* p = GetAxisObj(graph, static_cast<WORD>(i + 1));
    // Takes axes of the other direction that name the source as their partner.
    if (!p || p->ax.isX == src.isX || p->h.wYAxis != sourceId) continue;
    p->ax.otherScale = src.scale;
    if (!src.isX) {
      p->ax.x0 = src.x0;
      p->ax.yMin = src.yMin;
      p->ax.yMax = src.yMax;
    } else {
      p->ax.y0 = src.y0;
      p->ax.xMin = src.xMin;
      p->ax.xMax = src.xMax;
    }
    AxisObj* source = GetAxisObj(graph, sourceId);
    // When the link is mutual, both crossing values are copied, not just the one chosen above.
    if (source && source->h.wYAxis == i + 1) {
      p->ax.x0 = src.x0;
      p->ax.y0 = src.y0;
    }
  }
}

}  // namespace

void ConnectAxes(GrDesc* graph) {
  if (!graph || !graph->hObjTable) return;
  int cap = graph->nObjCap;
  for (int a = 1; a <= cap; ++a) {
    AxisObj* A = GetAxisObj(graph, static_cast<WORD>(a));
    if (!A) continue;
    for (int b = a + 1; b <= cap; ++b) {
      AxisObj* B = GetAxisObj(graph, static_cast<WORD>(b));
      if (!B || B->ax.isX != A->ax.isX || !SameRanges(A->ax, B->ax)) continue;
      B->h.wXAxis = static_cast<WORD>(a);
      A->h.wXAxis = static_cast<WORD>(b);
    }
    for (int c = 1; c <= cap; ++c) {
      AxisObj* C = GetAxisObj(graph, static_cast<WORD>(c));
      // An existing partner is kept, so the lowest matching id wins.
      if (!C || C->ax.isX == A->ax.isX || C->h.wYAxis != 0) continue;
      // Partners are matched on the range of the axis being tested: an x axis joins a y axis when
      // both hold the same y limits.
      bool match = C->ax.isX ? C->ax.yMin == A->ax.yMin && C->ax.yMax == A->ax.yMax
                             : C->ax.xMin == A->ax.xMin && C->ax.xMax == A->ax.xMax;
      if (match) C->h.wYAxis = static_cast<WORD>(a);
    }
  }
}

void UpdateAxisStyle(GrDesc* graph, HGLOBAL axisHandle, AxisDesc* axis) {
  if (!graph || !graph->hObjTable || !axisHandle) return;
  WORD sourceId = 0;
  for (int i = 0; i < graph->nObjCap && !sourceId; ++i)
    if (ObjectTable(graph)[i] == axisHandle) sourceId = static_cast<WORD>(i + 1);
  if (!sourceId) return;
  const AxisDesc& src = *axis;
  PropagateToPartners(graph, sourceId, src);
  AxisObj* source = GetAxisObj(graph, sourceId);
  WORD id = source->h.wXAxis;
  // The links need not lead back to the source, so the guard ends the walk after at most nObjCap
  // steps.
  for (int guard = graph->nObjCap; id && id != sourceId && guard > 0; --guard) {
    AxisObj* twin = GetAxisObj(graph, id);
    if (!twin) break;
    twin->ax.xMin = src.xMin;
    twin->ax.xMax = src.xMax;
    twin->ax.yMin = src.yMin;
    twin->ax.yMax = src.yMax;
    twin->ax.logMin = src.logMin;
    twin->ax.logMax = src.logMax;
    twin->ax.scale = src.scale;
    PropagateToPartners(graph, id, twin->ax);
    id = twin->h.wXAxis;
  }
}

// Old links are cleared first, then the first axis whose limits equal the plot's exactly is taken
// for each direction. Returns 0 when both are found; with one found, that link is kept but the
// result is -1.
int32_t ConnectAxLine(GrDesc* graph, ObjDesc* obj) {
  PlotObj* plot = AsPlot(obj);
  if (!graph || !obj) return -1;
  obj->wXAxis = 0;
  obj->wYAxis = 0;
  if (!plot) return -1;
  for (int i = 1; i <= graph->nObjCap && !(obj->wXAxis && obj->wYAxis); ++i) {
    AxisObj* a = GetAxisObj(graph, static_cast<WORD>(i));
    if (!a) continue;
    if (!a->ax.isX && !obj->wYAxis) {
      if (a->ax.yMin == plot->dYMin && a->ax.yMax == plot->dYMax) obj->wYAxis = static_cast<WORD>(i);
    } else if (!obj->wXAxis && a->ax.xMin == plot->dXMin && a->ax.xMax == plot->dXMax) {
      obj->wXAxis = static_cast<WORD>(i);
    }
  }
  return obj->wXAxis && obj->wYAxis ? 0 : -1;
}
