// A dialog and a popup menu shown on a private Xvfb server: clicks made through X (XTest) give the dialog and
// the menu's owner the same messages as the same clicks injected into the window system.
#include <gtest/gtest.h>  // before the X11 headers, whose macros clash with its names

#include <katesting/dialog_driver.h>
#include <katesting/wait.h>
#include <katesting/xvfb.h>
#include <win32/controls.h>
#include <win32/kernel.h>

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "dialog_fixture.h"
#include "test_ids.h"

namespace {

using dialogtest::Heard;
using dialogtest::Recorder;
using katesting::RootPixel;

// Pumps messages (through IsDialogMessage when a dialog is given) until `done` holds (a wait's limit).
bool PumpUntil(HWND dialog, const std::function<bool()> &done) {
  return katesting::WaitUntil(done, [dialog] {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
      if (!dialog || !IsDialogMessageA(dialog, &m)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
  });
}

void XClick(Display *d, POINT screen) { katesting::XTestClick(d, screen.x, screen.y); }

// A class for the tests' owner windows.
void RegisterOwnerClass(const char *name, WNDPROC proc) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  RegisterClassA(&wc);
}

// A system colour as a pixel of the server's 24-bit screen.
unsigned long ServerColour(int index) {
  COLORREF c = GetSysColor(index);
  return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

void InjectedClick(POINT screen) {
  W32InjectMouseMove(screen.x, screen.y);
  W32InjectMouseButton(0, TRUE, screen.x, screen.y);
  W32InjectMouseButton(0, FALSE, screen.x, screen.y);
}

POINT ScreenCentre(HWND control) {
  POINT c = katesting::CentreOf(control);
  ClientToScreen(control, &c);
  return c;
}

std::vector<MSG> g_owner;
LRESULT CALLBACK OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND || m == WM_INITMENUPOPUP || m == WM_MENUSELECT || m == WM_ENTERMENULOOP || m == WM_EXITMENULOOP)
    g_owner.push_back(MSG{h, m, w, l, 0, {0, 0}});
  return DefWindowProcA(h, m, w, l);
}

std::vector<std::pair<UINT, WPARAM>> OwnerHeard() {
  std::vector<std::pair<UINT, WPARAM>> out;
  for (const MSG &m : g_owner) out.emplace_back(m.message, m.wParam);
  return out;
}

// The window system picks its display once a process: one server (640x480) for every test here.
// The server stops when the process ends.
Display *SharedServer() {
  static katesting::XvfbServer server;
  static Display *x = nullptr;
  if (!x && server.start()) {
    server.useAsDisplay();
    x = XOpenDisplay(server.name().c_str());
  }
  return x;
}

TEST(X11Dialogs, ClicksThroughXMatchTheInjectedPath) {
  if (!katesting::XvfbServer::Path()) GTEST_SKIP() << "Xvfb is not installed";
  Display *x = SharedServer();
  ASSERT_NE(x, nullptr);
  ASSERT_STREQ(W32DisplayName(), "x11");

  Recorder rec;
  HWND dlg = CreateDialogParamA(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_TEST), nullptr,
                                dialogtest::TestDialogProc, reinterpret_cast<LPARAM>(&rec));
  ASSERT_NE(dlg, nullptr);
  SetWindowPos(dlg, nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(dlg, SW_SHOW);
  UpdateWindow(dlg);
  // The dialog shows on the server in the button face colour.
  POINT face{2, 2};
  ClientToScreen(dlg, &face);
  const unsigned long rgb = ServerColour(COLOR_BTNFACE);
  EXPECT_TRUE(PumpUntil(dlg, [&] { return RootPixel(x, face.x, face.y) == rgb; }));

  // The check box clicked through X, then the same click injected.
  HWND check = GetDlgItem(dlg, IDC_CHECK);
  SetFocus(GetDlgItem(dlg, IDC_NAME));  // each click starts with the focus in the name edit
  rec.heard.clear();
  XClick(x, ScreenCentre(check));
  ASSERT_TRUE(PumpUntil(dlg, [&] { return rec.has(WM_COMMAND, IDC_CHECK, BN_CLICKED); }));
  std::vector<Heard> throughX = rec.heard;
  EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_CHECK), static_cast<UINT>(BST_CHECKED));
  SetFocus(GetDlgItem(dlg, IDC_NAME));
  rec.heard.clear();
  // Clicks further apart than the double-click time.
  std::this_thread::sleep_for(std::chrono::milliseconds(GetDoubleClickTime() + 50));
  InjectedClick(ScreenCentre(check));
  ASSERT_TRUE(PumpUntil(dlg, [&] { return rec.has(WM_COMMAND, IDC_CHECK, BN_CLICKED); }));
  EXPECT_EQ(rec.heard, throughX);
  EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_CHECK), static_cast<UINT>(BST_UNCHECKED));
  DestroyWindow(dlg);

  // A popup menu shown and clicked through X, then the same through injection.
  RegisterOwnerClass("X11MenuOwner", OwnerProc);
  HWND owner = CreateWindowExA(0, "X11MenuOwner", "Owner", WS_POPUP | WS_VISIBLE, 300, 20, 200, 150, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  SetForegroundWindow(owner);
  HMENU bar = LoadMenuA(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_MENU));
  HMENU file = GetSubMenu(bar, 0);
  std::vector<std::vector<std::pair<UINT, WPARAM>>> runs;
  for (bool viaX : {true, false}) {
    g_owner.clear();
    katesting::ModalHandlers loop;
    bool shown = false;
    loop.otherwise([&](HWND popup) {
      RECT r;
      GetWindowRect(popup, &r);
      POINT item{r.left + 20, r.top + 3 + 6};
      if (viaX) {
        // The popup is on the server before it is clicked.
        const unsigned long m = ServerColour(COLOR_MENU);
        shown = PumpUntil(nullptr, [&] { return RootPixel(x, r.left + 4, r.bottom - 4) == m; });
        XClick(x, item);
      } else {
        InjectedClick(item);
      }
    });
    EXPECT_EQ(TrackPopupMenu(file, TPM_RETURNCMD, 320, 40, 0, owner, nullptr), ID_OPEN);
    if (viaX) {
      EXPECT_TRUE(shown);
    }
    runs.push_back(OwnerHeard());
  }
  EXPECT_EQ(runs[0], runs[1]);
  DestroyMenu(bar);
  DestroyWindow(owner);
}

