/*
 * Draws one-pixel lines and nested bevel rings on a device context. DrawLine and DrawBevelLines
 * only build point lists; DrawPolyline does the drawing and is the one place that creates, selects
 * and deletes a pen.
 */
#include "bevel_lines.h"

#include <win32/gdi_select.h>

namespace tqcontrols {

void DrawPolyline(HDC dc, COLORREF color, const POINT* points, int count) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  ScopedSelect select(dc, pen);
  Polyline(dc, points, count);
  // The pen has to leave the DC here, before the scope ends, because GDI does not delete a pen
  // that is still selected.
  select.Restore();
  DeleteObject(pen);
}

void DrawLine(HDC dc, COLORREF color, int x0, int y0, int x1, int y1) {
  const POINT points[] = {{x0, y0}, {x1, y1}};
  DrawPolyline(dc, color, points, 2);
}

void DrawBevelLines(HDC dc, const RECT& r, int depth, COLORREF topLeft, COLORREF bottomRight) {
  for (int i = 0; i < depth; ++i) {
    const POINT ring[] = {{r.right - 1 - i, r.top + i}, {r.left + i, r.top + i}, {r.left + i, r.bottom - 1 - i}};
    DrawPolyline(dc, topLeft, ring, 3);
  }
  for (int i = 0; i < depth; ++i) {
    const POINT ring[] = {
        {r.left + i, r.bottom - 1 - i}, {r.right - 1 - i, r.bottom - 1 - i}, {r.right - 1 - i, r.top + i}};
    DrawPolyline(dc, bottomRight, ring, 3);
  }
}

}  // namespace tqcontrols
