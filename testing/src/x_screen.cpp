// Reading the screen of an X server.
#include <katesting/xvfb.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace katesting {

unsigned long RootPixel(Display *display, int x, int y) {
  XImage *img = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!img) return 0xFFFFFFFF;
  unsigned long p = XGetPixel(img, 0, 0) & 0xFFFFFF;
  XDestroyImage(img);
  return p;
}

}  // namespace katesting
