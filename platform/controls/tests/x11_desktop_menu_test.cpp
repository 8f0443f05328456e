// Menus and dropped lists on an X desktop, on a private Xvfb server with openbox and, with
// KA_TEST_WINDOW_MANAGER=none, without one: a menu of a window that was moved from outside the program (a
// window manager, xdotool) opens where the window is now; the click that ends a menu or a dropped list is
// theirs alone; the keys of the keyboard map type their letters, and the Menu key and Shift+F10 ask for the
// shortcut menu.
#include <gtest/gtest.h>  // before the X11 headers, whose macros clash with its names

#include <katesting/dialog_driver.h>
#include <katesting/wait.h>
#include <katesting/window_manager.h>
#include <katesting/x_placed.h>
#include <katesting/xvfb.h>
#include <win32/controls.h>
#include <win32/kernel.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "test_ids.h"

namespace {

using katesting::PumpUntil;

// Waits until the top-level window titled name is on the screen and has the keyboard (the X focus and the
// program's activation), and the program knows where it is; answers its X window (0: never).
unsigned long HasTheKeyboard(Display *x, HWND w, const char *name) {
  unsigned long xid = 0;
  if (!PumpUntil([&] { return (xid = katesting::WindowNamed(x, name)) != 0; })) return 0;
  const bool focused = PumpUntil([&] {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(x, &focus, &revert);
    return focus == xid && GetActiveWindow() == w;
  });
  if (!focused || !PumpUntil([&] { return katesting::PlacedAsShown(x, w, xid); })) return 0;
  return xid;
}

POINT g_contextMenuAt{-1, -1};
LRESULT CALLBACK MenuOwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_CONTEXTMENU) g_contextMenuAt = POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
  return DefWindowProcA(h, m, w, l);
}

bool Viewable(Display *x, unsigned long xid) {
  XWindowAttributes a{};
  return XGetWindowAttributes(x, xid, &a) && a.map_state == IsViewable;
}

// A menu left open does not hang the run: a timer, killed by the caller once the menu is over (or it would
// close a later test's), ends it after the limit of a wait and says so.
std::atomic<bool> g_menuLeftOpen{false};
UINT_PTR EndsAMenuLeftOpen() {
  g_menuLeftOpen = false;
  return SetTimer(nullptr, 0, static_cast<UINT>(katesting::WaitLimitMs()), [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    g_menuLeftOpen = true;
    EndMenu();
  });
}

unsigned long MenuColour() {
  COLORREF c = GetSysColor(COLOR_MENU);
  return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

TEST(X11DesktopMenus, MenusOpenWhereTheWindowIsNow) {
  if (!katesting::DesktopAvailable()) GTEST_SKIP() << "Xvfb or openbox missing";
  ASSERT_FALSE(katesting::SharedDesktop().empty());
  Display *x = XOpenDisplay(katesting::SharedDesktop().c_str());
  ASSERT_NE(x, nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = MenuOwnerProc;
  wc.lpszClassName = "DesktopMenuOwner";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassA(&wc);
  HMENU bar = LoadMenuA(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_MENU));
  HWND owner = CreateWindowExA(0, "DesktopMenuOwner", "DesktopMenuOwner", WS_OVERLAPPEDWINDOW, 100, 100, 400, 300,
                               nullptr, bar, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  ShowWindow(owner, SW_SHOWNORMAL);
  UpdateWindow(owner);
  unsigned long xid = 0;
  ASSERT_TRUE(PumpUntil([&] { return (xid = katesting::WindowNamed(x, "DesktopMenuOwner")) != 0; }));
  ASSERT_TRUE(PumpUntil([&] { return Viewable(x, xid) && katesting::PlacedAsShown(x, owner, xid); })) << "placed";

  // Moved as `xdotool windowmove` moves it.
  XMoveWindow(x, xid, 450, 260);
  XSync(x, False);
  RECT w{};
  EXPECT_TRUE(PumpUntil([&] {
    return GetWindowRect(owner, &w) && w.left == 450 && w.top == 260 && katesting::PlacedAsShown(x, owner, xid);
  })) << w.left << "," << w.top;
  POINT client{0, 0};
  ClientToScreen(owner, &client);

  // The first item of the menu bar clicked through X: its menu opens under it, and shows there.
  RECT popup{};
  bool shownThere = false;
  {
    katesting::ModalHandlers loop;
    loop.otherwise([&](HWND menu) {
      GetWindowRect(menu, &popup);
      shownThere = PumpUntil([&] { return katesting::RootPixel(x, popup.left + 4, popup.bottom - 4) == MenuColour(); });
      katesting::XTestKey(x, XK_Escape);
      katesting::XTestKey(x, XK_Escape);
    });
    katesting::XTestClick(x, client.x + 10, client.y - GetSystemMetrics(SM_CYMENU) / 2);
    // The menu's loop, and the handler in it, have ended when the pump that ran them comes back.
    ASSERT_TRUE(PumpUntil([&] { return popup.right > popup.left; }));
  }
  EXPECT_EQ(popup.top, client.y) << "under the menu bar";
  EXPECT_GE(popup.left, w.left);
  EXPECT_LT(popup.left, client.x + 10);
  EXPECT_TRUE(shownThere);

  // The right button in the client area: the context menu is asked for at the pointer.
  const POINT at{client.x + 150, client.y + 120};
  XTestFakeMotionEvent(x, -1, at.x, at.y, 0);
  XTestFakeButtonEvent(x, 3, True, 0);
  XTestFakeButtonEvent(x, 3, False, 0);
  XFlush(x);
  EXPECT_TRUE(PumpUntil([&] { return g_contextMenuAt.x >= 0; }));
  EXPECT_EQ(g_contextMenuAt.x, at.x);
  EXPECT_EQ(g_contextMenuAt.y, at.y);
  DestroyWindow(owner);
  XCloseDisplay(x);
}

// An open menu closes when another program takes the keyboard (the user clicked its window), as a menu that
// holds the pointer does.
Display *g_other = nullptr;
::Window g_otherWindow = 0;
TEST(X11DesktopMenus, AnOpenMenuClosesWhenAnotherProgramTakesTheFocus) {
  if (!katesting::DesktopAvailable()) GTEST_SKIP() << "Xvfb or openbox missing";
  ASSERT_FALSE(katesting::SharedDesktop().empty());
  g_other = XOpenDisplay(katesting::SharedDesktop().c_str());
  ASSERT_NE(g_other, nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "DesktopMenuFocus";
  RegisterClassA(&wc);
  HWND owner = CreateWindowExA(0, "DesktopMenuFocus", "DesktopMenuFocus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60,
                               300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  unsigned long xid = 0;
  ASSERT_TRUE(PumpUntil([&] { return (xid = katesting::WindowNamed(g_other, "DesktopMenuFocus")) != 0; }));
  g_otherWindow = XCreateSimpleWindow(g_other, DefaultRootWindow(g_other), 500, 400, 200, 150, 0, 0, 0x00A000);
  XMapWindow(g_other, g_otherWindow);
  XSync(g_other, False);
  ASSERT_TRUE(PumpUntil([&] { return Viewable(g_other, g_otherWindow); })) << "the other program's window shown";
  // The keyboard back with the program (a window manager gives it to a window that comes up).
  XSetInputFocus(g_other, xid, RevertToParent, CurrentTime);
  XSync(g_other, False);
  ASSERT_TRUE(PumpUntil([&] {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(g_other, &focus, &revert);
    return focus == xid && GetActiveWindow() == owner;
  })) << "the program's window has the keyboard";

  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 1, "First");
  AppendMenuA(menu, MF_STRING, 2, "Second");
  SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {  // the user goes to the other program
    KillTimer(nullptr, id);
    XSetInputFocus(g_other, g_otherWindow, RevertToParent, CurrentTime);
    XSync(g_other, False);
  });
  const UINT_PTR endsTheMenu = EndsAMenuLeftOpen();
  TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, owner, nullptr);
  KillTimer(nullptr, endsTheMenu);
  EXPECT_FALSE(g_menuLeftOpen) << "the menu stayed open";
  DestroyMenu(menu);
  DestroyWindow(owner);
  XDestroyWindow(g_other, g_otherWindow);
  XCloseDisplay(g_other);
}

// The program's two windows: a window that records the mouse buttons it is told, and a window it owns that
// holds a drop-down list with its first item chosen, both shown and placed, the owned one active.
std::map<UINT, int> g_buttons;  // WM_*BUTTON* told to the owner
LRESULT CALLBACK ButtonsProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if ((m >= WM_LBUTTONDOWN && m <= WM_MBUTTONDBLCLK) || (m >= WM_NCLBUTTONDOWN && m <= WM_NCMBUTTONDBLCLK))
    ++g_buttons[m];
  return DefWindowProcA(h, m, w, l);
}

