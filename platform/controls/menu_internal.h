// Menus as data, shared by the menu API, resources, the menu bar and tracking.
#pragma once

#include "controls_internal.h"

#include <string>
#include <vector>

namespace w32c {

struct MenuItem {
  UINT type = MFT_STRING;  // MFT_* bits
  UINT state = 0;          // MFS_* bits
  UINT id = 0;
  HMENU sub = nullptr;
  std::string text;
  ULONG_PTR data = 0;
  HBITMAP bitmap = nullptr;
  bool separator() const { return (type & MFT_SEPARATOR) != 0; }
  bool disabled() const { return (state & MFS_GRAYED) != 0; }
};

struct Menu {
  bool popup = false;
  std::vector<MenuItem> items;
};

// The menu of a handle; nullptr when it names none.
Menu *MenuOf(HMENU menu);
// Finds an item by command (searching submenus) or by position. *owner gets the menu holding it.
MenuItem *FindItem(HMENU menu, UINT item, UINT flags, HMENU *owner = nullptr, int *position = nullptr);

// Layout of a popup menu: item rectangles in the popup's client coordinates and the popup's size.
struct PopupLayout {
  std::vector<RECT> items;
  SIZE size{0, 0};
};
PopupLayout LayoutPopup(HMENU menu);
void DrawPopup(HDC dc, HMENU menu, const PopupLayout &layout, int hot);

// The menu bar of a window: item rectangles in window coordinates.
std::vector<RECT> MenuBarItemRects(HWND hwnd);
void PaintMenuBar(HWND hwnd, int hot);
// Opens a popup of the menu bar (from the mouse or a mnemonic) and runs the menu loop; `titleFirst`: the title
// is only highlighted until a key drops its menu (Alt let go alone).
void TrackMenuBar(HWND hwnd, int index, bool byKeyboard, bool titleFirst = false);
// The title of a window's menu bar whose mnemonic is `ch` (-1: none).
int BarItemByMnemonic(HWND hwnd, WPARAM ch);
// The mnemonic a character typed in a menu asks for: the character, or for a letter outside ASCII (typed on the
// layout of another script) the Latin letter of the key that typed it (`keyVk`, its virtual key).
WPARAM MnemonicTyped(WPARAM ch, WPARAM keyVk);

// What a menu loop tracks and how it was opened.
struct MenuLoopSpec {
  HMENU menu = nullptr;
  UINT flags = 0;  // TPM_*
  POINT at{0, 0};  // screen point of the popup
  HWND owner = nullptr;
  bool fromBar = false;  // a popup of the menu bar of `owner`, item `barIndex`
  int barIndex = -1;
  bool systemMenu = false;   // the window menu of `owner`
  bool selectFirst = false;  // opened from the keyboard: the first enabled item is highlighted
};
// How a menu loop ended besides its command: the press outside the menu that closed it, if one did.
struct MenuLoopEnd {
  bool byClick = false;
  POINT click{0, 0};  // screen
  DWORD time = 0;
  bool switchedByKey = false;  // a menu bar's loop left for the next title by Left or Right
};
// The menu loop: tracks a popup at a screen point; returns the chosen command (0 when none).
UINT RunMenuLoop(const MenuLoopSpec &spec, MenuLoopEnd *end = nullptr);
// A menu tracked for its owner between WM_ENTERMENULOOP (`popupMenu` its wParam), WM_INITMENU and the closing
// WM_MENUSELECT and WM_EXITMENULOOP (none with TPM_NONOTIFY); returns the chosen command.
UINT TrackNotified(const MenuLoopSpec &spec, bool popupMenu, MenuLoopEnd *end = nullptr);

// The window menu (system.cpp): opens it for `hwnd` at a screen point; `keyboard` when a key opened it.
void TrackSystemMenu(HWND hwnd, POINT at, UINT flags, bool keyboard);
// The window command a WM_SYSCOMMAND asks for, when it is the window menu's to open: true when it was.
bool OpenSystemMenuFor(HWND hwnd, WPARAM command, LPARAM lParam);
// A window goes: its window menu goes with it.
void ForgetSystemMenu(HWND hwnd);
// A menu's item `id` changed: a window whose window menu it is draws its frame again when that is Close.
void SystemMenuItemChanged(HMENU menu, UINT id);

// Builds a menu from a MENU or MENUEX template of `size` bytes (0: size
// unknown, trust the template); null when the template is cut short.
HMENU ParseMenuTemplate(const void *data, size_t size);

}  // namespace w32c
