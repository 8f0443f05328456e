// The bevel both display controls draw: `depth` one-pixel rings inside a
// rectangle, each ring's top and left edges in one colour and its bottom and
// right edges in the other.
#pragma once

#include <win32/gdi.h>

namespace tqcontrols {

// Ring i (0 outermost): topLeft from (right-1-i, top+i) to (left+i, top+i) to
// (left+i, bottom-1-i); after all those, bottomRight from (left+i, bottom-1-i)
// to (right-1-i, bottom-1-i) to (right-1-i, top+i). Lines leave out their end
// points. The DC's pen selection is restored.
void DrawBevelLines(HDC dc, const RECT& rect, int depth, COLORREF topLeft, COLORREF bottomRight);

// A one-pixel solid line from (x0, y0) to (x1, y1), leaving out the end point.
void DrawLine(HDC dc, COLORREF color, int x0, int y0, int x1, int y1);
// An open polyline through points[0..count) in one colour (the last point left out).
void DrawPolyline(HDC dc, COLORREF color, const POINT* points, int count);

}  // namespace tqcontrols
