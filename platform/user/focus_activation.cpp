// Keyboard focus, active and foreground window, mouse capture.
#include "input_state.h"
#include "internal.h"

#include <win32/kernel.h>

#include <chrono>
#include <thread>

using namespace w32u;

namespace {
thread_local WORD t_activation = WA_ACTIVE;

// How long a window brought forward waits for the desktop to settle on it.
constexpr int kComeForwardMs = 5000;

bool InFront(HWND top) {
  std::lock_guard<std::recursive_mutex> lock(InputLock());
  return Input().foreground == top;
}
}  // namespace

namespace w32u {

InputState &Input() {
  static InputState *s = new InputState;
  return *s;
}

std::recursive_mutex &InputLock() {
  static std::recursive_mutex *m = new std::recursive_mutex;
  return *m;
}

std::shared_ptr<ThreadQueue> ForegroundQueue() {
  HWND fg;
  {
    std::lock_guard<std::recursive_mutex> lock(InputLock());
    fg = Input().foreground;
  }
  auto w = FindWindowRecord(fg);
  return w && w->queue && w->queue->alive() ? w->queue : nullptr;
}

void InputForgetWindow(Window *w) {
  HWND h = w->handle;
  ThreadQueue &q = *CurrentQueue();
  HWND focus = q.focus;
  if (focus && (focus == h || IsChild(h, focus))) SetFocus(nullptr);
  HWND capture = q.capture;
  if (capture && (capture == h || IsChild(h, capture))) ReleaseCapture();
  if (q.active == h) {
    ActivateAnother(w);
    if (q.active == h) q.active = nullptr;
  }
  std::lock_guard<std::recursive_mutex> lock(InputLock());
  if (Input().foreground == h) Input().foreground = nullptr;
  if (Input().tracked == h) Input().tracked = nullptr;
  if (Input().lastClickWindow == h) Input().lastClickWindow = nullptr;
}

// The window that takes the activation when the active window `w` is hidden, minimized or destroyed: its
// owner when that can be activated, else the topmost top-level window of the thread that can. A disabled
// window is never activated: under a modal dialog that is the dialog, not the owner it disabled. Nor is a
// minimised one.
void ActivateAnother(Window *w) {
  if (GetActiveWindow() != w->handle) return;
  auto canActivate = [w](const Window *t) {
    return t && t != w && !t->desktop && !t->destroying && t->threadId == w->threadId && IsShownOnScreen(t) &&
           !(t->style & (WS_DISABLED | WS_MINIMIZE));
  };
  HWND next = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    Window *owner = w->owner ? GetWindowRecordLocked(w->owner) : nullptr;
    if (canActivate(owner)) next = owner->handle;
    for (auto it = Desktop()->children.begin(); !next && it != Desktop()->children.end(); ++it)
      if (canActivate(*it)) next = (*it)->handle;
  }
  SetActiveWindow(next);
}

// A hidden control takes no keys: the focus that was on the child `w` or inside it goes to its parent (and
// nowhere when the parent cannot take it either). A window being destroyed leaves the focus to the
// destruction, which takes it away.
void FocusLeavesHidden(Window *w) {
  if (w->destroying) return;
  HWND h = w->handle;
  auto inside = [h](HWND f) { return f && (f == h || IsChild(h, f)); };
  if (!inside(GetFocus())) return;
  HWND parent = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    if (w->parent && !w->parent->desktop) parent = w->parent->handle;
  }
  SetFocus(parent);
  if (inside(GetFocus())) SetFocus(nullptr);
}

void ActivateOnShow(Window *w) { SetActiveWindow(w->handle); }

std::shared_ptr<Window> WaitedFor(const std::shared_ptr<Window> &top) {
  if (!(top->style & WS_DISABLED)) return top;
  for (HWND from : {top->handle, GetAncestor(top->handle, GA_ROOTOWNER)}) {
    HWND popup = from ? GetLastActivePopup(from) : nullptr;
    auto p = popup ? FindWindowRecord(popup) : nullptr;
    if (!p || !IsWindowEnabled(popup) || !IsWindowVisible(popup)) continue;
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    Window *t = TopLevelOf(p.get());
    return t ? FindWindowRecord(t->handle) : nullptr;
  }
  return nullptr;
}

