// Whether the program knows where a top-level window of its own is: its window rectangle is where the server
// shows the X window (the place a window manager gave it, or a move from outside, has come back to it).
#pragma once

#include <katesting/xvfb.h>
#include <win32/user.h>

namespace katesting {

inline bool PlacedAsShown(Display *display, HWND window, unsigned long xid) {
  RECT own{};
  if (!GetWindowRect(window, &own)) return false;
  const RECT shown = ScreenRectOf(display, xid);
  return EqualRect(&own, &shown) != FALSE;
}

}  // namespace katesting
