/*
 * Marks a window shown as a small caption with a property on it, and finds the marked windows of
 * other programs by going through the root's children. The property is the only link between the
 * programs, so both sides must use the same name, which Mark() gives.
 */
#include "x11_small_captions.h"

#include "x11_errors.h"

#include <X11/Xatom.h>

namespace w32d {

namespace {

Atom Mark(::Display *dpy) { return XInternAtom(dpy, "_W32_SMALL_CAPTION", False); }

bool Marked(::Display *dpy, ::Window w) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  // Only the property's presence matters: any type is accepted, and a missing property comes back
  // as Success with type None.
  const bool read = XGetWindowProperty(dpy, w, Mark(dpy), 0, 1, False, AnyPropertyType, &type, &format, &count,
                                       &after, &data) == Success;
  if (data) XFree(data);
  return read && type != None;
}

}  // namespace

void MarkSmallCaption(::Display *dpy, ::Window xid, bool small) {
  if (!small) {
    XDeleteProperty(dpy, xid, Mark(dpy));
    return;
  }
  // Xlib reads format 32 data as longs, so a 32-bit variable would be too short where long has 64
  // bits.
  const unsigned long one = 1;
  XChangeProperty(dpy, xid, Mark(dpy), XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char *>(&one),
                  1);
}

std::vector<RECT> OthersSmallCaptions(::Display *dpy, ::Window root, const std::function<bool(::Window)> &ours) {
  std::vector<RECT> out;
  // Another program's window may go at any moment between the question and its answer: what it would answer
  // then does not count.
  X11Trap trap(dpy);
  ::Window rootBack = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(dpy, root, &rootBack, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) {
      if (ours(children[i]) || !Marked(dpy, children[i])) continue;
      XWindowAttributes a{};
      if (!XGetWindowAttributes(dpy, children[i], &a) || a.map_state != IsViewable) continue;
      // The position is the border's outer corner, but the size leaves the border out: a width of
      // 100 with a border of 1 takes up 102.
      const int border = 2 * a.border_width;
      out.push_back(RECT{a.x, a.y, a.x + a.width + border, a.y + a.height + border});
    }
  }
  if (children) XFree(children);
  return out;
}

}  // namespace w32d
