// The window menu of a window: its items as the window's state and styles allow, opened from the caption's
// icon, the right button on the caption and Alt+Space, its choices sent as WM_SYSCOMMAND, and what the
// program changes in it.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <katesting/ui_driver.h>
#include <win32/controls.h>
#include <win32/kernel.h>

#include <cstdlib>
#include <set>
#include <vector>

namespace {

std::vector<MSG> g_heard;
UINT g_greyOnInit = 0;  // a window command the window greys on WM_INITMENU
bool g_recordFrames = false;  // WM_NCPAINT heard too

// The caption's left square, where the icon is, answers HTSYSMENU (the caption piece draws the icon).
RECT IconRect(HWND h) {
  RECT caption{};
  W32GetCaptionRect(h, &caption);
  return RECT{caption.left, caption.top, caption.left + (caption.bottom - caption.top), caption.bottom};
}

LRESULT CALLBACK OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_NCHITTEST: {
      RECT icon = IconRect(h);
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      if ((GetWindowLongA(h, GWL_STYLE) & WS_SYSMENU) && PtInRect(&icon, p)) return HTSYSMENU;
      break;
    }
    case WM_NCPAINT:
      if (!g_recordFrames) break;
      [[fallthrough]];
    case WM_INITMENU:
      if (m == WM_INITMENU && g_greyOnInit)
        EnableMenuItem(reinterpret_cast<HMENU>(w), g_greyOnInit, MF_BYCOMMAND | MF_GRAYED);
      [[fallthrough]];
    case WM_SYSCOMMAND:
    case WM_INITMENUPOPUP:
      g_heard.push_back(MSG{h, m, w, l, 0, {0, 0}});
      break;
  }
  return DefWindowProcA(h, m, w, l);
}

class SystemMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("KA_DISPLAY", "headless", 1);
    clock_ = new katesting::ManualClock();
    InitCommonControls();
    WNDCLASSA wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "SystemMenuOwner";
    RegisterClassA(&wc);
    wc.style = CS_NOCLOSE;
    wc.lpszClassName = "SystemMenuNoClose";
    RegisterClassA(&wc);
    g_heard.clear();
    g_greyOnInit = 0;
    g_recordFrames = false;
  }
  void TearDown() override {
    for (HWND h : made_)
      if (IsWindow(h)) DestroyWindow(h);
    katesting::PumpPending();
    delete clock_;
  }
  HWND Make(DWORD style, DWORD exStyle = 0, const char *cls = "SystemMenuOwner") {
    HWND h = CreateWindowExA(exStyle, cls, "Owner", style, 50, 50, 400, 300, nullptr, nullptr, nullptr, nullptr);
    made_.push_back(h);
    SetActiveWindow(h);
    katesting::PumpPending();
    return h;
  }
  static void Key(UINT vk) {
    W32InjectKey(vk, TRUE);
    W32InjectKey(vk, FALSE);
  }
  static void Click(POINT p, int button = 0) {
    W32InjectMouseMove(p.x, p.y);
    W32InjectMouseButton(button, TRUE, p.x, p.y);
    W32InjectMouseButton(button, FALSE, p.x, p.y);
  }
  // The window commands the window heard, in order.
  static std::vector<WPARAM> Commands() {
    std::vector<WPARAM> out;
    for (const MSG &m : g_heard)
      if (m.message == WM_SYSCOMMAND) out.push_back(m.wParam & 0xFFF0);
    return out;
  }
  static bool Heard(UINT message) {
    for (const MSG &m : g_heard)
      if (m.message == message) return true;
    return false;
  }
  std::vector<HWND> made_;
  katesting::ManualClock *clock_ = nullptr;
};

