// Integer colour conversions on the 0..240 hue/lightness/saturation scale
// (RGB channels 0..255).
#pragma once
#include <win32/types.h>

namespace kadialogs {

void RGBtoHLS(COLORREF colour, BYTE* hue, BYTE* lightness, BYTE* saturation);
COLORREF HLStoRGB(WORD hue, WORD lightness, WORD saturation);

}  // namespace kadialogs