struct TwoWindows {
  Display *x = nullptr;
  HWND owner = nullptr, holder = nullptr, combo = nullptr;
  POINT ownerClient{}, field{};  // a point inside the owner's client area; the list's field, on the screen
  TwoWindows() {
    x = XOpenDisplay(katesting::SharedDesktop().c_str());
    EXPECT_NE(x, nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = ButtonsProc;
    wc.lpszClassName = "DesktopClickOwner";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassA(&wc);
    owner = CreateWindowExA(0, "DesktopClickOwner", "DesktopClickOwner", WS_OVERLAPPEDWINDOW, 80, 80, 420, 320, nullptr,
                            nullptr, nullptr, nullptr);
    holder = CreateWindowExA(0, "DesktopClickOwner", "DesktopClickHolder", WS_POPUP | WS_CAPTION | WS_SYSMENU, 560, 80,
                             260, 200, owner, nullptr, nullptr, nullptr);
    combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 10, 10, 160, 120,
                            holder, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    for (const char *item : {"One", "Two", "Three"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    for (HWND w : {owner, holder}) {
      ShowWindow(w, SW_SHOWNORMAL);
      UpdateWindow(w);
    }
    for (const auto &[w, name] : {std::pair{owner, "DesktopClickOwner"}, std::pair{holder, "DesktopClickHolder"}})
      EXPECT_TRUE(PumpUntil([&] {
        const unsigned long xid = katesting::WindowNamed(x, name);
        return xid && Viewable(x, xid) && katesting::PlacedAsShown(x, w, xid);
      })) << name << ": shown where the window manager placed it";
    ownerClient = POINT{150, 150};
    ClientToScreen(owner, &ownerClient);
    RECT r{};
    GetWindowRect(combo, &r);
    field = POINT{r.right - 6, (r.top + r.bottom) / 2};
    SetFocus(combo);
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == holder; })) << "the owned window active";
    g_buttons.clear();
  }
  ~TwoWindows() {
    DestroyWindow(owner);
    PumpUntil([&] { return !katesting::WindowNamed(x, "DesktopClickOwner") && !katesting::WindowNamed(x, "DesktopClickHolder"); });
    XCloseDisplay(x);
  }
  bool dropped() const { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }
};

