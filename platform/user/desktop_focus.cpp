// The program's activation as the desktop gives it.
//
// Focus going to another program deactivates the program as the system does when another application
// comes to the front: the active window is told WM_NCACTIVATE, WM_ACTIVATE and WM_ACTIVATEAPP, the
// focus window WM_KILLFOCUS; a mode that holds the mouse (an open menu, a scroll bar being dragged)
// ends with WM_CANCELMODE, and the keys held down are let go, since their releases go elsewhere.
// Focus coming back activates the window it came to, or the enabled window that one waits for (the
// dialog that disabled it); the display tells the keys held as it came (every time the keyboard comes to
// one of our windows), which the input takes in its order.
#include "desktop_focus.h"

#include "input_state.h"
#include "internal.h"

using namespace w32u;

namespace {

// `raise`: also above the windows the window manager raised with its offer (a disabled window clicked).
void ActivateOnOwner(const std::shared_ptr<Window> &w, bool raise = false) {
  RunOnOwner(w.get(), [w, raise] {
    SetActiveWindow(w->handle);
    if (raise && GetActiveWindow() == w->handle) DisplayWindowChanged(w.get());
    return LRESULT{0};
  });
}

void Deactivate() {
  {
    std::lock_guard<std::recursive_mutex> lock(InputLock());
    Input().background = true;
  }
  ReleaseHeldKeys();
  auto fg = FindWindowRecord(GetForegroundWindow());
  if (!fg) return;
  RunOnOwner(fg.get(), [] {
    if (HWND active = GetActiveWindow()) SendMessageA(active, WM_CANCELMODE, 0, 0);
    SetActiveWindow(nullptr);
    return LRESULT{0};
  });
}

void Activate(const std::shared_ptr<Window> &top) {
  bool cameBack;
  {
    std::lock_guard<std::recursive_mutex> lock(InputLock());
    cameBack = Input().background;
    Input().background = false;
  }
  // Between the program's own windows the program moves the focus itself.
  if (!cameBack) return;
  if (auto target = WaitedFor(top)) ActivateOnOwner(target);
}

}  // namespace

namespace w32u {

bool HandleDesktopFocus(const w32d::DisplayEvent &e) {
  if (e.kind != w32d::DisplayEvent::FocusChanged && e.kind != w32d::DisplayEvent::TakeFocus) return false;
  if (e.kind == w32d::DisplayEvent::FocusChanged && !e.window) {
    Deactivate();
    return true;
  }
  auto top = FindWindowRecord(reinterpret_cast<HWND>(e.window));
  if (!top || !IsTopLevel(top.get())) return true;
  if (e.kind == w32d::DisplayEvent::FocusChanged) {
    Activate(top);
    return true;
  }
  // The window manager passing the focus on after a window of ours closed picks a window by its own
  // order, and it focuses a window of ours it has just shown; the program has already activated the window
  // it goes back to (the one a dialog was opened from, the main window a panel was shown beside), and while
  // it is in front that window keeps it. Any other offer (a click, the window manager's
  // window switcher, coming back from another program) goes to the window offered, or to the enabled
  // window that one waits for. A window manager raises the window it offers: a disabled one clicked then
  // stood above the dialog it waits for, which is raised above it again, as the system brings up what a
  // disabled window waits for.
  bool inFront;
  {
    std::lock_guard<std::recursive_mutex> lock(InputLock());
    inFront = !Input().background;
  }
  // While the program holds the mouse in a mode (an open menu, a dropped list), the offer comes from a click
  // on another of its windows that the mode takes and ends, as the system does: that click activates nothing.
  const auto fg = ForegroundQueue();
  const bool mouseHeld = fg && fg->capture.load();
  std::shared_ptr<Window> target =
      (e.fallBack || mouseHeld) && inFront ? FindWindowRecord(GetForegroundWindow()) : nullptr;
  if (!target) target = WaitedFor(top);
  // Offered to a disabled window nothing waits for, the keyboard stays with the program's active window.
  if (!target) target = FindWindowRecord(GetForegroundWindow());
  if (!target) return true;
  ActivateOnOwner(target, !e.fallBack && !IsWindowEnabled(top->handle));
  DisplayGiveFocus(target.get(), e.time);
  return true;
}

}  // namespace w32u
