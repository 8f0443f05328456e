// Window rectangles, positions, z order, visibility and the minimized/maximized states.
#include "internal.h"

#include <win32/window_placement.h>

#include <algorithm>
#include <utility>
#include <vector>

using namespace w32u;

namespace w32u {

// Keeps each window's rectangle, client area, place in the z order and show state in step, and
// answers questions about them. SetWindowPos and ShowWindow find the record and hand the work to
// RunOnOwner; ShowLocal turns a show command into style bits and a PositionWindow call, which is
// where the rectangle is stored and the client area, z order, surface, activation and display
// follow. A child's rect is relative to its parent's client area, and client uses the same
// coordinates as rect. The handlers called on the way may destroy the window, so its handle is
// kept and tested again.
int FrameWidth(DWORD style, DWORD exStyle) {
  if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) return GetSystemMetrics(SM_CXDLGFRAME);
  if (style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

int CaptionHeight(DWORD exStyle) {
  return GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

// Fills f with the thickness of each side, not with a rectangle. A border of 4, a client edge of 2
// and a caption of 20 give 6 on the left, right and bottom and 26 on top. The client edge wins
// when both edge styles are set, and a menu counts as one row.
void NonClientMetrics(DWORD style, DWORD exStyle, bool menu, RECT *f) {
  int b = FrameWidth(style, exStyle);
  int edge = (exStyle & WS_EX_CLIENTEDGE) ? GetSystemMetrics(SM_CXEDGE) : (exStyle & WS_EX_STATICEDGE) ? 1 : 0;
  *f = RECT{b + edge, b + edge, b + edge, b + edge};
  // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be present; a plain
  // non-zero test would give a caption to a window that has only a border.
  if ((style & WS_CAPTION) == WS_CAPTION) f->top += CaptionHeight(exStyle);
  if (menu) f->top += GetSystemMetrics(SM_CYMENU);
  if (style & WS_VSCROLL) f->right += GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) f->bottom += GetSystemMetrics(SM_CYHSCROLL);
}

// Fills in defaults, lets the window change them in its WM_GETMINMAXINFO handler, and returns what
// the handler left.
MINMAXINFO AskMinMaxInfo(Window *w) {
  MINMAXINFO mmi{};
  SIZE screen = ScreenSize();
  mmi.ptMaxSize = POINT{screen.cx, screen.cy};
  // The largest tracking size goes 8 pixels past the screen each way: a screen of 1024 x 768 gives
  // 1032 x 776.
  mmi.ptMaxTrackSize = POINT{screen.cx + 8, screen.cy + 8};
  mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  SendTo(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  return mmi;
}

// Asks the window for its client area and stores the answer; call it after rect or the frame
// styles have changed.
void ComputeClientRect(Window *w) {
  NCCALCSIZE_PARAMS p{};
  p.rgrc[0] = w->rect;
  // With FALSE as wParam the message carries a single RECT: the window rectangle goes in and the
  // client rectangle comes back in its place.
  SendTo(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&p.rgrc[0]));
  RECT c = p.rgrc[0];
  // A window smaller than its frame would get a negative size. If left comes back as 6 and right
  // as 4, right becomes 6 and the width 0.
  c.right = std::max(c.left, c.right);
  c.bottom = std::max(c.top, c.bottom);
  // Taken only for the store, after the window procedure has answered.
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  w->client = c;
}

}  // namespace w32u

namespace {

bool IsMinimized(const Window *w) { return (w->style & WS_MINIMIZE) != 0; }
bool IsMaximized(const Window *w) { return (w->style & WS_MAXIMIZE) != 0; }

// The top-level windows w owns, directly or through others, go just above it,
// each in front of its own owner: an owner brought to the top never covers its
// dialogs, tool windows and message boxes.
void RaiseOwnedAbove(Window *w) {
  // The list runs from the topmost window to the lowest, so above w means before it.
  auto &tops = w->parent->children;
  // How many owners lead from t to w (0: t is not owned by w).
  const auto depth = [w](const Window *t) {
    int steps = 0;
    // The limit of 64 steps ends the walk if owners form a ring. A dialog owned by w gives 1, a
    // message box owned by that dialog gives 2.
    for (HWND o = t->owner; o && steps < 64; ++steps) {
      if (o == w->handle) return steps + 1;
      auto ow = FindWindowRecord(o);
      if (!ow) break;
      o = ow->owner;
    }
    return 0;
  };
  std::vector<std::pair<int, Window *>> owned;
  for (Window *t : tops)
    if (t != w)
      if (int d = depth(t)) owned.emplace_back(d, t);
  if (owned.empty()) return;
  // The deepest come first, as they go in front of their owners; the stable sort keeps the present
  // order among windows of equal depth.
  std::stable_sort(owned.begin(), owned.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
  for (const auto &o : owned) tops.erase(std::find(tops.begin(), tops.end(), o.second));
  // Looked up only now, because the erasing above invalidates earlier iterators.
  auto at = std::find(tops.begin(), tops.end(), w);
  // insert returns the place of the new element, and one further is w again, so each window lands
  // between the one before it and w. With a message box M of depth 2 and a dialog D of depth 1 the
  // list becomes M, D, w.
  for (const auto &o : owned) at = tops.insert(at, o.second) + 1;
}

// Moves w among its siblings; a window without a parent has no order to change. HWND_TOPMOST and
// HWND_NOTOPMOST change the style bit and then take the same path as HWND_TOP.
void Reorder(Window *w, HWND after) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  Window *p = w->parent;
  if (!p) return;
  if (after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
  if (after == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
  if (after == HWND_BOTTOM) {
    UnlinkChild(w);
    LinkChild(p, w, true);
    return;
  }
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    UnlinkChild(w);
    LinkChild(p, w, false);
    // Owned windows are looked for among w's siblings, so this applies to children of the desktop
    // only.
    if (p->desktop) RaiseOwnedAbove(w);
    return;
  }
  auto a = FindWindowRecord(after);
  // An unknown handle, a window of another parent or w itself leaves the order alone. Were w
  // accepted, it would be unlinked first, the search below would find nothing and the insertion
  // would go past the end.
  if (!a || a->parent != p || a.get() == w) return;
  UnlinkChild(w);
  auto &c = p->children;
  // Searched after the unlinking, which shifts the list. Placing C after A in A, B, C gives A, C,
  // B.
  c.insert(std::find(c.begin(), c.end(), a.get()) + 1, w);
}

// Carries out one change of place, size, order or visibility. FALSE means that the window was
// destroyed before the change was complete; after WM_WINDOWPOSCHANGED the result is TRUE even if
// that handler destroys it.
BOOL PositionWindow(Window *w, HWND after, int x, int y, int cx, int cy, UINT flags) {
  HWND h = w->handle;
  WINDOWPOS wp{h, after, x, y, cx, cy, flags};
  // The present values stand in for the ignored arguments, so the handler sees real numbers and
  // the code below needs no special case.
  if (flags & SWP_NOMOVE) {
    wp.x = w->rect.left;
    wp.y = w->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    wp.cx = w->rect.right - w->rect.left;
    wp.cy = w->rect.bottom - w->rect.top;
  }
  // The handler may edit wp, which is why the position, size and flags are taken from it
  // afterwards.
  if (!(flags & SWP_NOSENDCHANGING)) SendTo(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  if (!IsWindow(h)) return FALSE;
  flags = wp.flags;
  // The old place and visibility must be read before the record changes: they decide what is
  // repainted and whether the window has just left the screen.
  RECT oldScreen = WindowRectOnScreen(w);
  bool wasShown = IsShownOnScreen(w);
  RECT oldRect = w->rect;
  // Only the size is limited: a width of -5 becomes 0 and one of 20000 becomes 16384, while the
  // position may be negative.
  RECT newRect{wp.x, wp.y, wp.x + std::clamp(wp.cx, 0, 16384), wp.y + std::clamp(wp.cy, 0, 16384)};
  bool sized = (newRect.right - newRect.left) != (oldRect.right - oldRect.left) ||
               (newRect.bottom - newRect.top) != (oldRect.bottom - oldRect.top);
  bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    w->rect = newRect;
    if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
  }
  // SWP_FRAMECHANGED forces the new calculation when the styles have changed but the rectangle has
  // not.
  if (sized || moved || (flags & SWP_FRAMECHANGED)) ComputeClientRect(w);
  if (!(flags & SWP_NOZORDER)) Reorder(w, after);
  bool top = IsTopLevel(w);
  if (top && sized) ResizeSurface(w);
  bool shown = IsShownOnScreen(w);
  // The active window leaving the screen hands the activation on before the display takes it away, as the
  // system activates the owner before it hides a dialog: the keyboard is on the next window first, and a
  // window manager never has to find a window of its own choice for it (another program's, maybe).
  if (top && !shown && wasShown) ActivateAnother(w);
  // Handing on the activation can run handlers, so the window is tested again before the display
  // is told.
  if (!IsWindow(h)) return FALSE;
  if (top) DisplayWindowChanged(w);
  // A call that leaves place, size, order, visibility and frame as they were causes no repaint.
  bool changed = sized || moved || !(flags & SWP_NOZORDER) || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED));
  if (!(flags & SWP_NOREDRAW) && changed && (shown || wasShown)) {
    if (top && !sized && !(flags & SWP_FRAMECHANGED) && shown && wasShown) {
      // A top-level window keeps its own pixels when it only moves or changes place in the z order.
    } else {
      InvalidateAfterMove(w, oldScreen);
    }
  }
  SendTo(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  if (!IsWindow(h)) return TRUE;
  // Activation comes last, when the window is already in place and on the screen; a disabled
  // window is not activated.
  if (top && shown && !(flags & SWP_NOACTIVATE) && !(w->style & WS_DISABLED)) SetActiveWindow(h);
  if (!top && (flags & SWP_HIDEWINDOW)) FocusLeavesHidden(w);
  return TRUE;
}

// A top-level window gets screen coordinates from the work area; a child fills its parent's client
// area, whose origin is 0, 0.
RECT MaximizedRect(Window *w) {
  if (IsTopLevel(w)) {
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    RECT f;
    NonClientMetrics(w->style, w->exStyle, GetMenu(w->handle) != nullptr, &f);
    // The frame lies outside the work area, as documented for maximized windows; a window manager
    // keeps the window within it.
    int border = std::min(f.left, f.right);
    // The right side may include a scroll bar, so the smaller of the two sides is the frame alone.
    // With a border of 4, a work area of 0, 0, 1024, 740 becomes -4, -4, 1028, 744.
    if ((w->style & WS_THICKFRAME) && !DisplayWindowManaged()) InflateRect(&work, border, border);
    return work;
  }
  RECT c{0, 0, w->parent->client.right - w->parent->client.left, w->parent->client.bottom - w->parent->client.top};
  return c;
}

}  // namespace

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  auto w = FindWindowRecord(hwnd);
  if (!w || w->desktop) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Window *raw = w.get();
  return static_cast<BOOL>(RunOnOwner(raw, [=] { return static_cast<LRESULT>(PositionWindow(raw, insertAfter, x, y, cx, cy, flags)); }));
}

