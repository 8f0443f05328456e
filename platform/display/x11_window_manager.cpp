// Living with a window manager on an X11 screen.
#include "x11_window_manager.h"

#include <X11/Xatom.h>

namespace w32d {

namespace {

// The window a window-typed property of `w` names; 0 when it has none or the window is gone.
::Window WindowProperty(::Display *dpy, ::Window w, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  // The window named may be gone already: the error that brings is no fault here.
  XErrorHandler previous = XSetErrorHandler([](::Display *, XErrorEvent *) { return 0; });
  XSync(dpy, False);
  int status = XGetWindowProperty(dpy, w, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data);
  XSync(dpy, False);
  XSetErrorHandler(previous);
  ::Window named = 0;
  if (status == Success && data && type == XA_WINDOW && format == 32 && count == 1)
    named = static_cast<::Window>(*reinterpret_cast<unsigned long *>(data));
  if (data) XFree(data);
  return named;
}

}  // namespace

bool X11WindowManagerRunning(::Display *dpy) {
  const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
  const ::Window child = WindowProperty(dpy, DefaultRootWindow(dpy), check);
  return child != 0 && WindowProperty(dpy, child, check) == child;
}

}  // namespace w32d
