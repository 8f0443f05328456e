// Device contexts of graph windows, mapped for the graph, and invalidation.
#include "chart_internal.h"

#include <win32/gdi.h>
#include <win32/user.h>

namespace tqchart {

HDC GetMappedDC(GrDesc* graph) {
  HDC hdc = graph->hWnd ? GetDC(graph->hWnd) : CreateCompatibleDC(nullptr);
  if (hdc) MapGraph(graph, hdc);
  return hdc;
}

void ReleaseMappedDC(GrDesc* graph, HDC hdc) {
  if (!hdc) return;
  if (graph->hWnd) ReleaseDC(graph->hWnd, hdc);
  else DeleteDC(hdc);
}

void InvalidateGraph(GrDesc* graph, BOOL erase) {
  if (graph && graph->hWnd) InvalidateRect(graph->hWnd, nullptr, erase);
}

}  // namespace tqchart
