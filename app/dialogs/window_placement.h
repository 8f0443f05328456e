// Placing dialogs and popups at the cursor or beside a control (screen
// coordinates).
#pragma once
#include <win32/user.h>

// Corner and anchor codes.
enum PlacementPoint {
  kPlaceLeftTop = 2,
  kPlaceLeftMiddle = 3,
  kPlaceLeftBottom = 4,
  kPlaceRightTop = 5,
  kPlaceRightMiddle = 6,  // as a window corner: the centre of the top edge
  kPlaceRightBottom = 7,
};

// Top-left corner at the mouse, pulled back inside the parent's right and
// bottom edges.
void MoveWindowToCursor(HWND wnd);
// Puts the window's `corner` on the `anchor` point of the control's window rectangle.
void AlignWindowToControl(HWND wnd, int corner, HWND control, int anchor);
// Puts the window's `corner` on `point`: 2 top-left, 3 left-middle,
// 4 bottom-left, 5 top-right, 6 top-centre, 7 bottom-right.
void PlaceWindowCorner(HWND wnd, int corner, POINT point);
