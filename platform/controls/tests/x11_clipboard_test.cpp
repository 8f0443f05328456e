// The clipboard between the program and another client of the X desktop: a field pastes what the other client
// holds and offers what the program copied or cut, as UTF-8 (and as Latin-1 to a client that asks for STRING).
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
  void own(const std::string &utf8) {
    std::lock_guard<std::mutex> l(lock_);
    held_ = utf8;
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
  // Answers requests for its text (as UTF8_STRING only) and takes the answer to its own request.
  void run() {
    while (!stop_) {
      {
        std::lock_guard<std::mutex> l(lock_);
        while (XPending(x_)) {
          XEvent e;
          XNextEvent(x_, &e);
          if (e.type == SelectionRequest) answerRequest(e.xselectionrequest);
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
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  void answerRequest(const XSelectionRequestEvent &r) {
    XSelectionEvent n{};
    n.type = SelectionNotify;
    n.requestor = r.requestor;
    n.selection = r.selection;
    n.target = r.target;
    n.time = r.time;
    n.property = None;
    if (r.target == utf8_) {
      n.property = r.property;
      XChangeProperty(x_, n.requestor, n.property, utf8_, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char *>(held_.data()), static_cast<int>(held_.size()));
    }
    XSendEvent(x_, n.requestor, False, 0, reinterpret_cast<XEvent *>(&n));
    XFlush(x_);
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
  Atom clipboard_ = None, property_ = None, utf8_ = None, incr_ = None, answerType_ = None;
  std::string held_, answer_;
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

// Text longer than one request goes to the client that asks for it in pieces, and a client that stops reading
// holds up nothing: the program goes on answering.
TEST(X11Clipboard, LongTextGoesInPiecesAndAClientThatStopsReadingHoldsNothingUp) {
  if (!katesting::DesktopAvailable()) GTEST_SKIP() << "Xvfb or openbox missing";
  OtherClient other(katesting::SharedDesktop()), stalled(katesting::SharedDesktop());
  ASSERT_TRUE(other.ok() && stalled.ok());
  std::string text;
  for (int i = 0; text.size() < (1u << 20); ++i) text += "line " + std::to_string(i) + " é 中\n";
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
}

}  // namespace
