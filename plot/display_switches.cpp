// Graph display switches: thousands suffix on horizontal labels, painting
// off, transparent background, unpainted edge strips and disabled bars.
// Each only stores its switch; painting reads it.
#include "chart_internal.h"

void WGSetUseK(GrDesc* graph, BOOL on) {
  if (graph) graph->bUseK = on;
}

void WGSetNoDraw(GrDesc* graph, BOOL on) {
  if (graph) graph->bNoDraw = on;
}

void WGSetTransparentBkgd(GrDesc* graph, BOOL on) {
  if (graph) graph->bTransparent = on;
}

void WGSetClipBorder(GrDesc* graph, BOOL on) {
  if (graph) graph->bClipBorder = on;
}

void WGSetDisabledBars(GrDesc* graph, int count) {
  if (graph) graph->nDisabledBars = static_cast<uint16_t>(count);
}
