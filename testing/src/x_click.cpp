// Clicks through the XTest extension, as a user's mouse would make them.
#include <katesting/xvfb.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace katesting {

void XTestClick(Display *display, int x, int y) {
  XTestFakeMotionEvent(display, -1, x, y, 0);
  XTestFakeButtonEvent(display, 1, True, 0);
  XTestFakeButtonEvent(display, 1, False, 0);
  XFlush(display);
}

}  // namespace katesting
