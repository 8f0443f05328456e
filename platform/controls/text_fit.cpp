// Whether a button's or a static control's own text fits the room the control gives it, as drawn.
#include "controls_internal.h"

using namespace w32c;

namespace {
// The room a control gives its own text (client coordinates) and the pixels that text covers; false for
// controls that draw none.
bool TextLayout(HWND control, RECT *room, RECT *ink) {
  char cls[32] = {};
  GetClassNameA(control, cls, sizeof cls);
  UINT format = 0;
  bool drawsText = EqualNoCase(cls, "Button")   ? ButtonTextLayout(control, room, &format)
                   : EqualNoCase(cls, "Static") ? StaticTextLayout(control, room, &format)
                                                : false;
  if (!drawsText) return false;
  RECT client;
  GetClientRect(control, &client);
  IntersectRect(room, room, &client);
  *ink = ControlTextInk(FontOf(control), WindowText(control), *room, format);
  return true;
}
}  // namespace

BOOL W32GetControlTextFit(HWND control, RECT *room, SIZE *needed) {
  if (!IsWindow(control) || !room || !needed) return FALSE;
  RECT ink;
  if (!TextLayout(control, room, &ink)) return FALSE;
  // The ink's size when it lies in the room; else the size of the room and the ink together.
  RECT both = ink;
  bool inside = ink.left >= room->left && ink.top >= room->top && ink.right <= room->right && ink.bottom <= room->bottom;
  if (ink.right > ink.left && !inside) UnionRect(&both, room, &ink);
  *needed = SIZE{both.right - both.left, both.bottom - both.top};
  return TRUE;
}

BOOL W32GetControlTextInk(HWND control, RECT *ink) {
  if (!IsWindow(control) || !ink) return FALSE;
  RECT room;
  if (!TextLayout(control, &room, ink)) return FALSE;
  RECT client;
  GetClientRect(control, &client);
  if (ink->right > ink->left) IntersectRect(ink, ink, &client);
  return TRUE;
}
