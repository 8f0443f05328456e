// Minimised windows where no window manager keeps them: each shows as its own small caption in a row
// along the bottom of the work area, and what it owns is hidden meanwhile.
#include "internal.h"

#include <algorithm>
#include <vector>

using namespace w32u;

namespace w32u {

RECT MinimizedSlot(const Window *w) {
  const RECT work = DisplayWorkArea();
  const int cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
  const int stepX = GetSystemMetrics(SM_CXMINSPACING), stepY = GetSystemMetrics(SM_CYMINSPACING);
  const int perRow = std::max(1, static_cast<int>((work.right - work.left) / stepX));
  // Those of other programs on the same screen too.
  std::vector<RECT> taken = DisplayOthersMinimizedCaptions();
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    for (const Window *t : Desktop()->children)
      if (t != w && ShowsMinimizedCaption(t) && (t->style & WS_VISIBLE)) taken.push_back(t->rect);
  }
  // From the bottom left to the right, then the row above.
  for (int slot = 0;; ++slot) {
    const POINT at{work.left + (slot % perRow) * stepX, work.bottom - cy - (slot / perRow) * stepY};
    const RECT place{at.x, at.y, at.x + cx, at.y + cy};
    bool free = true;
    for (const RECT &r : taken) free = free && (r.right <= place.left || r.left >= place.right || r.bottom <= place.top ||
                                                r.top >= place.bottom);
    if (free || at.y < work.top) return place;
  }
}

// While a minimised window is active no window has the keyboard focus (its keys come as system keys, a
// letter as with Alt). Restored, it takes the keyboard again as the system gives it: WM_ACTIVATE, sent once
// more, lets the window put the focus where it wants (itself, its last focused control); so also when it is
// restored without being activated (by the window manager) while it stayed active. A window a modal window holds
// is not activated: the window it waits for, back with it, comes up with the keyboard.
void TakeKeyboardAfterRestore(Window *w, bool activate) {
  const HWND h = w->handle;
  if (!IsWindow(h) || !IsTopLevel(w) || !IsShownOnScreen(w) || (w->style & WS_MINIMIZE)) return;
  if (w->style & WS_DISABLED) {
    if (!activate) return;
    const auto target = WaitedFor(FindWindowRecord(h));
    if (target && target->handle != h) SetActiveWindow(target->handle);
    return;
  }
  if (GetActiveWindow() != h) return;
  const HWND focus = GetFocus();
  if (focus && (focus == h || IsChild(h, focus))) return;
  SendTo(w, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
}

}  // namespace w32u

// Hiding marks each window, so that showing again brings back only those hidden here (not those the
// program hid itself). WM_SHOWWINDOW tells each why. Shown again, they stand above their owner on the screen as
// in the window table: the display maps a window where it stood when it was hidden, under its owner brought up
// meanwhile.
BOOL ShowOwnedPopups(HWND owner, BOOL show) {
  if (!IsWindow(owner)) return FALSE;
  std::vector<HWND> owned;
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    for (const Window *t : Desktop()->children)
      if (t->owner == owner && (show ? t->hiddenWithOwner : (t->style & WS_VISIBLE) != 0)) owned.push_back(t->handle);
  }
  for (HWND h : owned) {
    auto w = FindWindowRecord(h);
    if (!w) continue;
    SendMessageA(h, WM_SHOWWINDOW, show, show ? SW_PARENTOPENING : SW_PARENTCLOSING);
    if (!IsWindow(h)) continue;
    w->hiddenWithOwner = !show;
    SetWindowPos(h, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  }
  if (show && !owned.empty())
    if (auto o = FindWindowRecord(owner); o && IsTopLevel(o.get())) DisplayWindowChanged(o.get());
  return TRUE;
}
