// Living with a window manager on an X11 screen (the desktop conventions of ICCCM and EWMH).
#pragma once

#include <win32/types.h>

#include <X11/Xlib.h>

#include <initializer_list>
#include <vector>

namespace w32d {

// Whether a window manager that follows the desktop conventions runs on the display's default screen:
// the root window's _NET_SUPPORTING_WM_CHECK names a window whose own _NET_SUPPORTING_WM_CHECK names
// itself (a stale property left by a window manager that has gone names a window that is gone, or one
// without it).
bool X11WindowManagerRunning(::Display *dpy);

// Asks the window manager to do something to window `w`: the client message `type` with up to five
// 32-bit items, sent to the root window as the desktop conventions say.
void AskWindowManager(::Display *dpy, ::Window root, ::Window w, Atom type, std::initializer_list<long> items);

// What the display asks of a window manager and reads back from it. The program draws its own caption
// and frame on every screen: a managed window asks for no decoration, and the window manager moves,
// sizes, maximises and iconifies it when the program's own caption asks.
class X11WindowManager {
 public:
  X11WindowManager(::Display *dpy, int screen);
  // Looks again whether one runs, what it supports and the work area; after a change on the root.
  void refresh();
  bool running() const { return running_; }
  // The window by which the window manager announces itself (0 when none runs). Some park the keyboard
  // focus on it between one focused window and the next.
  ::Window ownWindow() const { return ownWindow_; }
  // Whether a change of this root property calls for refresh().
  bool watchesRootProperty(Atom property) const;
  // The part of the screen a maximised window fills: the whole screen without a window manager.
  RECT workArea() const { return workArea_; }

  // The decoration (none) and the functions the window's styles allow.
  void describe(::Window w, DWORD style) const;
  // Hands a move (`edge` 0) or a size from a window edge (WMSZ_LEFT ... WMSZ_BOTTOMRIGHT) with the left
  // button held at the root point to the window manager, or with `keyboard` a move or size (`edge` not 0)
  // by the keys; false when none runs or it cannot.
  bool moveResize(::Window w, int rootX, int rootY, int edge, bool keyboard = false) const;
  // Asks for the window maximised or not; before the window is mapped, as its initial state.
  void setMaximized(::Window w, bool mapped, bool maximized) const;
  // Marks the window modal for the window it is transient for (kept above it, brought forward with it) or
  // not; before it is mapped, as its initial state.
  void setModal(::Window w, bool mapped, bool modal) const;
  // Asks for the window iconified; before it is mapped, as its initial state.
  void iconify(::Window w, bool mapped) const;

  // The window's state as the window manager shows it.
  struct State {
    bool iconic = false;
    bool maximized = false;
  };
  State readState(::Window w) const;
  // Whether a change of this property of a window can change its state.
  bool isStateProperty(Atom property) const { return property == wmState_ || property == netWmState_; }

 private:
  bool supports(Atom a) const;
  // Adds the states to the window's _NET_WM_STATE or removes them: the property itself while the window is
  // not mapped or no window manager runs, else asked of the window manager.
  void setStates(::Window w, bool mapped, std::initializer_list<Atom> states, bool on) const;
  void readWorkArea();

  ::Display *dpy_;
  int screen_;
  ::Window root_;
  bool running_ = false;
  ::Window ownWindow_ = 0;
  Atom supportingCheck_, supported_, motifHints_, netWmState_, maximizedVert_, maximizedHorz_, hidden_, modal_, moveResize_,
      workAreaAtom_, currentDesktop_, wmState_;
  std::vector<Atom> supportedList_;
  RECT workArea_{};
};

}  // namespace w32d
