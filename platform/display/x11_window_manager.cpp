// Living with a window manager on an X11 screen.
#include "x11_window_manager.h"

#include "x11_errors.h"

#include <win32/user.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace w32d {

namespace {

// Up to `most` 32-bit items of a property of the type asked for (AnyPropertyType for any); empty when
// there is none or the window is gone.
std::vector<long> Longs(::Display *dpy, ::Window w, Atom property, Atom type, long most) {
  Atom got = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  // The window named may be gone already: the error that brings is no fault here.
  int status = BadWindow;
  X11Try(dpy, [&] {
    status = XGetWindowProperty(dpy, w, property, 0, most, False, type, &got, &format, &count, &after, &data);
  });
  std::vector<long> values;
  if (status == Success && data && format == 32 && (type == AnyPropertyType || got == type)) {
    const long *v = reinterpret_cast<const long *>(data);
    values.assign(v, v + count);
  }
  if (data) XFree(data);
  return values;
}

// The window a window-typed property of `w` names; 0 when it has none or the window is gone.
::Window WindowProperty(::Display *dpy, ::Window w, Atom property) {
  std::vector<long> v = Longs(dpy, w, property, XA_WINDOW, 1);
  return v.size() == 1 ? static_cast<::Window>(v[0]) : 0;
}

// The _NET_WM_MOVERESIZE direction of a sizing edge (WMSZ_*), or of a move (0); by the keys, a size (any
// edge) or a move.
long MoveResizeDirection(int edge, bool keyboard) {
  if (keyboard) return edge ? 9 : 10;
  switch (edge) {
    case WMSZ_TOPLEFT: return 0;
    case WMSZ_TOP: return 1;
    case WMSZ_TOPRIGHT: return 2;
    case WMSZ_RIGHT: return 3;
    case WMSZ_BOTTOMRIGHT: return 4;
    case WMSZ_BOTTOM: return 5;
    case WMSZ_BOTTOMLEFT: return 6;
    case WMSZ_LEFT: return 7;
  }
  return 8;
}

}  // namespace

bool X11WindowManagerRunning(::Display *dpy) {
  const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
  const ::Window child = WindowProperty(dpy, DefaultRootWindow(dpy), check);
  return child != 0 && WindowProperty(dpy, child, check) == child;
}

void AskWindowManager(::Display *dpy, ::Window root, ::Window w, Atom type, std::initializer_list<long> items) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = type;
  e.xclient.format = 32;
  int i = 0;
  for (long item : items)
    if (i < 5) e.xclient.data.l[i++] = item;
  XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

X11WindowManager::X11WindowManager(::Display *dpy, int screen)
    : dpy_(dpy), screen_(screen), root_(RootWindow(dpy, screen)) {
  supportingCheck_ = XInternAtom(dpy_, "_NET_SUPPORTING_WM_CHECK", False);
  supported_ = XInternAtom(dpy_, "_NET_SUPPORTED", False);
  motifHints_ = XInternAtom(dpy_, "_MOTIF_WM_HINTS", False);
  netWmState_ = XInternAtom(dpy_, "_NET_WM_STATE", False);
  maximizedVert_ = XInternAtom(dpy_, "_NET_WM_STATE_MAXIMIZED_VERT", False);
  maximizedHorz_ = XInternAtom(dpy_, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
  hidden_ = XInternAtom(dpy_, "_NET_WM_STATE_HIDDEN", False);
  modal_ = XInternAtom(dpy_, "_NET_WM_STATE_MODAL", False);
  moveResize_ = XInternAtom(dpy_, "_NET_WM_MOVERESIZE", False);
  workAreaAtom_ = XInternAtom(dpy_, "_NET_WORKAREA", False);
  currentDesktop_ = XInternAtom(dpy_, "_NET_CURRENT_DESKTOP", False);
  wmState_ = XInternAtom(dpy_, "WM_STATE", False);
  refresh();
}

void X11WindowManager::refresh() {
  running_ = X11WindowManagerRunning(dpy_);
  ownWindow_ = running_ ? WindowProperty(dpy_, root_, supportingCheck_) : 0;
  supportedList_.clear();
  if (running_)
    for (long a : Longs(dpy_, root_, supported_, XA_ATOM, 4096)) supportedList_.push_back(static_cast<Atom>(a));
  readWorkArea();
}

bool X11WindowManager::watchesRootProperty(Atom property) const {
  return property == supportingCheck_ || property == supported_ || property == workAreaAtom_ ||
         property == currentDesktop_;
}

bool X11WindowManager::supports(Atom a) const {
  return std::find(supportedList_.begin(), supportedList_.end(), a) != supportedList_.end();
}

void X11WindowManager::readWorkArea() {
  const int width = DisplayWidth(dpy_, screen_), height = DisplayHeight(dpy_, screen_);
  workArea_ = RECT{0, 0, width, height};
  if (!running_) return;
  // One rectangle per desktop; the current desktop's, when it is a sane part of the screen.
  std::vector<long> desk = Longs(dpy_, root_, currentDesktop_, XA_CARDINAL, 1);
  const long index = desk.empty() ? 0 : desk[0];
  std::vector<long> areas = Longs(dpy_, root_, workAreaAtom_, XA_CARDINAL, 4 * 64);
  if (index < 0 || static_cast<size_t>(index) >= areas.size() / 4) return;
  const long x = areas[index * 4], y = areas[index * 4 + 1], w = areas[index * 4 + 2], h = areas[index * 4 + 3];
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width || y + h > height) return;
  workArea_ = RECT{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + w), static_cast<LONG>(y + h)};
}