// Where the server shows a top-level window of that name; empty when it is not mapped.
RECT ShownRect(Display *x, const std::string &name) {
  for (const katesting::TopWindow &w : katesting::TopWindows(x))
    if (w.shown && w.name == name) return w.rect;
  return RECT{};
}

bool InsideScreen(const RECT &r) {
  return r.right > r.left && r.left >= 0 && r.top >= 0 && r.right <= GetSystemMetrics(SM_CXSCREEN) &&
         r.bottom <= GetSystemMetrics(SM_CYSCREEN);
}

INT_PTR CALLBACK PlainDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// A dialog placed by its template beside an owner at the screen's edge, one the program moves past the
// corner before showing it, a message box centred over an owner that hangs off the left edge, and a shown
// dialog moved off and asked to reposition: each stands inside the screen on the server.
TEST(X11Dialogs, DialogsStandInsideTheScreen) {
  if (!katesting::XvfbServer::Path()) GTEST_SKIP() << "Xvfb is not installed";
  Display *x = SharedServer();
  ASSERT_NE(x, nullptr);
  RegisterOwnerClass("X11PlacedOwner", DefWindowProcA);
  auto makeOwner = [](int left, int top) {
    return CreateWindowExA(0, "X11PlacedOwner", "Placed owner", WS_POPUP | WS_VISIBLE, left, top, 200, 150, nullptr,
                           nullptr, nullptr, nullptr);
  };
  auto modeless = [](HWND owner) {
    return CreateDialogParamA(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_TEST), owner, PlainDialogProc, 0);
  };
  auto waitShown = [&](const char *name) {
    RECT r{};
    PumpUntil(nullptr, [&] {
      r = ShownRect(x, name);
      return r.right > r.left;
    });
    return r;
  };
  struct Case {
    const char *what;
    std::function<RECT()> run;
  } cases[] = {
      {"beside an owner at the right and bottom edges",
       [&] {
         HWND owner = makeOwner(560, 400);
         HWND dlg = modeless(owner);
         ShowWindow(dlg, SW_SHOW);
         RECT r = waitShown("Test Dialog");
         DestroyWindow(dlg);
         DestroyWindow(owner);
         return r;
       }},
      {"moved past the corner before it shows",
       [&] {
         HWND dlg = modeless(nullptr);
         SetWindowPos(dlg, nullptr, 600, 450, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
         ShowWindow(dlg, SW_SHOW);
         RECT r = waitShown("Test Dialog");
         DestroyWindow(dlg);
         return r;
       }},
      {"a message box over an owner off the left edge",
       [&] {
         HWND owner = makeOwner(-170, 200);
         RECT r{};
         katesting::ModalHandlers loops;
         loops.otherwise([&](HWND box) {
           r = waitShown("Placed box");
           PostMessageA(box, WM_COMMAND, IDOK, 0);
         });
         MessageBoxA(owner, "A message wider than the part of its owner on the screen.", "Placed box", MB_OK);
         DestroyWindow(owner);
         return r;
       }},
      {"moved off when shown, then DM_REPOSITION",
       [&] {
         HWND dlg = modeless(nullptr);
         ShowWindow(dlg, SW_SHOW);
         waitShown("Test Dialog");
         SetWindowPos(dlg, nullptr, -100, -60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
         SendMessageA(dlg, DM_REPOSITION, 0, 0);
         RECT r{};
         PumpUntil(nullptr, [&] {
           r = ShownRect(x, "Test Dialog");
           return InsideScreen(r);
         });
         DestroyWindow(dlg);
         return r;
       }},
  };
  for (const Case &c : cases) {
    RECT r = c.run();
    EXPECT_TRUE(InsideScreen(r)) << c.what << ": " << r.left << "," << r.top << " - " << r.right << "," << r.bottom;
    PumpUntil(nullptr, [&] { return ShownRect(x, "Test Dialog").right == 0; });
  }
}

// Where a top-level window's caption shows on the screen: right of its text, just left of its first button.
POINT CaptionPoint(HWND top) {
  RECT r;
  GetWindowRect(top, &r);
  RECT first = katesting::NonClientPart(top, HTMINBUTTON);
  if (IsRectEmpty(&first)) first = katesting::NonClientPart(top, HTCLOSE);
  return POINT{r.left + first.left - 1, r.top + first.top + 3};
}

std::function<void()> g_openOnTimer;
LRESULT CALLBACK TimerOwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_TIMER && w == 1) {
    KillTimer(h, 1);
    if (g_openOnTimer) g_openOnTimer();
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

// A modal dialog and a message box opened from a timer of their owner while the owner is active with the
// keyboard in its child: on the server the box's caption is the active colour and the owner's the inactive
// one while the box is open, and the owner's is active again once it has closed.
TEST(X11Dialogs, TheModalWindowWithTheKeyboardIsDrawnActive) {
  if (!katesting::XvfbServer::Path()) GTEST_SKIP() << "Xvfb is not installed";
  Display *x = SharedServer();
  ASSERT_NE(x, nullptr);
  RegisterOwnerClass("X11TimerOwner", TimerOwnerProc);
  const unsigned long active = ServerColour(COLOR_ACTIVECAPTION), inactive = ServerColour(COLOR_INACTIVECAPTION);
  struct Case {
    const char *what;
    std::function<void(HWND owner)> open;
    std::function<void(HWND box)> close;
  } cases[] = {
      {"a dialog box",
       [](HWND owner) {
         DialogBoxParamA(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_TEST), owner, PlainDialogProc, 0);
       },
       [](HWND box) { EndDialog(box, IDOK); }},
      {"a message box", [](HWND owner) { MessageBoxA(owner, "Opened by a timer.", "Timer box", MB_OK); },
       [](HWND box) { PostMessageA(box, WM_COMMAND, IDOK, 0); }},
  };
  for (const Case &c : cases) {
    HWND owner = CreateWindowExA(0, "X11TimerOwner", "Timer owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 600,
                                 420, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 300, 100, 20, owner, nullptr,
                                nullptr, nullptr);
    SetFocus(edit);
    const POINT ownerCaption = CaptionPoint(owner);
    EXPECT_TRUE(PumpUntil(nullptr, [&] { return RootPixel(x, ownerCaption.x, ownerCaption.y) == active; })) << c.what;

    unsigned long boxSeen = 0, ownerSeen = 0;
    bool opened = false;
    katesting::ModalHandlers loops;
    loops.otherwise([&](HWND box) {
      opened = true;
      const POINT boxCaption = CaptionPoint(box);
      PumpUntil(box, [&] {
        boxSeen = RootPixel(x, boxCaption.x, boxCaption.y);
        ownerSeen = RootPixel(x, ownerCaption.x, ownerCaption.y);
        return boxSeen == active && ownerSeen == inactive;
      });
      EXPECT_EQ(GetActiveWindow(), box) << c.what;
      c.close(box);
    });
    g_openOnTimer = [&] { c.open(owner); };
    SetTimer(owner, 1, 10, nullptr);
    ASSERT_TRUE(PumpUntil(nullptr, [&] { return opened && IsWindowEnabled(owner); })) << c.what;
    g_openOnTimer = nullptr;
    EXPECT_EQ(boxSeen, active) << c.what << std::hex << ": the box's caption shows " << boxSeen;
    EXPECT_EQ(ownerSeen, inactive) << c.what << std::hex << ": the owner's caption shows " << ownerSeen;
    EXPECT_TRUE(PumpUntil(nullptr, [&] { return RootPixel(x, ownerCaption.x, ownerCaption.y) == active; })) << c.what;
    DestroyWindow(owner);
  }
}

}  // namespace
