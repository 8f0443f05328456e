/*
 * Paints the layers from back to front on a copy of the item's rectangle, then undoes the
 * two-pixel inset so that the focus rectangle runs along the outer edge.
 */
#include "ColorSwatch.h"

#include <win32/gdi.h>
#include <win32/user.h>

void DrawColorSwatch(const DRAWITEMSTRUCT* item, COLORREF colour) {
  RECT r = item->rcItem;
  HBRUSH face = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
  ::FillRect(item->hDC, &r, face);
  ::DeleteObject(face);
  ::InflateRect(&r, -2, -2);
  HBRUSH fill = ::CreateSolidBrush(colour);
  ::FillRect(item->hDC, &r, fill);
  ::DeleteObject(fill);
  ::DrawEdge(item->hDC, &r, EDGE_SUNKEN, BF_RECT);
  if (item->itemState & ODS_FOCUS) {
    ::InflateRect(&r, 2, 2);
    ::DrawFocusRect(item->hDC, &r);
  }
}
