// The X clipboard: the CLIPBOARD selection held and asked for by the conventions of the X clients
// (the targets TARGETS, UTF8_STRING, text/plain;charset=utf-8, TEXT, STRING and TIMESTAMP).
#include "x11_clipboard.h"

#include <win32/utf.h>

#include <X11/Xatom.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace w32d {
namespace {

// How long a client that holds the clipboard has to answer.
constexpr auto kAnswerWait = std::chrono::seconds(3);
// How long a client that takes our text in pieces may leave a piece unread before it is given up.
constexpr auto kPieceWait = std::chrono::seconds(5);
// The most text a paste takes from another client: a client that sends piece after piece without end is
// refused rather than followed until memory runs out.
constexpr size_t kMostPastedBytes = 16u << 20;

// STRING is Latin-1: a character beyond it goes as '?'.
std::string Latin1FromUtf8(const std::string &utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = W32DecodeUtf8(utf8.data(), utf8.size(), &i);
    out.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
  }
  return out;
}

std::string Utf8FromLatin1(const std::string &latin1) {
  std::string out;
  for (unsigned char c : latin1) W32AppendUtf8(out, c);
  return out;
}

// The bytes one request carries into a property, with room for the request's own fields. The server may take
// larger requests, but not every client reads a larger property at once.
size_t PropertyRoom(::Display *dpy) { return static_cast<size_t>(XMaxRequestSize(dpy)) * 4 - 256; }

// What waitFor looks for: an event of one type to one window that a test takes.
struct Awaited {
  int type;
  ::Window window;
  const std::function<bool(const XEvent &)> *match;
};

Bool IsAwaited(::Display *, XEvent *e, XPointer arg) {
  const Awaited &a = *reinterpret_cast<const Awaited *>(arg);
  return e->type == a.type && e->xany.window == a.window && (*a.match)(*e) ? True : False;
}

}  // namespace

X11Clipboard::X11Clipboard(::Display *dpy, ::Window root, std::function<bool()> lost)
    : dpy_(dpy), lost_(std::move(lost)), pieces_(dpy, PropertyRoom(dpy), kPieceWait) {
  XSetWindowAttributes a{};
  a.event_mask = PropertyChangeMask;
  window_ = XCreateWindow(dpy_, root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask, &a);
  clipboard_ = XInternAtom(dpy_, "CLIPBOARD", False);
  targets_ = XInternAtom(dpy_, "TARGETS", False);
  utf8_ = XInternAtom(dpy_, "UTF8_STRING", False);
  text_ = XInternAtom(dpy_, "TEXT", False);
  textPlain_ = XInternAtom(dpy_, "text/plain;charset=utf-8", False);
  timestamp_ = XInternAtom(dpy_, "TIMESTAMP", False);
  incr_ = XInternAtom(dpy_, "INCR", False);
  property_ = XInternAtom(dpy_, "KA_CLIPBOARD", False);
}

X11Clipboard::~X11Clipboard() {
  if (!lost_()) XDestroyWindow(dpy_, window_);
}

void X11Clipboard::set(const std::string &utf8, Time time) {
  if (lost_()) return;
  held_ = utf8;
  since_ = time;
  XSetSelectionOwner(dpy_, clipboard_, window_, time);
  owned_ = XGetSelectionOwner(dpy_, clipboard_) == window_;
  XFlush(dpy_);
}

bool X11Clipboard::get(std::string *utf8, Time time) {
  if (lost_()) return false;
  const ::Window owner = XGetSelectionOwner(dpy_, clipboard_);
  if (owner == window_ && owned_) {
    *utf8 = held_;
    return true;
  }
  if (owner == None) return false;
  if (convert(utf8_, time, utf8)) return true;
  std::string latin1;
  if (!convert(XA_STRING, time, &latin1)) return false;
  *utf8 = Utf8FromLatin1(latin1);
  return true;
}