// Keeps the z order and the activation as they are; a false repaint becomes SWP_NOREDRAW.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// SWP_NOACTIVATE is left out, so a shown, enabled top-level window is activated as well as raised.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// Returns whether the window had WS_VISIBLE before the call, not whether the command worked. Runs
// by way of RunOnOwner, since it sends messages and calls PositionWindow directly.
static BOOL ShowLocal(Window *w, int cmd) {
  HWND h = w->handle;
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  bool child = (w->style & WS_CHILD) != 0;
  UINT noAct = child ? SWP_NOACTIVATE | SWP_NOZORDER : 0;  // children keep their place in the z order
  w->hiddenWithOwner = false;  // shown or hidden by the program itself: no longer waiting for its owner
  // Must run before the state bits change. A maximized window that is then minimized keeps the
  // rectangle from before it was maximized.
  auto saveNormal = [w] {
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normalRect = w->rect;
  };
  // Out of the minimised state: a window that showed its own caption shows what it owns again.
  const bool ownedHidden = ShowsMinimizedCaption(w);
  auto leaveMinimized = [w] { w->minimizedCaption = false; };
  // Runs after PositionWindow, whose handlers may have destroyed the window or minimized it again;
  // hence the handle and both tests.
  auto showOwned = [h, ownedHidden] {
    if (ownedHidden && IsWindow(h) && !IsIconic(h)) ShowOwnedPopups(h, TRUE);
  };
  // WM_SHOWWINDOW goes out only when a hidden window is about to appear, and the returned flag
  // makes PositionWindow set WS_VISIBLE. For a window already visible it does nothing and returns
  // 0.
  auto showFlag = [&](bool show) -> UINT {
    if (show && !wasVisible) {
      SendTo(w, WM_SHOWWINDOW, TRUE, 0);
      return SWP_SHOWWINDOW;
    }
    return 0;
  };
  switch (cmd) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      SendTo(w, WM_SHOWWINDOW, FALSE, 0);
      if (!IsWindow(h)) return TRUE;
      PositionWindow(w, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return TRUE;
    case SW_SHOWMAXIMIZED: {
      const bool wasMin = (w->style & WS_MINIMIZE) != 0;
      saveNormal();
      w->restoreToMax = false;
      // The style changes first, so the handlers called by PositionWindow already see a maximized
      // window.
      w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
      leaveMinimized();
      RECT m = MaximizedRect(w);
      UINT f = showFlag(true) | SWP_FRAMECHANGED | noAct;
      PositionWindow(w, HWND_TOP, m.left, m.top, m.right - m.left, m.bottom - m.top, f);
      showOwned();
      if (wasMin && !child) TakeKeyboardAfterRestore(w, true);
      return wasVisible;
    }
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE: {
      // SW_MINIMIZE leaves a hidden window hidden; the other three commands show it.
      const bool show = cmd != SW_MINIMIZE || wasVisible;
      // Where no window manager keeps minimised windows, a top-level window becomes its own small caption
      // in the row at the bottom of the screen, and what it owns is hidden until it is restored. Else the
      // window manager hides it (the display asks it to) and it keeps its rectangle.
      const bool ownCaption = IsTopLevel(w) && !DisplayWindowManaged();
      // If the window is already minimized, this step was taken the first time.
      if (ownCaption && !(w->style & WS_MINIMIZE)) ShowOwnedPopups(h, FALSE);
      if (!IsWindow(h)) return wasVisible;
      saveNormal();
      // Read before the next line clears the bit; SW_RESTORE uses it to choose between the
      // maximized and the normal state.
      w->restoreToMax = (w->style & WS_MAXIMIZE) != 0;
      w->style = (w->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
      w->minimizedCaption = ownCaption;
      UINT f = showFlag(show) | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
      if (ownCaption) {
        const RECT slot = MinimizedSlot(w);
        PositionWindow(w, nullptr, slot.left, slot.top, slot.right - slot.left, slot.bottom - slot.top, f);
      } else {
        PositionWindow(w, nullptr, 0, 0, 0, 0, f | SWP_NOMOVE | SWP_NOSIZE);
      }
      // Not under the table lock: activation takes the input lock, which the
      // input routing holds while it hit-tests the table (the other order).
      if (IsWindow(h) && IsTopLevel(w) && GetActiveWindow() == h) ActivateAnother(w);
      return wasVisible;
    }
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
    case SW_RESTORE:
    case SW_SHOWNOACTIVATE: {
      bool wasMin = (w->style & WS_MINIMIZE) != 0;
      // Returns before showFlag is called, so WM_SHOWWINDOW is sent once, by the inner call.
      // SW_SHOWNORMAL skips this and goes straight to the normal rectangle.
      if (cmd == SW_RESTORE && wasMin && w->restoreToMax) return ShowLocal(w, SW_SHOWMAXIMIZED);
      UINT f = showFlag(true) | (cmd == SW_SHOWNOACTIVATE ? SWP_NOACTIVATE : noAct);
      if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        leaveMinimized();
        RECT n = w->normalRect;
        PositionWindow(w, HWND_TOP, n.left, n.top, n.right - n.left, n.bottom - n.top, f | SWP_FRAMECHANGED);
        showOwned();
        if (wasMin && !child) TakeKeyboardAfterRestore(w, !(f & SWP_NOACTIVATE));
      } else {
        PositionWindow(w, HWND_TOP, 0, 0, 0, 0, f | SWP_NOMOVE | SWP_NOSIZE);
      }
      return wasVisible;
    }
    case SW_SHOW:
    case SW_SHOWNA: {
      // SW_SHOWNA neither raises nor activates; SW_SHOW does both for a top-level window.
      UINT f = showFlag(true) | SWP_NOMOVE | SWP_NOSIZE | (cmd == SW_SHOWNA ? SWP_NOACTIVATE | SWP_NOZORDER : noAct);
      PositionWindow(w, HWND_TOP, 0, 0, 0, 0, f);
      return wasVisible;
    }
  }
  SetError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

BOOL ShowWindow(HWND hwnd, int command) {
  if (IsRemoteHandle(hwnd)) return RemoteShowWindow(hwnd, command);
  auto w = FindWindowRecord(hwnd);
  if (!w || w->desktop) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Window *raw = w.get();
  return static_cast<BOOL>(RunOnOwner(raw, [=] { return static_cast<LRESULT>(ShowLocal(raw, command)); }));
}

BOOL IsWindowVisible(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  auto w = FindWindowRecord(hwnd);
  if (!w) return FALSE;
  // One hidden ancestor is enough to hide the window; the desktop ends the walk and is not tested.
  // Being covered or off the screen does not count.
  for (Window *x = w.get(); x && !x->desktop; x = x->parent)
    if (!(x->style & WS_VISIBLE)) return FALSE;
  return TRUE;
}

// For a remote handle the style has to be asked for, and a failed query counts as not minimized.
BOOL IsIconic(HWND hwnd) {
  if (IsRemoteHandle(hwnd)) {
    DWORD style = 0;
    return RemoteQueryStyle(hwnd, &style) && (style & WS_MINIMIZE);
  }
  auto w = FindWindowRecord(hwnd);
  return w && IsMinimized(w.get());
}

BOOL IsZoomed(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  return w && IsMaximized(w.get());
}

// ShowWindow's result tells the earlier visibility, so it is dropped; TRUE here means that the
// window existed.
BOOL OpenIcon(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  return TRUE;
}

// Minimizes the window and does not destroy it.
BOOL CloseWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  ShowWindow(hwnd, SW_MINIMIZE);
  return TRUE;
}

