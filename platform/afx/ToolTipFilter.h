// The thread's tooltip state seen from the message filter of every window.
#pragma once

#include <win32/user.h>

namespace afx_internal {

// Every mouse message a window with an object pre-translates comes here: a
// move onto a window outside the one that owns the current tool takes the
// tool away (and hides its tip).
void ToolTipsSeeMessage(const MSG* msg);
// A window with an object is being destroyed: a tool it owns goes with it.
void ToolTipsWindowGone(HWND hwnd);

}  // namespace afx_internal
