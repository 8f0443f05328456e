// Minimised windows that show as small captions where no window manager keeps them: each is marked on its X
// window, so that the programs of ours beside it on the screen leave its place to it.
#pragma once

#include <win32/types.h>

#include <X11/Xlib.h>

#include <functional>
#include <vector>

namespace w32d {

void MarkSmallCaption(::Display *dpy, ::Window xid, bool small);

// Where the marked windows of other programs stand on the screen, as shown now (`ours` tells the program's
// own windows, which it knows itself).
std::vector<RECT> OthersSmallCaptions(::Display *dpy, ::Window root, const std::function<bool(::Window)> &ours);

}  // namespace w32d