// Returns whether the window was disabled before, so FALSE is also the normal answer for a window
// that was enabled.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  auto w = FindWindowRecord(hwnd);
  if (!w || w->desktop) return FALSE;
  bool wasDisabled = (w->style & WS_DISABLED) != 0;
  // No change, no message: enabling an enabled window compares false with false and returns here.
  if (wasDisabled == !enable) return wasDisabled;
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    if (enable) w->style &= ~WS_DISABLED;
    else w->style |= WS_DISABLED;
  }
  if (!enable) {
    HWND focus = GetFocus();
    // A disabled window must not keep the keyboard, whether it holds the focus itself or a window
    // inside it does.
    if (focus && (focus == hwnd || IsChild(hwnd, focus))) SetFocus(nullptr);
    if (GetCapture() == hwnd) ReleaseCapture();
  }
  if (IsTopLevel(w.get())) DisplayOwnerEnabledChanged(w.get());
  SendTo(w.get(), WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  return w && !(w->style & WS_DISABLED);
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  Window *w = GetWindowRecord(hwnd);
  if (!w || !rect) return FALSE;
  if (w->desktop) {
    SIZE s = ScreenSize();
    *rect = RECT{0, 0, s.cx, s.cy};
    return TRUE;
  }
  *rect = WindowRectOnScreen(w);
  return TRUE;
}

