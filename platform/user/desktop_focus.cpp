// The program's activation as the desktop gives it.
//
// Focus going to another program deactivates the program as the system does when another application
// comes to the front: the active window is told WM_NCACTIVATE, WM_ACTIVATE and WM_ACTIVATEAPP, the
// focus window WM_KILLFOCUS; a mode that holds the mouse (an open menu, a scroll bar being dragged)
// ends with WM_CANCELMODE, and the keys held down are let go, since their releases go elsewhere.
// Focus coming back activates the window it came to, or the enabled window that one waits for (the
// dialog that disabled it), and takes the modifier keys as they are held now.
#include "desktop_focus.h"

#include "input_state.h"
#include "internal.h"

using namespace w32u;

namespace {

// The window that takes the activation when `top` is given the focus: itself, or while a modal
// window disabled it, the enabled window that one waits for: the last active popup of `top` or of the
// window that owns them all (a window disabled beside the dialog's own owner). A disabled window is never
// activated: nullptr when no enabled window waits.
std::shared_ptr<Window> FocusTarget(const std::shared_ptr<Window> &top) {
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

void ActivateOnOwner(Window *w) {
  HWND h = w->handle;
  RunOnOwner(w, [h] {
    SetActiveWindow(h);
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

void Activate(const std::shared_ptr<Window> &top, unsigned modifiers) {
  bool cameBack;
  {
    std::lock_guard<std::recursive_mutex> lock(InputLock());
    cameBack = Input().background;
    Input().background = false;
  }
  // Between the program's own windows the program moves the focus itself.
  if (!cameBack) return;
  SetModifiersHeld((modifiers & w32d::DisplayEvent::ShiftHeld) != 0,
                   (modifiers & w32d::DisplayEvent::ControlHeld) != 0,
                   (modifiers & w32d::DisplayEvent::AltHeld) != 0);
  if (auto target = FocusTarget(top)) ActivateOnOwner(target.get());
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
    Activate(top, e.modifiers);
    return true;
  }
  // The window manager passing the focus on after a window of ours closed picks a window by its own
  // order; the program has already activated the window it goes back to (the one a dialog was opened
  // from), and while it is in front that window keeps it. Any other offer (a click, the window manager's
  // window switcher, coming back from another program) goes to the window offered, or to the enabled
  // window that one waits for.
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
  if (!target) target = FocusTarget(top);
  // Offered to a disabled window nothing waits for, the keyboard stays with the program's active window.
  if (!target) target = FindWindowRecord(GetForegroundWindow());
  if (!target) return true;
  ActivateOnOwner(target.get());
  DisplayGiveFocus(target.get(), e.time);
  return true;
}

}  // namespace w32u
