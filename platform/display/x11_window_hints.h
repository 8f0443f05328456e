// What an X window tells the desktop about itself: the program it belongs to, its name, its icon, what
// kind of window it is and which window it belongs to, and how it takes the keyboard focus.
#pragma once

#include "display.h"

#include <X11/Xlib.h>

#include <string>

namespace w32d {

// Sets the properties of a new managed top-level window before it is first mapped: WM_CLASS,
// WM_CLIENT_MACHINE, _NET_WM_PID, WM_HINTS (it takes input), WM_PROTOCOLS (WM_DELETE_WINDOW,
// WM_TAKE_FOCUS), WM_TRANSIENT_FOR `ownerXid` when it has an owner, _NET_WM_WINDOW_TYPE, its
// names and its icon. Nothing for a window the window manager does not manage (`popup`).
void SetWindowHints(::Display *dpy, ::Window xid, const NativeWindow &window, ::Window ownerXid);

// WM_NAME, WM_ICON_NAME, _NET_WM_NAME and _NET_WM_ICON_NAME: the window's text in UTF-8.
void SetWindowTitle(::Display *dpy, ::Window xid, const std::string &title);

// _NET_WM_ICON from 32-bit ARGB pixels, rows top-down; removed when there are none.
void SetWindowIcon(::Display *dpy, ::Window xid, const WindowIcon &icon);

// The name and class of the program in WM_CLASS: RESOURCE_NAME when set, else the name the program
// was started by; the class is the name with its first letter upper case.
std::string ProgramResourceName();

}  // namespace w32d
