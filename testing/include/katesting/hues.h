// The plain colours that mark a picture (the red of an error, the yellow of a warning, the blue of a
// question), told apart from the greys, blacks, whites and the blends of a picture's edges.
#pragma once

#include <win32/gdi.h>

namespace katesting {

enum class Hue { Red, Yellow, Blue, None };

inline Hue HueOf(COLORREF c) {
  const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  if (r > 200 && g < 80 && b < 80) return Hue::Red;
  if (r > 200 && g > 200 && b < 80) return Hue::Yellow;
  if (b > 200 && r < 80 && g < 80) return Hue::Blue;
  return Hue::None;
}

}  // namespace katesting
