// A plain window whose queue collects the messages drivers and timers post to it.
#pragma once

#include <win32/kernel.h>
#include <win32/mm.h>
#include <win32/user.h>

#include <functional>
#include <vector>

namespace katesting {

// A hidden top-level window with the default window procedure.
HWND MakeMessageWindow();
// A shown top-level window with the default window procedure and a caption, at x: a host's main window, or
// (with an owner) a window of it, as the plug-ins' EQ and System Control windows are.
HWND MakeShownWindow(HWND owner, int x);
// Removes and returns the window's waiting messages in [first, last], in queue order.
std::vector<MSG> TakeMessages(HWND hwnd, UINT first, UINT last);
// Posts a message whose dispatch runs action: what a window shows when the messages come
// through during a long operation (or only after it, when it lets none through).
void RunWhenDispatched(std::function<void()> action);
}  // namespace katesting