// A click on another window of the program while a list is dropped closes the list and does no more: the
// window under the pointer is told no button, is not activated, and the choice stays.
TEST(X11DesktopMenus, AClickOutsideADroppedListOnlyClosesIt) {
  if (!katesting::DesktopAvailable()) GTEST_SKIP() << "Xvfb or openbox missing";
  ASSERT_FALSE(katesting::SharedDesktop().empty());
  TwoWindows w;
  ASSERT_NE(w.combo, nullptr);
  for (int round = 0; round < 2; ++round) {
    katesting::XTestClick(w.x, w.field.x, w.field.y);
    ASSERT_TRUE(PumpUntil([&] { return w.dropped(); })) << "round " << round << ": the list drops";
    PumpUntil([] { return false; }, 150);  // a moment with the list dropped, as a person clicks
    g_buttons.clear();
    katesting::XTestClick(w.x, w.ownerClient.x, w.ownerClient.y);
    EXPECT_TRUE(PumpUntil([&] { return !w.dropped(); })) << "round " << round << ": the list closes";
    PumpUntil([] { return false; }, 400);  // the click does NOT bring the window under it more meanwhile
    EXPECT_TRUE(g_buttons.empty()) << "round " << round << ": the window under the pointer was told "
                                   << g_buttons.size() << " kinds of button message, the first "
                                   << (g_buttons.empty() ? 0 : g_buttons.begin()->first);
    EXPECT_EQ(GetActiveWindow(), w.holder) << "round " << round;
    EXPECT_EQ(SendMessageA(w.combo, CB_GETCURSEL, 0, 0), 0) << "round " << round;
  }
  // A click on the owner now, with no list dropped, is the owner's.
  katesting::XTestClick(w.x, w.ownerClient.x, w.ownerClient.y);
  EXPECT_TRUE(PumpUntil([&] { return g_buttons[WM_LBUTTONUP] == 1; }));
  EXPECT_EQ(g_buttons[WM_LBUTTONDOWN], 1);
}

// The same for an open menu: the click on another window of the program closes it, and that window is told
// no button.
std::atomic<bool> g_menuShown{false};
TEST(X11DesktopMenus, AClickOutsideAnOpenMenuOnlyClosesIt) {
  if (!katesting::DesktopAvailable()) GTEST_SKIP() << "Xvfb or openbox missing";
  ASSERT_FALSE(katesting::SharedDesktop().empty());
  TwoWindows w;
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 1, "First");
  AppendMenuA(menu, MF_STRING, 2, "Second");
  g_menuShown = false;
  SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {  // runs in the menu's loop: the menu is open
    KillTimer(nullptr, id);
    g_menuShown = true;
  });
  const UINT_PTR endsTheMenu = EndsAMenuLeftOpen();
  std::thread hand([&] {
    Display *d = XOpenDisplay(katesting::SharedDesktop().c_str());
    katesting::WaitUntil([] { return g_menuShown.load(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // clicked a moment after it opened, as a person clicks
    if (d) {
      katesting::XTestClick(d, w.ownerClient.x, w.ownerClient.y);
      XCloseDisplay(d);
    }
  });
  RECT holder{};
  GetWindowRect(w.holder, &holder);
  const UINT chosen = TrackPopupMenu(menu, TPM_RETURNCMD, holder.left + 20, holder.top + 40, 0, w.holder, nullptr);
  KillTimer(nullptr, endsTheMenu);
  hand.join();
  EXPECT_TRUE(g_menuShown);
  EXPECT_EQ(chosen, 0u);
  EXPECT_FALSE(g_menuLeftOpen) << "the menu stayed open";
  PumpUntil([] { return false; }, 400);  // the click does NOT bring the window under it a button meanwhile
  EXPECT_TRUE(g_buttons.empty()) << "the window under the pointer was told " << g_buttons.size()
                                 << " kinds of button message, the first "
                                 << (g_buttons.empty() ? 0 : g_buttons.begin()->first);
  EXPECT_EQ(GetActiveWindow(), w.holder);
  DestroyMenu(menu);
}

}  // namespace

namespace {

Display *g_keys = nullptr;  // the test's connection, for the keys of the move by the keys

// The caption's left square, where the icon is, answers HTSYSMENU (the caption piece draws the icon). The
// move by the keys that the window menu starts gets its keys once it has begun.
LRESULT CALLBACK IconOwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NCHITTEST) {
    RECT caption{};
    W32GetCaptionRect(h, &caption);
    const RECT icon{caption.left, caption.top, caption.left + (caption.bottom - caption.top), caption.bottom};
    const POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
    if (PtInRect(&icon, p)) return HTSYSMENU;
  }
  if (m == WM_ENTERSIZEMOVE && g_keys)
    for (KeySym k : {XK_Right, XK_Right, XK_Down, XK_Return}) katesting::XTestKey(g_keys, k);
  return DefWindowProcA(h, m, w, l);
}

