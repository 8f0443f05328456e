// The X input method the keys of our windows are read through: what the keyboard composes (a dead key and
// a letter, a Compose sequence) arrives as its whole letter.
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <string>

namespace w32d {

class X11InputMethod {
 public:
  // Opens the input method in a UTF-8 locale: the one the environment names, else C.UTF-8, so that composing
  // works also where no locale is set. The program's own locale is left as it was.
  explicit X11InputMethod(::Display *dpy);
  ~X11InputMethod();
  X11InputMethod(const X11InputMethod &) = delete;
  X11InputMethod &operator=(const X11InputMethod &) = delete;

  // A top-level window of ours is made or goes: its input context with it.
  void windowMade(::Window w);
  void windowGone(::Window w);
  // The keyboard came to the window or left it; a sequence begun in it ends as the keyboard leaves.
  void focusChanged(::Window w, bool in);
  // Whether the input method takes the event for itself (a key of a sequence it composes).
  bool filter(XEvent &e);
  // The keysym of a key event and, for a press, the text it types in UTF-8 (for the press the input method
  // makes of a sequence it composed, the composed text); no text without an input method.
  KeySym lookup(XKeyEvent &k, std::string *text);

 private:
  ::Display *dpy_;
  XIM im_ = nullptr;
  std::map<::Window, XIC> contexts_;
};

}  // namespace w32d
