// Creating and destroying windows.
#include "classes.h"
#include "internal.h"

#include <win32/surface.h>

#include <algorithm>

using namespace w32u;

namespace {
constexpr DWORD kCreateRefused = 1400;     // the window refused WM_NCCREATE or WM_CREATE

constexpr int kMaxSize = 16384;
// Counts the overlapped windows placed by default. Taken modulo 8 and times 26, it gives offsets
// 0, 26, 52 up to 182, then 0 again.
int g_cascade = 0;

// The position and size a top-level window gets for CW_USEDEFAULT: overlapped
// windows cascade from the top left, the next step starting again there when
// the window would reach past the screen.
void DefaultPlacement(DWORD style, int &x, int &y, int &cx, int &cy) {
  SIZE screen = ScreenSize();
  bool overlapped = !(style & (WS_POPUP | WS_CHILD));
  // The size is settled before the position, because the cascade test below adds cx and cy to the
  // step.
  if (cx == CW_USEDEFAULT) {
    if (overlapped) {
      cx = screen.cx * 3 / 4;
      cy = screen.cy * 3 / 4;
    } else {
      cx = cy = 0;
    }
  }
  if (x == CW_USEDEFAULT) {
    if (overlapped) {
      int step = (g_cascade++ % 8) * 26;
      // On an 800 by 600 screen the default size is 600 by 450. Step 130 still fits, but 156 + 450
      // = 606 passes the bottom, so that window goes to 0 and the next one to 26.
      if (step > 0 && (step + cx > screen.cx || step + cy > screen.cy)) {
        g_cascade = 1;
        step = 0;
      }
      x = step;
      y = step;
    } else {
      x = y = 0;
    }
  }
}

// Holds the records of destroyed windows, per thread. The 65th entry drops the oldest 32, leaving
// 33.
void Graveyard(std::shared_ptr<Window> w) {
  static thread_local std::vector<std::shared_ptr<Window>> dead;
  dead.push_back(std::move(w));
  if (dead.size() > 64) dead.erase(dead.begin(), dead.begin() + 32);
}

// Takes a shared reference before the handle is released, so the record outlives every step here.
// The class count dropped here is the one CreateWindowExA raised.
void Cleanup(Window *w) {
  std::shared_ptr<Window> keep = FindWindowRecord(w->handle);
  KillTimersOf(w->handle);
  InputForgetWindow(w);
  if (IsTopLevel(w)) DisplayWindowDestroyed(w);
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    UnlinkChild(w);
    if (w->cls) w->cls->windowCount--;
    if (w->surface) {
      W32DestroySurface(w->surface);
      w->surface = nullptr;
    }
    // Owners forget the window as their last active popup.
    for (auto &o : AllWindows())
      if (o->lastActivePopup == w->handle) o->lastActivePopup = nullptr;
  }
  ReleaseHandle(w->handle);
  Graveyard(keep);  // raw pointers on the stack of this thread stay valid for a while
}

// The caller has already set `destroying`. A parent gets WM_DESTROY before its children and
// WM_NCDESTROY after them: for P with child C the order is P, C, then C, P.
void DestroyTree(Window *w) {
  SendTo(w, WM_DESTROY, 0, 0);
  // Handles are copied because each child's Cleanup unlinks it from this list, and a handler may
  // destroy a sibling. Looking each handle up again skips those already gone.
  std::vector<HWND> kids;
  for (Window *c : w->children) kids.push_back(c->handle);
  for (HWND k : kids) {
    auto c = FindWindowRecord(k);
    if (c && !c->destroying) {
      c->destroying = true;
      DestroyTree(c.get());
    }
  }
  SendTo(w, WM_NCDESTROY, 0, 0);
  Cleanup(w);
}

