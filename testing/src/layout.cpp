// Where a dialog's controls stand.
#include <katesting/layout.h>
#include <win32/gdi.h>

#include <algorithm>

namespace katesting {

RECT RectInParent(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  // Two points are mapped together as the rectangle's corners, from screen coordinates (null) to
  // the parent's.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT *>(&r), 2);
  return r;
}

HWND ChildWithText(HWND parent, const std::string &text) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char shown[256] = "";
    GetWindowTextA(child, shown, sizeof shown);
    if (text == shown) return child;
  }
  return nullptr;
}

// Strict comparisons: a right edge at 10 and a left edge at 10 do not overlap, nor does an empty
// rectangle overlap anything.
bool Overlap(const RECT &a, const RECT &b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// Both windows need the same parent for their coordinates to compare. With the lower one at
// 50..150, the heading's left edge may be from 48 to 149.
bool StandsOver(HWND heading, HWND below) {
  const RECT h = RectInParent(heading), b = RectInParent(below);
  return h.bottom <= b.top && h.left >= b.left - 2 && h.left < b.right;
}

bool InsideGroup(HWND group, HWND inner) {
  const RECT g = RectInParent(group), r = RectInParent(inner);
  HDC dc = GetDC(group);
  // Measured in the group's own font, since its caption takes up one line of text at the top,
  // which the inner control must stay below.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(group, WM_GETFONT, 0, 0)));
  TEXTMETRICA metrics{};
  GetTextMetrics(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(group, dc);
  const int frame = 2;  // the etched line
  return r.left >= g.left + frame && r.right <= g.right - frame && r.top >= g.top + metrics.tmHeight &&
         r.bottom <= g.bottom - frame;
}

}  // namespace katesting
