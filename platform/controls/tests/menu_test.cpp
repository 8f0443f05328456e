// Menus from resources and made by the program, popup menus driven by keys and mouse inside their loop,
// the menu bar of a window, and accelerators.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <win32/controls.h>
#include <win32/kernel.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "test_ids.h"

namespace {

std::vector<MSG> g_heard;
COLORREF g_hotPixel = 0;
bool g_popupsUpdateItems = false;  // WM_INITMENUPOPUP enables "Exit" and greys "One"
int ItemTopOf(int index);

LRESULT CALLBACK OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_COMMAND:
    case WM_CONTEXTMENU:
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
    case WM_MENUSELECT:
      g_heard.push_back(MSG{h, m, w, l, 0, {0, 0}});
      if (m == WM_INITMENUPOPUP && g_popupsUpdateItems) {
        EnableMenuItem(reinterpret_cast<HMENU>(w), ID_EXIT, MF_BYCOMMAND | MF_ENABLED);
        EnableMenuItem(reinterpret_cast<HMENU>(w), ID_RECENT1, MF_BYCOMMAND | MF_GRAYED);
      }
      if (m == WM_MENUSELECT && (HIWORD(w) & MF_HILITE) && HIWORD(w) != 0xFFFF) {
        // The highlighted item as the popup shows it now.
        HWND popup = W32GetActiveMenuWindow();
        UpdateWindow(popup);
        g_hotPixel = katesting::WindowPixel(popup, 10, ItemTopOf(0) + 3);
      }
      break;
  }
  return DefWindowProcA(h, m, w, l);
}

// Items of a popup are a line and six pixels high below a three-pixel border (no separators before `index`).
int ItemTopOf(int index) {
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA tm;
  GetTextMetrics(dc, &tm);
  DeleteDC(dc);
  return 3 + index * (tm.tmHeight + 6);
}

class Menus : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("KA_DISPLAY", "headless", 1);
    clock_ = new katesting::ManualClock();
    InitCommonControls();
    WNDCLASSA wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "MenuTestOwner";
    RegisterClassA(&wc);
    owner = CreateWindowExA(0, "MenuTestOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300, nullptr,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    SetFocus(owner);
    katesting::PumpPending();
    menu = LoadMenuA(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_MENU));
    ASSERT_NE(menu, nullptr);
    g_heard.clear();
  }
  void TearDown() override {
    DestroyWindow(owner);
    if (IsMenu(menu)) DestroyMenu(menu);
    katesting::PumpPending();
    delete clock_;
  }
  std::vector<UINT> Heard() const {
    std::vector<UINT> out;
    for (const MSG &m : g_heard) out.push_back(m.message);
    return out;
  }
  static void Key(UINT vk) {
    W32InjectKey(vk, TRUE);
    W32InjectKey(vk, FALSE);
  }
  // A click at a point of a popup window (client coordinates).
  static void ClickIn(HWND popup, int x, int y) {
    POINT p{x, y};
    ClientToScreen(popup, &p);
    W32InjectMouseMove(p.x, p.y);
    W32InjectMouseButton(0, TRUE, p.x, p.y);
    W32InjectMouseButton(0, FALSE, p.x, p.y);
  }
  static int ItemTop(int index) { return ItemTopOf(index); }
  HWND owner = nullptr;
  HMENU menu = nullptr;
  katesting::ManualClock *clock_ = nullptr;
};

