// The four figures of the LED indicator, drawn into an image whose top-left
// corner is the figure's origin.
#pragma once

#include <win32/gdi.h>

namespace tqlamp {

struct LampLook {
  LONG type = 0;       // 0 lamp, 1 arrow, 2 quadrant panel, 3 push button; others draw nothing
  LONG direction = 0;  // arrow: 2 left, 3 right, 4 down, anything else up
  bool check = false;  // lamp and button: pressed in
  short bevel = 1;     // button: 0 flat, 2 sunken border, others a small raised or pressed button
  LONG quadrants[4] = {0, 0, 0, 0};  // non-zero: lit (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right)
  short active = 0;    // the quadrant drawn large
  COLORREF fore = 0;   // the foreground colour as RGB
};

// Draws the figure of look.type on rect (0, 0, width, height). lowColour: the
// target shows fewer than 16 bits per pixel (the lamp's bevel is then grey and
// white).
void DrawLampFigure(HDC dc, const RECT& rect, const LampLook& look, bool lowColour);

// The lamp's bevel colours for a foreground colour (on the 0..240 lightness
// scale: highlight lighter by 40, or 30 below lightness 100, at most 240 from
// lightness 200; shadow darker by 50, or 30 below 100, and 0 from 30 down).
void LampBevelColours(COLORREF fore, COLORREF* highlight, COLORREF* shadow);

}  // namespace tqlamp
