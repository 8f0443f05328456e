// The window menu: each window's own copy (GetSystemMenu), its items enabled as the window's state and
// styles allow, opened from the caption's icon, the caption's right button and Alt+Space, and the answer
// to which window commands are enabled (the caption's close button, Alt+F4).
#include "menu_internal.h"

#include <win32/kernel.h>

#include <map>
#include <mutex>

namespace w32c {
namespace {

std::mutex &TableMutex() {
  static std::mutex m;
  return m;
}
// Each window's copy of the window menu, made on the first GetSystemMenu.
std::map<HWND, HMENU> &Copies() {
  static auto *m = new std::map<HWND, HMENU>;
  return *m;
}

HMENU CopyOf(HWND hwnd) {
  std::lock_guard<std::mutex> lock(TableMutex());
  auto it = Copies().find(hwnd);
  return it == Copies().end() ? nullptr : it->second;
}

HWND OwnerOf(HMENU menu) {
  std::lock_guard<std::mutex> lock(TableMutex());
  for (const auto &[hwnd, copy] : Copies())
    if (copy == menu) return hwnd;
  return nullptr;
}

HMENU TakeCopy(HWND hwnd) {
  std::lock_guard<std::mutex> lock(TableMutex());
  auto it = Copies().find(hwnd);
  if (it == Copies().end()) return nullptr;
  HMENU menu = it->second;
  Copies().erase(it);
  return menu;
}

// A window without a minimise and a maximise box has a dialog's window menu: Move (Size with a sizing
// frame) and Close.
bool DialogStyle(DWORD style) { return !(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)); }

// Whether a window command of the standard items is enabled by the window's state and styles; -1 for
// the others.
int EnabledByState(HWND hwnd, UINT command) {
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  const bool minimized = (style & WS_MINIMIZE) != 0, maximized = (style & WS_MAXIMIZE) != 0;
  switch (command) {
    case SC_RESTORE: return minimized || maximized;
    case SC_MOVE: return !maximized;
    case SC_SIZE: return (style & WS_THICKFRAME) && !minimized && !maximized;
    case SC_MINIMIZE: return (style & WS_MINIMIZEBOX) && !minimized;
    case SC_MAXIMIZE: return (style & WS_MAXIMIZEBOX) && !maximized;
  }
  return -1;
}

// The standard items present are enabled as the window's state and styles allow; Close and the
// program's own items keep what the program set.
void Refresh(HWND hwnd, HMENU menu) {
  for (UINT command : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE})
    if (MenuItem *it = FindItem(menu, command, MF_BYCOMMAND)) {
      if (EnabledByState(hwnd, command) == 1) it->state &= ~MFS_GRAYED;
      else it->state |= MFS_GRAYED;
    }
}

