/*
 * Finds a control by walking the window tree below the frame depth first. The first visible match
 * ends the walk at every level; the first hidden match is only remembered as a fallback.
 */
#include "frame_controls.h"

namespace {
void Search(HWND parent, UINT id, HWND* visible, HWND* hidden) {
  for (HWND child = GetWindow(parent, GW_CHILD); child && !*visible; child = GetWindow(child, GW_HWNDNEXT)) {
    if (static_cast<UINT>(GetDlgCtrlID(child)) == id) {
      if (IsWindowVisible(child)) {
        *visible = child;
        return;
      }
      if (!*hidden) *hidden = child;
    }
    Search(child, id, visible, hidden);
  }
}
}  // namespace

HWND FindFrameControl(HWND frame, UINT id) {
  if (!frame) return nullptr;
  HWND visible = nullptr, hidden = nullptr;
  Search(frame, id, &visible, &hidden);
  return visible ? visible : hidden;
}
