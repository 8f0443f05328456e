// The X clipboard (the CLIPBOARD selection): text the program copies is offered to every other client
// until another takes the clipboard; text another client holds is asked for and read, as UTF-8.
#pragma once

#include <X11/Xlib.h>

#include "x11_incr_sender.h"

#include <chrono>
#include <functional>
#include <string>

namespace w32d {

class X11Clipboard {
 public:
  // `ours` tells the program's own windows; `lost` tells a broken connection, no wait goes on past it.
  X11Clipboard(::Display *dpy, ::Window root, std::function<bool(::Window)> ours, std::function<bool()> lost);
  ~X11Clipboard();

  // Takes the clipboard with `utf8` at the server time `time` (CurrentTime when none is known). Its lines go
  // to the other clients with the desktop's line ends ("\n").
  void set(const std::string &utf8, Time time);
  // The clipboard's text: ours when we hold it, else asked of the client that holds it (a wait of at
  // most a few seconds, for a text in pieces too); false when nobody holds it or the holder gives no text.
  // Another client's lines come with the window system's line ends ("\r\n").
  bool get(std::string *utf8, Time time);
  // Takes the events that concern the clipboard (a request for our text, another client taking the
  // clipboard); true when the event was one of them.
  bool take(const XEvent &e);

 private:
  void answer(const XSelectionRequestEvent &r);
  using Deadline = std::chrono::steady_clock::time_point;
  bool convert(Atom target, Time time, Deadline until, std::string *out, bool *answered);
  bool readPieces(Deadline until, unsigned long deleted, std::string *out);
  bool takeProperty(Atom *type, int *format, std::string *bytes);
  void leaveProperty();
  bool waitFor(int type, const std::function<bool(const XEvent &)> &match, Deadline until, XEvent *e);

  ::Display *dpy_;
  ::Window window_;  // holds the clipboard and receives what is asked for
  std::function<bool()> lost_;
  Atom clipboard_, targets_, utf8_, text_, textPlain_, timestamp_, incr_, property_;
  // Answers given up so far: each moves the later answers to a property of a new name.
  unsigned givenUp_ = 0;
  std::string held_;     // the text we offer while `owned_`, as it was given
  std::string offered_;  // the same with the desktop's line ends
  bool owned_ = false;
  Time since_ = CurrentTime;
  X11IncrSender pieces_;  // our text to clients, where one request does not carry it
};

}  // namespace w32d
