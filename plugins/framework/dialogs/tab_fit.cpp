/*
 * Measures how far the pages reach past a tab control's display area, then shifts the neighbouring
 * controls and enlarges the tab control and its window by that overhang. Pages are measured in the
 * tab control's coordinates, neighbours in the window's.
 */
#include "tab_fit.h"

#include <win32/controls.h>

#include <algorithm>

namespace plugin {

namespace {
RECT RectIn(HWND w, HWND in) {
  RECT r{};
  ::GetWindowRect(w, &r);
  ::MapWindowPoints(nullptr, in, reinterpret_cast<POINT*>(&r), 2);
  return r;
}
}  // namespace

void FitTabsToPages(HWND window, HWND tabs, const std::vector<HWND>& pages) {
  if (!::IsWindow(window) || !::IsWindow(tabs)) return;
  RECT display{};
  ::GetClientRect(tabs, &display);
  ::SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  // Starting at 0 means the layout can grow but never shrink. With a display right edge of 400,
  // pages ending at 380 and 410 give dx = 10.
  int dx = 0, dy = 0;
  for (HWND page : pages) {
    if (!::IsWindow(page)) continue;
    const RECT r = RectIn(page, tabs);
    dx = std::max(dx, static_cast<int>(r.right - display.right));
    dy = std::max(dy, static_cast<int>(r.bottom - display.bottom));
  }
  if (dx <= 0 && dy <= 0) return;
  // Taken before anything moves, so each neighbour is compared with the old edges.
  const RECT tab = RectIn(tabs, window);
  // What lies below or right of the tab control keeps its distance to it.
  for (HWND c = ::GetWindow(window, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    if (c == tabs || std::find(pages.begin(), pages.end(), c) != pages.end()) continue;
    const RECT r = RectIn(c, window);
    // A control beside the tab control moves only right, one below it only down, and one past both
    // edges moves both ways.
    const int right = r.left >= tab.right ? dx : 0, down = r.top >= tab.bottom ? dy : 0;
    if (right || down)
      ::SetWindowPos(c, nullptr, r.left + right, r.top + down, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ::SetWindowPos(tabs, nullptr, 0, 0, tab.right - tab.left + dx, tab.bottom - tab.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT outer{};
  ::GetWindowRect(window, &outer);
  ::SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + dx, outer.bottom - outer.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace plugin
