// The X clipboard: the CLIPBOARD selection held and asked for by the conventions of the X clients
// (the targets TARGETS, UTF8_STRING, text/plain;charset=utf-8, TEXT, STRING and TIMESTAMP).
#include "x11_clipboard.h"

#include "x11_errors.h"

#include <win32/utf.h>

#include <X11/Xatom.h>

#include <string>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace w32d {
namespace {

// How long a client that holds the clipboard has to answer a request, and to send each piece of a long text.
constexpr auto kAnswerWait = std::chrono::seconds(3);
// How long a whole paste may take, however its pieces come: a holder that sends a piece every few seconds does
// not hold the program up for long.
constexpr auto kWholePaste = std::chrono::seconds(10);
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

// The desktop's lines end in "\n"; the window system's in "\r\n".
std::string DesktopLines(const std::string &text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out.push_back(text[i]);
  return out;
}

std::string WindowLines(const std::string &text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out.push_back('\r');
    out.push_back(text[i]);
  }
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

// The earlier of the whole paste's end and the end of one answer's wait from now.
std::chrono::steady_clock::time_point AnswerDue(std::chrono::steady_clock::time_point pasteEnds) {
  return std::min(pasteEnds, std::chrono::steady_clock::now() + kAnswerWait);
}

}  // namespace

X11Clipboard::X11Clipboard(::Display *dpy, ::Window root, std::function<bool(::Window)> ours,
                           std::function<bool()> lost)
    : dpy_(dpy),
      lost_(std::move(lost)),
      pieces_(dpy, PropertyRoom(dpy), kPieceWait,
              [this, root, ours = std::move(ours)](::Window w) { return w == root || w == window_ || ours(w); }) {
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
  offered_ = DesktopLines(utf8);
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
  const auto until = std::chrono::steady_clock::now() + kWholePaste;
  std::string text;
  bool answered = false;
  if (!convert(utf8_, time, until, &text, &answered)) {
    // Only a holder that answered without UTF-8 text is asked for Latin-1. One that did not answer in time is
    // not asked again: its late UTF-8 answer could be taken for the Latin-1 one, which would lose every
    // character beyond Latin-1 besides; nothing is pasted, and the next paste asks anew.
    std::string latin1;
    if (!answered || !convert(XA_STRING, time, until, &latin1, &answered)) return false;
    text = Utf8FromLatin1(latin1);
  }
  *utf8 = WindowLines(text);
  return true;
}

// Asks the holder for the clipboard as `target` into our window's property and reads the answer; *answered
// tells whether an answer came and was taken whole (a refusal too). An event carries the serial of our last
// request the server had carried out as it was made: one older than a request of ours tells of what came
// before it.
bool X11Clipboard::convert(Atom target, Time time, Deadline until, std::string *out, bool *answered) {
  *answered = false;
  XDeleteProperty(dpy_, window_, property_);
  const unsigned long asked = NextRequest(dpy_);
  XConvertSelection(dpy_, clipboard_, target, property_, window_, time);
  XFlush(dpy_);
  XEvent e;
  auto notified = [&](const XEvent &ev) {
    // A holder slow to answer an earlier request (for another target, into another property) may answer it
    // after this one was made: its answer carries a serial as new as this request's.
    return ev.xany.serial >= asked && ev.xselection.requestor == window_ && ev.xselection.selection == clipboard_ &&
           ev.xselection.target == target && (ev.xselection.property == property_ || ev.xselection.property == None);
  };
  if (!waitFor(SelectionNotify, notified, AnswerDue(until), &e)) {
    leaveProperty();
    return false;
  }
  if (e.xselection.property == None) {  // refused: nothing more comes
    *answered = true;
    return false;
  }
  const unsigned long deleted = NextRequest(dpy_);
  Atom type = None;
  int format = 0;
  if (!takeProperty(&type, &format, out)) {
    leaveProperty();
    return false;
  }
  if (type == incr_) return readPieces(until, deleted, out);
  *answered = true;
  return format == 8;
}

// A holder whose answer was not taken (late, or still sending pieces) may still write it: later requests ask
// into a property of a new name, which that answer never reaches.
void X11Clipboard::leaveProperty() {
  property_ = XInternAtom(dpy_, ("KA_CLIPBOARD_" + std::to_string(++givenUp_)).c_str(), False);
}

// A text too long for one property comes in pieces, each a new value of the property that we read and delete;
// an empty one ends it. The notice of the announcement's own value is still queued as the first piece is
// awaited: only a value set after the request `deleted` (which deleted the one before) is a piece.
bool X11Clipboard::readPieces(Deadline until, unsigned long deleted, std::string *out) {
  out->clear();
  std::string piece;
  for (;;) {
    auto newValue = [&](const XEvent &ev) {
      return ev.xany.serial >= deleted && ev.xproperty.atom == property_ && ev.xproperty.state == PropertyNewValue;
    };
    XEvent e;
    if (!waitFor(PropertyNotify, newValue, AnswerDue(until), &e)) break;
    deleted = NextRequest(dpy_);
    Atom type = None;
    int format = 0;
    if (!takeProperty(&type, &format, &piece)) break;
    if (piece.empty()) return true;
    if (format == 8) out->append(piece);
    if (out->size() > kMostPastedBytes) break;
  }
  // A holder given up may still send its next piece when the property is deleted.
  leaveProperty();
  out->clear();
  return false;
}

// Reads our window's property whole and deletes it: its type, format and bytes; false when it is not there.
bool X11Clipboard::takeProperty(Atom *type, int *format, std::string *bytes) {
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  const bool read = XGetWindowProperty(dpy_, window_, property_, 0, 0x1FFFFFFF, True, AnyPropertyType, type, format,
                                       &count, &after, &data) == Success &&
                    *type != None;
  XFlush(dpy_);  // the delete goes to the holder at once
  const size_t unit = *format == 32 ? sizeof(long) : static_cast<size_t>(*format / 8);
  if (read && data) bytes->assign(reinterpret_cast<const char *>(data), count * unit);
  else bytes->clear();
  if (data) XFree(data);
  return read;
}

// Waits until `until` for an event of `type` to our window that `match` takes, leaving every other event queued.
bool X11Clipboard::waitFor(int type, const std::function<bool(const XEvent &)> &match, Deadline until, XEvent *e) {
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
    offered_.clear();
  }
  return true;
}

// Another client asks for our text as a target: written into its property, or refused (property None). Its
// window may be gone already (a client that asked and closed at once): the server refuses what is written
// there, and no transfer waits on it.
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
  X11Trap trap(dpy_);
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
    std::string bytes = r.target == XA_STRING ? Latin1FromUtf8(offered_) : offered_;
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
  if (!trap.passed()) pieces_.drop(r.requestor);
}

}  // namespace w32d
