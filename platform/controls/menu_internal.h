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
// Opens a popup of the menu bar (from the mouse or a mnemonic) and runs the menu loop.
void TrackMenuBar(HWND hwnd, int index, bool byKeyboard);

// The menu loop: tracks a popup at a screen point; returns the chosen command (0 when none).
UINT RunMenuLoop(HMENU menu, UINT flags, POINT at, HWND owner, bool fromBar, HWND barWindow, int barIndex);

// Builds a menu from a MENU or MENUEX template of `size` bytes (0: size
// unknown, trust the template); null when the template is cut short.
HMENU ParseMenuTemplate(const void *data, size_t size);

}  // namespace w32c
