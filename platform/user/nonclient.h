// Drawing of the parts of a window the system draws: frame, caption, background.
#pragma once

#include "window.h"

namespace w32u {

void Fill(HDC dc, int l, int t, int r, int b, int colour);  // a rectangle in a system colour
int BorderWidth(const Window *w);            // the frame on each side as drawn now
void PaintNonClient(Window *w);              // frame, edges and caption
LRESULT EraseBackground(Window *w, HDC dc);  // WM_ERASEBKGND with the class brush
LRESULT ControlColours(UINT msg, HDC dc);    // WM_CTLCOLOR* defaults

}  // namespace w32u