// The window menu on the screen: a press on the caption's icon opens it below the icon; Alt+Space opens it
// where no window manager takes that key (openbox does); Move chosen from it moves the window with the
// arrow keys: the window system's own loop (8 pixels a key) on the bare server, the window manager's move
// by the keys under one.
TEST(X11DesktopMenus, TheWindowMenuOpensAtTheIconAndMovesTheWindowByTheKeys) {
  if (!katesting::DesktopAvailable()) GTEST_SKIP() << "Xvfb or openbox missing";
  ASSERT_FALSE(katesting::SharedDesktop().empty());
  Display *x = XOpenDisplay(katesting::SharedDesktop().c_str());
  ASSERT_NE(x, nullptr);
  const bool managed = katesting::WindowManagerWanted();
  WNDCLASSA wc{};
  wc.lpfnWndProc = IconOwnerProc;
  wc.lpszClassName = "DesktopWindowMenu";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassA(&wc);
  HWND owner = CreateWindowExA(0, "DesktopWindowMenu", "DesktopWindowMenu", WS_OVERLAPPEDWINDOW, 200, 150, 400, 300,
                               nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  ShowWindow(owner, SW_SHOWNORMAL);
  UpdateWindow(owner);
  const unsigned long xid = HasTheKeyboard(x, owner, "DesktopWindowMenu");
  ASSERT_NE(xid, 0u) << "the program has the keyboard";
  RECT caption{};
  ASSERT_TRUE(W32GetCaptionRect(owner, &caption));

  // A click on the icon: the menu shows below it.
  RECT popup{}, before{};
  bool shownThere = false;
  char moveMnemonic = 0;
  {
    katesting::ModalHandlers loop;
    loop.otherwise([&](HWND menu) {
      GetWindowRect(menu, &popup);
      shownThere = PumpUntil([&] { return katesting::RootPixel(x, popup.left + 4, popup.bottom - 4) == MenuColour(); });
      katesting::XTestKey(x, XK_Escape);
    });
    katesting::XTestClick(x, caption.left + 5, caption.top + 5);
    // The menu's loop, and the handler in it, have ended when the pump that ran them comes back.
    ASSERT_TRUE(PumpUntil([&] { return popup.right > popup.left; }));
    EXPECT_EQ(popup.left, caption.left);
    EXPECT_EQ(popup.top, caption.bottom);
    EXPECT_TRUE(shownThere);

    // Alt+Space where it reaches the program, else a click on the icon; Move chosen by its letter.
    GetWindowRect(owner, &before);
    popup = RECT{};
    loop.otherwise([&](HWND menu) {
      GetWindowRect(menu, &popup);
      moveMnemonic = 'm';
      katesting::XTestKey(x, XK_m);
    });
    if (managed) {
      PumpUntil([] { return false; }, static_cast<int>(GetDoubleClickTime()) + 100);  // no double click
      katesting::XTestClick(x, caption.left + 5, caption.top + 5);
    } else {
      katesting::XTestKey(x, XK_space, true);
    }
    g_keys = x;
    ASSERT_TRUE(PumpUntil([&] { return moveMnemonic != 0; }));
  }
  EXPECT_EQ(popup.left, caption.left);
  EXPECT_EQ(popup.top, caption.bottom);

  if (!managed) {
    // The window system's own loop took Right, Right, Down and Return.
    RECT w{};
    EXPECT_TRUE(PumpUntil([&] {
      return GetWindowRect(owner, &w) && w.left == before.left + 16 && w.top == before.top + 8 &&
             katesting::ScreenRectOf(x, xid).left == before.left + 16;
    })) << "moved by the keys";
    EXPECT_EQ(w.left, before.left + 16);
    EXPECT_EQ(w.top, before.top + 8);
    EXPECT_EQ(katesting::ScreenRectOf(x, xid).left, before.left + 16);
  } else {
    // The window manager moves it by the keys until Return (its frame moves at once, the program learns the
    // place at the end): Right until it has taken the move (a key before reaches the program's window), one
    // more, Return, and then one that no longer moves it.
    const auto screenLeft = [&] { return katesting::ScreenRectOf(x, xid).left; };
    bool taken = false;
    for (int tries = 0; tries < 20 && !taken; ++tries) {
      katesting::XTestKey(x, XK_Right);
      taken = PumpUntil([&] { return screenLeft() > before.left; }, 500);
    }
    ASSERT_TRUE(taken) << "the window manager took the move";
    const LONG afterOne = screenLeft();
    katesting::XTestKey(x, XK_Right);
    EXPECT_TRUE(PumpUntil([&] { return screenLeft() > afterOne; }));
    const LONG afterTwo = screenLeft();
    katesting::XTestKey(x, XK_Return);
    RECT w{};
    EXPECT_TRUE(PumpUntil([&] { return GetWindowRect(owner, &w) && w.left == afterTwo; })) << "the program knows the place";
    katesting::XTestKey(x, XK_Right);
    PumpUntil([] { return false; }, 500);  // the key does NOT move the window meanwhile
    EXPECT_EQ(screenLeft(), afterTwo) << "Return ended the move";
    GetWindowRect(owner, &w);
    EXPECT_EQ(w.top, before.top);
    std::printf("the window manager moved the window by %d pixels for one Right key\n", static_cast<int>(afterTwo - afterOne));
  }
  g_keys = nullptr;
  DestroyWindow(owner);
  XCloseDisplay(x);
}

}  // namespace

