// The X11 display on a desktop with a window manager (openbox on a private Xvfb server) and, for the
// same behaviour, on a bare server: KA_TEST_WINDOW_MANAGER=none runs the suite without one.
#include <gtest/gtest.h>  // before the X11 headers, whose macros clash with its names

#include <katesting/ui_driver.h>
#include <katesting/window_manager.h>
#include <katesting/x_placed.h>
#include <katesting/xvfb.h>
#include <win32/user.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include "display.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// The display sees a window manager while one runs, and none before it started or after it ended
// (the root keeps the property of a window manager that has gone).
TEST(X11WindowManager, TheDisplaySeesWhetherOneRuns) {
  if (!katesting::XvfbServer::Path() || !katesting::WindowManager::Path()) GTEST_SKIP() << "Xvfb or openbox missing";
  katesting::XvfbServer server;
  ASSERT_TRUE(server.start("320x240x24"));
  const auto managed = [&] {
    std::string why;
    auto display = w32d::CreateX11Display(server.name().c_str(), &why);
    EXPECT_TRUE(display) << why;
    return display && display->windowManaged();
  };
  EXPECT_FALSE(managed());
  katesting::WindowManager wm;
  ASSERT_TRUE(wm.start(server.name()));
  EXPECT_TRUE(managed());
  wm.stop();
  EXPECT_FALSE(managed());
}

#define NEED_SERVER()                                                                   \
  if (!katesting::DesktopAvailable()) GTEST_SKIP() << "Xvfb or openbox missing";     \
  ASSERT_FALSE(katesting::SharedDesktop().empty())

#define NEED_WINDOW_MANAGER()                                                        \
  if (!katesting::WindowManagerWanted()) GTEST_SKIP() << "only with a window manager"; \
  NEED_SERVER()

using katesting::PumpUntil;

// A gesture made on its own connection while this thread pumps messages, as a user's hand moves while
// the program runs. What it brings is for the caller to wait for.
void WhilePumping(const std::function<void(Display *)> &gesture) {
  std::atomic<bool> finished{false};
  std::thread hand([&] {
    if (Display *d = XOpenDisplay(katesting::SharedDesktop().c_str())) {
      gesture(d);
      XCloseDisplay(d);
    }
    finished = true;
  });
  PumpUntil([&] { return finished.load(); });
  hand.join();
}

