// Focus, activation, capture, mouse routing, double clicks, keys and characters.
#include "test_windows.h"

#include <katesting/ui_driver.h>

#include <gtest/gtest.h>

using namespace usertest;

namespace {

class Input : public WindowTest<20000> {};

TEST_F(Input, FocusMovesWithKillFocusBeforeSetFocus) {
  HWND top = MakeTop();
  HWND a = MakeChild(top, 1, 0, 0, 20, 20);
  HWND b = MakeChild(top, 2, 30, 0, 20, 20);
  katesting::PumpPending();
  TheRecorder().only = {WM_SETFOCUS, WM_KILLFOCUS};
  TheRecorder().clear();
  EXPECT_EQ(SetFocus(a), top);  // the top-level window got the focus when it was activated
  EXPECT_EQ(SetFocus(b), a);
  ASSERT_EQ(TheRecorder().log.size(), 4u);
  auto &l = TheRecorder().log;
  EXPECT_TRUE(l[0].hwnd == top && l[0].msg == WM_KILLFOCUS && l[0].wParam == reinterpret_cast<WPARAM>(a));
  EXPECT_TRUE(l[1].hwnd == a && l[1].msg == WM_SETFOCUS && l[1].wParam == reinterpret_cast<WPARAM>(top));
  EXPECT_TRUE(l[2].hwnd == a && l[2].msg == WM_KILLFOCUS && l[2].wParam == reinterpret_cast<WPARAM>(b));
  EXPECT_TRUE(l[3].hwnd == b && l[3].msg == WM_SETFOCUS && l[3].wParam == reinterpret_cast<WPARAM>(a));
  EXPECT_EQ(GetFocus(), b);
  // Disabling the focus window takes the focus away; destroying a window takes it away too.
  EnableWindow(b, FALSE);
  EXPECT_EQ(GetFocus(), nullptr);
  SetFocus(a);
  DestroyWindow(a);
  EXPECT_EQ(GetFocus(), nullptr);
}

// Hiding a child that has the focus, or that holds the window with it, moves the focus to the child's parent
// (by ShowWindow and by SetWindowPos); hiding a window off the focus leaves the focus where it is.
TEST_F(Input, HidingTheFocusOrWhatHoldsItMovesTheFocusToTheParent) {
  HWND top = MakeTop();
  HWND page = MakeChild(top, 1, 0, 0, 100, 100);
  HWND button = MakeChild(page, 2, 10, 10, 20, 20);
  HWND other = MakeChild(top, 3, 120, 0, 20, 20);
  katesting::PumpPending();
  const struct {
    HWND focus, hidden;
    bool bySetWindowPos;
    HWND expected;
  } cases[] = {
      {button, page, false, top}, {button, button, false, page}, {button, page, true, top},
      {button, other, false, button}, {page, page, true, top},
  };
  for (const auto &c : cases) {
    ShowWindow(page, SW_SHOW);
    ShowWindow(button, SW_SHOW);
    ShowWindow(other, SW_SHOW);
    SetFocus(c.focus);
    ASSERT_EQ(GetFocus(), c.focus);
    if (c.bySetWindowPos)
      SetWindowPos(c.hidden, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    else
      ShowWindow(c.hidden, SW_HIDE);
    EXPECT_EQ(GetFocus(), c.expected) << GetDlgCtrlID(c.focus) << " " << GetDlgCtrlID(c.hidden) << c.bySetWindowPos;
  }
}

TEST_F(Input, ClickActivatesTheOtherTopLevelWindow) {
  HWND first = MakeTop("first", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150);
  HWND second = MakeTop("second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 0, 200, 150);
  katesting::PumpPending();
  EXPECT_EQ(GetActiveWindow(), second);
  TheRecorder().only = {WM_ACTIVATE, WM_MOUSEACTIVATE, WM_LBUTTONDOWN};
  TheRecorder().clear();
  katesting::ButtonDown(first, 10, 10);
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(GetForegroundWindow(), first);
  auto &l = TheRecorder().log;
  ASSERT_EQ(l.size(), 4u);
  EXPECT_TRUE(l[0].hwnd == first && l[0].msg == WM_MOUSEACTIVATE);
  EXPECT_TRUE(l[1].hwnd == second && l[1].msg == WM_ACTIVATE && LOWORD(l[1].wParam) == WA_INACTIVE);
  EXPECT_TRUE(l[2].hwnd == first && l[2].msg == WM_ACTIVATE && LOWORD(l[2].wParam) == WA_CLICKACTIVE);
  EXPECT_TRUE(l[3].hwnd == first && l[3].msg == WM_LBUTTONDOWN && l[3].lParam == MAKELPARAM(10, 10));
  katesting::ButtonUp(first, 10, 10);
}

// When the active window goes (destroyed, hidden or minimized) the activation and the keyboard pass to its
// owner only while that is enabled: under a modal dialog, which disabled the owner, they pass to the dialog.
TEST_F(Input, ActivationPassesToAWindowThatCanTakeItWhenTheActiveOneGoes) {
  enum How { kDestroyed, kHidden, kMinimized };
  const struct {
    How how;
    bool modal;
  } cases[] = {{kDestroyed, true}, {kHidden, true}, {kMinimized, true}, {kDestroyed, false}};
  for (const auto &c : cases) {
    HWND main = MakeTop("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    HWND tool = CreateWindowExA(0, "UserTestWindow", "tool", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 450, 0, 200, 150, main,
                                nullptr, nullptr, nullptr);
    HWND modal = nullptr;
    if (c.modal) {
      modal = CreateWindowExA(0, "UserTestWindow", "modal", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 200, 150,
                              main, nullptr, nullptr, nullptr);
      EnableWindow(main, FALSE);
    }
    katesting::PumpPending();
    katesting::Click(tool, 20, 20);
    ASSERT_EQ(GetActiveWindow(), tool);
    if (c.how == kDestroyed) DestroyWindow(tool);
    else ShowWindow(tool, c.how == kHidden ? SW_HIDE : SW_MINIMIZE);
    katesting::PumpPending();
    HWND expected = c.modal ? modal : main;
    EXPECT_EQ(GetActiveWindow(), expected) << c.how << c.modal;
    EXPECT_EQ(GetForegroundWindow(), expected) << c.how << c.modal;
    TheRecorder().only = {WM_KEYDOWN};
    TheRecorder().clear();
    katesting::PressKey(VK_ESCAPE);
    EXPECT_EQ(TheRecorder().count(WM_KEYDOWN, expected), 1) << c.how << c.modal;
    CleanUp();
  }
}

// A window disabled under a modal window takes no mouse input, nor do its children: no button of any kind
// pressed, released or double-clicked, no move, no wheel, and so no context menu from a right button's
// release.
TEST_F(Input, ADisabledOwnerAndItsChildrenTakeNoMouseInput) {
  HWND main = MakeTop("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
  HWND bar = MakeChild(main, 1, 300, 0, 100, 280);
  CreateWindowExA(0, "UserTestWindow", "modal", WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, 150, 100, main, nullptr,
                  nullptr, nullptr);
  katesting::PumpPending();
  SetActiveWindow(main);
  SetFocus(bar);
  EnableWindow(main, FALSE);
  katesting::PumpPending();
  TheRecorder().clear();
  for (int button : {0, 1, 2}) {
    katesting::Click(bar, 50, 100, button);
    katesting::DoubleClick(bar, 50, 100, button);
  }
  katesting::MoveMouse(bar, 60, 120);
  SetActiveWindow(main);  // left active, as a window manager may leave it: the wheel would go there
  W32InjectMouseWheel(WHEEL_DELTA, 350, 100);
  katesting::PumpPending();
  for (HWND h : {main, bar}) {
    for (UINT msg : TheRecorder().messages(h)) {
      EXPECT_FALSE(msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) << std::hex << msg;
      EXPECT_FALSE(msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK) << std::hex << msg;
      EXPECT_NE(msg, static_cast<UINT>(WM_CONTEXTMENU));
    }
  }
}

TEST_F(Input, CaptureSendsTheMouseToItsWindowWherever) {
  HWND top = MakeTop("t", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
  HWND a = MakeChild(top, 1, 10, 10, 50, 50);
  HWND b = MakeChild(top, 2, 100, 10, 50, 50);
  katesting::PumpPending();
  TheRecorder().only = {WM_MOUSEMOVE, WM_LBUTTONUP, WM_CAPTURECHANGED};
  TheRecorder().clear();
  EXPECT_EQ(SetCapture(a), nullptr);
  katesting::MoveMouse(b, 5, 5);
  katesting::ButtonUp(top, 290, 190);
  ASSERT_EQ(TheRecorder().log.size(), 2u);
  EXPECT_EQ(TheRecorder().log[0].hwnd, a);
  EXPECT_EQ(TheRecorder().log[0].lParam, MAKELPARAM(95, 5));  // b's (5,5) in a's client coordinates
  EXPECT_EQ(TheRecorder().log[1].hwnd, a);
  EXPECT_EQ(TheRecorder().log[1].lParam, MAKELPARAM(280, 180));
  TheRecorder().clear();
  EXPECT_EQ(SetCapture(b), a);
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), nullptr);
  std::vector<std::pair<HWND, LPARAM>> changes;
  for (auto &r : TheRecorder().log) changes.push_back({r.hwnd, r.lParam});
  EXPECT_EQ(changes, (std::vector<std::pair<HWND, LPARAM>>{{a, reinterpret_cast<LPARAM>(b)}, {b, 0}}));
  TheRecorder().clear();
  katesting::MoveMouse(b, 5, 5);
  ASSERT_EQ(TheRecorder().log.size(), 1u);
  EXPECT_EQ(TheRecorder().log[0].hwnd, b);
}

TEST_F(Input, DoubleClicksNeedTheClassStyleTheTimeAndThePlace) {
  HWND top = MakeTop("t", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
  HWND dbl = MakeChild(top, 1, 0, 0, 100, 100);
  HWND plain = MakeChild(top, 2, 150, 0, 100, 100, WS_CHILD | WS_VISIBLE, "UserTestPlain");
  katesting::PumpPending();
  TheRecorder().only = {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK};
  struct Case {
    const char *what;
    HWND window;
    int button;
    uint64_t pause;
    int dx;
    std::vector<UINT> want;
  };
  const std::vector<Case> cases = {
      {"quick, same place", dbl, 0, 100, 0, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}},
      {"right button", dbl, 1, 100, 0, {WM_RBUTTONDOWN, WM_RBUTTONDBLCLK}},
      {"class without CS_DBLCLKS", plain, 0, 100, 0, {WM_LBUTTONDOWN, WM_LBUTTONDOWN}},
      {"too slow", dbl, 0, 501, 0, {WM_LBUTTONDOWN, WM_LBUTTONDOWN}},
      {"at the time limit", dbl, 0, 500, 0, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}},
      {"moved too far", dbl, 0, 50, 3, {WM_LBUTTONDOWN, WM_LBUTTONDOWN}},
  };
  for (const Case &c : cases) {
    TheRecorder().clear();
    W32ClockAdvance(2000);  // forget earlier clicks
    katesting::Click(c.window, 20, 20, c.button);
    W32ClockAdvance(c.pause);
    katesting::Click(c.window, 20 + c.dx, 20, c.button);
    EXPECT_EQ(TheRecorder().messages(), c.want) << c.what;
  }
  // A third quick click after a double click starts over.
  TheRecorder().clear();
  W32ClockAdvance(2000);
  for (int i = 0; i < 3; ++i) katesting::Click(dbl, 20, 20);
  EXPECT_EQ(TheRecorder().messages(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

TEST_F(Input, KeysGoToTheFocusAndTranslateIntoCharacters) {
  HWND top = MakeTop();
  HWND edit = MakeChild(top, 1, 0, 0, 50, 20);
  katesting::PumpPending();
  SetFocus(edit);
  TheRecorder().only = {WM_KEYDOWN, WM_KEYUP, WM_CHAR};
  TheRecorder().clear();
  katesting::TypeText("aB1!");
  std::string chars;
  for (auto &r : TheRecorder().log) {
    EXPECT_EQ(r.hwnd, edit);
    if (r.msg == WM_CHAR) chars += static_cast<char>(r.wParam);
  }
  EXPECT_EQ(chars, "aB1!");
  EXPECT_EQ(TheRecorder().count(WM_KEYDOWN), 6);  // a, Shift, B, 1, Shift, 1
  // Key state follows the messages as they are retrieved.
  W32InjectKey(VK_CONTROL, TRUE);
  EXPECT_EQ(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0x8000);
  EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
  katesting::PumpPending();
  EXPECT_NE(GetKeyState(VK_CONTROL) & 0x8000, 0);
  W32InjectKey(VK_CONTROL, FALSE);
  katesting::PumpPending();
  EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
  // PeekMessage over the key range removes keys and leaves the mouse.
  katesting::PumpPending();
  W32InjectKey('X', TRUE);
  POINT p{5, 5};
  ClientToScreen(edit, &p);
  W32InjectMouseMove(p.x, p.y);
  MSG m;
  while (PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_MOUSEMOVE));
  W32InjectKey('X', FALSE);
  katesting::PumpPending();
}

// A loop that takes only other messages (a sound card's returned buffers, or messages for no window) leaves the
// keys typed meanwhile where they are: each goes to the window that has the focus when it is taken.
TEST_F(Input, APeekForOtherMessagesLeavesKeysToTheFocusWhenTaken) {
  HWND top = MakeTop();
  HWND first = MakeChild(top, 1, 0, 0, 50, 20);
  HWND second = MakeChild(top, 2, 0, 30, 50, 20);
  katesting::PumpPending();
  SetFocus(first);
  TheRecorder().only = {WM_KEYDOWN};
  TheRecorder().clear();
  W32InjectKey('X', TRUE);
  MSG m;
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_USER, WM_USER + 10, PM_REMOVE));
  EXPECT_FALSE(PeekMessageA(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  SetFocus(second);
  katesting::PumpPending();
  ASSERT_EQ(TheRecorder().count(WM_KEYDOWN), 1);
  EXPECT_EQ(TheRecorder().log[0].hwnd, second);
  W32InjectKey('X', FALSE);
  katesting::PumpPending();
}

TEST_F(Input, MouseLeaveComesOnceAfterTracking) {
  HWND top = MakeTop("t", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
  HWND a = MakeChild(top, 1, 10, 10, 50, 50);
  katesting::PumpPending();
  katesting::MoveMouse(a, 5, 5);
  TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, a, 0};
  ASSERT_TRUE(TrackMouseEvent(&t));
  TheRecorder().only = {WM_MOUSELEAVE};
  TheRecorder().clear();
  katesting::MoveMouse(a, 6, 6);
  EXPECT_EQ(TheRecorder().count(WM_MOUSELEAVE), 0);
  katesting::MoveMouse(top, 200, 150);
  katesting::MoveMouse(top, 201, 150);
  EXPECT_EQ(TheRecorder().count(WM_MOUSELEAVE, a), 1);
}

}  // namespace