namespace {

// A window with a menu bar whose T key changes its mode (it is drawn again), as the analyzer's mode keys do;
// it counts the menus opened from its bar and knows whether one is open.
std::atomic<int> g_menusOpened{0}, g_modeKeys{0};
std::atomic<bool> g_inMenu{false};
LRESULT CALLBACK ModeKeysProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_INITMENUPOPUP) ++g_menusOpened;
  if (m == WM_ENTERMENULOOP) g_inMenu = true;
  if (m == WM_EXITMENULOOP) g_inMenu = false;
  if (m == WM_KEYDOWN && w == 'T') {
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
    ++g_modeKeys;
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

// The hand's wait for what its click or key brings the program (looked at often: the click after the mode
// key comes at once).
bool WaitFor(const std::function<bool()> &holds) { return katesting::WaitUntil(holds, {}, katesting::WaitLimitMs(), 2); }

// A title of the menu bar clicked, its menu closed with Escape, a mode key pressed and the same title clicked
// again at once, round after round: every click opens the menu, also the one that comes within the double-click
// time at the same place (the second press of a double click to the window system).
TEST(X11DesktopMenus, EveryClickOnAMenuTitleOpensItAlsoRightAfterAModeKey) {
  if (!katesting::DesktopAvailable()) GTEST_SKIP() << "Xvfb or openbox missing";
  ASSERT_FALSE(katesting::SharedDesktop().empty());
  Display *x = XOpenDisplay(katesting::SharedDesktop().c_str());
  ASSERT_NE(x, nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = ModeKeysProc;
  wc.lpszClassName = "DesktopModeKeys";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassA(&wc);
  HWND owner = CreateWindowExA(0, "DesktopModeKeys", "DesktopModeKeys", WS_OVERLAPPEDWINDOW, 120, 120, 420, 300,
                               nullptr, LoadMenuA(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_MENU)), nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  ShowWindow(owner, SW_SHOWNORMAL);
  UpdateWindow(owner);
  ASSERT_NE(HasTheKeyboard(x, owner, "DesktopModeKeys"), 0u) << "the program has the keyboard";
  POINT client{0, 0};
  ClientToScreen(owner, &client);
  const POINT title{client.x + 12, client.y - GetSystemMetrics(SM_CYMENU) / 2};

  constexpr int kRounds = 8;
  std::atomic<bool> done{false};
  std::vector<std::string> missed;
  std::thread hand([&] {
    Display *d = XOpenDisplay(katesting::SharedDesktop().c_str());
    for (int round = 0; d && round < kRounds; ++round) {
      // The first click opens the menu; Escape closes it; the mode key reaches the window.
      int opened = g_menusOpened;
      katesting::XTestClick(d, title.x, title.y);
      if (!WaitFor([&] { return g_menusOpened > opened && g_inMenu; })) {
        missed.push_back("round " + std::to_string(round) + ": the first click");
        continue;
      }
      katesting::XTestKey(d, XK_Escape);
      WaitFor([] { return !g_inMenu; });
      const int keys = g_modeKeys;
      katesting::XTestKey(d, XK_t);
      WaitFor([&] { return g_modeKeys > keys; });
      // The same title clicked again at once.
      opened = g_menusOpened;
      katesting::XTestClick(d, title.x, title.y);
      if (!WaitFor([&] { return g_menusOpened > opened && g_inMenu; }))
        missed.push_back("round " + std::to_string(round) + ": the click after the mode key");
      katesting::XTestKey(d, XK_Escape);
      WaitFor([] { return !g_inMenu; });
      // No double click with the next round's first click.
      std::this_thread::sleep_for(std::chrono::milliseconds(GetDoubleClickTime() + 100));
    }
    if (d) XCloseDisplay(d);
    done = true;
  });
  // The hand's waits have limits of their own: it ends.
  PumpUntil([&] { return done.load(); }, std::numeric_limits<int>::max());
  hand.join();
  std::string all;
  for (const std::string &m : missed) all += m + "\n";
  EXPECT_TRUE(missed.empty()) << missed.size() << " of " << 2 * kRounds << " clicks opened no menu:\n" << all;
  EXPECT_GT(g_modeKeys, 0) << "the mode key reached the window";
  DestroyWindow(owner);
  XCloseDisplay(x);
}

}  // namespace

namespace {

// What the restored window was told: its keys, whether a menu opened, its closing.
struct Told {
  std::vector<WPARAM> keys, systemKeys;
  int menus = 0, clicks = 0;
  bool closed = false;
};
Told g_restoredTold;
LRESULT CALLBACK RestoredProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_KEYDOWN) g_restoredTold.keys.push_back(w);
  if (m == WM_LBUTTONDOWN) ++g_restoredTold.clicks;
  if (m == WM_SYSKEYDOWN && w != VK_MENU) g_restoredTold.systemKeys.push_back(w);
  if (m == WM_INITMENUPOPUP && !HIWORD(l)) {  // one of the menu bar's, not the window menu
    ++g_restoredTold.menus;
    EndMenu();  // a menu opened by a letter ends at once, and the test goes on to say so
  }
  if (m == WM_DESTROY) g_restoredTold.closed = true;
  return DefWindowProcA(h, m, w, l);
}

// The middle of a part of the window's frame (a caption button, the caption) on the screen.
POINT PartMiddle(HWND h, int hit) {
  const RECT part = katesting::NonClientPart(h, hit);
  RECT r{};
  GetWindowRect(h, &r);
  return POINT{r.left + (part.left + part.right) / 2, r.top + (part.top + part.bottom) / 2};
}

