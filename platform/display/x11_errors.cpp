#include "x11_errors.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

namespace w32d {

namespace {

constexpr unsigned char kSetInputFocusRequest = 42;  // X_SetInputFocus of the protocol (its header clashes with BOOL)

std::mutex &TrapsLock() {
  static auto *m = new std::mutex;
  return *m;
}
// The traps open now, innermost last (several threads may hold traps on connections of their own).
std::vector<X11Trap *> &OpenTraps() {
  static auto *t = new std::vector<X11Trap *>;
  return *t;
}

}  // namespace

int TrapOrTell(::Display *dpy, XErrorEvent *e) {
  {
    std::lock_guard<std::mutex> lock(TrapsLock());
    std::vector<X11Trap *> &traps = OpenTraps();
    for (auto it = traps.rbegin(); it != traps.rend(); ++it) {
      if ((*it)->dpy_ == dpy && e->serial >= (*it)->first_) {
        ++(*it)->errors_;
        return 0;
      }
    }
  }
  // Setting the focus on a window that is not viewable yet (the window manager has not mapped it) or no longer
  // fails harmlessly.
  if (e->request_code == kSetInputFocusRequest) return 0;
  char text[160] = "";
  XGetErrorText(dpy, e->error_code, text, sizeof text);
  std::fprintf(stderr, "X error ignored: %s (request %u.%u, resource 0x%lx)\n", text, e->request_code, e->minor_code,
               e->resourceid);
  return 0;
}

void InstallX11ErrorHandler() {
  static const bool installed = [] {
    XSetErrorHandler(TrapOrTell);
    return true;
  }();
  (void)installed;
}

X11Trap::X11Trap(::Display *dpy) : dpy_(dpy), first_(NextRequest(dpy)), checked_(first_) {
  InstallX11ErrorHandler();
  std::lock_guard<std::mutex> lock(TrapsLock());
  OpenTraps().push_back(this);
}

X11Trap::~X11Trap() {
  if (NextRequest(dpy_) != checked_) passed();  // the errors of its requests come here, not to whatever follows
  std::lock_guard<std::mutex> lock(TrapsLock());
  std::vector<X11Trap *> &traps = OpenTraps();
  traps.erase(std::remove(traps.begin(), traps.end(), this), traps.end());
}

bool X11Trap::passed() {
  XSync(dpy_, False);
  checked_ = NextRequest(dpy_);
  std::lock_guard<std::mutex> lock(TrapsLock());
  return errors_ == 0;
}

}  // namespace w32d