// Gives the size only: the left and top are 0, whatever the window's place.
BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  Window *w = GetWindowRecord(hwnd);
  if (!w || !rect) return FALSE;
  if (w->desktop) {
    SIZE s = ScreenSize();
    *rect = RECT{0, 0, s.cx, s.cy};
    return TRUE;
  }
  *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT *p) {
  Window *w = GetWindowRecord(hwnd);
  if (!w || !p) return FALSE;
  p->length = sizeof(WINDOWPLACEMENT);
  // A minimised window that was maximised before comes back maximised.
  p->flags = IsMinimized(w) && w->restoreToMax ? WPF_RESTORETOMAXIMIZED : 0;
  // The minimized state is tested first and visibility last, so a hidden maximized window still
  // reports SW_SHOWMAXIMIZED.
  p->showCmd = IsMinimized(w) ? SW_SHOWMINIMIZED : IsMaximized(w) ? SW_SHOWMAXIMIZED
               : (w->style & WS_VISIBLE) ? SW_SHOWNORMAL : SW_HIDE;
  p->ptMinPosition = ShowsMinimizedCaption(w) ? POINT{w->rect.left, w->rect.top} : POINT{-1, -1};
  p->ptMaxPosition = POINT{-1, -1};
  // While minimized or maximized, rect holds the place of that state, and the normal one is in
  // normalRect.
  p->rcNormalPosition = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normalRect : w->rect;
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT *p) {
  Window *w = GetWindowRecord(hwnd);
  if (!w || !p) return FALSE;
  RECT n = p->rcNormalPosition;
  // In these states the rectangle is only stored, for the next restore to use; a normal window
  // moves at once. Either way it is set before ShowWindow, which may restore from it.
  if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) w->normalRect = n;
  else MoveWindow(hwnd, n.left, n.top, n.right - n.left, n.bottom - n.top, TRUE);
  ShowWindow(hwnd, static_cast<int>(p->showCmd));
  return TRUE;
}

