// Where a dialog's controls stand, for tests of a template's layout: a
// control's rectangle in its dialog, a static found by its text, and whether
// a heading stands over its column or a control inside its group box.
#pragma once

#include <win32/user.h>

#include <string>

namespace katesting {

// The control's window rectangle in the client coordinates of its parent.
RECT RectInParent(HWND control);
// The first child of parent whose text is text exactly (null when none).
HWND ChildWithText(HWND parent, const std::string &text);
// The two rectangles share at least one pixel.
bool Overlap(const RECT &a, const RECT &b);
// heading stands above below and begins over it, as a column's heading over the column.
bool StandsOver(HWND heading, HWND below);
// inner stands inside group's frame: clear of its caption line at the top
// (whose height is the dialog font's) and of its frame line at the bottom.
bool InsideGroup(HWND group, HWND inner);

}  // namespace katesting
