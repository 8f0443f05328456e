// The parts of a caption the system draws: the window's icon, its title and the minimise, maximise and
// close buttons. One layout serves the drawing and the hit testing, so that a click lands on what is drawn.
#pragma once

#include "window.h"

namespace w32u {

// Window coordinates; a part the window does not show is an empty rectangle.
struct CaptionParts {
  RECT bar{};    // the caption bar (without the line under it); empty when the window has no caption
  RECT icon{};   // the cell of the window's small icon, the window menu's place (HTSYSMENU)
  RECT title{};  // the room of the title, which ends before the buttons
  RECT min{}, max{}, close{};
};

CaptionParts LayOutCaption(const Window *w);

// What of the caption is at `p` (window coordinates): HTSYSMENU, HTMINBUTTON, HTMAXBUTTON, HTCLOSE or
// HTCAPTION; HTNOWHERE outside the bar.
LRESULT CaptionHitTest(const CaptionParts &parts, POINT p);

// The bar in the caption colour of `active`, the icon, the title and the buttons, on a DC of the whole window.
void DrawCaption(Window *w, HDC windowDc, const CaptionParts &parts, bool active);

// The left button went down on the caption button `hit` at the screen point `from`: the button shows
// pressed while the pointer is over it and the button is held, and its command (WM_SYSCOMMAND) goes to
// the window when the button is let go over it. A disabled button does nothing.
void TrackCaptionButton(Window *w, LRESULT hit, POINT from);

}  // namespace w32u
