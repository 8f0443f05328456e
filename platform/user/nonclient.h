// Drawing of the parts of a window the system draws: frame, caption, background.
#pragma once

#include "window.h"

namespace w32u {

RECT CaptionRect(Window *w);                 // window coordinates
void PaintNonClient(Window *w);              // frame, edges and caption
LRESULT EraseBackground(Window *w, HDC dc);  // WM_ERASEBKGND with the class brush
LRESULT ControlColours(UINT msg, HDC dc);    // WM_CTLCOLOR* defaults

}  // namespace w32u
