// The response of the parametric model's shelves, in dB over a list of
// frequencies: first-order (6 dB/octave) and second-order (12 dB/octave) high
// and low shelves, computed in single precision.
#pragma once

#include <cstdint>

namespace ashly {

constexpr uint32_t kHighShelf6 = 0x20001, kHighShelf12 = 0x20002, kLowShelf6 = 0x40001, kLowShelf12 = 0x40002;

// Fills out[0..count-1] for a shelf type code and returns true; false (out
// untouched) for any other code, or a frequency f0 that is not positive.
bool ShelfResponse(double f0, double gainDb, uint32_t type, long count, const double* hz, double* out);

}  // namespace ashly