void ClickOnDisabled(Window *top) {
  // Minimised to its own caption, the window has what it waits for hidden with it: the click restores it, as a
  // task bar's button does, and that window comes back above it.
  if (ShowsMinimizedCaption(top)) ShowWindow(top->handle, SW_RESTORE);
  auto target = WaitedFor(FindWindowRecord(top->handle));
  if (!target) return;
  ActivateByClick(target->handle);
  if (GetActiveWindow() == target->handle) DisplayWindowChanged(target.get());
}

void ActivateByClick(HWND hwnd) {
  t_activation = WA_CLICKACTIVE;
  SetActiveWindow(hwnd);
  t_activation = WA_ACTIVE;
  // The user's click takes the keyboard for the program also from another program.
  if (auto w = FindWindowRecord(GetActiveWindow()); w && w->handle == hwnd) DisplayWindowActivated(w.get(), true);
}

}  // namespace w32u

// The window or one of its ancestors is disabled.
static bool InDisabledWindow(const Window *w) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  for (; w && !w->desktop; w = w->parent)
    if (w->style & WS_DISABLED) return true;
  return false;
}

// Sends to a window of this thread, or notifies a window of another thread without waiting for it.
static void Tell(Window *w, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (w->threadId == CurrentThreadId()) SendTo(w, msg, wParam, lParam);
  else SendNotifyMessageA(w->handle, msg, wParam, lParam);
}

