// Errors the X server answers requests with. A window or property of another client may go at any moment
// (a client that asked for the clipboard and closed its window at once, a requestor killed in the middle of a
// long answer, a window manager's frame taken down): an error about it is expected on a desktop and never ends
// the program. One handler serves the whole process in place of the X library's default, which ends it.
#pragma once

#include <X11/Xlib.h>

namespace w32d {

// Puts the program's handler in place (once for the process). An error of a request made inside an X11Trap
// goes to that trap; a refused focus (a window not viewable yet or no longer) is let pass; any other error is
// told on the error output, and the program goes on.
void InstallX11ErrorHandler();

// The requests made on its connection while it lives are its own: an error of one of them is counted here and
// told to no one else. Made where the program writes to or asks about another client's resource.
class X11Trap {
 public:
  explicit X11Trap(::Display *dpy);
  ~X11Trap();
  X11Trap(const X11Trap &) = delete;
  X11Trap &operator=(const X11Trap &) = delete;

  // Waits until the server has carried out every request made so far: true when none of the trap's failed.
  bool passed();

 private:
  friend int TrapOrTell(::Display *, XErrorEvent *);
  ::Display *dpy_;
  unsigned long first_;    // the serial of the trap's first request
  unsigned long checked_;  // the serial of the first request not yet waited for
  int errors_ = 0;
};

// Runs `requests` on another client's resource, which may be gone by now: false when the server refused one.
template <typename Requests>
bool X11Try(::Display *dpy, Requests requests) {
  X11Trap trap(dpy);
  requests();
  return trap.passed();
}

}  // namespace w32d