// A maximised window with a menu bar minimised and restored has the keyboard back: a letter typed after a click
// in it is its key (not the menu bar's mnemonic, as with Alt), and Alt+F4 closes it. Minimised by the caption's
// button and by the window menu (Alt+Space and N; under a window manager, which takes Alt+Space, from the icon);
// restored by a double click on its small caption and by its restore button, under a window manager as a task
// bar restores it.
TEST(X11DesktopMenus, AWindowRestoredHasTheKeyboardWithoutAlt) {
  if (!katesting::DesktopAvailable()) GTEST_SKIP() << "Xvfb or openbox missing";
  ASSERT_FALSE(katesting::SharedDesktop().empty());
  Display *x = XOpenDisplay(katesting::SharedDesktop().c_str());
  ASSERT_NE(x, nullptr);
  const bool managed = katesting::WindowManagerWanted();
  WNDCLASSA wc{};
  wc.lpfnWndProc = RestoredProc;
  wc.lpszClassName = "DesktopRestored";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);  // the caption's icon opens the window menu
  RegisterClassA(&wc);
  const struct {
    const char *how;
    bool byWindowMenu, byRestoreButton;
  } cases[] = {{"caption button, double click", false, false}, {"window menu, restore button", true, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.how);
    g_restoredTold = Told{};
    HWND w = CreateWindowExA(0, "DesktopRestored", "DesktopRestored", WS_OVERLAPPEDWINDOW, 100, 100, 400, 300, nullptr,
                             LoadMenuA(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_MENU)), nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    ShowWindow(w, SW_SHOWMAXIMIZED);
    UpdateWindow(w);
    const unsigned long xid = HasTheKeyboard(x, w, "DesktopRestored");
    ASSERT_NE(xid, 0u) << "the window has the keyboard";
    ASSERT_TRUE(IsZoomed(w)) << "maximised";

    if (c.byWindowMenu) {
      katesting::ModalHandlers loop;
      bool opened = false;
      loop.otherwise([&](HWND) {
        opened = true;
        katesting::XTestKey(x, XK_n);
      });
      if (managed) {
        RECT caption{};
        W32GetCaptionRect(w, &caption);
        katesting::XTestClick(x, caption.left + 5, caption.top + 5);
      } else {
        katesting::XTestKey(x, XK_space, true);
      }
      ASSERT_TRUE(PumpUntil([&] { return opened; })) << "the window menu opened";
    } else {
      const POINT minimise = PartMiddle(w, HTMINBUTTON);
      katesting::XTestClick(x, minimise.x, minimise.y);
    }
    ASSERT_TRUE(PumpUntil([&] { return IsIconic(w) != FALSE; })) << "minimised";
    PumpUntil([] { return false; }, static_cast<int>(GetDoubleClickTime()) + 100);  // no double click with the next

    if (managed) {
      XEvent e{};
      e.xclient.type = ClientMessage;
      e.xclient.window = xid;
      e.xclient.message_type = XInternAtom(x, "_NET_ACTIVE_WINDOW", False);
      e.xclient.format = 32;
      e.xclient.data.l[0] = 2;
      XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
      XFlush(x);
    } else if (c.byRestoreButton) {
      const POINT restore = PartMiddle(w, HTMINBUTTON);
      katesting::XTestClick(x, restore.x, restore.y);
    } else {
      const POINT caption = PartMiddle(w, HTCAPTION);
      katesting::XTestClick(x, caption.x, caption.y);
      katesting::XTestClick(x, caption.x, caption.y);
    }
    ASSERT_TRUE(PumpUntil([&] { return !IsIconic(w) && IsZoomed(w) && katesting::PlacedAsShown(x, w, xid); }))
        << "restored, maximised again";

    POINT inside{200, 150};
    ClientToScreen(w, &inside);
    katesting::XTestClick(x, inside.x, inside.y);
    ASSERT_TRUE(PumpUntil([&] { return g_restoredTold.clicks > 0; })) << "the click came";
    g_restoredTold.keys.clear();
    g_restoredTold.systemKeys.clear();
    katesting::XTestKey(x, XK_f);  // the mnemonic of the menu bar's "&File"
    EXPECT_TRUE(PumpUntil([&] {
      return std::find(g_restoredTold.keys.begin(), g_restoredTold.keys.end(), 'F') != g_restoredTold.keys.end();
    })) << "the window's key";
    EXPECT_TRUE(g_restoredTold.systemKeys.empty()) << "a system key, the first " << g_restoredTold.systemKeys[0];
    EXPECT_EQ(g_restoredTold.menus, 0) << "a menu opened";

    katesting::XTestKey(x, XK_F4, true);
    EXPECT_TRUE(PumpUntil([&] { return g_restoredTold.closed; })) << "Alt+F4 closes the window";
    if (IsWindow(w)) DestroyWindow(w);
  }
  XCloseDisplay(x);
}

// What the window of the keyboard tests was told: the shortcut menus asked for, and where.
std::vector<POINT> g_shortcutMenus;
LRESULT CALLBACK KeysOwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_CONTEXTMENU) g_shortcutMenus.push_back(POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
  return DefWindowProcA(h, m, w, l);
}

// Puts `lower` and `upper` (with Shift) on a keycode of the server's keyboard map that holds no keysym, as a
// user's keyboard map holds letters beyond the US keys; 0 when the map has no such keycode.
KeyCode MapSpareKey(Display *x, KeySym lower, KeySym upper) {
  int first = 0, last = 0, perCode = 0;
  XDisplayKeycodes(x, &first, &last);
  KeySym *map = XGetKeyboardMapping(x, static_cast<KeyCode>(first), last - first + 1, &perCode);
  KeyCode spare = 0;
  for (int code = last; map && code >= first && !spare; --code) {
    const KeySym *syms = map + (code - first) * perCode;
    if (std::all_of(syms, syms + perCode, [](KeySym s) { return s == NoSymbol; })) spare = static_cast<KeyCode>(code);
  }
  if (map) XFree(map);
  if (!spare) return 0;
  KeySym syms[2] = {lower, upper};
  XChangeKeyboardMapping(x, spare, 2, syms, 1);
  XSync(x, False);
  return spare;
}

void UnmapKey(Display *x, KeyCode code) {
  KeySym none[2] = {NoSymbol, NoSymbol};
  XChangeKeyboardMapping(x, code, 2, none, 1);
  XSync(x, False);
}

void PressKeycode(Display *x, KeyCode code, bool shift = false) {
  const KeyCode shiftKey = XKeysymToKeycode(x, XK_Shift_L);
  if (shift) XTestFakeKeyEvent(x, shiftKey, True, CurrentTime);
  XTestFakeKeyEvent(x, code, True, CurrentTime);
  XTestFakeKeyEvent(x, code, False, CurrentTime);
  if (shift) XTestFakeKeyEvent(x, shiftKey, False, CurrentTime);
  XSync(x, False);
}

