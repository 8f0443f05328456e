// Axis defaults of a graph (ranges, scales, crossings) and the plot
// rectangle accessors.
#include "chart_internal.h"

#include <cmath>

#include <tqlog.h>

using namespace tqchart;

namespace {

// Equal bounds become a small range around their value, so that a graph can
// always be drawn; the error is noted for the caller but does not stop drawing.
void WidenEqualBounds(double* low, double* high) {
  if (*low != *high) return;
  double half = *low != 0 ? std::fabs(*low) * 0.01 : 1.0;
  *low -= half;
  *high += half;
  g_lastError = TQERR_EQUAL_BOUNDS;
  _log(128, "WGScalePlotArea: equal bounds widened to %g .. %g\n", *low, *high);
}

}  // namespace

void WGScalePlotArea(GrDesc* graph, double xMin, double yMin, double xMax, double yMax) {
  // Bounds that are not numbers, or whose span is not, leave the ranges as they were.
  if (!std::isfinite(xMax - xMin) || !std::isfinite(yMax - yMin)) {
    g_lastError = TQERR_EQUAL_BOUNDS;
    _log(1, "WGScalePlotArea: bounds %g .. %g, %g .. %g refused\n", xMin, xMax, yMin, yMax);
    return;
  }
  WidenEqualBounds(&xMin, &xMax);
  WidenEqualBounds(&yMin, &yMax);
  graph->dXMin = xMin;
  graph->dXMax = xMax;
  graph->dYMin = yMin;
  graph->dYMax = yMax;
  graph->dLogRange[0] = xMin;
  graph->dLogRange[1] = xMax;
  graph->dLogRange[2] = yMin;
  graph->dLogRange[3] = yMax;
  ScaleLog(&graph->dLogRange[0], &graph->dLogRange[1]);
  ScaleLog(&graph->dLogRange[2], &graph->dLogRange[3]);
}

void WGSetAxesScale(GrDesc* graph, WORD xScale, WORD yScale) {
  graph->nXScale = xScale;
  graph->nYScale = yScale;
}

void WGSetXYIntercepts(GrDesc* graph, double x, double y) {
  graph->dXIntercept = x;
  graph->dYIntercept = y;
}

void WGGetPlotRect(GrDesc* graph, RECT* rect) { *rect = graph->rcPlot; }

void WGChangePlotRect(GrDesc* graph, const RECT* rect) {
  graph->rcPlot = *rect;
  ForceAllLinesUpdate(graph);
  InvalidateGraph(graph, TRUE);
}

void WGSetBkBitmap(GrDesc* graph, HBITMAP bitmap) { graph->hBkBitmap = bitmap; }
