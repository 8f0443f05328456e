// An owner-drawn colour swatch button: the button face, the colour inset by
// two pixels in a sunken edge, and a focus rectangle while it has the focus.
#pragma once

#include <win32/controls.h>

void DrawColorSwatch(const DRAWITEMSTRUCT* item, COLORREF colour);
