// The program's activation as the desktop gives it: the keyboard focus coming to one of its windows
// from another program, going to another program, and the window manager asking where it should go.
#pragma once

#include "display.h"

namespace w32u {

// Takes the display's FocusChanged and TakeFocus events; false for every other event.
bool HandleDesktopFocus(const w32d::DisplayEvent &e);

}  // namespace w32u
