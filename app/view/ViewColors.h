// The colour-scheme slots the view draws with (beside those the scheme names
// itself), and a safe look-up.
#pragma once

#include <ColorScheme.h>

enum ViewColor {
  kColorGrid = 7,
  kColorGraphBackground = 8,
  kColorPlot = 9,
  kColorCursor = 11,
  kColorLowCoherence = 14,
  kColorLockedCursor = 15,
  kColorAxis = 19,
  kColorHarmonicCursor = 20,
  kColorButtonHighlight = 29,
  kColorButtonShadow = 30,
  kColorButtonDisabledText = 32,

  kColorEqCurveComposite = 33,
  kColorShortAlarm = 35,
  kColorLongAlarm = 36,
};

// Colour slot of a scheme's colour array; grey when there is no scheme.
inline COLORREF ColorOf(const COLORREF* colors, int slot) { return colors ? colors[slot] : 0x808080; }