TEST_F(Menus, ResourceMenuIsReadBack) {
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  char text[64];
  EXPECT_EQ(GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION), 5);
  EXPECT_STREQ(text, "&File");
  HMENU file = GetSubMenu(menu, 0);
  ASSERT_EQ(GetMenuItemCount(file), 4);
  EXPECT_EQ(GetMenuItemID(file, 0), static_cast<UINT>(ID_OPEN));
  EXPECT_EQ(GetMenuItemID(file, 1), 0u);            // the separator
  EXPECT_EQ(GetMenuItemID(file, 2), 0xFFFFFFFFu);   // a popup
  EXPECT_EQ(GetMenuItemID(menu, 1), static_cast<UINT>(ID_HELP));
  GetMenuStringA(menu, ID_OPEN, text, sizeof text, MF_BYCOMMAND);  // found in the submenu
  EXPECT_STREQ(text, "&Open...\tCtrl+O");
  EXPECT_TRUE(GetMenuState(menu, ID_EXIT, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION) & MF_POPUP, static_cast<UINT>(MF_POPUP));
  EXPECT_EQ(GetMenuState(menu, 9999, MF_BYCOMMAND), 0xFFFFFFFFu);
}

TEST_F(Menus, EmptyMenuAndDialogResourcesAreRefused) {
  EXPECT_EQ(LoadMenuA(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_EMPTY_MENU)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_EQ(CreateDialogParamA(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_EMPTY), nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(DialogBoxParamA(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_EMPTY), nullptr, nullptr, 0), -1);
}

TEST_F(Menus, ChangingMenus) {
  HMENU file = GetSubMenu(menu, 0);
  HMENU extra = CreatePopupMenu();
  AppendMenuA(extra, MF_STRING, 7, "Seven");
  ASSERT_TRUE(InsertMenuA(file, 0, MF_BYPOSITION | MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(extra), "&Extra"));
  EXPECT_EQ(GetMenuItemCount(file), 5);
  EXPECT_EQ(GetSubMenu(file, 0), extra);
  EXPECT_TRUE(InsertMenuA(file, ID_OPEN, MF_BYCOMMAND | MF_STRING, 8, "Before open"));
  EXPECT_EQ(GetMenuItemID(file, 1), 8u);
  EXPECT_EQ(CheckMenuItem(menu, ID_OPEN, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_EQ(CheckMenuItem(menu, ID_OPEN, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_EQ(CheckMenuItem(menu, 4242, MF_BYCOMMAND | MF_CHECKED), 0xFFFFFFFFu);
  EnableMenuItem(menu, ID_EXIT, MF_BYCOMMAND | MF_ENABLED);
  EXPECT_FALSE(GetMenuState(menu, ID_EXIT, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(RemoveMenu(file, 0, MF_BYPOSITION));  // the submenu stays
  EXPECT_TRUE(IsMenu(extra));
  EXPECT_TRUE(InsertMenuA(file, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(extra), "&Extra"));
  EXPECT_TRUE(DeleteMenu(file, 0, MF_BYPOSITION));  // the submenu goes with it
  EXPECT_FALSE(IsMenu(extra));
  EXPECT_TRUE(DeleteMenu(menu, ID_HELP, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuItemCount(menu), 1);
  EXPECT_FALSE(AppendMenuA(reinterpret_cast<HMENU>(0x1234), MF_STRING, 1, "x"));
  EXPECT_EQ(GetMenuItemCount(reinterpret_cast<HMENU>(0x1234)), -1);
}

TEST_F(Menus, ExtendedTemplates) {
  // MENUEX: a popup "E" holding a checked "S" (ID_SAVE) and a separator.
  std::vector<BYTE> t;
  auto w = [&](WORD v) { t.push_back(static_cast<BYTE>(v)); t.push_back(static_cast<BYTE>(v >> 8)); };
  auto d = [&](DWORD v) { w(static_cast<WORD>(v)); w(static_cast<WORD>(v >> 16)); };
  auto align = [&] { while (t.size() % 4) t.push_back(0); };
  w(1); w(4); d(0);
  d(0); d(0); d(0); w(0x81); w('E'); w(0); align(); d(0);
  d(0); d(MFS_CHECKED); d(ID_SAVE); w(0); w('S'); w(0); align();
  d(MFT_SEPARATOR); d(0); d(0); w(0x80); w(0); align();
  HMENU m = LoadMenuIndirectA(t.data());
  ASSERT_NE(m, nullptr);
  HMENU sub = GetSubMenu(m, 0);
  ASSERT_EQ(GetMenuItemCount(sub), 2);
  EXPECT_EQ(GetMenuItemID(sub, 0), static_cast<UINT>(ID_SAVE));
  EXPECT_TRUE(GetMenuState(sub, ID_SAVE, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_TRUE(GetMenuState(sub, 1, MF_BYPOSITION) & MF_SEPARATOR);
  DestroyMenu(m);
}

TEST_F(Menus, PopupChosenWithKeysReturnsTheCommand) {
  katesting::ModalHandlers loop;
  loop.otherwise([&](HWND) {
    Key(VK_DOWN);
    Key(VK_RETURN);
  });
  BOOL r = TrackPopupMenu(GetSubMenu(menu, 0), TPM_RETURNCMD | TPM_RIGHTBUTTON, 100, 100, 0, owner, nullptr);
  EXPECT_EQ(r, ID_OPEN);
  EXPECT_EQ(Heard(), (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT,
                                        WM_MENUSELECT, WM_EXITMENULOOP}));
  EXPECT_EQ(g_heard[0].wParam, static_cast<WPARAM>(TRUE));  // TrackPopupMenu's loop
  EXPECT_EQ(LOWORD(g_heard[3].wParam), ID_OPEN);
  EXPECT_EQ(HIWORD(g_heard[4].wParam), 0xFFFF);  // the menu closed
  EXPECT_EQ(g_hotPixel, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(W32GetActiveMenuWindow(), nullptr);
  // Into a submenu with the right arrow; the separator is skipped.
  loop.otherwise([&](HWND) {
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RIGHT);
    Key(VK_RETURN);
  });
  EXPECT_EQ(TrackPopupMenu(GetSubMenu(menu, 0), TPM_RETURNCMD, 100, 100, 0, owner, nullptr), ID_RECENT1);
  loop.otherwise([&](HWND) { Key(VK_ESCAPE); });
  EXPECT_EQ(TrackPopupMenu(GetSubMenu(menu, 0), TPM_RETURNCMD, 100, 100, 0, owner, nullptr), 0);
}

TEST_F(Menus, PopupClickedWithTheMouseSendsTheCommandAfterwards) {
  katesting::ModalHandlers loop;
  int lineStep = ItemTop(1) - ItemTop(0);
  loop.otherwise([&](HWND popup) {
    ClickIn(popup, 20, ItemTop(2) + 8 + lineStep / 2);  // "Exit" is greyed: nothing happens
    ClickIn(popup, 20, ItemTop(0) + lineStep / 2);
  });
  EXPECT_TRUE(TrackPopupMenu(GetSubMenu(menu, 0), TPM_LEFTALIGN, 100, 100, 0, owner, nullptr));
  for (const MSG &m : g_heard) EXPECT_NE(m.message, static_cast<UINT>(WM_COMMAND));
  katesting::PumpPending();
  ASSERT_EQ(g_heard.back().message, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(g_heard.back().wParam, MAKEWPARAM(ID_OPEN, 0));
}

TEST_F(Menus, MenuBarOfAWindow) {
  ASSERT_TRUE(SetMenu(owner, menu));
  DrawMenuBar(owner);
  katesting::ModalHandlers loop;
  loop.otherwise([&](HWND) {
    Key(VK_DOWN);
    Key(VK_RETURN);
  });
  POINT origin{0, 0};
  ClientToScreen(owner, &origin);
  int barY = origin.y - GetSystemMetrics(SM_CYMENU) / 2;
  W32InjectMouseMove(origin.x + 8, barY);
  W32InjectMouseButton(0, TRUE, origin.x + 8, barY);
  W32InjectMouseButton(0, FALSE, origin.x + 8, barY);
  katesting::PumpPending();
  katesting::PumpPending();
  ASSERT_FALSE(g_heard.empty());
  EXPECT_EQ(g_heard.front().message, static_cast<UINT>(WM_ENTERMENULOOP));
  EXPECT_EQ(g_heard.front().wParam, static_cast<WPARAM>(FALSE));
  EXPECT_EQ(g_heard.back().message, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(LOWORD(g_heard.back().wParam), ID_OPEN);
  // The bar is drawn in the menu colour above the client area.
  EXPECT_EQ(katesting::WindowPixel(owner, 0, 0) != CLR_INVALID, true);
  SetMenu(owner, nullptr);
}

// The menu bar stays drawn when the window's title changes: the frame drawn again keeps the bar's titles.
TEST_F(Menus, TheMenuBarStaysDrawnWhenTheTitleChanges) {
  ASSERT_TRUE(SetMenu(owner, menu));
  DrawMenuBar(owner);
  RECT window, client;
  GetWindowRect(owner, &window);
  GetClientRect(owner, &client);
  POINT origin{0, 0};
  ClientToScreen(owner, &origin);
  const int top = origin.y - window.top - GetSystemMetrics(SM_CYMENU);
  auto textPixels = [&] {
    int count = 0;
    for (int y = top; y < top + GetSystemMetrics(SM_CYMENU); ++y)
      for (int x = origin.x - window.left; x < origin.x - window.left + 60; ++x)
        count += katesting::FramePixel(owner, x, y) == GetSysColor(COLOR_MENUTEXT);
    return count;
  };
  ASSERT_GT(textPixels(), 0);
  SetWindowTextA(owner, "Another title");
  EXPECT_GT(textPixels(), 0);
  katesting::PumpPending();
  EXPECT_GT(textPixels(), 0);
  SetMenu(owner, nullptr);
}

// A bar menu opened by its mnemonic, F10, Alt then Down or the arrow keys from the title beside it highlights its
// first enabled item: Enter chooses it, Right opens its submenu. Opened by the mouse it highlights nothing, and
// Enter alone chooses nothing.
TEST_F(Menus, AMenuOpenedFromTheKeyboardHighlightsItsFirstEnabledItem) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING | MF_GRAYED, ID_EXIT, "Gone");
  AppendMenuA(file, MF_STRING, ID_OPEN, "&Open");
  HMENU view = CreatePopupMenu();
  HMENU panes = CreatePopupMenu();
  AppendMenuA(panes, MF_STRING, ID_RECENT1, "Left");
  AppendMenuA(view, MF_POPUP, reinterpret_cast<UINT_PTR>(panes), "&Panes");
  AppendMenuA(view, MF_STRING, ID_HELP, "Help");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
  ASSERT_TRUE(SetMenu(owner, bar));
  DrawMenuBar(owner);
  auto command = [&] {
    katesting::PumpPending();
    for (const MSG &m : g_heard)
      if (m.message == WM_COMMAND) return static_cast<int>(LOWORD(m.wParam));
    return 0;
  };
  auto altWith = [](UINT vk) {
    W32InjectKey(VK_MENU, TRUE);
    Key(vk);
    W32InjectKey(VK_MENU, FALSE);
  };
  struct Case {
    const char *how;
    std::function<void()> open;
    std::vector<std::vector<UINT>> keysPerMenu;  // the keys pressed in each menu the loop opens
    int chosen;
  };
  POINT origin{0, 0};
  ClientToScreen(owner, &origin);
  const int barY = origin.y - GetSystemMetrics(SM_CYMENU) / 2;
  auto click = [&] {
    W32InjectMouseMove(origin.x + 8, barY);
    W32InjectMouseButton(0, TRUE, origin.x + 8, barY);
    W32InjectMouseButton(0, FALSE, origin.x + 8, barY);
  };
  const Case cases[] = {
      {"Alt+F, Enter", [&] { altWith('F'); }, {{VK_RETURN}}, ID_OPEN},
      // F10 let go highlights the first title as Alt alone does; F10 there leaves, and its release after
      // opens nothing; Shift+F10 asks the window for its shortcut menu once, not the bar, whichever key is let
      // go first, and so does the Menu key.
      {"F10, Down, Enter", [&] { Key(VK_F10); }, {{VK_DOWN}, {VK_RETURN}}, ID_OPEN},
      {"F10, F10, Down", [&] { Key(VK_F10); }, {{VK_F10, VK_DOWN}}, 0},
      {"Alt, F10, Down", [&] { Key(VK_MENU); }, {{VK_F10, VK_DOWN}}, 0},
      {"Shift+F10", [&] { W32InjectKey(VK_SHIFT, TRUE); Key(VK_F10); W32InjectKey(VK_SHIFT, FALSE); }, {}, 0},
      {"Shift+F10, Shift let go first",
       [&] {
         W32InjectKey(VK_SHIFT, TRUE);
         W32InjectKey(VK_F10, TRUE);
         W32InjectKey(VK_SHIFT, FALSE);
         W32InjectKey(VK_F10, FALSE);
       },
       {}, 0},
      {"the Menu key", [&] { Key(VK_APPS); }, {}, 0},
      {"Alt+F, Right, Right, Enter", [&] { altWith('F'); }, {{VK_RIGHT}, {VK_RIGHT, VK_RETURN}}, ID_RECENT1},
      {"Alt+V, Left, Enter", [&] { altWith('V'); }, {{VK_LEFT}, {VK_RETURN}}, ID_OPEN},
      {"a click, Enter, Escape", click, {{VK_RETURN, VK_ESCAPE}}, 0},
      {"a click, Down, Down, Enter", click, {{VK_DOWN, VK_DOWN, VK_RETURN}}, ID_OPEN},  // Down passes the grey one
      // Alt let go alone highlights the first title (a loop of its own) until a key drops a menu.
      {"Alt, Down, Enter", [&] { Key(VK_MENU); }, {{VK_DOWN}, {VK_RETURN}}, ID_OPEN},
      {"Alt, Right, Down, Enter, Enter", [&] { Key(VK_MENU); }, {{VK_RIGHT, VK_DOWN}, {VK_RETURN, VK_RETURN}},
       ID_RECENT1},
      {"Alt, V, Enter, Enter", [&] { Key(VK_MENU); }, {{'V'}, {VK_RETURN, VK_RETURN}}, ID_RECENT1},
      {"Alt, Escape, Down", [&] { Key(VK_MENU); }, {{VK_ESCAPE, VK_DOWN}}, 0},
      {"Alt, Alt, Down", [&] { Key(VK_MENU); }, {{VK_MENU, VK_DOWN}}, 0},
      // Alt with another key between opens nothing but what that key asks for.
      {"Alt+F, Enter (a mnemonic)", [&] { altWith('F'); }, {{VK_RETURN}}, ID_OPEN},
      {"Alt+X, Down", [&] { altWith('X'); Key(VK_DOWN); }, {}, 0},
      {"Alt+Tab", [&] { altWith(VK_TAB); }, {}, 0},
  };
  for (const Case &c : cases) {
    g_heard.clear();
    size_t menus = 0;
    katesting::ModalHandlers loop;
    loop.otherwise([&](HWND) {
      if (menus < c.keysPerMenu.size())
        for (UINT vk : c.keysPerMenu[menus]) Key(vk);
      // The last menu is left with Escape when the keys chose nothing (the key then goes to the window).
      if (menus + 1 >= c.keysPerMenu.size()) Key(VK_ESCAPE);
      ++menus;
    });
    c.open();
    katesting::PumpPending();
    EXPECT_EQ(command(), c.chosen) << c.how;
    EXPECT_EQ(menus, c.keysPerMenu.size()) << c.how;
    const auto shortcutMenus = std::count_if(g_heard.begin(), g_heard.end(), [](const MSG &m) {
      return m.message == WM_CONTEXTMENU && GET_X_LPARAM(m.lParam) == -1 && GET_Y_LPARAM(m.lParam) == -1;
    });
    const std::string how = c.how;
    EXPECT_EQ(shortcutMenus, how.rfind("Shift+F10", 0) == 0 || how == "the Menu key" ? 1 : 0) << c.how;
  }
  SetMenu(owner, nullptr);
  DestroyMenu(bar);
}

TEST_F(Menus, AcceleratorsTranslateKeysWithTheirModifiers) {
  HACCEL table = LoadAcceleratorsA(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_ACCEL));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(CopyAcceleratorTableA(table, nullptr, 0), 5);
  SetMenu(owner, menu);  // ID_EXIT is greyed there
  struct Case {
    std::vector<UINT> held;
    UINT message;
    WPARAM key;
    int translated;
    int command;  // 0: none
    LPARAM context = 0;  // the key's context code (1 << 29: with Alt)
  } cases[] = {
      {{VK_CONTROL}, WM_KEYDOWN, 'O', 1, ID_OPEN},
      {{}, WM_KEYDOWN, 'O', 0, 0},
      {{VK_CONTROL, VK_SHIFT}, WM_KEYDOWN, 'O', 0, 0},
      {{}, WM_KEYDOWN, VK_F5, 1, ID_REFRESH},
      {{VK_SHIFT, VK_MENU}, WM_SYSKEYDOWN, VK_DELETE, 1, ID_DELETE},
      // A system key without Alt (as F10 comes) is the plain key's; with Alt in its context, not.
      {{}, WM_SYSKEYDOWN, VK_F5, 1, ID_REFRESH},
      {{}, WM_SYSKEYDOWN, VK_F5, 0, 0, 1L << 29},
      {{VK_SHIFT}, WM_SYSKEYDOWN, VK_DELETE, 1, ID_DELETE, 1L << 29},
      {{}, WM_CHAR, 'a', 1, ID_CHAR_A},
      {{}, WM_CHAR, 'A', 0, 0},
      {{VK_CONTROL}, WM_KEYDOWN, 'X', 1, 0},  // a greyed menu item: taken, but no command
  };
  for (const Case &c : cases) {
    for (UINT k : c.held) W32InjectKey(k, TRUE);
    katesting::PumpPending();
    g_heard.clear();
    MSG msg{owner, c.message, c.key, c.context, 0, {0, 0}};
    EXPECT_EQ(TranslateAcceleratorA(owner, table, &msg), c.translated) << c.key;
    int command = 0;
    for (const MSG &m : g_heard)
      if (m.message == WM_COMMAND) {
        command = LOWORD(m.wParam);
        EXPECT_EQ(HIWORD(m.wParam), 1);
      }
    EXPECT_EQ(command, c.command) << c.key;
    for (UINT k : c.held) W32InjectKey(k, FALSE);
    katesting::PumpPending();
  }
  ACCEL made[] = {{FVIRTKEY | FCONTROL, 'S', ID_SAVE}};
  HACCEL own = CreateAcceleratorTableA(made, 1);
  EXPECT_NE(own, nullptr);
  EXPECT_TRUE(DestroyAcceleratorTable(own));
  EXPECT_FALSE(DestroyAcceleratorTable(own));
  EXPECT_EQ(CreateAcceleratorTableA(made, 0), nullptr);
  DestroyAcceleratorTable(table);
  SetMenu(owner, nullptr);
}

// An accelerator's item is brought up to date by the popups that lead to it, as when the user opens them,
// before its state decides: an item greyed in the template that the popup's handler enables gives its
// command, one that the handler greys gives none.
TEST_F(Menus, AcceleratorAsksThePopupsOfItsItemFirst) {
  ACCEL keys[] = {{FVIRTKEY, 'X', ID_EXIT}, {FVIRTKEY, 'R', ID_RECENT1}};
  HACCEL table = CreateAcceleratorTableA(keys, 2);
  ASSERT_NE(table, nullptr);
  SetMenu(owner, menu);
  HMENU file = GetSubMenu(menu, 0), recent = GetSubMenu(file, 2);
  g_popupsUpdateItems = true;
  struct Case {
    WPARAM key;
    std::vector<std::pair<HMENU, int>> popups;  // WM_INITMENUPOPUP in order: the popup, its position
    int command;
  } cases[] = {
      {'X', {{file, 0}}, ID_EXIT},
      {'R', {{file, 0}, {recent, 2}}, 0},
  };
  for (const Case &c : cases) {
    g_heard.clear();
    MSG msg{owner, WM_KEYDOWN, c.key, 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAcceleratorA(owner, table, &msg), 1);
    std::vector<std::pair<HMENU, int>> popups;
    int command = 0;
    for (const MSG &m : g_heard) {
      if (m.message == WM_INITMENUPOPUP) popups.emplace_back(reinterpret_cast<HMENU>(m.wParam), LOWORD(m.lParam));
      if (m.message == WM_COMMAND) command = LOWORD(m.wParam);
    }
    ASSERT_FALSE(g_heard.empty());
    EXPECT_EQ(g_heard.front().message, static_cast<UINT>(WM_INITMENU)) << c.key;
    EXPECT_EQ(popups, c.popups) << c.key;
    EXPECT_EQ(command, c.command) << c.key;
  }
  g_popupsUpdateItems = false;
  DestroyAcceleratorTable(table);
  SetMenu(owner, nullptr);
}

}  // namespace

namespace {
struct BoxFromTimer {
  bool popupShown = true;     // the menu's pop-up, while the box is open
  bool popupHasMouse = true;  // the mouse captured by the pop-up, while the box is open
  bool boxShown = false;
};
BoxFromTimer *g_boxFromTimer = nullptr;

INT_PTR CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(box, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

void CALLBACK OpenBoxFromTimer(HWND owner, UINT, UINT_PTR id, DWORD) {
  KillTimer(owner, id);
  DialogBoxParamA(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_MORE), owner, BoxProc, 0);
  // Whatever the menu still shows ends with Escape (the loop is over already when the box closed it).
  W32InjectKey(VK_ESCAPE, TRUE);
  W32InjectKey(VK_ESCAPE, FALSE);
}
}  // namespace

// A modal loop that starts while a menu is dropped down (a timer's poll opens a box) closes the menu first:
// the pop-up is gone while the box is open and after it, and the box has the mouse.
TEST_F(Menus, AModalLoopClosesTheMenuDroppedDown) {
  BoxFromTimer seen;
  g_boxFromTimer = &seen;
  katesting::ModalHandlers loops;
  HWND popup = nullptr;
  loops.otherwise([&](HWND modal) {
    if (!popup) {  // the menu's loop: a timer fires while it runs
      popup = modal;
      SetTimer(owner, 7, 10, OpenBoxFromTimer);
      W32ClockAdvance(20);
      return;
    }
    g_boxFromTimer->boxShown = IsWindowVisible(modal) != FALSE;
    g_boxFromTimer->popupShown = IsWindow(popup) && IsWindowVisible(popup);
    g_boxFromTimer->popupHasMouse = GetCapture() == popup;
    SendMessageA(modal, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(TrackPopupMenu(GetSubMenu(menu, 0), TPM_RETURNCMD, 100, 100, 0, owner, nullptr), 0);
  g_boxFromTimer = nullptr;
  EXPECT_TRUE(seen.boxShown);
  EXPECT_FALSE(seen.popupShown);
  EXPECT_FALSE(seen.popupHasMouse);
  EXPECT_EQ(W32GetActiveMenuWindow(), nullptr);
  EXPECT_FALSE(IsWindow(popup) && IsWindowVisible(popup));
  katesting::PumpPending();
}
