// The rectangles of windows that the settings keep from one run to the next:
// the one to keep when a window closes, and whether a kept one can place a
// window where the user sees it.
#pragma once

#include <win32/types.h>

// The rectangle the window comes back to, in screen coordinates: its own
// while it is shown normally, else the one a restore would give it (also
// while it is minimised, where its own rectangle is only its small caption).
// Returns whether a restore would bring it back maximised: it is maximised,
// or it was maximised when it was minimised. False for no window.
W32_API bool KeptWindowRect(HWND window, RECT* rect);

// Whether a kept rectangle can place a window: at least as large as the
// smallest size a window can be given, and at least that much of it on the
// screen. An empty one (never kept, or -1s), a sliver or one off the screen
// would leave the window where the user cannot find it.
W32_API bool IsUsableWindowRect(const RECT& rect);
