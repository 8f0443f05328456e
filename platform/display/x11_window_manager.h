// Living with a window manager on an X11 screen (the desktop conventions of ICCCM and EWMH).
#pragma once

#include <X11/Xlib.h>

namespace w32d {

// Whether a window manager that follows the desktop conventions runs on the display's default screen:
// the root window's _NET_SUPPORTING_WM_CHECK names a window whose own _NET_SUPPORTING_WM_CHECK names
// itself (a stale property left by a window manager that has gone names a window that is gone, or one
// without it).
bool X11WindowManagerRunning(::Display *dpy);

}  // namespace w32d