// Letters beyond ASCII on keys of the X keyboard map (é and É on one key, 中 on another) are typed into an
// edit between the ASCII letters around them, in UTF-8; Backspace takes a whole letter back; a key given
// another letter while the program runs types that one: keys are read by the map as it stands, not by one
// taken at the start. (This server has XKB, and with XKB Xlib follows a change of the map by itself, so the
// step holds also without the program's own MappingNotify handling; that handling is what keeps the map
// current for an Xlib without XKB, which this test does not run.) The Menu key, and Shift+F10 with Shift let
// go before F10, each ask a window once for its shortcut menu from the keyboard (the point -1, -1).
TEST(X11DesktopMenus, EveryLetterOfTheKeyboardMapIsTypedAndTheMenuKeysAskForTheShortcutMenu) {
  if (!katesting::DesktopAvailable()) GTEST_SKIP() << "Xvfb or openbox missing";
  ASSERT_FALSE(katesting::SharedDesktop().empty());
  Display *x = XOpenDisplay(katesting::SharedDesktop().c_str());
  ASSERT_NE(x, nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = KeysOwnerProc;
  wc.lpszClassName = "DesktopKeys";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassA(&wc);
  HWND owner = CreateWindowExA(0, "DesktopKeys", "DesktopKeys", WS_OVERLAPPEDWINDOW, 100, 100, 400, 200, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 300, 24,
                              owner, reinterpret_cast<HMENU>(1), nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  ShowWindow(owner, SW_SHOWNORMAL);
  UpdateWindow(owner);
  ASSERT_NE(HasTheKeyboard(x, owner, "DesktopKeys"), 0u) << "the window has the keyboard";
  SetFocus(edit);
  const KeyCode accented = MapSpareKey(x, XK_eacute, XK_Eacute);
  const KeyCode chinese = MapSpareKey(x, 0x1004E2D, 0x1004E2D);  // 中
  ASSERT_TRUE(accented && chinese) << "the server's keyboard map has spare keycodes";
  auto text = [&] {
    char buffer[64] = "";
    GetWindowTextA(edit, buffer, sizeof buffer);
    return std::string(buffer);
  };

  katesting::XTestType(x, "Caf");
  PressKeycode(x, accented);
  PressKeycode(x, accented, true);
  PressKeycode(x, chinese);
  katesting::XTestType(x, "X");
  EXPECT_TRUE(PumpUntil([&] { return text() == "Caf\xC3\xA9\xC3\x89\xE4\xB8\xADX"; })) << text();
  katesting::XTestKey(x, XK_BackSpace);
  katesting::XTestKey(x, XK_BackSpace);
  EXPECT_TRUE(PumpUntil([&] { return text() == "Caf\xC3\xA9\xC3\x89"; })) << text();
  // The key remapped while the program runs: typed by the new map (see above for what makes it so).
  KeySym umlaut[2] = {XK_udiaeresis, XK_Udiaeresis};
  XChangeKeyboardMapping(x, accented, 2, umlaut, 1);
  XSync(x, False);
  PressKeycode(x, accented);
  EXPECT_TRUE(PumpUntil([&] { return text() == "Caf\xC3\xA9\xC3\x89\xC3\xBC"; })) << text();
  UnmapKey(x, accented);
  UnmapKey(x, chinese);

  // The window's own shortcut menu (the edit has one of its own).
  SetFocus(owner);
  g_shortcutMenus.clear();
  katesting::XTestKey(x, XK_Menu);
  EXPECT_TRUE(PumpUntil([] { return g_shortcutMenus.size() == 1; })) << "the Menu key";
  const KeyCode shiftKey = XKeysymToKeycode(x, XK_Shift_L), f10 = XKeysymToKeycode(x, XK_F10);
  XTestFakeKeyEvent(x, shiftKey, True, CurrentTime);
  XTestFakeKeyEvent(x, f10, True, CurrentTime);
  XTestFakeKeyEvent(x, shiftKey, False, CurrentTime);
  XTestFakeKeyEvent(x, f10, False, CurrentTime);
  XSync(x, False);
  EXPECT_TRUE(PumpUntil([] { return g_shortcutMenus.size() == 2; })) << "Shift+F10";
  PumpUntil([] { return false; }, 300);  // no further menu comes (a fixed wait: it shows an absence)
  EXPECT_EQ(g_shortcutMenus.size(), 2u);
  for (const POINT &p : g_shortcutMenus) EXPECT_TRUE(p.x == -1 && p.y == -1) << p.x << "," << p.y;
  DestroyWindow(owner);
  PumpUntil([] { return false; }, 100);
  XCloseDisplay(x);
}

// What the key window was told: its key presses and the characters they typed.
std::vector<std::pair<UINT, WPARAM>> g_keysTold;
LRESULT CALLBACK KeyRecorderProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_KEYDOWN || m == WM_CHAR) g_keysTold.emplace_back(m, w);
  return DefWindowProcA(h, m, w, l);
}

// The key of `shown` given the plain and shifted keysyms of another layout, until the object goes.
struct LayoutKey {
  Display *x;
  KeyCode code;
  int perCode = 0;
  std::vector<KeySym> old;
  LayoutKey(Display *display, KeySym shown, KeySym plain, KeySym shifted) : x(display), code(XKeysymToKeycode(x, shown)) {
    KeySym *syms = XGetKeyboardMapping(x, code, 1, &perCode);
    old.assign(syms, syms + perCode);
    XFree(syms);
    KeySym now[2] = {plain, shifted};
    XChangeKeyboardMapping(x, code, 2, now, 1);
    XSync(x, False);
  }
  ~LayoutKey() {
    XChangeKeyboardMapping(x, code, perCode, old.data(), 1);
    XSync(x, False);
  }
};

void SetNumLock(Display *x, bool on) {
  const unsigned numLock = XkbKeysymToModifiers(x, XK_Num_Lock);
  XkbLockModifiers(x, XkbUseCoreKbd, numLock, on ? numLock : 0);
  XSync(x, False);
}

