// The layout of a message box's text, icon and buttons, and of the box itself.
#pragma once

#include <win32/controls.h>

namespace w32c {

// The ids of a message box's text and icon statics.
constexpr int kMessageBoxTextId = 0xFFFF;
constexpr int kMessageBoxIconId = 20;

// Sizes the box so that every line of its text shows, broken at words to the widest the box may be for
// the work area, and sets its icon and buttons out around the text; the box keeps its centre.
void LayOutMessageBox(HWND box);

}  // namespace w32c
