// A window with a tab control over pages makes its tab control large enough for its largest page.
#pragma once

#include <win32/user.h>

#include <vector>

namespace plugin {

// Grows the tab control so that its display area holds every page (each already placed, a child of the tab
// control or of the window); the window grows by as much, and the controls below or right of the tab
// control move with its bottom and right edges. Nothing changes when the pages fit.
void FitTabsToPages(HWND window, HWND tabs, const std::vector<HWND>& pages);

}  // namespace plugin
