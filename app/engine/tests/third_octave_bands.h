// A band table of third-octave bands from about 25 Hz to 20 kHz, as the
// band files give them, for tests and benchmarks of banded traces.
#pragma once

#include <cmath>

#include "band_table.h"

inline BandTable ThirdOctaves() {
  BandTable t;
  t.fraction = 3;
  for (int k = -16; k <= 13; ++k) {
    const double centre = 1000.0 * std::pow(2.0, k / 3.0);
    t.centre[t.count] = centre;
    t.low[t.count] = centre * std::pow(2.0, -1.0 / 6);
    t.high[t.count] = centre * std::pow(2.0, 1.0 / 6);
    ++t.count;
  }
  return t;
}
