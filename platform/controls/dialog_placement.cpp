// A top-level dialog kept inside the screen's work area, as the dialog manager places it when it is shown
// and on DM_REPOSITION.
#include "dialog_internal.h"

namespace w32c {

void KeepDialogInWorkArea(HWND dialog) {
  if (GetWindowLongA(dialog, GWL_STYLE) & WS_CHILD) return;
  RECT work, r;
  if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0) || !GetWindowRect(dialog, &r)) return;
  int x = r.left, y = r.top;
  // Past the right or bottom edge it moves back; a dialog larger than the area keeps its top-left corner
  // (caption and first controls) inside.
  if (r.right > work.right) x -= r.right - work.right;
  if (r.bottom > work.bottom) y -= r.bottom - work.bottom;
  if (x < work.left) x = work.left;
  if (y < work.top) y = work.top;
  if (x != r.left || y != r.top)
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace w32c
