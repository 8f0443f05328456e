// The clipboard between the program and another client of the X desktop: a field pastes what the other client
// holds and offers what the program copied or cut, as UTF-8 (and as Latin-1 to a client that asks for STRING),
// in pieces where one request does not carry it, with the line ends of where the text goes.
// Keys go through the server (XTest), with openbox and, with KA_TEST_WINDOW_MANAGER=none, without it.
#include <gtest/gtest.h>  // before the X11 headers, whose macros clash with its names

#include <katesting/dialog_driver.h>
#include <katesting/ui_driver.h>
#include <katesting/wait.h>
#include <katesting/window_manager.h>
#include <katesting/xvfb.h>
#include <win32/controls.h>
#include <win32/kernel.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <string>
#include <utility>
#include <vector>

namespace {

using katesting::PumpUntil;

// Another program on the desktop that holds the clipboard or asks for it, on a connection and a thread of its
// own (the program waits for the holder's answer as it pastes).
class OtherClient {
 public:
  explicit OtherClient(const std::string &display) : x_(XOpenDisplay(display.c_str())) {
    if (!x_) return;
    w_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 1, 1, 0, 0, 0);
    clipboard_ = XInternAtom(x_, "CLIPBOARD", False);
    property_ = XInternAtom(x_, "OTHER_PASTE", False);
    utf8_ = XInternAtom(x_, "UTF8_STRING", False);
    incr_ = XInternAtom(x_, "INCR", False);
    XSelectInput(x_, w_, PropertyChangeMask);
    XSync(x_, False);
    thread_ = std::thread([this] { run(); });
  }
  ~OtherClient() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (x_) XCloseDisplay(x_);
  }
  bool ok() const { return x_ != nullptr; }
  Atom atom(const char *name) const {
    std::lock_guard<std::mutex> l(lock_);
    return XInternAtom(x_, name, False);
  }
  // Whether the program (a client other than this one) holds the clipboard.
  bool programHolds() const {
    std::lock_guard<std::mutex> l(lock_);
    const ::Window o = XGetSelectionOwner(x_, clipboard_);
    return o != None && o != w_;
  }
  // Takes the clipboard with `utf8`. With `piece`, the text goes in pieces of that many bytes (INCR), each
  // `delay` after the requestor read the one before, and no further than `stopAfter` pieces. For `busy` from
  // now it answers nothing; then it answers what was asked meanwhile, in order, with the text it held when
  // asked. An answer in pieces goes on to its end, also after the clipboard was taken again or another answer
  // went into the same property.
  void own(const std::string &utf8, size_t piece = 0, std::chrono::milliseconds delay = {}, int stopAfter = -1,
           std::chrono::milliseconds busy = {}) {
    std::lock_guard<std::mutex> l(lock_);
    held_ = {utf8, piece, delay, stopAfter};
    busyUntil_ = std::chrono::steady_clock::now() + busy;
    XSetSelectionOwner(x_, clipboard_, w_, CurrentTime);
    XSync(x_, False);
  }
  // Asks the holder for the clipboard as `target`; answered() once its answer came (all of it, when it comes in
  // pieces). With `stallAfter`, a text in pieces is read no further than that many pieces.
  void ask(const char *target, int stallAfter = -1) {
    std::lock_guard<std::mutex> l(lock_);
    answered_ = false;
    pieces_ = 0;
    stallAfter_ = stallAfter;
    XConvertSelection(x_, clipboard_, XInternAtom(x_, target, False), property_, w_, CurrentTime);
    XFlush(x_);
  }
  // Reads on after a stall: the piece waiting in the property, if one was written, and every one after it.
  void readOn() {
    std::lock_guard<std::mutex> l(lock_);
    stallAfter_ = -1;
    readPiece();
  }
  bool answered() const {
    std::lock_guard<std::mutex> l(lock_);
    return answered_;
  }
  std::string answer() const {
    std::lock_guard<std::mutex> l(lock_);
    return answer_;
  }
  Atom answerType() const {
    std::lock_guard<std::mutex> l(lock_);
    return answerType_;
  }
  // How many pieces the last answer came in (0: in one property), and the size INCR announced.
  int pieces() const {
    std::lock_guard<std::mutex> l(lock_);
    return pieces_;
  }
  long announced() const {
    std::lock_guard<std::mutex> l(lock_);
    return announced_;
  }
  std::vector<Atom> answerAtoms() const {
    std::lock_guard<std::mutex> l(lock_);
    std::vector<Atom> atoms(answer_.size() / sizeof(long));
    for (size_t i = 0; i < atoms.size(); ++i) atoms[i] = reinterpret_cast<const long *>(answer_.data())[i];
    return atoms;
  }

 private:
  // Its text: in pieces of what size (0: whole), each how long after the one before was read, how many at most.
  struct Holding {
    std::string text;
    size_t piece = 0;
    std::chrono::milliseconds delay{};
    int stopAfter = -1;
  };
  Holding held_;

  // Answers requests for its text (as UTF8_STRING or STRING) and takes the answer to its own request.
  void run() {
    while (!stop_) {
      {
        std::lock_guard<std::mutex> l(lock_);
        while (XPending(x_)) {
          XEvent e;
          XNextEvent(x_, &e);
          if (e.type == SelectionRequest) asked_.push_back({e.xselectionrequest, held_});
          if (e.type == PropertyNotify && e.xproperty.state == PropertyDelete)
            for (Sending &s : sending_)
              if (e.xproperty.window == s.to && e.xproperty.atom == s.property) {
                s.due = std::chrono::steady_clock::now() + s.held.delay;
                s.asked = true;
              }
          if (e.type == SelectionNotify && e.xselection.requestor == w_) {
            read(e.xselection.property);
            incoming_ = answerType_ == incr_ && answer_.size() == sizeof(long);
            announced_ = incoming_ ? *reinterpret_cast<const long *>(answer_.data()) : 0;
            if (incoming_) answer_.clear();  // reading the property deleted it: the first piece follows
            answered_ = !incoming_;
          }
          if (e.type == PropertyNotify && incoming_ && e.xproperty.window == w_ && e.xproperty.atom == property_ &&
              e.xproperty.state == PropertyNewValue && pieces_ != stallAfter_)
            readPiece();
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= busyUntil_)
          for (const Asked &a : std::exchange(asked_, {})) answerRequest(a.request, a.held);
        for (Sending &s : sending_)
          if (s.asked && now >= s.due && (s.held.stopAfter < 0 || s.pieces < s.held.stopAfter)) sendPiece(s);
        sending_.erase(std::remove_if(sending_.begin(), sending_.end(), [](const Sending &s) { return s.ended; }),
                       sending_.end());
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  void answerRequest(const XSelectionRequestEvent &r, const Holding &held) {
    const std::string &text = held.text;
    XSelectionEvent n{};
    n.type = SelectionNotify;
    n.requestor = r.requestor;
    n.selection = r.selection;
    n.target = r.target;
    n.time = r.time;
    n.property = None;
    if (r.target != utf8_ && r.target != XA_STRING) {
      // refused
    } else if (held.piece) {
      // Announced with its size; the pieces follow as the requestor deletes the property.
      n.property = r.property;
      XSelectInput(x_, n.requestor, PropertyChangeMask);
      const long size = static_cast<long>(text.size());
      XChangeProperty(x_, n.requestor, n.property, incr_, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char *>(&size), 1);
      sending_.push_back({n.requestor, n.property, r.target, held});
    } else {
      n.property = r.property;
      XChangeProperty(x_, n.requestor, n.property, r.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char *>(text.data()), static_cast<int>(text.size()));
    }
    XSendEvent(x_, n.requestor, False, 0, reinterpret_cast<XEvent *>(&n));
    XFlush(x_);
  }
  // A text on its way in pieces: where to, and how far.
  struct Sending {
    ::Window to;
    Atom property, type;
    Holding held;
    size_t sent = 0;
    int pieces = 0;
    bool asked = false, ended = false;
    std::chrono::steady_clock::time_point due{};
  };
  // The next piece of a text, or the empty one after the last.
  void sendPiece(Sending &s) {
    const size_t n = std::min(s.held.piece, s.held.text.size() - s.sent);
    XChangeProperty(x_, s.to, s.property, s.type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(s.held.text.data() + s.sent), static_cast<int>(n));
    XFlush(x_);
    s.sent += n;
    ++s.pieces;
    s.asked = false;
    s.ended = n == 0;
  }
  void readPiece() {
    const std::string sofar = answer_;
    read(property_);
    incoming_ = !answer_.empty();
    answered_ = !incoming_;
    if (incoming_) ++pieces_;
    answer_ = sofar + answer_;
  }
  void read(Atom property) {
    answer_.clear();
    answerType_ = None;
    if (property == None) return;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    XGetWindowProperty(x_, w_, property, 0, 1 << 20, True, AnyPropertyType, &answerType_, &format, &count, &after,
                       &data);
    if (data) answer_.assign(reinterpret_cast<const char *>(data), count * (format == 32 ? sizeof(long) : format / 8));
    if (data) XFree(data);
  }

  Display *x_;
  ::Window w_ = 0;
  std::chrono::steady_clock::time_point busyUntil_{};  // it answers nothing before
  // The requests not answered yet, each with what was held when it came.
  struct Asked {
    XSelectionRequestEvent request;
    Holding held;
  };
  std::vector<Asked> asked_;
  std::vector<Sending> sending_;
  Atom clipboard_ = None, property_ = None, utf8_ = None, incr_ = None, answerType_ = None;
  std::string answer_;
  bool answered_ = false, incoming_ = false;
  int pieces_ = 0, stallAfter_ = -1;
  long announced_ = 0;
  mutable std::mutex lock_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

std::string TextOf(HWND edit) {
  char text[256] = {};
  GetWindowTextA(edit, text, sizeof text);
  return text;
}

// The whole text of a field, however long.
std::string FieldText(HWND field) {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(field)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(field, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Lines of many letters, ending in "\n", to `bytes` or a little more, each starting with `word`.
std::string ManyLines(size_t bytes, const std::string &word = "line") {
  std::string text;
  for (int i = 0; text.size() < bytes; ++i) text += word + " " + std::to_string(i) + " é 中\n";
  return text;
}

// A window of the program with a multi-line field, on the shared desktop. The program takes the clipboard at
// the time of the user's last press in it, which must be later than another client's last taking it: press()
// clicks into the window (beside the field) first, as a user does before copying.
class ProgramWindow {
 public:
  ProgramWindow() : x_(XOpenDisplay(katesting::SharedDesktop().c_str())) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &ProgramWindow::Proc;
    wc.lpszClassName = "ClipboardProgramWindow";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    RegisterClassA(&wc);
    main_ = CreateWindowExA(0, "ClipboardProgramWindow", "Clipboard program", WS_OVERLAPPEDWINDOW, 80, 80, 360, 180,
                            nullptr, nullptr, nullptr, nullptr);
    field_ = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_WANTRETURN, 10, 10,
                             300, 100, main_, nullptr, nullptr, nullptr);
    ShowWindow(main_, SW_SHOWNORMAL);
    UpdateWindow(main_);
  }
  ~ProgramWindow() {
    DestroyWindow(main_);
    if (x_) XCloseDisplay(x_);
  }
  bool ok() const { return x_ && main_ && field_; }
  HWND field() const { return field_; }
  void press() {
    ASSERT_TRUE(PumpUntil([&] { return katesting::WindowNamed(x_, "Clipboard program") != 0 && IsWindowVisible(main_); }));
    POINT beside{340, 150};
    ClientToScreen(main_, &beside);
    const int before = g_clicks;
    katesting::XTestClick(x_, beside.x, beside.y);
    ASSERT_TRUE(PumpUntil([&] { return g_clicks > before; })) << "the click came";
  }

 private:
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_LBUTTONDOWN) ++g_clicks;
    return DefWindowProcA(h, m, w, l);
  }
  static inline int g_clicks = 0;
  Display *x_;
  HWND main_ = nullptr, field_ = nullptr;
};

std::string WithCarriageReturns(const std::string &lines) {
  std::string out;
  for (char c : lines) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

TEST(X11Clipboard, TextGoesBothWaysBetweenAFieldAndAnotherClient) {
  if (!katesting::DesktopAvailable()) GTEST_SKIP() << "Xvfb or openbox missing";
  ASSERT_FALSE(katesting::SharedDesktop().empty());
  Display *x = XOpenDisplay(katesting::SharedDesktop().c_str());
  ASSERT_NE(x, nullptr);
  OtherClient other(katesting::SharedDesktop());
  ASSERT_TRUE(other.ok());

  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "ClipboardTestWindow";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  RegisterClassA(&wc);
  HWND main = CreateWindowExA(0, "ClipboardTestWindow", "Clipboard fields", WS_OVERLAPPEDWINDOW, 60, 60, 360, 120,
                              nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(main, nullptr);
  HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 300, 22, main,
                              nullptr, nullptr, nullptr);
  ShowWindow(main, SW_SHOWNORMAL);
  UpdateWindow(main);
  unsigned long xid = 0;
  ASSERT_TRUE(PumpUntil([&] {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(x, &focus, &revert);
    xid = katesting::WindowNamed(x, "Clipboard fields");
    return xid && focus == xid && GetActiveWindow() == main;
  })) << "the window has the keyboard";
  SetFocus(edit);

  // A path copied in another program pastes whole into the field (Ctrl+V).
  const std::string path = "/tmp/Café 中.ref";
  other.own(path);
  katesting::XTestKey(x, XK_v, false, false, true);
  EXPECT_TRUE(PumpUntil([&] { return TextOf(edit) == path; })) << TextOf(edit);

  // Copied in the program (Ctrl+C), the field's text is the other client's to ask for: as UTF-8, as Latin-1,
  // and with the list of what is offered.
  const std::string comment = "comment é 中";
  SetWindowTextA(edit, comment.c_str());
  SendMessageA(edit, EM_SETSEL, 0, -1);
  katesting::XTestKey(x, XK_c, false, false, true);
  EXPECT_TRUE(PumpUntil([&] { return other.programHolds(); }));
  other.ask("UTF8_STRING");
  ASSERT_TRUE(PumpUntil([&] { return other.answered(); }));
  EXPECT_EQ(other.answer(), comment);
  EXPECT_EQ(other.answerType(), other.atom("UTF8_STRING"));
  other.ask("STRING");
  ASSERT_TRUE(PumpUntil([&] { return other.answered(); }));
  EXPECT_EQ(other.answer(), "comment \xE9 ?");
  other.ask("TARGETS");
  ASSERT_TRUE(PumpUntil([&] { return other.answered(); }));
  const std::vector<Atom> targets = other.answerAtoms();
  EXPECT_NE(std::find(targets.begin(), targets.end(), other.atom("UTF8_STRING")), targets.end());

  // The other client takes the clipboard: Shift+Insert pastes its text, no longer the program's.
  other.own("second");
  SendMessageA(edit, EM_SETSEL, 0, -1);
  katesting::XTestKey(x, XK_Insert, false, true, false);
  EXPECT_TRUE(PumpUntil([&] { return TextOf(edit) == "second"; })) << TextOf(edit);

  // Cut (Shift+Delete): gone from the field, on the clipboard for the other client.
  SendMessageA(edit, EM_SETSEL, 0, 3);
  katesting::XTestKey(x, XK_Delete, false, true, false);
  EXPECT_TRUE(PumpUntil([&] { return TextOf(edit) == "ond"; })) << TextOf(edit);
  other.ask("UTF8_STRING");
  ASSERT_TRUE(PumpUntil([&] { return other.answered(); }));
  EXPECT_EQ(other.answer(), "sec");

  DestroyWindow(main);
  XCloseDisplay(x);
}

// Text longer than one request goes to the client that asks for it in pieces, also into a property of a window
// of the program's own (whose events the program selects for itself and keeps); a client that stops reading
// holds nothing up, and is given up: what it reads later brings no further piece.
TEST(X11Clipboard, LongTextGoesInPiecesAndAClientThatStopsReadingIsGivenUp) {
  if (!katesting::DesktopAvailable()) GTEST_SKIP() << "Xvfb or openbox missing";
  OtherClient other(katesting::SharedDesktop()), stalled(katesting::SharedDesktop());
  ASSERT_TRUE(other.ok() && stalled.ok());
  const std::string text = ManyLines(1u << 20);
  ProgramWindow program;
  ASSERT_TRUE(program.ok());
  program.press();
  ASSERT_TRUE(katesting::PutOnClipboard(text));
  ASSERT_TRUE(PumpUntil([&] { return other.programHolds(); }));

  stalled.ask("UTF8_STRING", 1);  // takes one piece, then reads no more
  EXPECT_TRUE(PumpUntil([&] { return stalled.pieces() == 1; }));
  other.ask("UTF8_STRING");
  ASSERT_TRUE(PumpUntil([&] { return other.answered(); }));
  EXPECT_EQ(other.announced(), static_cast<long>(text.size()));
  EXPECT_GT(other.pieces(), 1);
  EXPECT_EQ(other.answerType(), other.atom("UTF8_STRING"));
  EXPECT_TRUE(other.answer() == text) << other.answer().size() << " of " << text.size() << " bytes";

  // Asked into a property of the program's own window: the pieces follow as it is deleted, and the window
  // still hears its clicks.
  Display *d = XOpenDisplay(katesting::SharedDesktop().c_str());
  ASSERT_NE(d, nullptr);
  const ::Window programs = katesting::WindowNamed(d, "Clipboard program");
  const Atom into = XInternAtom(d, "INTO_PROGRAM", False);
  XConvertSelection(d, XInternAtom(d, "CLIPBOARD", False), XInternAtom(d, "UTF8_STRING", False), into, programs,
                    CurrentTime);
  XFlush(d);
  auto typeThere = [&] {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    XGetWindowProperty(d, programs, into, 0, 1, False, AnyPropertyType, &type, &format, &count, &after, &data);
    if (data) XFree(data);
    return type;
  };
  EXPECT_TRUE(PumpUntil([&] { return typeThere() == XInternAtom(d, "INCR", False); }));
  XDeleteProperty(d, programs, into);
  XFlush(d);
  EXPECT_TRUE(PumpUntil([&] { return typeThere() == XInternAtom(d, "UTF8_STRING", False); })) << "the first piece";
  program.press();
  XDeleteProperty(d, programs, into);
  XCloseDisplay(d);

  // Past the time a piece may stay unread, the stalled client reads the piece waiting for it: no other follows.
  const auto givenUp = std::chrono::steady_clock::now() + std::chrono::seconds(6);
  PumpUntil([&] { return std::chrono::steady_clock::now() >= givenUp; });
  stalled.readOn();
  EXPECT_EQ(stalled.pieces(), 2);
  const auto quiet = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  PumpUntil([&] { return std::chrono::steady_clock::now() >= quiet; });
  EXPECT_EQ(stalled.pieces(), 2);
  EXPECT_FALSE(stalled.answered());
  program.press();  // given up, the transfer into the program's window left its events alone
}

// A text another client sends in pieces pastes whole, with the fields' line ends. A holder that sends its
// pieces slowly, or stops, holds the paste up no longer than its one time limit: nothing is pasted, and the
// next paste works. So too with a holder busy for longer than the program waits for an answer (3 s), whose
// late answer's pieces go on into the property it was asked into: nothing is pasted (no Latin-1 text asked
// for meanwhile, with its characters beyond Latin-1 lost, or the late pieces in it), and the next paste takes
// the new text whole, none of the late answer's pieces.
TEST(X11Clipboard, TextAnotherClientSendsInPiecesPastesWholeWithinOneTimeLimit) {
  if (!katesting::DesktopAvailable()) GTEST_SKIP() << "Xvfb or openbox missing";
  OtherClient other(katesting::SharedDesktop());
  ASSERT_TRUE(other.ok());
  ProgramWindow program;
  ASSERT_TRUE(program.ok());
  const HWND field = program.field();
  const std::string text = ManyLines(60000);  // fifteen pieces
  other.own(text, 4096);
  SendMessageA(field, WM_PASTE, 0, 0);
  const std::string pasted = FieldText(field);
  EXPECT_TRUE(pasted == WithCarriageReturns(text)) << pasted.size() << " bytes pasted of " << text.size();

  using std::chrono::milliseconds;
  const struct {
    const char *holder;
    milliseconds delay;
    int stopAfter;
    milliseconds busy;
  } cases[] = {{"a piece every 1.5 s", milliseconds(1500), -1, milliseconds(0)},
               {"stops after three pieces", milliseconds(0), 3, milliseconds(0)},
               {"busy 3.5 s", milliseconds(0), -1, milliseconds(3500)}};
  const std::string next = ManyLines(60000, "next");
  for (const auto &c : cases) {
    SCOPED_TRACE(c.holder);
    SetWindowTextA(field, "");
    other.own(text, 4096, c.delay, c.stopAfter, c.busy);
    const auto asked = std::chrono::steady_clock::now();
    SendMessageA(field, WM_PASTE, 0, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(20));
    EXPECT_EQ(FieldText(field).size(), 0u);
    other.own(next, 4096);
    SendMessageA(field, WM_PASTE, 0, 0);
    const std::string again = FieldText(field), expected = WithCarriageReturns(next);
    EXPECT_TRUE(again == expected) << again.size() << " bytes pasted of " << expected.size() << ", the same up to byte "
                                   << (std::mismatch(again.begin(), again.end(), expected.begin(), expected.end()).first -
                                       again.begin());
  }
}

// Lines leave a multi-line field with the desktop's line ends and come into it with the field's.
TEST(X11Clipboard, LinesTakeTheLineEndsOfWhereTheyGo) {
  if (!katesting::DesktopAvailable()) GTEST_SKIP() << "Xvfb or openbox missing";
  OtherClient other(katesting::SharedDesktop());
  ASSERT_TRUE(other.ok());
  ProgramWindow program;
  ASSERT_TRUE(program.ok());
  const HWND note = program.field();

  program.press();
  SetWindowTextA(note, "first line\r\nsecond é\r\n\r\nlast");
  SendMessageA(note, EM_SETSEL, 0, -1);
  SendMessageA(note, WM_COPY, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return other.programHolds(); }));
  other.ask("UTF8_STRING");
  ASSERT_TRUE(PumpUntil([&] { return other.answered(); }));
  EXPECT_EQ(other.answer(), "first line\nsecond é\n\nlast");

  other.own("from\nan editor\r\nand a terminal\n");
  SetWindowTextA(note, "");
  SendMessageA(note, WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(note), "from\r\nan editor\r\nand a terminal\r\n");
}