// Grows a client rectangle to the window rectangle around it. With a border of 4 and a caption of
// 20, 0, 0, 200, 100 becomes -4, -24, 204, 104.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return FALSE;
  RECT f;
  NonClientMetrics(style, exStyle, menu != FALSE, &f);
  rect->left -= f.left;
  rect->top -= f.top;
  rect->right += f.right;
  rect->bottom += f.bottom;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  Window *w = GetWindowRecord(hwnd);
  if (!w || !point) return FALSE;
  POINT o = w->desktop ? POINT{0, 0} : ClientOriginOnScreen(w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  Window *w = GetWindowRecord(hwnd);
  if (!w || !point) return FALSE;
  POINT o = w->desktop ? POINT{0, 0} : ClientOriginOnScreen(w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

// A null handle stands for the desktop, whose client origin is 0, 0. The result is 0 for an
// unknown window, and also when the two origins coincide.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  Window *f = from ? GetWindowRecord(from) : Desktop();
  Window *t = to ? GetWindowRecord(to) : Desktop();
  if (!f || !t) return 0;
  POINT fo = f->desktop ? POINT{0, 0} : ClientOriginOnScreen(f);
  POINT too = t->desktop ? POINT{0, 0} : ClientOriginOnScreen(t);
  // With origins at 100, 50 and 30, 20 the shift is 70, 30, so the point 5, 5 becomes 75, 35.
  int dx = fo.x - too.x, dy = fo.y - too.y;
  for (UINT i = 0; i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // The horizontal shift is in the low word. Narrowing to 16 bits keeps a negative shift within
  // its own word: -10 becomes 0xFFF6.
  return MAKELONG(static_cast<WORD>(static_cast<SHORT>(dx)), static_cast<WORD>(static_cast<SHORT>(dy)));
}

// The deepest visible window under a screen point, starting among the children of `parent`. A disabled
// child is passed over with what it holds, as are the windows of `passed` (they let the point through).
static Window *HitTest(Window *parent, POINT pt, const std::vector<Window *> &passed) {
  // Goes from front to back, so the first window that accepts the point hides its lower siblings.
  for (Window *c : parent->children) {
    if (!(c->style & WS_VISIBLE) || ((c->style & WS_MINIMIZE) && !ShowsMinimizedCaption(c))) continue;
    RECT r = WindowRectOnScreen(c);
    if (!PtInRect(&r, pt)) continue;
    // Both bits are needed: a disabled top-level window is still found, but the search does not go
    // into it.
    if ((c->style & (WS_DISABLED | WS_CHILD)) == (WS_DISABLED | WS_CHILD)) continue;
    if (std::find(passed.begin(), passed.end(), c) != passed.end()) continue;
    RECT cr = ClientRectOnScreen(c);
    // A point on the frame belongs to c itself; only one in the client area is passed down to its
    // children.
    if (PtInRect(&cr, pt) && !(c->style & WS_DISABLED))
      if (Window *deeper = HitTest(c, pt, passed)) return deeper;
    return c;
  }
  return nullptr;
}

HWND WindowFromPoint(POINT point) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  // The search starts below the desktop, so a point over no window gives null and not the
  // desktop's handle.
  Window *w = HitTest(Desktop(), point, {});
  return w ? w->handle : nullptr;
}

// Takes a point in the parent's client coordinates and looks at direct children only, hidden and
// disabled ones included. A point inside the parent but on no child gives the parent; one outside
// gives null.
HWND ChildWindowFromPoint(HWND parent, POINT point) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  Window *p = GetWindowRecord(parent);
  if (!p) return nullptr;
  POINT s = point;
  POINT o = p->desktop ? POINT{0, 0} : ClientOriginOnScreen(p);
  s.x += o.x;
  s.y += o.y;
  RECT r = p->desktop ? p->rect : RECT{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
  if (!PtInRect(&r, point)) return nullptr;
  for (Window *c : p->children) {
    RECT cr = WindowRectOnScreen(c);
    if (PtInRect(&cr, s)) return c->handle;
  }
  return parent;
}

namespace w32u {
// Takes the table lock, which HitTest itself expects its caller to hold.
Window *HitTestScreen(POINT point, const std::vector<Window *> &passed) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  return HitTest(Desktop(), point, passed);
}
}  // namespace w32u
