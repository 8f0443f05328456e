// Where a control draws a text of its own and the pixels that text covers, as drawn.
#include "controls_internal.h"

#include <win32/control_texts.h>

using namespace w32c;

namespace {
// The room a control gives one of its texts (client coordinates) and the pixels that text covers, unclipped;
// false for controls that draw no such text. Index 0 is a button's or static control's own text and a closed
// drop-down list box's chosen item; a list view's column headings are indexed by column.
bool TextLayout(HWND control, int index, RECT *room, RECT *ink) {
  char cls[32] = {};
  GetClassNameA(control, cls, sizeof cls);
  UINT format = 0;
  std::string text;
  bool drawsText = false;
  if (EqualNoCase(cls, WC_LISTVIEW)) {
    drawsText = ListHeadingLayout(control, index, room, &text, &format);
  } else if (index == 0) {
    if (EqualNoCase(cls, "ComboBox")) {
      drawsText = ComboTextLayout(control, room, &text, &format);
    } else {
      drawsText = EqualNoCase(cls, "Button")   ? ButtonTextLayout(control, room, &format)
                  : EqualNoCase(cls, "Static") ? StaticTextLayout(control, room, &format)
                                               : false;
      // The room is the control's only where it draws a text; else it is still what the caller gave.
      if (!drawsText) return false;
      text = WindowText(control);
      RECT client;
      GetClientRect(control, &client);
      IntersectRect(room, room, &client);
    }
  }
  if (!drawsText) return false;
  *ink = ControlTextInk(FontOf(control), text, *room, format);
  return true;
}
}  // namespace

BOOL W32GetControlTextFit(HWND control, RECT *room, SIZE *needed) {
  if (!IsWindow(control) || !room || !needed) return FALSE;
  RECT ink;
  if (!TextLayout(control, 0, room, &ink)) return FALSE;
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
  if (!TextLayout(control, 0, &room, ink)) return FALSE;
  RECT client;
  GetClientRect(control, &client);
  if (ink->right > ink->left) IntersectRect(ink, ink, &client);
  return TRUE;
}

BOOL W32GetControlTextPlace(HWND control, int index, RECT *room, RECT *ink) {
  if (!IsWindow(control) || !room || !ink) return FALSE;
  return TextLayout(control, index, room, ink) ? TRUE : FALSE;
}