// The items of each kind of window and which of them are enabled: Restore only when minimised or maximised,
// Move not when maximised, Size with a sizing frame in the normal state, Minimize and Maximize with their box
// and not in their state; a window without either box has a dialog's menu (Move, Size with a sizing frame,
// Close); CS_NOCLOSE greys Close.
TEST_F(SystemMenu, ItemsAreEnabledAsTheWindowsStateAndStylesAllow) {
  const UINT kSep = 0;
  struct Case {
    const char *what;
    DWORD style;
    int show;
    const char *cls;
    std::vector<UINT> items;
    std::set<UINT> greyed;
  } cases[] = {
      {"normal", WS_OVERLAPPEDWINDOW, SW_SHOWNORMAL, "SystemMenuOwner",
       {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, kSep, SC_CLOSE}, {SC_RESTORE}},
      {"maximised", WS_OVERLAPPEDWINDOW, SW_SHOWMAXIMIZED, "SystemMenuOwner",
       {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, kSep, SC_CLOSE}, {SC_MOVE, SC_SIZE, SC_MAXIMIZE}},
      {"minimised", WS_OVERLAPPEDWINDOW, SW_SHOWMINIMIZED, "SystemMenuOwner",
       {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, kSep, SC_CLOSE}, {SC_SIZE, SC_MINIMIZE}},
      {"minimise box only, fixed frame", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, SW_SHOWNORMAL,
       "SystemMenuOwner", {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, kSep, SC_CLOSE},
       {SC_RESTORE, SC_SIZE, SC_MAXIMIZE}},
      {"dialog frame", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, SW_SHOWNORMAL, "SystemMenuOwner",
       {SC_MOVE, kSep, SC_CLOSE}, {}},
      {"sizable dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, SW_SHOWNORMAL, "SystemMenuOwner",
       {SC_MOVE, SC_SIZE, kSep, SC_CLOSE}, {}},
      {"class without Close", WS_OVERLAPPEDWINDOW, SW_SHOWNORMAL, "SystemMenuNoClose",
       {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, kSep, SC_CLOSE}, {SC_RESTORE, SC_CLOSE}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    HWND h = Make(c.style, 0, c.cls);
    ShowWindow(h, c.show);
    katesting::PumpPending();
    HMENU menu = GetSystemMenu(h, FALSE);
    ASSERT_NE(menu, nullptr);
    std::vector<UINT> items;
    std::set<UINT> greyed;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      const UINT id = GetMenuItemID(menu, i);
      items.push_back(id);
      if (id && (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED)) greyed.insert(id);
    }
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(greyed, c.greyed);
    char text[32];
    GetMenuStringA(menu, SC_CLOSE, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Close\tAlt+F4");
    EXPECT_TRUE(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_DEFAULT);
    DestroyWindow(h);
    EXPECT_FALSE(IsMenu(menu)) << "the copy goes with its window";
  }
  EXPECT_EQ(GetSystemMenu(Make(WS_OVERLAPPED | WS_CAPTION), FALSE), nullptr) << "no WS_SYSMENU, no window menu";
}

// Each window has its own copy, made once and kept with what the program changed in it; revert gives the
// default menu back (and answers NULL).
TEST_F(SystemMenu, EachWindowHasItsOwnCopyUntilReverted) {
  HWND a = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE), b = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HMENU menu = GetSystemMenu(a, FALSE);
  EXPECT_EQ(GetSystemMenu(a, FALSE), menu);
  EXPECT_NE(GetSystemMenu(b, FALSE), menu);
  EXPECT_TRUE(DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuState(GetSystemMenu(a, FALSE), SC_SIZE, MF_BYCOMMAND), 0xFFFFFFFFu);
  EXPECT_EQ(GetSystemMenu(a, TRUE), nullptr);
  EXPECT_FALSE(IsMenu(menu));
  EXPECT_NE(GetMenuState(GetSystemMenu(a, FALSE), SC_SIZE, MF_BYCOMMAND), 0xFFFFFFFFu);
}

// Alt+Space opens the menu under the caption's left end with its first item highlighted, refreshed first and
// told as the window menu's (WM_INITMENU with its handle, WM_INITMENUPOPUP with TRUE); a mnemonic chooses,
// and the command arrives as WM_SYSCOMMAND.
TEST_F(SystemMenu, AltSpaceOpensItAndTheChoiceIsSentAsACommand) {
  HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HMENU menu = GetSystemMenu(h, FALSE);
  ShowWindow(h, SW_MAXIMIZE);  // the menu was made in the normal state: Restore comes on when it opens
  katesting::PumpPending();
  RECT caption{}, popup{};
  ASSERT_TRUE(W32GetCaptionRect(h, &caption));
  katesting::ModalHandlers loop;
  bool restoreEnabled = false;
  loop.otherwise([&](HWND p) {
    GetWindowRect(p, &popup);
    restoreEnabled = !(GetMenuState(menu, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED);
    Key('R');
  });
  g_heard.clear();
  W32InjectKey(VK_MENU, TRUE);
  Key(VK_SPACE);
  W32InjectKey(VK_MENU, FALSE);
  katesting::PumpPending();
  katesting::PumpPending();
  EXPECT_EQ(popup.left, caption.left);
  EXPECT_EQ(popup.top, caption.bottom);
  EXPECT_TRUE(restoreEnabled);
  ASSERT_GE(g_heard.size(), 3u);
  EXPECT_EQ(g_heard[0].message, static_cast<UINT>(WM_SYSCOMMAND));
  EXPECT_EQ(g_heard[0].wParam & 0xFFF0, static_cast<WPARAM>(SC_KEYMENU));
  EXPECT_EQ(g_heard[1].message, static_cast<UINT>(WM_INITMENU));
  EXPECT_EQ(g_heard[1].wParam, reinterpret_cast<WPARAM>(menu));
  EXPECT_EQ(g_heard[2].message, static_cast<UINT>(WM_INITMENUPOPUP));
  EXPECT_EQ(HIWORD(g_heard[2].lParam), TRUE);
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{SC_KEYMENU, SC_RESTORE}));
  EXPECT_FALSE(IsZoomed(h));
}

