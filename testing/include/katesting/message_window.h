// A plain window whose queue collects the messages drivers and timers post to it.
#pragma once

#include <win32/kernel.h>
#include <win32/mm.h>
#include <win32/user.h>

#include <vector>

namespace katesting {

// A hidden top-level window with the default window procedure.
HWND MakeMessageWindow();
// Removes and returns the window's waiting messages in [first, last], in queue order.
std::vector<MSG> TakeMessages(HWND hwnd, UINT first, UINT last);
}  // namespace katesting
