/*
 * Sends long text to other X clients in pieces, with an entry in transfers_ for each requestor and
 * property being served. start() announces the size and adds the entry; take(), given the X
 * events, then moves it on each time the requestor deletes the property. No timer runs here:
 * overdue entries are dropped when start() or take() is next called.
 */
#include "x11_incr_sender.h"

#include "x11_errors.h"

#include <algorithm>

namespace w32d {

// A piece holds at least one byte: with 0 the first piece would already be the empty one that ends
// the text.
X11IncrSender::X11IncrSender(::Display *dpy, size_t piece, std::chrono::milliseconds stall,
                             std::function<bool(::Window)> shared)
    : dpy_(dpy),
      incr_(XInternAtom(dpy, "INCR", False)),
      piece_(std::max<size_t>(piece, 1)),
      stall_(stall),
      shared_(std::move(shared)) {}

bool X11IncrSender::start(::Window requestor, Atom property, Atom type, std::string bytes) {
  giveUpLate();
  // Done before the window is watched again below, since end() may clear its event mask. The walk
  // goes backwards because end() erases entry i, and the lower indexes stay valid.
  for (size_t i = transfers_.size(); i-- > 0;)
    if (transfers_[i].requestor == requestor && transfers_[i].property == property) end(i);
  const long size = static_cast<long>(bytes.size());
  const bool written = X11Try(dpy_, [&] {
    // Watched before the property is written, so that even a prompt deletion is reported.
    if (!shared_(requestor)) XSelectInput(dpy_, requestor, PropertyChangeMask | StructureNotifyMask);
    XChangeProperty(dpy_, requestor, property, incr_, 32, PropModeReplace, reinterpret_cast<const unsigned char *>(&size),
                    1);
  });
  if (!written) return false;
  transfers_.push_back({requestor, property, type, std::move(bytes), 0, std::chrono::steady_clock::now() + stall_});
  return true;
}

bool X11IncrSender::take(const XEvent &e) {
  giveUpLate();
  if (e.type == DestroyNotify) {
    const size_t before = transfers_.size();
    transfers_.erase(std::remove_if(transfers_.begin(), transfers_.end(),
                                    [&](const Transfer &t) { return t.requestor == e.xdestroywindow.window; }),
                     transfers_.end());  // nothing to tidy on a gone window
    return transfers_.size() != before && !shared_(e.xdestroywindow.window);
  }
  if (e.type != PropertyNotify) return false;
  for (size_t i = transfers_.size(); i-- > 0;) {
    const Transfer &t = transfers_[i];
    if (t.requestor != e.xproperty.window || t.property != e.xproperty.atom) continue;
    // Our own writes arrive here too, as PropertyNewValue: they are taken but send nothing.
    // sendNext() may erase the entry, so t is not used after it.
    if (e.xproperty.state == PropertyDelete) sendNext(i);
    return true;
  }
  return false;
}

void X11IncrSender::drop(::Window requestor) {
  for (size_t i = transfers_.size(); i-- > 0;)
    if (transfers_[i].requestor == requestor) end(i);
}

// The next piece, or the empty one that ends the text after the last.
void X11IncrSender::sendNext(size_t index) {
  Transfer &t = transfers_[index];
  // With pieces of 4 and a text of 10 bytes, successive deletions send 4, 4, 2 and then 0 bytes.
  const size_t n = std::min(piece_, t.bytes.size() - t.sent);
  const bool written = X11Try(dpy_, [&] {
    XChangeProperty(dpy_, t.requestor, t.property, t.type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(t.bytes.data() + t.sent), static_cast<int>(n));
  });
  if (!written) {
    // Erased without end(): when the write failed there is no event mask worth clearing.
    transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(index));
    return;
  }
  if (n == 0) {
    end(index);
    return;
  }
  t.sent += n;
  // The time limit starts anew with each piece, so a long text may take longer than stall_ in all.
  t.due = std::chrono::steady_clock::now() + stall_;
}

// Stops watching the requestor's window unless another transfer goes to it, and forgets the transfer.
void X11IncrSender::end(size_t index) {
  // Copied first, because the erase destroys the entry; the search below then sees just the other
  // transfers.
  const ::Window requestor = transfers_[index].requestor;
  transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(index));
  const bool more = std::any_of(transfers_.begin(), transfers_.end(),
                                [requestor](const Transfer &t) { return t.requestor == requestor; });
  if (!more && !shared_(requestor)) X11Try(dpy_, [&] { XSelectInput(dpy_, requestor, NoEventMask); });
}

void X11IncrSender::giveUpLate() {
  const auto now = std::chrono::steady_clock::now();
  for (size_t i = transfers_.size(); i-- > 0;)
    if (transfers_[i].due <= now) end(i);
}

}  // namespace w32d
