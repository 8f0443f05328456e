// Without a window manager nobody gives the keyboard back when another program's window that held it closes,
// or when a copy of the program that held it ends. The copies of the program on one server keep on the root, in
// turn, the windows of theirs that had the keyboard: when it falls back to nobody, the window listed last that
// is still shown takes it back, and no window of another copy; a copy whose last window goes while it has the
// keyboard hands it on to that window itself, so that no key typed meanwhile falls to nobody.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <vector>

namespace w32d {

class X11KeyboardHolders {
 public:
  X11KeyboardHolders(::Display *dpy, ::Window root);

  // Our window `w` was given the keyboard: it goes to the end of the list, when it still has it. The check and
  // the new list are done with the server held, so that no other copy takes the keyboard or writes the list
  // in between (a copy that read its focus late would otherwise put itself after the one that has it now).
  void holding(::Window w);
  // The keyboard fell back to nobody (`nobodys` tells of the focus now): our window `mine` takes it back when it
  // is the window listed last that is still shown. Decided and done with the server held.
  void takeBack(::Window mine, const std::function<bool(::Window)> &nobodys);
  // Our window `w` goes, and no other window of ours is shown to take the keyboard: while `w` has it, it goes
  // on to the window listed last that is shown and not ours (`ours`), before `w` goes.
  void handOn(::Window w, const std::function<bool(::Window)> &ours);

 private:
  std::vector<::Window> listed();  // the list, windows no longer there left out
  void write(const std::vector<::Window> &list);
  // The window listed last that is shown, of those `counts` takes; None for none.
  ::Window lastShown(const std::function<bool(::Window)> &counts);

  ::Display *dpy_;
  ::Window root_;
  Atom property_;
};

}  // namespace w32d
