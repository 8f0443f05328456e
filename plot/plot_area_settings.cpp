// Axis defaults of a graph (ranges, scales, crossings) and the plot
// rectangle accessors.
#include "chart_internal.h"

#include <cmath>

using namespace tqchart;

void WGScalePlotArea(GrDesc* graph, double xMin, double yMin, double xMax, double yMax) {
  // Equal or incomparable bounds leave the ranges as they were.
  if (!(xMin < xMax || xMin > xMax) || !(yMin < yMax || yMin > yMax)) {
    ErrHdlr(TQERR_EQUAL_BOUNDS, 0, nullptr);
    return;
  }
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
