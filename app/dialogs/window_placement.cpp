/*
 * Moves windows without resizing them, working in screen coordinates. AlignWindowToControl turns
 * an anchor into a point and passes it to PlaceWindowCorner, which works out the top-left corner
 * from the window's size. That method and MoveWindowToCursor both end in MoveTo. With an unknown
 * code, or when the window's or the control's rectangle cannot be read, the window stays where it
 * is.
 */
#include "window_placement.h"

namespace {
// Moves the window to the screen position (x, y), keeping its size.
void MoveTo(HWND wnd, int x, int y, const RECT& r, BOOL repaint) {
  POINT p{x, y};
  HWND parent = GetParent(wnd);
  // MoveWindow expects parent client coordinates for a child window but screen coordinates for a
  // top-level one. GetParent also returns the owner of a popup, so the style has to be tested as
  // well.
  if (parent && (GetWindowLongA(wnd, GWL_STYLE) & WS_CHILD)) ScreenToClient(parent, &p);
  MoveWindow(wnd, p.x, p.y, r.right - r.left, r.bottom - r.top, repaint);
}
}  // namespace

void MoveWindowToCursor(HWND wnd) {
  POINT cursor;
  RECT r;
  if (!GetCursorPos(&cursor) || !GetWindowRect(wnd, &r)) return;
  int x = cursor.x, y = cursor.y;
  int w = r.right - r.left, h = r.bottom - r.top;
  RECT parentRect;
  HWND parent = GetParent(wnd);
  if (parent && GetWindowRect(parent, &parentRect)) {
    // With x = 900, a width of 300 and a parent edge at 1000, x moves back by 200 to 700.
    if (x + w > parentRect.right) x -= x + w - parentRect.right;
    if (y + h > parentRect.bottom) y -= y + h - parentRect.bottom;
  }
  MoveTo(wnd, x, y, r, TRUE);
}

void AlignWindowToControl(HWND wnd, int corner, HWND control, int anchor) {
  RECT c;
  if (!GetWindowRect(control, &c)) return;
  POINT p;
  switch (anchor) {
    case kPlaceLeftTop: p = {c.left, c.top}; break;
    case kPlaceLeftMiddle: p = {c.left, (c.top + c.bottom) / 2}; break;
    case kPlaceLeftBottom: p = {c.left, c.bottom}; break;
    case kPlaceRightTop: p = {c.right, c.top}; break;
    case kPlaceRightMiddle: p = {c.right, (c.top + c.bottom) / 2}; break;
    case kPlaceRightBottom: p = {c.right, c.bottom}; break;
    default: return;
  }
  PlaceWindowCorner(wnd, corner, p);
}

void PlaceWindowCorner(HWND wnd, int corner, POINT point) {
  RECT r;
  if (!GetWindowRect(wnd, &r)) return;
  int w = r.right - r.left, h = r.bottom - r.top;
  int x, y;
  switch (corner) {
    case kPlaceLeftTop: x = point.x; y = point.y; break;
    case kPlaceLeftMiddle: x = point.x; y = point.y - h / 2; break;
    case kPlaceLeftBottom: x = point.x; y = point.y - h; break;
    case kPlaceRightTop: x = point.x - w; y = point.y; break;
    case kPlaceRightMiddle: x = point.x - w / 2; y = point.y; break;
    case kPlaceRightBottom: x = point.x - w; y = point.y - h; break;
    default: return;
  }
  MoveTo(wnd, x, y, r, TRUE);
}
