#include "octave_band_rows.h"

#include <cmath>

namespace octave_rows {

std::vector<int> BandsOfOctave(const std::vector<double>& centres, int octave) {
  std::vector<int> bands;
  if (octave < 0 || octave >= kOctaves) return bands;
  // The octaves are those of 1 kHz (the seventh); an edge lies half a band
  // below its exact frequency, so that rounded centres fall on the right side.
  const auto edge = [](int k) { return 1000.0 * std::pow(2.0, k - 6 - 1.0 / 48.0); };
  const double low = edge(octave), high = octave == kOctaves - 1 ? INFINITY : edge(octave + 1);
  for (size_t i = 0; i < centres.size() && bands.size() < size_t(kRows); ++i)
    if (centres[i] >= low && centres[i] < high) bands.push_back(static_cast<int>(i));
  return bands;
}

}  // namespace octave_rows
