/*
 * Keeps a list of windows that had the keyboard, the latest last, in a property of the root
 * window, where the copies of the program share it. holding() adds to the list; takeBack() and
 * handOn() choose from it through lastShown() and move the focus. Reading the focus, reading the
 * list and acting on them are separate requests, so these three keep the server grabbed from the
 * first to the last.
 */
#include "x11_keyboard_holders.h"

#include "x11_errors.h"

#include <X11/Xatom.h>

#include <algorithm>

namespace w32d {

namespace {

// Both the longest list written and the number of 32-bit items read back, so a list written here
// is read whole.
constexpr long kMostHolders = 32;

// No other client's request is carried out while it lives.
class ServerHeld {
 public:
  explicit ServerHeld(::Display *dpy) : dpy_(dpy) { XGrabServer(dpy_); }
  ~ServerHeld() {
    XUngrabServer(dpy_);
    // Without the flush the ungrab could wait in Xlib's output buffer while the other clients
    // stand still.
    XFlush(dpy_);
  }
  ServerHeld(const ServerHeld &) = delete;
  ServerHeld &operator=(const ServerHeld &) = delete;

 private:
  ::Display *dpy_;
};

::Window FocusNow(::Display *dpy) {
  ::Window w = None;
  int revert = 0;
  XGetInputFocus(dpy, &w, &revert);
  return w;
}

// The top-level windows there are now (without a window manager the programs' windows themselves).
std::vector<::Window> RootChildren(::Display *dpy, ::Window root) {
  ::Window rootBack = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  std::vector<::Window> all;
  if (XQueryTree(dpy, root, &rootBack, &parent, &children, &count) && children) all.assign(children, children + count);
  if (children) XFree(children);
  // listed() looks windows up by binary search, which needs this order.
  std::sort(all.begin(), all.end());
  return all;
}

}  // namespace

X11KeyboardHolders::X11KeyboardHolders(::Display *dpy, ::Window root)
    : dpy_(dpy), root_(root), property_(XInternAtom(dpy, "_KA_KEYBOARD_HOLDERS", False)) {}

std::vector<::Window> X11KeyboardHolders::listed() {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  std::vector<::Window> list;
  if (XGetWindowProperty(dpy_, root_, property_, 0, kMostHolders, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success &&
      type == XA_WINDOW && format == 32 && data) {
    const auto *ids = reinterpret_cast<const unsigned long *>(data);  // format 32 comes as longs
    list.assign(ids, ids + count);
  }
  if (data) XFree(data);
  const std::vector<::Window> there = RootChildren(dpy_, root_);
  // The property may still name destroyed windows; only direct children of the root stay in the
  // list.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](::Window w) { return !std::binary_search(there.begin(), there.end(), w); }),
             list.end());
  return list;
}

void X11KeyboardHolders::write(const std::vector<::Window> &list) {
  std::vector<unsigned long> ids(list.begin(), list.end());
  XChangeProperty(dpy_, root_, property_, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char *>(ids.data()),
                  static_cast<int>(ids.size()));
}

void X11KeyboardHolders::holding(::Window w) {
  ServerHeld held(dpy_);
  if (FocusNow(dpy_) != w) return;
  std::vector<::Window> list = listed();
  if (!list.empty() && list.back() == w) return;
  // The window's earlier place goes, so that it is listed once, at the end.
  list.erase(std::remove(list.begin(), list.end(), w), list.end());
  list.push_back(w);
  // The oldest go first: of 33 entries the first is erased and 32 stay.
  if (list.size() > static_cast<size_t>(kMostHolders)) list.erase(list.begin(), list.end() - kMostHolders);
  write(list);
}

::Window X11KeyboardHolders::lastShown(const std::function<bool(::Window)> &counts) {
  const std::vector<::Window> list = listed();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (!counts(*it)) continue;
    // Another copy's window: gone, it is not shown.
    XWindowAttributes a{};
    Status read = 0;
    // X11Try tells of an X error, `read` of a call that gave no attributes; `a` counts only when
    // both went well.
    if (X11Try(dpy_, [&] { read = XGetWindowAttributes(dpy_, *it, &a); }) && read && a.map_state == IsViewable)
      return *it;
  }
  return None;
}

void X11KeyboardHolders::takeBack(::Window mine, const std::function<bool(::Window)> &nobodys) {
  ServerHeld held(dpy_);
  if (mine == None || !nobodys(FocusNow(dpy_))) return;
  // Every listed window counts here, so a shown window of another copy listed after `mine` makes
  // this copy leave the focus alone.
  if (lastShown([](::Window) { return true; }) != mine) return;
  XSetInputFocus(dpy_, mine, RevertToPointerRoot, CurrentTime);
}

void X11KeyboardHolders::handOn(::Window w, const std::function<bool(::Window)> &ours) {
  ServerHeld held(dpy_);
  if (FocusNow(dpy_) != w) return;
  const ::Window next = lastShown([&](::Window listedOne) { return !ours(listedOne); });
  // With no window to hand on to, the focus stays where it is.
  if (next != None) XSetInputFocus(dpy_, next, RevertToPointerRoot, CurrentTime);
}

}  // namespace w32d