void Press(Display *d, bool down) {
  XTestFakeButtonEvent(d, 1, down ? True : False, 0);
  XFlush(d);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

bool HasAtom(Display *d, ::Window w, const char *property, const char *atom) {
  const long wanted = static_cast<long>(XInternAtom(d, atom, False));
  for (long a : katesting::PropertyNumbers(d, w, property))
    if (a == wanted) return true;
  return false;
}

void Expect(const RECT &got, const RECT &want, const char *what) {
  EXPECT_TRUE(EqualRect(&got, &want)) << what << ": " << got.left << "," << got.top << "," << got.right << ","
                                      << got.bottom << " is not " << want.left << "," << want.top << "," << want.right
                                      << "," << want.bottom;
}

// A top-level window of the test with the given styles, shown and drawn, and the X window that shows it.
struct TestWindow {
  HWND hwnd = nullptr;
  ::Window xid = 0;
  Display *d = nullptr;
  TestWindow(const char *name, DWORD style, RECT r) {
    static bool registered = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = DefWindowProcA;
      wc.lpszClassName = "WmTestWindow";
      wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
      return RegisterClassA(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    hwnd = CreateWindowExA(0, "WmTestWindow", name, style, r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr,
                           nullptr, nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    d = XOpenDisplay(katesting::SharedDesktop().c_str());
    PumpUntil([&] {
      xid = katesting::WindowNamed(d, name);
      XWindowAttributes a{};
      return xid && XGetWindowAttributes(d, xid, &a) && a.map_state == IsViewable;
    });
    EXPECT_NE(xid, 0u) << name;
    EXPECT_TRUE(PumpUntil([&] { return katesting::PlacedAsShown(d, hwnd, xid); })) << name << ": placed";
  }
  ~TestWindow() {
    DestroyWindow(hwnd);
    katesting::PumpPending();
    XCloseDisplay(d);
  }
  RECT windowRect() const {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
  }
  RECT onScreen() const { return katesting::ScreenRectOf(d, xid); }
  // Waits until the program's rectangle and the X window are both at `want` (0: looks once).
  bool placedAt(const RECT &want, int limitMs = katesting::WaitLimitMs()) const {
    const auto there = [&] {
      const RECT own = windowRect(), shown = onScreen();
      return EqualRect(&own, &want) && EqualRect(&shown, &want);
    };
    return limitMs > 0 ? PumpUntil(there, limitMs) : there();
  }
};

// Whether the X window's parent is the root: no window manager's frame holds it.
bool OnTheRoot(Display *d, ::Window w) {
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return false;
  if (children) XFree(children);
  return parent == root;
}

// The window manager shows the program's own caption and frame alone: it decorates nothing, the X
// window is the window rectangle, and what the style allows is what it offers.
TEST(X11WindowManager, ItDrawsNoSecondCaption) {
  NEED_WINDOW_MANAGER();
  TestWindow main("WmOneCaption", WS_OVERLAPPEDWINDOW, RECT{100, 120, 500, 420});
  const std::vector<long> extents = katesting::PropertyNumbers(main.d, main.xid, "_NET_FRAME_EXTENTS");
  ASSERT_EQ(extents.size(), 4u);
  EXPECT_EQ(extents, (std::vector<long>{0, 0, 0, 0}));
  Expect(main.onScreen(), main.windowRect(), "the X window");
  Expect(main.windowRect(), RECT{100, 120, 500, 420}, "the window");
  const std::vector<long> motif = katesting::PropertyNumbers(main.d, main.xid, "_MOTIF_WM_HINTS");
  ASSERT_GE(motif.size(), 3u);
  EXPECT_EQ(motif[2], 0) << "decorations";
  EXPECT_EQ(motif[1] & 2, 2) << "a resizing frame: resizable";

  TestWindow fixed("WmFixedFrame", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, RECT{600, 120, 900, 320});
  const std::vector<long> fixedMotif = katesting::PropertyNumbers(fixed.d, fixed.xid, "_MOTIF_WM_HINTS");
  ASSERT_GE(fixedMotif.size(), 3u);
  EXPECT_EQ(fixedMotif[1] & (2 | 8 | 16), 0) << "no resizing, minimise or maximise";
  EXPECT_EQ(fixedMotif[1] & (4 | 32), 4 | 32) << "moves and closes";
}

// A point of the window's caption, away from its buttons.
POINT CaptionPoint(const RECT &window) { return POINT{window.left + 60, window.top + 12}; }

// A drag on the program's caption moves the window by as much as the pointer moved, and a drag on its
// bottom-right corner makes it bigger; the program's rectangle is where the window is on the screen.
TEST(X11WindowManager, DraggingTheCaptionMovesTheWindow) {
  NEED_SERVER();
  TestWindow w("WmDragCaption", WS_OVERLAPPEDWINDOW, RECT{100, 100, 400, 300});
  const RECT before = w.windowRect();
  const POINT caption = CaptionPoint(before);
  WhilePumping([&](Display *d) {
    XTestFakeMotionEvent(d, -1, caption.x, caption.y, 0);
    Press(d, true);
    for (int i = 1; i <= 8; ++i) {
      XTestFakeMotionEvent(d, -1, caption.x + 20 * i, caption.y + 15 * i, 0);
      XFlush(d);
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    Press(d, false);
  });
  RECT moved = before;
  OffsetRect(&moved, 160, 120);
  EXPECT_TRUE(w.placedAt(moved));
  Expect(w.windowRect(), moved, "the window after the drag");
  Expect(w.onScreen(), moved, "the X window after the drag");

  WhilePumping([&](Display *d) {
    XTestFakeMotionEvent(d, -1, moved.right - 2, moved.bottom - 2, 0);
    Press(d, true);
    for (int i = 1; i <= 5; ++i) {
      XTestFakeMotionEvent(d, -1, moved.right - 2 + 10 * i, moved.bottom - 2 + 8 * i, 0);
      XFlush(d);
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    Press(d, false);
  });
  const RECT sized{moved.left, moved.top, moved.right + 50, moved.bottom + 40};
  EXPECT_TRUE(w.placedAt(sized));
  Expect(w.windowRect(), sized, "the window after the corner drag");
  Expect(w.onScreen(), sized, "the X window after the corner drag");

  // A press that does not move is a click: a double click on the caption maximises, another restores.
  for (const bool maximised : {true, false}) {
    WhilePumping([&](Display *d) {
      const POINT caption = CaptionPoint(w.windowRect());
      XTestFakeMotionEvent(d, -1, caption.x, caption.y, 0);
      for (int i = 0; i < 2; ++i) {
        Press(d, true);
        Press(d, false);
      }
    });
    EXPECT_TRUE(PumpUntil([&] { return (IsZoomed(w.hwnd) != FALSE) == maximised; })) << maximised;
  }
  EXPECT_TRUE(w.placedAt(sized));
  Expect(w.windowRect(), sized, "the window restored");
}

// Moved and resized from outside the program (a window manager's key, xdotool): the program's window
// rectangle, its client area on the screen, the window under a point and the mouse all agree with
// where the window is.
TEST(X11WindowManager, MovedFromOutsideTheProgramKnowsWhereItIs) {
  NEED_SERVER();
  TestWindow w("WmMovedOutside", WS_OVERLAPPEDWINDOW, RECT{100, 100, 400, 300});
  RECT client{};
  GetClientRect(w.hwnd, &client);
  XMoveResizeWindow(w.d, w.xid, 520, 340, 360, 250);
  XSync(w.d, False);
  ASSERT_TRUE(PumpUntil([&] { return w.windowRect().left == 520; })) << w.windowRect().left;
  EXPECT_TRUE(w.placedAt(RECT{520, 340, 880, 590}));
  Expect(w.windowRect(), RECT{520, 340, 880, 590}, "the window");
  Expect(w.onScreen(), RECT{520, 340, 880, 590}, "the X window");
  POINT origin{0, 0};
  ClientToScreen(w.hwnd, &origin);
  const RECT frame = w.windowRect();
  RECT nowClient{};
  GetClientRect(w.hwnd, &nowClient);
  EXPECT_EQ(nowClient.right, client.right + 60);
  EXPECT_EQ(nowClient.bottom, client.bottom + 50);
  EXPECT_GT(origin.x, frame.left);
  EXPECT_GT(origin.y, frame.top + GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(WindowFromPoint(POINT{origin.x + 100, origin.y + 100}), w.hwnd);
  EXPECT_NE(WindowFromPoint(POINT{150, 150}), w.hwnd);
  WhilePumping([&](Display *d) {
    XTestFakeMotionEvent(d, -1, origin.x + 33, origin.y + 44, 0);
    XFlush(d);
  });
  POINT cursor{};
  EXPECT_TRUE(PumpUntil([&] { return GetCursorPos(&cursor) && cursor.x == origin.x + 33 && cursor.y == origin.y + 44; }));
  EXPECT_EQ(cursor.x, origin.x + 33);
  EXPECT_EQ(cursor.y, origin.y + 44);
}

// A window hidden and shown again stays where it was: a window manager that lets go of a hidden window puts
// it back on the root where its frame stood, and that is where the program keeps it (a device's EQ window
// closed and opened again, the place a window remembers when it is destroyed).
TEST(X11WindowManager, AWindowHiddenAndShownAgainKeepsItsPlace) {
  NEED_SERVER();
  TestWindow w("WmHiddenShown", WS_OVERLAPPEDWINDOW, RECT{300, 200, 600, 420});
  const RECT before = w.windowRect();
  ASSERT_NE(before.left, 0);
  ShowWindow(w.hwnd, SW_HIDE);
  EXPECT_TRUE(PumpUntil([&] {
    XWindowAttributes a{};
    return XGetWindowAttributes(w.d, w.xid, &a) && a.map_state != IsViewable && OnTheRoot(w.d, w.xid);
  })) << "the window manager let go of it";
  PumpUntil([] { return false; }, 300);  // the program does NOT take another place from the letting go meanwhile
  Expect(w.windowRect(), before, "the hidden window");
  ShowWindow(w.hwnd, SW_SHOWNORMAL);
  EXPECT_TRUE(PumpUntil([&] {
    XWindowAttributes a{};
    return XGetWindowAttributes(w.d, w.xid, &a) && a.map_state == IsViewable && katesting::PlacedAsShown(w.d, w.hwnd, w.xid);
  })) << "shown again";
  PumpUntil([] { return false; }, 300);  // nor from being taken in again
  Expect(w.windowRect(), before, "the window shown again");
  Expect(w.onScreen(), before, "its X window");
}

// A window manager takes a window into its frame in two steps: it makes the frame at the screen's corner and
// reparents the window into it, then moves the frame to where the window stood. The window gets no
// ConfigureNotify (it has not moved), and a program that reads the reparenting in between must not take the
// corner for its place: the next page of a wizard, put where this one stands, would stand at the corner. The
// steps made here by the test's own client, on the bare server.
TEST(X11WindowManager, AWindowTakenIntoAFrameStaysWhereItWasPut) {
  NEED_SERVER();
  if (katesting::WindowManagerWanted()) GTEST_SKIP() << "a window manager's steps, imitated on the bare server";
  TestWindow w("WmFramed", WS_POPUP | WS_CAPTION | WS_SYSMENU, RECT{330, 250, 530, 370});
  const RECT before = w.windowRect();
  ASSERT_EQ(before.left, 330);
  const ::Window frame = XCreateSimpleWindow(w.d, DefaultRootWindow(w.d), 0, 0, 200, 120, 0, 0, 0);
  XReparentWindow(w.d, w.xid, frame, 0, 0);
  XMapWindow(w.d, frame);
  XSync(w.d, False);
  // The program has read the reparenting (on the server before the sync above came back: its first pump reads
  // it), and does NOT take the corner for its place meanwhile.
  PumpUntil([] { return false; }, 300);
  XMoveWindow(w.d, frame, before.left, before.top);
  XSync(w.d, False);
  PumpUntil([] { return false; }, 300);  // nor after the frame has moved
  Expect(w.onScreen(), before, "its X window in the frame");
  Expect(w.windowRect(), before, "the window in its frame");
}

// A window manager carries the program's moves out in its own time: the program moves a window twice, and
// hears of the first place only once it has asked for the second. The window stays at the second: the
// program does not ask for the first place again (and the window manager's answer to that would send it back
// to the second, and so on). The window manager's part played by the test's own client, on the bare server.
TEST(X11WindowManager, AWindowMovedTwiceBeforeTheWindowManagerCarriesItOutStaysAtTheSecondPlace) {
  NEED_SERVER();
  if (katesting::WindowManagerWanted()) GTEST_SKIP() << "a window manager's steps, imitated on the bare server";
  TestWindow w("WmLateMoves", WS_POPUP | WS_CAPTION | WS_SYSMENU, RECT{100, 100, 300, 220});
  Display *wm = XOpenDisplay(katesting::SharedDesktop().c_str());
  ASSERT_NE(wm, nullptr);
  XSelectInput(wm, DefaultRootWindow(wm), SubstructureRedirectMask);
  XSync(wm, False);
  // The moves of the program's window that reached the "window manager", carried out as they come (with its
  // restacking).
  std::vector<RECT> asked;
  const auto carryOut = [&] {
    while (XPending(wm)) {
      XEvent e;
      XNextEvent(wm, &e);
      if (e.type != ConfigureRequest || e.xconfigurerequest.window != w.xid) continue;
      const XConfigureRequestEvent &c = e.xconfigurerequest;
      if (c.value_mask & (CWX | CWY | CWWidth | CWHeight)) asked.push_back(RECT{c.x, c.y, c.x + c.width, c.y + c.height});
      XWindowChanges changes{};
      changes.x = c.x;
      changes.y = c.y;
      changes.width = c.width;
      changes.height = c.height;
      changes.sibling = c.above;
      changes.stack_mode = c.detail;
      XConfigureWindow(wm, c.window, static_cast<unsigned>(c.value_mask), &changes);
    }
    XSync(wm, False);
  };
  SetWindowPos(w.hwnd, nullptr, 150, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(w.hwnd, nullptr, 180, 140, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  XSync(wm, False);
  // The requests of both moves waiting, looked at where they wait without taking them.
  const auto movesWaiting = [&] {
    XSync(wm, False);
    struct Count {
      ::Window window;
      int moves;
    } count{w.xid, 0};
    XEvent e;
    XCheckIfEvent(wm, &e, [](Display *, XEvent *q, XPointer arg) -> Bool {
      Count *c = reinterpret_cast<Count *>(arg);
      if (q->type == ConfigureRequest && q->xconfigurerequest.window == c->window &&
          (q->xconfigurerequest.value_mask & (CWX | CWY | CWWidth | CWHeight)))
        ++c->moves;
      return False;
    }, reinterpret_cast<XPointer>(&count));
    return count.moves;
  };
  ASSERT_TRUE(PumpUntil([&] { return movesWaiting() >= 2; })) << "the moves never reached the window manager";
  carryOut();  // both at once, after the second was asked for
  ASSERT_EQ(asked.size(), 2u);
  PumpUntil([&] {  // the program does NOT ask for another place meanwhile
    carryOut();
    return false;
  }, 500);
  const RECT second{180, 140, 380, 260};
  EXPECT_EQ(asked.size(), 2u) << "the program asked for another place after both were carried out";
  Expect(w.windowRect(), second, "the window");
  Expect(w.onScreen(), second, "its X window");
  XCloseDisplay(wm);
  katesting::PumpPending();
}

// Maximised is the window manager's maximised: the work area it reports, all of the window on the
// screen above the panel; the program's work area and maximised size say the same; restored, the
// window is back where it was. The window manager's own maximise reaches the program too.
TEST(X11WindowManager, MaximisedFillsTheWorkArea) {
  NEED_WINDOW_MANAGER();
  katesting::BottomPanel panel(katesting::SharedDesktop(), 40);
  ASSERT_TRUE(panel.waitUntilTakenIn()) << panel.workArea().bottom;
  ASSERT_EQ(panel.workArea().bottom, 768 - 40);
  const RECT work = panel.workArea();
  ASSERT_TRUE(PumpUntil([&] {
    RECT r{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
    return EqualRect(&r, &work);
  })) << "SPI_GETWORKAREA";
  EXPECT_EQ(GetSystemMetrics(SM_CXMAXIMIZED), work.right - work.left);
  EXPECT_EQ(GetSystemMetrics(SM_CYMAXIMIZED), work.bottom - work.top);

  TestWindow w("WmMaximised", WS_OVERLAPPEDWINDOW, RECT{100, 100, 400, 300});
  const RECT normal = w.windowRect();
  ShowWindow(w.hwnd, SW_MAXIMIZE);
  EXPECT_TRUE(PumpUntil([&] {
    return HasAtom(w.d, w.xid, "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT") &&
           HasAtom(w.d, w.xid, "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_HORZ") && IsZoomed(w.hwnd) &&
           w.placedAt(work, 0);
  })) << "maximised";
  EXPECT_TRUE(HasAtom(w.d, w.xid, "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_HORZ"));
  EXPECT_TRUE(IsZoomed(w.hwnd));
  Expect(w.windowRect(), work, "the maximised window");
  Expect(w.onScreen(), work, "the maximised X window");

  ShowWindow(w.hwnd, SW_RESTORE);
  EXPECT_TRUE(PumpUntil([&] {
    return !HasAtom(w.d, w.xid, "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT") && !IsZoomed(w.hwnd) &&
           w.placedAt(normal, 0);
  })) << "restored";
  EXPECT_FALSE(IsZoomed(w.hwnd));
  Expect(w.windowRect(), normal, "the restored window");
  Expect(w.onScreen(), normal, "the restored X window");

  // The window manager maximises it (its key or menu): a request to it as a pager would make.
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w.xid;
  e.xclient.message_type = XInternAtom(w.d, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = 1;  // add
  e.xclient.data.l[1] = static_cast<long>(XInternAtom(w.d, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  e.xclient.data.l[2] = static_cast<long>(XInternAtom(w.d, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  e.xclient.data.l[3] = 2;
  XSendEvent(w.d, DefaultRootWindow(w.d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XSync(w.d, False);
  EXPECT_TRUE(PumpUntil([&] { return IsZoomed(w.hwnd) != FALSE && w.placedAt(work, 0); }));
  Expect(w.windowRect(), work, "maximised by the window manager");
}

// Minimised is the window manager's iconic state, both ways: the program's minimise iconifies the
// window, the desktop's restore and iconify reach IsIconic.
TEST(X11WindowManager, MinimisedIsIconic) {
  NEED_WINDOW_MANAGER();
  TestWindow w("WmMinimised", WS_OVERLAPPEDWINDOW, RECT{100, 100, 400, 300});
  const auto iconic = [&] {
    std::vector<long> state = katesting::PropertyNumbers(w.d, w.xid, "WM_STATE");
    return !state.empty() && state[0] == IconicState;
  };
  ShowWindow(w.hwnd, SW_MINIMIZE);
  EXPECT_TRUE(PumpUntil(iconic)) << "WM_STATE";
  EXPECT_TRUE(HasAtom(w.d, w.xid, "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN"));
  EXPECT_TRUE(IsIconic(w.hwnd));

  // Restored from the desktop (a task bar's button): a request to activate it.
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w.xid;
  e.xclient.message_type = XInternAtom(w.d, "_NET_ACTIVE_WINDOW", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = 2;
  XSendEvent(w.d, DefaultRootWindow(w.d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XSync(w.d, False);
  EXPECT_TRUE(PumpUntil([&] { return !IsIconic(w.hwnd); })) << "restored by the desktop";
  EXPECT_FALSE(iconic());
  Expect(w.onScreen(), RECT{100, 100, 400, 300}, "the restored X window");

  XIconifyWindow(w.d, w.xid, DefaultScreen(w.d));
  XSync(w.d, False);
  EXPECT_TRUE(PumpUntil([&] { return IsIconic(w.hwnd) != FALSE; })) << "iconified by the desktop";
  ShowWindow(w.hwnd, SW_RESTORE);
  EXPECT_TRUE(PumpUntil([&] { return !iconic(); })) << "restored by the program";
  XWindowAttributes a{};
  XGetWindowAttributes(w.d, w.xid, &a);
  EXPECT_EQ(a.map_state, IsViewable);
}

// The caption's buttons under the real pointer: a press on the close button let go away from it closes
// nothing; the minimise button minimises, the window manager's way where one runs (the window iconic for
// it, the program's minimise still WM_CHANGE_STATE), else as the window's own small caption at the bottom
// left of the screen, whose restore button brings the window back; there another client's request to
// iconify the window (WM_CHANGE_STATE to the root) minimises it too.
TEST(X11WindowManager, TheCaptionButtonsUnderThePointer) {
  NEED_SERVER();
  TestWindow w("WmButtons", WS_OVERLAPPEDWINDOW, RECT{100, 100, 400, 300});
  const auto middle = [](HWND h, int hit) {
    const RECT part = katesting::NonClientPart(h, hit);
    RECT r{};
    GetWindowRect(h, &r);
    return POINT{r.left + (part.left + part.right) / 2, r.top + (part.top + part.bottom) / 2};
  };
  const auto press = [](POINT at, POINT release) {
    WhilePumping([&](Display *d) {
      XTestFakeMotionEvent(d, -1, at.x, at.y, 0);
      Press(d, true);
      XTestFakeMotionEvent(d, -1, release.x, release.y, 0);
      XFlush(d);
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
      Press(d, false);
    });
  };
  const POINT close = middle(w.hwnd, HTCLOSE);
  press(close, POINT{close.x - 120, close.y + 80});
  PumpUntil([] { return false; }, 300);  // the press let go away does NOT close the window meanwhile
  ASSERT_TRUE(IsWindow(w.hwnd)) << "let go away from the close button";

  press(middle(w.hwnd, HTMINBUTTON), middle(w.hwnd, HTMINBUTTON));
  EXPECT_TRUE(PumpUntil([&] { return IsIconic(w.hwnd) != FALSE; }));
  const auto iconicForTheWindowManager = [&] {
    std::vector<long> state = katesting::PropertyNumbers(w.d, w.xid, "WM_STATE");
    return !state.empty() && state[0] == IconicState;
  };
  if (katesting::WindowManagerWanted()) {
    EXPECT_TRUE(PumpUntil(iconicForTheWindowManager)) << "WM_STATE";
    return;
  }
  const int width = DisplayWidth(w.d, DefaultScreen(w.d)), height = DisplayHeight(w.d, DefaultScreen(w.d));
  const RECT small{0, height - GetSystemMetrics(SM_CYMINIMIZED), GetSystemMetrics(SM_CXMINIMIZED), height};
  const auto shownAt = [&](const RECT &want) {
    return PumpUntil([&] {
      const RECT shown = w.onScreen();
      return EqualRect(&shown, &want) != FALSE;
    });
  };
  EXPECT_TRUE(shownAt(small));
  Expect(w.onScreen(), small, "the minimised caption");
  Expect(w.windowRect(), small, "the minimised window");
  XWindowAttributes a{};
  XGetWindowAttributes(w.d, w.xid, &a);
  EXPECT_EQ(a.map_state, IsViewable);
  EXPECT_LT(small.right, width);

  const POINT restore = middle(w.hwnd, HTMINBUTTON);
  press(restore, restore);
  EXPECT_TRUE(PumpUntil([&] { return !IsIconic(w.hwnd); })) << "its restore button";
  EXPECT_TRUE(shownAt(RECT{100, 100, 400, 300}));

  XIconifyWindow(w.d, w.xid, DefaultScreen(w.d));
  XSync(w.d, False);
  EXPECT_TRUE(PumpUntil([&] {
    const RECT own = w.windowRect();
    return IsIconic(w.hwnd) != FALSE && EqualRect(&own, &small);
  })) << "WM_CHANGE_STATE from another client";
  Expect(w.windowRect(), small, "minimised by another client");
}

}  // namespace