void X11WindowManager::describe(::Window w, DWORD style) const {
  enum : long { kFunctions = 1, kDecorations = 2 };
  enum : long { kResize = 2, kMove = 4, kMinimize = 8, kMaximize = 16, kClose = 32 };
  long functions = kMove;
  if (style & WS_THICKFRAME) functions |= kResize;
  if (style & WS_MINIMIZEBOX) functions |= kMinimize;
  if (style & WS_MAXIMIZEBOX) functions |= kMaximize;
  if (style & WS_SYSMENU) functions |= kClose;
  long hints[5] = {kFunctions | kDecorations, functions, 0, 0, 0};
  XChangeProperty(dpy_, w, motifHints_, motifHints_, 32, PropModeReplace, reinterpret_cast<unsigned char *>(hints), 5);
}

bool X11WindowManager::moveResize(::Window w, int rootX, int rootY, int edge, bool keyboard) const {
  if (!running_ || !supports(moveResize_)) return false;
  // The window manager takes the pointer: the program's own grab from the button press goes first.
  if (!keyboard) XUngrabPointer(dpy_, CurrentTime);
  // The pointer's place, the direction, the button (none for the keys), by an application.
  AskWindowManager(dpy_, root_, w, moveResize_,
                   {rootX, rootY, MoveResizeDirection(edge, keyboard), keyboard ? 0 : Button1, 1});
  XFlush(dpy_);
  return true;
}

void X11WindowManager::setStates(::Window w, bool mapped, std::initializer_list<Atom> states, bool on) const {
  if (!mapped || !running_) {
    // Before the window is mapped (or while nobody manages it) the property is the state: the window manager
    // reads it when it takes the window on.
    std::vector<long> state = Longs(dpy_, w, netWmState_, XA_ATOM, 64);
    state.erase(std::remove_if(state.begin(), state.end(),
                               [&](long a) { return std::find(states.begin(), states.end(), static_cast<Atom>(a)) != states.end(); }),
                state.end());
    if (on)
      for (Atom a : states) state.push_back(static_cast<long>(a));
    XChangeProperty(dpy_, w, netWmState_, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char *>(state.data()),
                    static_cast<int>(state.size()));
    return;
  }
  // Added or removed (up to two states in one message), by an application.
  auto it = states.begin();
  const long first = static_cast<long>(*it++);
  const long second = it != states.end() ? static_cast<long>(*it) : 0;
  AskWindowManager(dpy_, root_, w, netWmState_, {on ? 1 : 0, first, second, 1});
}

void X11WindowManager::setMaximized(::Window w, bool mapped, bool maximized) const {
  setStates(w, mapped, {maximizedVert_, maximizedHorz_}, maximized);
}

void X11WindowManager::setModal(::Window w, bool mapped, bool modal) const { setStates(w, mapped, {modal_}, modal); }

void X11WindowManager::iconify(::Window w, bool mapped) const {
  if (mapped) {
    XIconifyWindow(dpy_, w, screen_);
    return;
  }
  XWMHints *old = XGetWMHints(dpy_, w);
  XWMHints hints = old ? *old : XWMHints{};
  if (old) XFree(old);
  hints.flags |= StateHint;
  hints.initial_state = IconicState;
  XSetWMHints(dpy_, w, &hints);
}

X11WindowManager::State X11WindowManager::readState(::Window w) const {
  State s;
  std::vector<long> icccm = Longs(dpy_, w, wmState_, wmState_, 2);
  s.iconic = !icccm.empty() && icccm[0] == IconicState;
  bool vert = false, horz = false;
  for (long a : Longs(dpy_, w, netWmState_, XA_ATOM, 64)) {
    vert = vert || a == static_cast<long>(maximizedVert_);
    horz = horz || a == static_cast<long>(maximizedHorz_);
    s.iconic = s.iconic || a == static_cast<long>(hidden_);
  }
  s.maximized = vert && horz;
  return s;
}

}  // namespace w32d
