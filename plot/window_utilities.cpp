// Small window helpers of the interface: the OK button under the mouse, a
// busy wait that may keep the messages flowing, and a menu check toggle.
#include "chart_internal.h"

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

// Page windows get no menu bar from this window system (there are no menu
// resources), so there is no item to toggle: the result is -1, as for an
// item that does not exist.
int WGMenuCheck(PgDesc*, UINT, int) { return -1; }
