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
// window disabled it, the enabled window it last activated.
Window *FocusTarget(Window *top) {
  if (!(top->style & WS_DISABLED)) return top;
  HWND popup = GetLastActivePopup(top->handle);
  auto p = popup ? FindWindowRecord(popup) : nullptr;
  return p && IsWindowEnabled(popup) && IsWindowVisible(popup) ? TopLevelOf(p.get()) : top;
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

void Activate(Window *top, unsigned modifiers) {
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
  ActivateOnOwner(FocusTarget(top));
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
    Activate(top.get(), e.modifiers);
    return true;
  }
  Window *target = FocusTarget(top.get());
  ActivateOnOwner(target);
  DisplayGiveFocus(target, e.time);
  return true;
}

}  // namespace w32u
