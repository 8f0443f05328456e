// The rows a list shows and how keys, the wheel and the scroll bar move them.
#include "list_rows.h"

#include <algorithm>

namespace w32c {

int ClampTopRow(int top, int rows, int count) { return std::clamp(top, 0, std::max(0, count - std::max(1, rows))); }

int TopRowShowing(int index, int top, int rows, int count) {
  rows = std::max(1, rows);
  if (index >= 0 && index < top) top = index;
  else if (index >= top + rows) top = index - rows + 1;
  return ClampTopRow(top, rows, count);
}

int NavigationTarget(WPARAM key, int current, int rows, int count) {
  if (count <= 0) return -1;
  int page = std::max(1, rows - 1);
  int target;
  switch (key) {
    case VK_UP: target = current - 1; break;
    case VK_DOWN: target = current + 1; break;
    case VK_PRIOR: target = current - page; break;
    case VK_NEXT: target = std::max(0, current) + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    default: return -1;
  }
  return std::clamp(target, 0, count - 1);
}

int WheelRows(WPARAM wParam) { return 3 * static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA; }

void SetRowScrollBar(HWND hwnd, int top, int rows, int count, BOOL redraw) {
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, count - 1),
                static_cast<UINT>(std::max(1, rows)), top, 0};
  SetScrollInfo(hwnd, SB_VERT, &si, redraw);
}

}  // namespace w32c
