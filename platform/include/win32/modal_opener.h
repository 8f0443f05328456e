// Modal loops: what a modal window leaves unusable besides its owner.
#pragma once

#include <win32/user.h>

// A modal loop leaves nothing behind it usable: besides the owner it disables itself, it disables the window
// the user opened it from (`openedFrom`, the active window before the modal window was made) when that is
// another window, and the owners of both: W32DisableOpener once the owner is disabled. W32EnableOpener
// enables them again where the loop enables the owner (before the modal window is hidden); W32EndOpener,
// once the loop is over, does so if it was not done and gives the activation back to the window it was
// opened from when it went to the owner.
// Asked of each window that a frame's modal state is about to disable: a window that answers non-zero (a
// modal dialog whose loop is starting) stays enabled.
#define WM_DISABLEMODAL 0x036C

W32_API void W32DisableOpener(HWND modal, HWND owner, HWND openedFrom);
W32_API void W32EnableOpener(HWND modal);
W32_API void W32EndOpener(HWND modal);