HWND SetFocus(HWND hwnd) {
  ThreadQueue &in = *CurrentQueue();
  HWND old = in.focus;
  if (hwnd) {
    auto w = FindWindowRecord(hwnd);
    if (!w || w->desktop) {
      SetError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    if (w->threadId != CurrentThreadId()) return static_cast<HWND>(nullptr);
    if (InDisabledWindow(w.get())) {  // no keyboard input for it
      SetError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    Window *top = TopLevelOf(w.get());
    if (in.active != top->handle) {
      SetActiveWindow(top->handle);
      if (!IsWindow(hwnd)) return old;
      if (in.focus == hwnd) return old;
      old = in.focus;
    }
  }
  if (old == hwnd) return old;
  in.focus = hwnd;
  if (old) {
    if (auto o = FindWindowRecord(old)) SendTo(o.get(), WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  }
  if (hwnd && in.focus == hwnd) {
    if (auto w = FindWindowRecord(hwnd)) SendTo(w.get(), WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  }
  return old;
}

HWND GetFocus() { return CurrentQueue()->focus; }

HWND SetActiveWindow(HWND hwnd) {
  ThreadQueue &in = *CurrentQueue();
  std::shared_ptr<Window> w;
  if (hwnd) {
    w = FindWindowRecord(hwnd);
    if (!w || w->desktop) {
      SetError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    Window *top = TopLevelOf(w.get());
    if (top != w.get()) {
      hwnd = top->handle;
      w = FindWindowRecord(hwnd);
    }
    if (w->threadId != CurrentThreadId()) return nullptr;  // only windows of the calling thread
  }
  HWND old = in.active;
  HWND oldForeground;
  // While another program has the keyboard the program's own activation (a dialog that comes up) makes the
  // window active for its thread only: drawn inactive, not in front, until the user comes back.
  bool behind;
  {
    std::lock_guard<std::recursive_mutex> lock(InputLock());
    oldForeground = Input().foreground;
    behind = hwnd && Input().background && t_activation != WA_CLICKACTIVE;
    if (hwnd && !behind) Input().foreground = hwnd;
    else if (!hwnd && oldForeground == old) Input().foreground = nullptr;
  }
  if (hwnd && oldForeground && oldForeground != old && oldForeground != hwnd) {
    // The window of another thread that was in front loses activation.
    if (auto o = FindWindowRecord(oldForeground)) {
      Tell(o.get(), WM_NCACTIVATE, FALSE, 0);
      Tell(o.get(), WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
    }
  }
  if (old == hwnd) {
    // Still the thread's active window, but its frame was told otherwise (the foreground went to a window
    // of another thread, or of another program, and comes back): it is drawn active again.
    if (hwnd && !w->frameActive && !behind) {
      if (!oldForeground) SendTo(w.get(), WM_ACTIVATEAPP, TRUE, 0);
      SendTo(w.get(), WM_NCACTIVATE, TRUE, 0);
    }
    return old;
  }
  in.active = hwnd;
  if (old) {
    if (auto o = FindWindowRecord(old)) {
      SendTo(o.get(), WM_NCACTIVATE, FALSE, 0);
      SendTo(o.get(), WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, (o->style & WS_MINIMIZE) ? 1 : 0), reinterpret_cast<LPARAM>(hwnd));
      if (!hwnd) SendTo(o.get(), WM_ACTIVATEAPP, FALSE, 0);
    }
  }
  if (!hwnd) {
    if (in.focus) SetFocus(nullptr);
    return old;
  }
  if (in.active != hwnd || !IsWindow(hwnd)) return old;
  {
    // The owner remembers its last active popup.
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    w->lastActivePopup = hwnd;
    for (HWND o = w->owner; o;) {
      auto ow = FindWindowRecord(o);
      if (!ow) break;
      ow->lastActivePopup = hwnd;
      o = ow->owner;
    }
  }
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (!old && !behind) SendTo(w.get(), WM_ACTIVATEAPP, TRUE, 0);
  SendTo(w.get(), WM_NCACTIVATE, behind ? FALSE : TRUE, 0);
  SendTo(w.get(), WM_ACTIVATE, MAKEWPARAM(t_activation, (w->style & WS_MINIMIZE) ? 1 : 0), reinterpret_cast<LPARAM>(old));
  // Focus that stayed in the window that lost activation leaves it.
  if (in.active == hwnd && in.focus && in.focus != hwnd && !IsChild(hwnd, in.focus)) SetFocus(nullptr);
  DisplayWindowChanged(w.get());
  if (in.active == hwnd) DisplayWindowActivated(w.get(), false);
  return old;
}

HWND GetActiveWindow() { return CurrentQueue()->active; }

BOOL SetForegroundWindow(HWND hwnd) {
  if (IsRemoteHandle(hwnd)) return RemoteSetForeground(hwnd);
  auto w = FindWindowRecord(hwnd);
  if (!w || w->desktop) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Window *raw = w.get();
  const HWND top = TopLevelOf(raw)->handle;
  // Asked to the front: the desktop gives the program the keyboard. The owner thread may still have to
  // handle the focus another program took before (it runs that first and goes behind again): then once
  // more.
  bool took = false;  // the window became the active one of its thread
  for (int attempt = 0; attempt < 2; ++attempt) {
    {
      std::lock_guard<std::recursive_mutex> lock(InputLock());
      Input().background = false;
    }
    took = RunOnOwner(raw, [raw] {
             SetActiveWindow(raw->handle);
             return LRESULT{GetActiveWindow() == raw->handle};
           }) != 0 || took;
    if (InFront(top)) break;
  }
  // The window's owners come forward with it, below it, as the system brings a group of owned windows up
  // together: a dialog brought forward does not stand alone over another program's window.
  if (HWND root = GetAncestor(top, GA_ROOTOWNER); root && root != top)
    if (auto r = FindWindowRecord(root)) DisplayWindowChanged(r.get());
  DisplayBringForward(TopLevelOf(raw));
  // The desktop may still tell of the keyboard kept by the other program (the server refused the program's
  // own activation) and put the program behind again; the keyboard arriving as the window is brought forward
  // puts it in front once more. The answer is where it ends up, waited for a few seconds at most.
  if (!took) return InFront(top);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kComeForwardMs);
  const bool owner = raw->threadId == CurrentThreadId();
  while (!InFront(top)) {
    if (std::chrono::steady_clock::now() >= until || !IsWindow(top)) return FALSE;
    if (owner) DisplayPumpEvents();  // nobody else reads the desktop's news for this thread
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return TRUE;
}

HWND GetForegroundWindow() {
  std::lock_guard<std::recursive_mutex> lock(InputLock());
  return Input().foreground;
}

HWND SetCapture(HWND hwnd) {
  ThreadQueue &in = *CurrentQueue();
  HWND old = in.capture;
  if (hwnd && !IsWindow(hwnd)) return old;
  in.capture = hwnd;
  if (old && old != hwnd)
    if (auto o = FindWindowRecord(old)) SendTo(o.get(), WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

HWND GetCapture() { return CurrentQueue()->capture; }

BOOL ReleaseCapture() {
  ThreadQueue &in = *CurrentQueue();
  HWND old = in.capture;
  in.capture = nullptr;
  if (old)
    if (auto o = FindWindowRecord(old)) SendTo(o.get(), WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}
