// Finding a control of the main window's bars by its id.
#pragma once

#include <win32/user.h>

// The first visible descendant of frame with that control id, else the first
// hidden one; null when there is none.
HWND FindFrameControl(HWND frame, UINT id);
