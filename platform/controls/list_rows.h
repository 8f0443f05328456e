// The rows a list shows and how keys, the wheel and the scroll bar move them: shared by list boxes and the
// lists of combo boxes.
#pragma once

#include "controls_internal.h"

namespace w32c {

// The first row shown, kept so that `count` rows seen `rows` at a time leave no empty rows at the bottom.
int ClampTopRow(int top, int rows, int count);
// The first row from which row `index` shows, scrolling as little as possible from `top`.
int TopRowShowing(int index, int top, int rows, int count);
// The row a navigation key moves the caret at `current` (-1: none) to: up, down, a page up or down, the first
// or the last row; -1 for any other key or an empty list.
int NavigationTarget(WPARAM key, int current, int rows, int count);
// Rows a WM_MOUSEWHEEL scrolls (wParam as given), three a notch, positive towards the top.
int WheelRows(WPARAM wParam);
// The window's vertical scroll bar for rows seen `rows` at a time from `top`.
void SetRowScrollBar(HWND hwnd, int top, int rows, int count, BOOL redraw);

}  // namespace w32c
