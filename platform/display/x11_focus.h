// The keyboard focus on an X server: which of our windows holds it, the window manager's
// WM_TAKE_FOCUS, the focus moved to a window the program activates, and a window brought forward.
#pragma once

#include "display.h"
#include "x11_keyboard_holders.h"

#include <X11/Xlib.h>

#include <functional>
#include <vector>

namespace w32d {

class X11Focus {
 public:
  // `idOf` names our window behind an X window (0 for none of ours); `windowManagers` tells a window of the
  // window manager's own (the focus parked there is nobody's, not another program's).
  X11Focus(::Display *dpy, ::Window root, std::function<uintptr_t(::Window)> idOf,
           std::function<bool(::Window)> windowManagers);

  // Takes the events of our window `id` that concern the focus (FocusIn, FocusOut, WM_TAKE_FOCUS; the
  // time of a press); true when the event is taken and needs nothing else. `managed`: a window manager runs.
  bool take(const XEvent &e, uintptr_t id, std::vector<DisplayEvent> &out, bool managed);
  // At the end of a poll: where the focus went, once, when it moved into, out of or within the program.
  void report(std::vector<DisplayEvent> &out);
  void forget(uintptr_t id, ::Window xid);
  // Our window is about to be hidden or destroyed: when it holds the focus, the window manager will pass the
  // focus on to a window of its own choice.
  void hiding(::Window xid);
  // Our window is about to be closed. Without a window manager, when it holds the focus and `lastShown` (no
  // other window of ours is shown to take it), the focus goes on to the program the user was in before at
  // once: a key typed as it closes reaches that program, and does not fall to nobody meanwhile.
  void closing(::Window xid, bool lastShown, bool managed);
  // Our window is shown: until the user presses a key or button, an offer of the focus to it is the window
  // manager's own choice (it focuses a new window), not the user's.
  void showing(::Window xid);
  // The focus moved on the root window (to nobody, or past it). Without a window manager nobody gives the
  // focus back when another program's window that held it closes: the window of ours that had it last takes
  // it again, as the program the user was in before, when no window of another copy of the program had it
  // after ours (see X11KeyboardHolders).
  void rootFocusMoved(bool managed);

  // The program made its first window: the server's time now is when the user started the program. Waits a
  // little for the server's answer, never past a broken connection (lost).
  void started(::Window xid, const std::function<bool()> &lost);
  // `managed`: a window manager runs, and gives the focus from one program to another.
  void activated(::Window xid, bool byUser, bool managed);
  void give(::Window xid, unsigned long time, bool managed);
  // `managed`: a window manager runs, and is asked to do it.
  void bringForward(::Window xid, bool managed);

 private:
  ::Window focusNow();
  // Without a window manager: our window `xid` may have been given the focus; the copies' list notes it.
  void noteHolding(::Window xid, bool managed);
  bool nobodys(::Window w) const;  // the focus is on none of the programs' windows

  ::Display *dpy_;
  ::Window root_;
  std::function<uintptr_t(::Window)> idOf_;
  std::function<bool(::Window)> windowManagers_;
  Atom takeFocus_, protocols_;
  X11KeyboardHolders holders_;
  uintptr_t focused_ = 0, reported_ = 0;
  uintptr_t came_ = 0;           // our window the focus came to last since the last report
  Time userTime_ = CurrentTime;  // of the last press in one of our windows
  Time startTime_ = CurrentTime; // when the first window was made
  bool refused_ = false;         // the server kept the focus with another program the user went to after the start
  bool fallBackDue_ = false;     // a window of ours that held the focus was hidden since the last press
  std::vector<::Window> shownSincePress_;  // our windows shown since the last press
  ::Window lastFocused_ = None;  // our window that had the focus last
};

}  // namespace w32d