// Another program asks for the clipboard into a window it destroys at once (a clipboard manager, a tool timed
// out or killed): the program's answer meets a window that is gone, and the program goes on and answers the
// next client.
TEST(X11Clipboard, ARequestorThatIsGoneEndsNothing) {
  if (!katesting::DesktopAvailable()) GTEST_SKIP() << "Xvfb or openbox missing";
  OtherClient other(katesting::SharedDesktop());
  ASSERT_TRUE(other.ok());
  ProgramWindow program;
  ASSERT_TRUE(program.ok());
  for (const std::string &text : {std::string("copied in a field"), ManyLines(1u << 20)}) {
    SCOPED_TRACE(text.size());
    program.press();
    ASSERT_TRUE(katesting::PutOnClipboard(text));
    ASSERT_TRUE(PumpUntil([&] { return other.programHolds(); }));
    for (const char *target : {"UTF8_STRING", "TARGETS"}) {
      Display *gone = XOpenDisplay(katesting::SharedDesktop().c_str());
      ASSERT_NE(gone, nullptr);
      const ::Window w = XCreateSimpleWindow(gone, DefaultRootWindow(gone), 0, 0, 1, 1, 0, 0, 0);
      XConvertSelection(gone, XInternAtom(gone, "CLIPBOARD", False), XInternAtom(gone, target, False),
                        XInternAtom(gone, "GONE", False), w, CurrentTime);
      XDestroyWindow(gone, w);
      XCloseDisplay(gone);
    }
    other.ask("UTF8_STRING");
    ASSERT_TRUE(PumpUntil([&] { return other.answered(); }));
    EXPECT_TRUE(other.answer() == text) << other.answer().size() << " of " << text.size() << " bytes";
  }
}

}  // namespace
