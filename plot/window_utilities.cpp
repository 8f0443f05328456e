// Small window helpers of the interface: the OK button under the mouse, a
// busy wait that may keep the messages flowing, and a menu check toggle.
#include "chart_internal.h"

#include <win32/controls.h>

#include <win32/kernel.h>
#include <win32/user.h>

void WGSetOKCursor(HWND dialog) {
  HWND ok = GetDlgItem(dialog, 1);
  if (!ok) return;
  SetFocus(ok);
  RECT r;
  GetWindowRect(ok, &r);
  SetCursorPos(r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2);
}

DWORD Delay(DWORD milliseconds, BOOL pump) {
  DWORD start = GetTickCount();
  DWORD now = start;
  while (now - start < milliseconds) {
    if (pump) {
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    }
    Sleep(1);  // also moves a manual clock on
    now = GetTickCount();
  }
  return now;
}

// Toggles the check mark of a command in one sub-menu of the page window's
// menu and returns the new state (1 checked, 0 not); -1 when the page, its
// menu, the sub-menu or the item does not exist.
int WGMenuCheck(PgDesc* page, UINT command, int subMenu) {
  if (!page || !page->hWnd) return -1;
  HMENU menu = GetMenu(page->hWnd);
  HMENU sub = menu ? GetSubMenu(menu, subMenu) : nullptr;
  if (!sub) return -1;
  UINT state = GetMenuState(sub, command, MF_BYCOMMAND);
  if (state == static_cast<UINT>(-1)) return -1;
  bool checked = !(state & MF_CHECKED);
  CheckMenuItem(sub, command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
  return checked ? 1 : 0;
}