// What the program changes stays: a greyed Close is not chosen and Alt+F4 no longer closes (nor with
// CS_NOCLOSE), an item greyed on WM_INITMENU is not chosen, an appended item sends its own command; the frame
// is drawn again when Close changes.
TEST_F(SystemMenu, TheProgramsChangesStick) {
  HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HMENU menu = GetSystemMenu(h, FALSE);
  AppendMenuA(menu, MF_STRING, 0x0100, "&Extra");
  katesting::PumpPending();
  g_heard.clear();
  g_recordFrames = true;
  EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  katesting::PumpPending();
  g_recordFrames = false;
  EXPECT_TRUE(Heard(WM_NCPAINT)) << "the frame follows Close";
  g_greyOnInit = SC_MINIMIZE;
  katesting::ModalHandlers loop;
  loop.otherwise([&](HWND) {
    Key('C');  // greyed: the menu stays
    Key('N');  // greyed on WM_INITMENU
    Key('E');
  });
  g_heard.clear();
  SendMessageA(h, WM_SYSCOMMAND, SC_KEYMENU, ' ');
  katesting::PumpPending();
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{SC_KEYMENU, 0x0100}));
  EXPECT_TRUE(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);

  struct AltF4 {
    const char *what;
    const char *cls;
    bool closeGreyed;
    bool closes;
  } cases[] = {{"enabled", "SystemMenuOwner", false, true},
               {"greyed in the menu", "SystemMenuOwner", true, false},
               {"CS_NOCLOSE", "SystemMenuNoClose", false, false}};
  for (const AltF4 &c : cases) {
    SCOPED_TRACE(c.what);
    HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, c.cls);
    if (c.closeGreyed) EnableMenuItem(GetSystemMenu(w, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    W32InjectKey(VK_MENU, TRUE);
    Key(VK_F4);
    W32InjectKey(VK_MENU, FALSE);
    katesting::PumpPending();
    EXPECT_EQ(IsWindow(w) == FALSE, c.closes);
  }
}

// A press on the caption's icon opens the menu below the icon; a second press there closes the window. The
// right button on the caption opens it at the pointer, where the right button chooses.
TEST_F(SystemMenu, TheIconAndTheRightButtonOpenIt) {
  HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const RECT icon = IconRect(h);
  const POINT onIcon{icon.left + 4, icon.top + 4};
  katesting::ModalHandlers loop;
  RECT popup{};
  loop.otherwise([&](HWND p) {
    GetWindowRect(p, &popup);
    Key(VK_ESCAPE);
  });
  Click(onIcon);
  katesting::PumpPending();
  EXPECT_EQ(popup.left, icon.left);
  EXPECT_EQ(popup.top, icon.bottom);
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{SC_MOUSEMENU}));

  // The right button in the caption's middle: Move chosen with the right button.
  RECT caption{};
  W32GetCaptionRect(h, &caption);
  const POINT mid{(caption.left + caption.right) / 2, (caption.top + caption.bottom) / 2};
  loop.otherwise([&](HWND p) {
    GetWindowRect(p, &popup);
    const int row = (popup.bottom - popup.top - 6 - 8) / 6;  // six items and a separator
    Click(POINT{popup.left + 20, popup.top + 3 + row + row / 2}, 1);
    Key(VK_ESCAPE);  // for the move by the keys that Move starts
  });
  g_heard.clear();
  Click(mid, 1);
  katesting::PumpPending();
  EXPECT_EQ(popup.left, mid.x);
  EXPECT_EQ(popup.top, mid.y);
  ASSERT_FALSE(Commands().empty());
  EXPECT_EQ(Commands().back(), static_cast<WPARAM>(SC_MOVE)) << "chosen with the right button";

  // A double click on the icon: the second press closes the menu and the window.
  loop.otherwise([&](HWND) { Click(onIcon); });
  g_heard.clear();
  Click(onIcon);
  katesting::PumpPending();
  katesting::PumpPending();
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{SC_MOUSEMENU, SC_CLOSE}));
  EXPECT_FALSE(IsWindow(h));
}

}  // namespace
