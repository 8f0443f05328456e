// The keyboard focus on an X server, as the desktop conventions have it: the window manager gives the
// focus (and asks with WM_TAKE_FOCUS where within the program it should go); the program moves it
// between its own windows, takes it when nobody holds it, and takes it from another program only for
// a click or key of the user's in its windows. Without a window manager the program is its own focus
// policy: it also takes the focus for the window it activates as it starts, as of the time it started.
#include "x11_focus.h"

#include "x11_window_manager.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>
#include <chrono>

namespace w32d {

X11Focus::X11Focus(::Display *dpy, ::Window root, std::function<uintptr_t(::Window)> idOf,
                   std::function<bool(::Window)> windowManagers)
    : dpy_(dpy), root_(root), idOf_(std::move(idOf)), windowManagers_(std::move(windowManagers)), holders_(dpy, root) {
  takeFocus_ = XInternAtom(dpy_, "WM_TAKE_FOCUS", False);
  protocols_ = XInternAtom(dpy_, "WM_PROTOCOLS", False);
}

bool X11Focus::take(const XEvent &e, uintptr_t id, std::vector<DisplayEvent> &out, bool managed) {
  switch (e.type) {
    case ButtonPress:
      userTime_ = e.xbutton.time;
      fallBackDue_ = false;
      shownSincePress_.clear();
      return false;
    case KeyPress:
      userTime_ = e.xkey.time;
      fallBackDue_ = false;
      shownSincePress_.clear();
      return false;
    case FocusIn:
    case FocusOut: {
      const XFocusChangeEvent &f = e.xfocus;
      // A keyboard grab (the window manager's Alt+Tab, a menu of another program) moves no focus; nor
      // does the pointer passing over a window while the focus follows it (PointerRoot).
      if (f.mode == NotifyGrab || f.mode == NotifyUngrab) return true;
      if (f.detail == NotifyPointer || f.detail == NotifyPointerRoot || f.detail == NotifyDetailNone) return true;
      if (e.type == FocusIn) {
        focused_ = id;
        came_ = id;
        lastFocused_ = f.window;
        noteHolding(f.window, managed);
      } else if (focused_ == id) {
        focused_ = 0;
      }
      return true;
    }
    case ClientMessage:
      if (e.xclient.message_type != protocols_ || static_cast<Atom>(e.xclient.data.l[0]) != takeFocus_) return false;
      {
        DisplayEvent d;
        d.kind = DisplayEvent::TakeFocus;
        d.window = id;
        d.time = static_cast<unsigned long>(e.xclient.data.l[1]);
        const ::Window offered = e.xclient.window;
        const auto shown = std::find(shownSincePress_.begin(), shownSincePress_.end(), offered);
        d.fallBack = fallBackDue_ || shown != shownSincePress_.end();
        fallBackDue_ = false;
        if (shown != shownSincePress_.end()) shownSincePress_.erase(shown);
        out.push_back(d);
      }
      return true;
  }
  return false;
}

void X11Focus::report(std::vector<DisplayEvent> &out) {
  // The focus came to a window of ours from another program and left it again since the last poll (the
  // program activated a window as another program took the keyboard): the program hears of both, in their
  // order, as when it reads them one by one; it came to the front, and goes behind again.
  const uintptr_t came = came_;
  came_ = 0;
  if (came && !reported_ && !focused_) {
    DisplayEvent d;
    d.kind = DisplayEvent::FocusChanged;
    d.window = came;
    reported_ = came;
    out.push_back(d);
  }
  // A window the program activated as it started took no focus: the user went on in another program since,
  // which keeps it, and the program (in front so far in its own eyes) is behind it.
  const bool refused = refused_ && !focused_;
  refused_ = false;
  if (focused_ == reported_ && !refused) return;
  if (!focused_ && !refused) {
    // The focus left our window. Where is it now (after every request of ours so far)? Gone back to
    // the root or nowhere (the window was hidden, and we or the window manager give it on) is not
    // another program's.
    const ::Window now = focusNow();
    if (nobodys(now)) return;
    focused_ = idOf_(now);
    if (focused_ == reported_) return;
  }
  DisplayEvent d;
  d.kind = DisplayEvent::FocusChanged;
  d.window = focused_;
  reported_ = focused_;
  out.push_back(d);
}

void X11Focus::forget(uintptr_t id, ::Window xid) {
  if (focused_ == id) focused_ = 0;
  if (came_ == id) came_ = 0;
  if (lastFocused_ == xid) lastFocused_ = None;
  shownSincePress_.erase(std::remove(shownSincePress_.begin(), shownSincePress_.end(), xid), shownSincePress_.end());
}

void X11Focus::closing(::Window xid, bool lastShown, bool managed) {
  if (lastShown && !managed) holders_.handOn(xid, [this](::Window w) { return idOf_(w) != 0; });
}

void X11Focus::hiding(::Window xid) {
  if (focusNow() == xid) fallBackDue_ = true;
  shownSincePress_.erase(std::remove(shownSincePress_.begin(), shownSincePress_.end(), xid), shownSincePress_.end());
}

void X11Focus::showing(::Window xid) {
  if (std::find(shownSincePress_.begin(), shownSincePress_.end(), xid) == shownSincePress_.end())
    shownSincePress_.push_back(xid);
}

void X11Focus::rootFocusMoved(bool managed) {
  // Only while another program has it in the program's eyes: a window of ours that held it and was hidden is
  // followed by the program's own choice.
  if (managed || reported_ || lastFocused_ == None) return;
  holders_.takeBack(lastFocused_, [this](::Window w) { return nobodys(w); });
}

void X11Focus::noteHolding(::Window xid, bool managed) {
  if (!managed) holders_.holding(xid);
}

bool X11Focus::nobodys(::Window w) const {
  return w == None || w == PointerRoot || w == root_ || windowManagers_(w);
}

::Window X11Focus::focusNow() {
  ::Window w = None;
  int revert = 0;
  XGetInputFocus(dpy_, &w, &revert);
  return w;
}

// The focus we set reverts to PointerRoot when its window goes: to nobody. (Reverting to the parent would
// leave it, while a window manager has not yet taken down its frame, on the frame of a window of ours that
// closed: another client's window, and so, to the program, another program come to the front.)
void X11Focus::activated(::Window xid, bool byUser, bool managed) {
  const ::Window now = focusNow();
  if (now == xid) return;
  Time time = byUser ? userTime_ : CurrentTime;
  const bool othersNow = !byUser && !nobodys(now) && !idOf_(now);
  if (othersNow) {
    // Another program has it. A window manager gives the focus between programs: the other keeps it. Without
    // one the window takes it as of the program's start; the server refuses when the focus was given since (to
    // this program and taken by another one, or the user went on in another program while this one started).
    if (managed || startTime_ == CurrentTime) return;
    time = startTime_;
  }
  XSetInputFocus(dpy_, xid, RevertToPointerRoot, time);
  if (othersNow) refused_ = focusNow() != xid;
  noteHolding(xid, managed);
  XFlush(dpy_);
}

namespace {
// What a look through the queue is after: a property change of one window, and its time.
struct PropertyChangeOf {
  ::Window window;
  bool seen = false;
  Time time = CurrentTime;
};
// Notes the first property change of the window and keeps every event in the queue.
Bool NotePropertyChange(::Display *, XEvent *e, XPointer arg) {
  auto *wanted = reinterpret_cast<PropertyChangeOf *>(arg);
  if (!wanted->seen && e->type == PropertyNotify && e->xproperty.window == wanted->window) {
    wanted->seen = true;
    wanted->time = e->xproperty.time;
  }
  return False;
}
constexpr int kStartAnswerMs = 2000;
}  // namespace

// A new window of ours has had its properties set, and tells the server's time of that. Without an answer
// in time (a server gone or stalled) the start time stays unknown, and the program takes the keyboard from
// no other program.
void X11Focus::started(::Window xid, const std::function<bool()> &lost) {
  if (startTime_ != CurrentTime) return;
  PropertyChangeOf wanted{xid};
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartAnswerMs);
  for (;;) {
    XEvent e;
    XCheckIfEvent(dpy_, &e, NotePropertyChange, reinterpret_cast<XPointer>(&wanted));  // removes nothing
    if (wanted.seen) {
      startTime_ = wanted.time;
      return;
    }
    if (lost()) return;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
    ::poll(&fd, 1, static_cast<int>(left.count()));
    XEventsQueued(dpy_, QueuedAfterReading);  // reads what came; a broken connection is told to lost
    if (lost()) return;
  }
}

void X11Focus::give(::Window xid, unsigned long time, bool managed) {
  XSetInputFocus(dpy_, xid, RevertToPointerRoot, static_cast<Time>(time));
  noteHolding(xid, managed);
  XFlush(dpy_);
}

void X11Focus::bringForward(::Window xid, bool managed) {
  if (managed) {
    // Asked of the window manager as a pager asks it (the user picked the window): it shows the window
    // from its icon, raises and focuses it.
    AskWindowManager(dpy_, root_, xid, XInternAtom(dpy_, "_NET_ACTIVE_WINDOW", False),
                     {2 /* from a pager */, static_cast<long>(userTime_), 0});
  } else {
    XMapRaised(dpy_, xid);
    XSetInputFocus(dpy_, xid, RevertToPointerRoot, CurrentTime);
    noteHolding(xid, managed);
  }
  XFlush(dpy_);
}

}  // namespace w32d