// An owned window is linked under the desktop, so its children are the only list to search.
// Handles are returned so that the caller can send messages without holding the table lock.
std::vector<HWND> OwnedWindows(HWND owner) {
  std::vector<HWND> owned;
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  for (Window *t : Desktop()->children)
    if (t->owner == owner && !t->destroying) owned.push_back(t->handle);
  return owned;
}
}  // namespace

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parentHandle, HMENU menu, HINSTANCE instance, LPVOID param) {
  auto cls = LookupClass(className, instance);
  if (!cls) {
    SetError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  Window *parent = nullptr;
  HWND owner = nullptr;
  // A message-only parent is treated as none: the window becomes an unowned top-level window,
  // unless WS_CHILD makes the call fail.
  if (parentHandle == HWND_MESSAGE) parentHandle = nullptr;
  if (style & WS_CHILD) {
    parent = parentHandle ? GetWindowRecord(parentHandle) : nullptr;
    if (!parent) {
      SetError(parentHandle ? 1400 : ERROR_TLW_WITH_WSCHILD);
      return nullptr;
    }
  } else {
    parent = Desktop();
    if (parentHandle) {
      Window *o = GetWindowRecord(parentHandle);
      if (!o) return nullptr;
      // The owner is a top-level window: given a button inside a dialog, the dialog becomes the
      // owner.
      owner = TopLevelOf(o)->handle;
    }
    style |= WS_CLIPSIBLINGS;
    if (!(style & WS_POPUP)) style |= WS_CAPTION;
  }
  if (!(style & WS_CHILD)) DefaultPlacement(style, x, y, width, height);
  else {
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
  }

  // Window sizes stay within what 16-bit message coordinates can describe; a top-level window's pixels
  // are kept for its whole rectangle.
  width = std::clamp(width, 0, kMaxSize);
  height = std::clamp(height, 0, kMaxSize);
  auto w = std::make_shared<Window>();
  w->cls = cls;
  w->queue = CurrentQueue();
  w->threadId = CurrentThreadId();
  // The show state is held back here and applied by ShowWindow at the end, from the local `style`.
  w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  w->exStyle = exStyle;
  w->owner = owner;
  w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
  w->normalRect = w->rect;
  w->text = windowName && !IS_INTRESOURCE(windowName) ? windowName : "";
  w->proc = cls->proc;
  w->instance = instance;
  // For a child this is its control id, sent in WM_PARENTNOTIFY; for a top-level window, nonzero
  // means it has a menu bar when the frame is measured.
  w->id = reinterpret_cast<LONG_PTR>(menu);
  w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
  AllocateHandle(w);
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    cls->windowCount++;
    LinkChild(parent, w.get(), (style & WS_CHILD) != 0);
  }
  HWND h = w->handle;
  {
    // Until WM_NCCALCSIZE can be sent (after WM_NCCREATE), the client area is the default one.
    RECT f;
    NonClientMetrics(w->style, w->exStyle, !(style & WS_CHILD) && menu, &f);
    w->client = RECT{w->rect.left + f.left, w->rect.top + f.top, std::max(w->rect.left + f.left, w->rect.right - f.right),
                     std::max(w->rect.top + f.top, w->rect.bottom - f.bottom)};
  }
  if (IsTopLevel(w.get())) {
    // A width or height of 0 is allowed for the window, but its surface is at least 1 by 1.
    w->surface = W32CreateSurface(std::max(1, width), std::max(1, height));
    if (!w->surface) {
      // No creation message has been sent yet, so undoing the link, the count and the handle is
      // enough.
      std::lock_guard<std::recursive_mutex> lock(TableLock());
      UnlinkChild(w.get());
      cls->windowCount--;
      ReleaseHandle(h);
      SetError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    DisplayWindowCreated(w.get());
    RemoteChannelStart();
  }

  CREATESTRUCTA cs{param, instance, menu, parentHandle, height, width, y, x, static_cast<LONG>(style),
                   windowName, className, exStyle};
  if (!(style & WS_CHILD) || (style & WS_THICKFRAME)) AskMinMaxInfo(w.get());
  bool ok = SendTo(w.get(), WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) != 0;
  // Any handler may destroy the window, so the handle is tested again after messages; `w` keeps
  // the record itself alive.
  if (ok && IsWindow(h)) {
    ComputeClientRect(w.get());
    ok = SendTo(w.get(), WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) != -1;
  }
  if (!ok || !IsWindow(h)) {
    if (IsWindow(h)) DestroyWindow(h);
    // Set after DestroyWindow, whose handlers may change the last error.
    SetError(kCreateRefused);
    return nullptr;
  }
  w->created = true;
  RECT c = w->client;
  SendTo(w.get(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right - c.left, c.bottom - c.top));
  SendTo(w.get(), WM_MOVE, 0, MAKELPARAM(c.left, c.top));
  if ((style & WS_CHILD) && !(exStyle & WS_EX_NOPARENTNOTIFY) && IsWindow(h))
    SendTo(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, static_cast<WORD>(w->id)), reinterpret_cast<LPARAM>(h));
  if (!IsWindow(h)) return nullptr;
  if (style & WS_VISIBLE) {
    int cmd = (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW;
    ShowWindow(h, cmd);
  } else if (style & (WS_MAXIMIZE | WS_MINIMIZE)) {
    ShowWindow(h, (style & WS_MAXIMIZE) ? SW_MAXIMIZE : SW_MINIMIZE);
    ShowWindow(h, SW_HIDE);
  }
  return IsWindow(h) ? h : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
  Window *w = GetWindowRecord(hwnd);
  if (!w || w->desktop) return FALSE;
  if (w->threadId != CurrentThreadId()) {
    SetError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (w->destroying) return FALSE;
  // Owned windows go first.
  for (HWND o : OwnedWindows(hwnd)) DestroyWindow(o);
  // Handlers of the owned windows may have destroyed this one, so the record is looked up again.
  w = GetWindowRecord(hwnd);
  if (!w || w->destroying) return FALSE;
  // Set before any message goes out, so a handler calling DestroyWindow on this window again gets
  // FALSE.
  w->destroying = true;
  if (w->style & WS_CHILD) {
    Window *parent = w->parent;
    if (!(w->exStyle & WS_EX_NOPARENTNOTIFY) && parent)
      SendTo(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, static_cast<WORD>(w->id)), reinterpret_cast<LPARAM>(hwnd));
  }
  if (IsTopLevel(w)) DisplayWindowClosing(w);
  if (w->style & WS_VISIBLE)
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  auto keep = FindWindowRecord(hwnd);
  if (!keep) return TRUE;
  InputForgetWindow(keep.get());
  DestroyTree(keep.get());
  return TRUE;
}