HMENU MakeDefault(HWND hwnd) {
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  const bool dialog = DialogStyle(style);
  HMENU menu = CreatePopupMenu();
  if (!dialog) AppendMenuA(menu, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenuA(menu, MF_STRING, SC_MOVE, "&Move");
  if (!dialog || (style & WS_THICKFRAME)) AppendMenuA(menu, MF_STRING, SC_SIZE, "&Size");
  if (!dialog) {
    AppendMenuA(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenuA(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
  }
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  // A class with CS_NOCLOSE has Close disabled.
  const bool noClose = (GetClassLongA(hwnd, GCL_STYLE) & CS_NOCLOSE) != 0;
  AppendMenuA(menu, MF_STRING | (noClose ? MF_GRAYED : 0), SC_CLOSE, "&Close\tAlt+F4");
  SetMenuDefaultItem(menu, SC_CLOSE, FALSE);
  Refresh(hwnd, menu);
  return menu;
}

// The frame shows the caption's buttons, the close button enabled as the window menu's Close: drawn again.
void RedrawFrame(HWND hwnd) { RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN); }

BOOL SysCommandEnabled(HWND hwnd, UINT command) {
  command &= 0xFFF0;
  const int byState = EnabledByState(hwnd, command);
  if (byState >= 0) return byState;
  if (HMENU menu = CopyOf(hwnd)) {
    // An item the program removed is no command of the window any more.
    MenuItem *it = FindItem(menu, command, MF_BYCOMMAND);
    return it && !it->disabled();
  }
  if (command == SC_CLOSE) return (GetClassLongA(hwnd, GCL_STYLE) & CS_NOCLOSE) == 0;
  return TRUE;
}

}  // namespace

void TrackSystemMenu(HWND hwnd, POINT at, UINT flags, bool keyboard) {
  HMENU menu = GetSystemMenu(hwnd, FALSE);
  if (!menu) return;
  const DWORD openedAt = static_cast<DWORD>(GetMessageTime());
  Refresh(hwnd, menu);
  MenuLoopSpec spec;
  spec.menu = menu;
  spec.flags = flags;
  spec.at = at;
  spec.owner = hwnd;
  spec.systemMenu = true;
  spec.selectFirst = keyboard;
  MenuLoopEnd end;
  const UINT command = TrackNotified(spec, false, &end);
  if (!IsWindow(hwnd)) return;
  POINT cursor{0, 0};
  GetCursorPos(&cursor);
  if (command) {
    PostMessageA(hwnd, WM_SYSCOMMAND, command, MAKELPARAM(cursor.x, cursor.y));
    return;
  }
  // A second press on the icon that opened the menu, within the double-click time, closes the window.
  const bool onIcon = end.byClick && !keyboard &&
                      SendMessageA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(end.click.x, end.click.y)) == HTSYSMENU;
  if (onIcon && end.time - openedAt <= GetDoubleClickTime() && SysCommandEnabled(hwnd, SC_CLOSE))
    PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(end.click.x, end.click.y));
}

bool OpenSystemMenuFor(HWND hwnd, WPARAM command, LPARAM lParam) {
  const UINT code = static_cast<UINT>(command & 0xFFF0);
  if (code != SC_MOUSEMENU && !(code == SC_KEYMENU && lParam == ' ')) return false;
  if (!(GetWindowLongA(hwnd, GWL_STYLE) & WS_SYSMENU)) return code == SC_KEYMENU;
  // Under the caption's left end, where the icon is.
  RECT caption;
  POINT at{0, 0};
  if (W32GetCaptionRect(hwnd, &caption)) {
    at = POINT{caption.left, caption.bottom};
  } else {
    RECT w;
    GetWindowRect(hwnd, &w);
    at = POINT{w.left, w.top};
  }
  TrackSystemMenu(hwnd, at, TPM_LEFTALIGN | TPM_TOPALIGN, code == SC_KEYMENU);
  return true;
}

void ForgetSystemMenu(HWND hwnd) {
  if (HMENU menu = TakeCopy(hwnd)) DestroyMenu(menu);
}

void SystemMenuItemChanged(HMENU menu, UINT id) {
  if ((id & 0xFFF0) != SC_CLOSE) return;
  if (HWND hwnd = OwnerOf(menu)) RedrawFrame(hwnd);
}

void InstallSysCommandEnabledHook() { W32SetSysCommandEnabledHook(SysCommandEnabled); }

}  // namespace w32c

using namespace w32c;

// The window's own copy of the window menu, made on the first call; with `revert` the copy goes and the
// window has the default menu again (NULL is answered). A window without WS_SYSMENU has none.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  if (!IsWindow(hwnd)) return nullptr;
  if (revert) {
    const bool hadCopy = CopyOf(hwnd) != nullptr;
    ForgetSystemMenu(hwnd);
    if (hadCopy) RedrawFrame(hwnd);
    return nullptr;
  }
  if (HMENU menu = CopyOf(hwnd)) return menu;
  if (!(GetWindowLongA(hwnd, GWL_STYLE) & WS_SYSMENU)) return nullptr;
  HMENU made = MakeDefault(hwnd);
  std::lock_guard<std::mutex> lock(TableMutex());
  auto [it, inserted] = Copies().emplace(hwnd, made);
  if (!inserted) DestroyMenu(made);  // another thread made it first
  return it->second;
}