// Presses and releases the key with a modifier key held (NoSymbol: none).
void PressWith(Display *x, KeyCode code, KeySym held) {
  if (held != NoSymbol) XTestFakeKeyEvent(x, XKeysymToKeycode(x, held), True, CurrentTime);
  XTestFakeKeyEvent(x, code, True, CurrentTime);
  XTestFakeKeyEvent(x, code, False, CurrentTime);
  if (held != NoSymbol) XTestFakeKeyEvent(x, XKeysymToKeycode(x, held), False, CurrentTime);
  XSync(x, False);
}

// The keys of the digit row on the French layout (a sign plain, the digit with Shift) are the digits' keys and
// type the layout's signs; a key whose plain sign is "+" is the plus key, whatever its place; with Num Lock on, the keypad is the keypad's digit, point and sign keys and types
// them, and with it off its keys move; in a field the keypad types a number and moves the caret.
TEST(X11DesktopMenus, DigitKeysOfOtherLayoutsAndTheKeypadGiveTheirKeysAndType) {
  if (!katesting::DesktopAvailable()) GTEST_SKIP() << "Xvfb or openbox missing";
  ASSERT_FALSE(katesting::SharedDesktop().empty());
  Display *x = XOpenDisplay(katesting::SharedDesktop().c_str());
  ASSERT_NE(x, nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = KeyRecorderProc;
  wc.lpszClassName = "DesktopKeyRecorder";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassA(&wc);
  HWND owner = CreateWindowExA(0, "DesktopKeyRecorder", "DesktopKeyRecorder", WS_OVERLAPPEDWINDOW, 100, 100, 400, 200,
                               nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 300, 24,
                              owner, reinterpret_cast<HMENU>(1), nullptr, nullptr);
  ShowWindow(owner, SW_SHOWNORMAL);
  UpdateWindow(owner);
  ASSERT_NE(HasTheKeyboard(x, owner, "DesktopKeyRecorder"), 0u) << "the window has the keyboard";
  {  // the layout's keys as they were, for the tests after, also after a failure
    const LayoutKey nine(x, XK_9, XK_ccedilla, XK_9), seven(x, XK_7, XK_egrave, XK_7);
    const LayoutKey plus(x, XK_bracketright, XK_plus, XK_asterisk);  // the German layout's "+" key
    const auto keypad = [&](KeySym k) { return XKeysymToKeycode(x, k); };
    constexpr WPARAM kNoKey = 0, kNoChar = 0;
    const struct {
      const char *name;
      KeyCode code;
      KeySym held;
      bool numLock;
      WPARAM key, typed;  // kNoKey: no virtual key of its own
    } cases[] = {
        {"the key of 9", nine.code, NoSymbol, false, '9', 0xE7},
        {"the key of 9 with Shift", nine.code, XK_Shift_L, false, '9', '9'},
        {"the key of 9 with Ctrl", nine.code, XK_Control_L, false, '9', kNoChar},
        {"the key of 7", seven.code, NoSymbol, false, '7', 0xE8},
        {"the key of + (Shift: *)", plus.code, NoSymbol, false, VK_OEM_PLUS, '+'},
        {"the key of + with Shift", plus.code, XK_Shift_L, false, VK_OEM_PLUS, '*'},
        {"keypad 7, Num Lock on", keypad(XK_KP_7), NoSymbol, true, VK_NUMPAD7, '7'},
        {"keypad point, Num Lock on", keypad(XK_KP_Decimal), NoSymbol, true, VK_DECIMAL, '.'},
        {"keypad +, Num Lock on", keypad(XK_KP_Add), NoSymbol, true, VK_ADD, '+'},
        {"keypad =, Num Lock on", keypad(XK_KP_Equal), NoSymbol, true, kNoKey, '='},
        {"keypad Enter", keypad(XK_KP_Enter), NoSymbol, true, VK_RETURN, '\r'},
        {"keypad 7, Num Lock off", keypad(XK_KP_7), NoSymbol, false, VK_HOME, kNoChar},
        {"keypad 6, Num Lock off", keypad(XK_KP_6), NoSymbol, false, VK_RIGHT, kNoChar},
    };
    for (const auto &c : cases) {
      SCOPED_TRACE(c.name);
      ASSERT_NE(c.code, 0) << "the server has the key";
      SetNumLock(x, c.numLock);
      g_keysTold.clear();
      PressWith(x, c.code, c.held);
      katesting::XTestKey(x, XK_F8);  // the end of what the key brought
      ASSERT_TRUE(PumpUntil([] {
        return std::find(g_keysTold.begin(), g_keysTold.end(), std::pair<UINT, WPARAM>(WM_KEYDOWN, VK_F8)) !=
               g_keysTold.end();
      }));
      std::vector<WPARAM> keys, typed;
      for (const auto &[message, w] : g_keysTold)
        if (message == WM_CHAR) typed.push_back(w);
        else if (w != VK_SHIFT && w != VK_CONTROL && w != VK_F8) keys.push_back(w);
      if (c.key != kNoKey) {
        EXPECT_EQ(keys, std::vector<WPARAM>{c.key});
      }
      EXPECT_EQ(typed, c.typed == kNoChar ? std::vector<WPARAM>{} : std::vector<WPARAM>{c.typed});
    }
  }

  SetFocus(edit);
  SetNumLock(x, true);
  for (KeySym k : {XK_KP_1, XK_KP_2, XK_KP_Decimal, XK_KP_5}) katesting::XTestKey(x, k);
  SetNumLock(x, false);
  katesting::XTestKey(x, XK_KP_7);  // Home
  katesting::XTestKey(x, XK_KP_6);  // Right
  katesting::XTestType(x, "x");
  char text[32] = "";
  EXPECT_TRUE(PumpUntil([&] {
    GetWindowTextA(edit, text, sizeof text);
    return std::string(text) == "1x2.5";
  })) << text;
  DestroyWindow(owner);
  XCloseDisplay(x);
}

}  // namespace
