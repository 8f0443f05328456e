// Text too long for one X request, sent to the client that asked for it in pieces (the incremental transfer
// of the X clients' conventions): the client's property first holds INCR with the size; each time the client
// deletes the property the next piece is written, and an empty piece ends the text. A client that stops
// reading is given up after a while: it costs nothing but the copy of the text meanwhile.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace w32d {

class X11IncrSender {
 public:
  // `piece`: the bytes one piece carries; `stall`: how long a client may leave a piece unread. `shared` tells a
  // window whose events the program selects for its own needs (the root, the program's own windows): the
  // sender hears of its property changes without touching its event mask.
  X11IncrSender(::Display *dpy, size_t piece, std::chrono::milliseconds stall, std::function<bool(::Window)> shared);

  // Puts INCR with the size of `bytes` into the requestor's property; the pieces follow as the requestor reads.
  // False when the requestor is gone. A transfer into the same property that is still going is given up.
  bool start(::Window requestor, Atom property, Atom type, std::string bytes);
  // A change of a property or of a window of a transfer (the next piece goes when its property was deleted);
  // true when the event was one of the transfers'.
  bool take(const XEvent &e);
  // Gives up every transfer to the requestor (it is gone).
  void drop(::Window requestor);
  // How many transfers are still going.
  size_t going() const { return transfers_.size(); }

 private:
  struct Transfer {
    ::Window requestor;
    Atom property, type;
    std::string bytes;
    size_t sent;
    std::chrono::steady_clock::time_point due;
  };
  void sendNext(size_t index);
  void end(size_t index);
  void giveUpLate();

  ::Display *dpy_;
  Atom incr_;
  size_t piece_;
  std::chrono::milliseconds stall_;
  std::function<bool(::Window)> shared_;
  std::vector<Transfer> transfers_;
};

}  // namespace w32d