// Asks the holder for the clipboard as `target` into our window's property and reads the answer.
bool X11Clipboard::convert(Atom target, Time time, std::string *out) {
  XDeleteProperty(dpy_, window_, property_);
  XConvertSelection(dpy_, clipboard_, target, property_, window_, time);
  XFlush(dpy_);
  XEvent e;
  auto notified = [this](const XEvent &ev) {
    return ev.xselection.requestor == window_ && ev.xselection.selection == clipboard_;
  };
  if (!waitFor(SelectionNotify, notified, &e) || e.xselection.property == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  if (XGetWindowProperty(dpy_, window_, property_, 0, 0x1FFFFFFF, True, AnyPropertyType, &type, &format, &count, &after,
                         &data) != Success)
    return false;
  out->clear();
  // Text too long for one property comes in pieces, each a new value of the property; an empty one ends it.
  if (type == incr_) {
    if (data) XFree(data);
    XFlush(dpy_);
    auto newValue = [this](const XEvent &ev) {
      return ev.xproperty.window == window_ && ev.xproperty.atom == property_ && ev.xproperty.state == PropertyNewValue;
    };
    for (;;) {
      if (!waitFor(PropertyNotify, newValue, &e)) return false;
      data = nullptr;
      if (XGetWindowProperty(dpy_, window_, property_, 0, 0x1FFFFFFF, True, AnyPropertyType, &type, &format, &count,
                             &after, &data) != Success)
        return false;
      XFlush(dpy_);
      const bool end = count == 0;
      if (data && format == 8) out->append(reinterpret_cast<const char *>(data), count);
      if (data) XFree(data);
      if (end) return true;
      if (out->size() > kMostPastedBytes) {
        out->clear();
        return false;
      }
    }
  }
  const bool ok = data && format == 8;
  if (ok) out->assign(reinterpret_cast<const char *>(data), count);
  if (data) XFree(data);
  return ok;
}

// Waits for an event of `type` to our window that `match` takes, leaving every other event queued.
bool X11Clipboard::waitFor(int type, const std::function<bool(const XEvent &)> &match, XEvent *e) {
  const auto until = std::chrono::steady_clock::now() + kAnswerWait;
  for (;;) {
    Awaited awaited{type, window_, &match};
    if (XCheckIfEvent(dpy_, e, IsAwaited, reinterpret_cast<XPointer>(&awaited))) return true;
    // A client that asks for our own text meanwhile (a third one, between two of ours) is answered.
    XEvent request;
    while (XCheckTypedWindowEvent(dpy_, window_, SelectionRequest, &request)) answer(request.xselectionrequest);
    const auto now = std::chrono::steady_clock::now();
    if (now >= until || lost_()) return false;
    pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
    poll(&p, 1, static_cast<int>(std::min<long long>(left, 50)));
  }
}

bool X11Clipboard::take(const XEvent &e) {
  if (pieces_.take(e)) return true;
  if (e.xany.window != window_) return false;
  if (e.type == SelectionRequest) answer(e.xselectionrequest);
  if (e.type == SelectionClear && e.xselectionclear.selection == clipboard_) {
    owned_ = false;
    held_.clear();
  }
  return true;
}

// Another client asks for our text as a target: written into its property, or refused (property None).
void X11Clipboard::answer(const XSelectionRequestEvent &r) {
  XSelectionEvent n{};
  n.type = SelectionNotify;
  n.display = dpy_;
  n.requestor = r.requestor;
  n.selection = r.selection;
  n.target = r.target;
  n.time = r.time;
  // An old client names no property: the target's name is used.
  n.property = r.property != None ? r.property : r.target;
  const bool ours =
      owned_ && r.selection == clipboard_ && (r.time == CurrentTime || since_ == CurrentTime || r.time >= since_);
  if (!ours) {
    n.property = None;
  } else if (r.target == targets_) {
    const Atom offered[] = {targets_, utf8_, textPlain_, text_, XA_STRING, timestamp_};
    XChangeProperty(dpy_, r.requestor, n.property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(offered), sizeof offered / sizeof offered[0]);
  } else if (r.target == timestamp_) {
    const long t = static_cast<long>(since_);
    XChangeProperty(dpy_, r.requestor, n.property, XA_INTEGER, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&t), 1);
  } else if ((r.target == utf8_ || r.target == textPlain_ || r.target == text_ || r.target == XA_STRING)) {
    std::string bytes = r.target == XA_STRING ? Latin1FromUtf8(held_) : held_;
    const Atom type = r.target == XA_STRING ? XA_STRING : r.target == text_ ? utf8_ : r.target;
    if (bytes.size() > PropertyRoom(dpy_)) {
      // More than one request carries goes in pieces.
      if (!pieces_.start(r.requestor, n.property, type, std::move(bytes))) n.property = None;
    } else {
      XChangeProperty(dpy_, r.requestor, n.property, type, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char *>(bytes.data()), static_cast<int>(bytes.size()));
    }
  } else {
    n.property = None;
  }
  XSendEvent(dpy_, r.requestor, False, NoEventMask, reinterpret_cast<XEvent *>(&n));
  XFlush(dpy_);
}

}  // namespace w32d
