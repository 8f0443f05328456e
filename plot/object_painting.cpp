// The painting pass of a graph and the invalidation of an object's area.
#include "chart_internal.h"

#include <win32/gdi.h>
#include <win32/gdi_select.h>
#include <win32/user.h>

#include <utility>

using namespace tqchart;

namespace {

// Tested again before each object, so a pass can stop between two objects but not within one.
bool Aborted() { return g_top && g_top->bAbort; }

// Draw functions receive only the graph and the DC, so the slot number and current object are set
// in the graph before the call.
void DrawObjectInSlot(GrDesc* graph, HDC hdc, int slot) {
  ObjDesc* obj = ObjectTable(graph)[slot];
  graph->nObjects = static_cast<uint16_t>(slot);
  graph->lpCurObj = obj;
  if (obj->lpfnDraw) obj->lpfnDraw(graph, hdc);
}

}  // namespace

// The first pass draws axes and the second the remaining objects, except plots and lines, so axes
// lie beneath them.
void ObjectInterpreter(GrDesc* graph, HDC hdc) {
  if (Aborted() || graph->bNoDraw) return;
  WGSetPlotArea(graph, hdc, 0, 0, 0, 0, 0, 0);
  const uint16_t count = graph->nObjects;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < graph->nObjCap; ++i) {
      // Leaves only the inner loop, so the restoring of nObjects at the end is still reached.
      if (Aborted()) break;
      ObjDesc* obj = ObjectTable(graph)[i];
      if (!obj || !obj->bVisible || !obj->fPaint) continue;
      bool axis = obj->wType == TQOBJ_AXIS;
      if (pass == 0 ? !axis : (axis || obj->wType == TQOBJ_PLOT || obj->wType == TQOBJ_LINE)) continue;
      DrawObjectInSlot(graph, hdc, i);
    }
  }
  if (graph->bBorder && !Aborted()) {
    if (SelectPenIndirect(graph, hdc, &graph->ldBorder)) {
      // The hollow brush keeps Rectangle from filling over what was just painted.
      ScopedSelect hollow(hdc, GetStockObject(NULL_BRUSH));
      Rectangle(hdc, 0, 0, graph->xEL, graph->yEL);
    }
  }
  // DrawObjectInSlot overwrote the object count with slot numbers.
  graph->nObjects = count;
}

void InvalidateObject(GrDesc* graph, ObjDesc* obj) {
  if (!graph || !obj || !graph->hWnd) return;
  RECT area;
  if (obj->wType == TQOBJ_PLOT) {
    area = graph->rcPlot;
    area.left += graph->xPix;
  } else {
    area = obj->rcObj;
    // A shape's corners may stand in either order; unsorted, the margins below would shrink the
    // area instead of widening it.
    if (area.left > area.right) std::swap(area.left, area.right);
    if (area.top > area.bottom) std::swap(area.top, area.bottom);
    area.left -= 20 * graph->xPix;
    area.right += 20 * graph->xPix;
    area.top -= 4 * graph->yPix;
    area.bottom += 4 * graph->yPix;
  }
  HDC hdc = GetMappedDC(graph);
  LPtoDP(hdc, reinterpret_cast<POINT*>(&area), 2);
  ReleaseMappedDC(graph, hdc);
  InvalidateRect(graph->hWnd, &area, FALSE);
}
