/*
 * Computes a processor frequency from its grid index, using one table of 40 steps (two octaves)
 * divided by a power of four for the lower ranges.
 */
#include "bss_frequency_grid.h"

#include <cmath>

namespace bss {

namespace {

// 16000 x 2^((i - 39) / 20), rounded, for i = 0 to 39, with the processors' own 9188.
const int* BaseTable() {
  static const auto* table = [] {
    static int t[40];
    for (int i = 0; i < 40; ++i) t[i] = static_cast<int>(std::lround(16000.0 * std::pow(2.0, (i - 39) / 20.0)));
    t[23] = 9188;
    return t;
  }();
  return table;
}

}  // namespace

float GridFrequency(int index) {
  const int* t = BaseTable();
  // Index 40 gives 16000 / 256 = 62.5 Hz, and index 41 restarts the table at 4141 / 64, about 64.7
  // Hz.
  if (index <= 40) return t[index - 1] / 256.0f;
  if (index <= 80) return t[index - 41] / 64.0f;
  if (index <= 120) return t[index - 81] / 16.0f;
  if (index <= 160) return t[index - 121] / 4.0f;
  return static_cast<float>(t[index - 161]);
}

}  // namespace bss
