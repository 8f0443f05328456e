/*
 * Turns typed text into an offset that is never zero.
 */
#include "comb_offset.h"

#include <cmath>
#include <cstdlib>

float ParseCombOffset(const char* text) {
  float offset = static_cast<float>(std::atof(text ? text : ""));
  // NaN passes both range comparisons unnoticed, hence the isfinite test.
  if (!std::isfinite(offset) || offset < 0.01f) return 0.01f;
  if (offset > 500.0f) return 500.0f;
  return offset;
}
