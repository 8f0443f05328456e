// A value shown in a whole-number field: the nearest whole number, the same
// distance either side of zero (-99.6 dB shows as -100, 119.6 as 120), so
// that a value shown and accepted unchanged is stored as it was.
#pragma once

#include <cmath>

inline int RoundToWhole(double value) { return static_cast<int>(std::lround(value)); }
