/*
 * Deals consecutive FFT bins out to 24 logarithmically spaced points per group, so that the counts
 * of a group add up to its available bins. buildFppoLayout picks the spec of each group and
 * layoutGroup turns it into counts and frequencies; the final point, half the sample rate, belongs
 * to no group.
 */
#include "fppo_layout.h"

#include <cmath>

namespace {

struct GroupSpec {
  int topDivisor;   // top frequency = rate / topDivisor
  int rateDivisor;  // FFT rate = rate / rateDivisor
  int fftSize;
  int available;    // bins the group may use
  int start;        // first bin
  int step;         // octaves per 24 points
};

// Groups 0 .. 9; group 0 differs at 96000 Hz, where it spans three octaves.
const GroupSpec kGroups[kFppoGroups] = {
    {4096, 32, 1024, 24, 8, 2}, {1024, 32, 1024, 32, 32, 1}, {512, 32, 1024, 64, 64, 1},
    {256, 32, 1024, 128, 128, 1}, {128, 4, 1024, 32, 32, 1}, {64, 4, 1024, 64, 64, 1},
    {32, 4, 1024, 128, 128, 1},  {16, 1, 512, 32, 32, 1},    {8, 1, 256, 32, 32, 1},
    {4, 1, 256, 64, 64, 1},
};
const GroupSpec kGroup0At96k = {8192, 32, 1024, 28, 4, 3};

void layoutGroup(const GroupSpec& spec, int rate, int groupIndex, FppoGroup* g, double* freqs) {
  const double x = double(rate) / spec.topDivisor;
  g->n = 24;
  g->rate = rate / spec.rateDivisor;
  g->fftSize = spec.fftSize;
  g->start = spec.start;
  g->index = 24 * groupIndex;
  const double l = double(rate) / spec.rateDivisor / spec.fftSize;
  double b = spec.start * l;
  int used = 0;
  for (int i = 0; i < 24; ++i) {
    const double w = x * std::pow(2.0, spec.step * i / 24.0);
    const double a = x * std::pow(2.0, (2.0 * spec.step * i + 1.0) / 48.0);
    int c = 0;
    // At 48000 Hz group 9 has bins every 187.5 Hz from 12000: point 0 ends at 12174.5 Hz and takes
    // one, point 1 ends at 12531 Hz and takes two. Point 23 takes all that remain.
    while (used < spec.available && (b <= a || i == 23)) {
      b += l;
      ++used;
      ++c;
    }
    // Where bins lie wider apart than points, an empty point takes the next bin and its frequency:
    // at 48000 Hz, point 1 of group 0 moves from 12.42 to 13.18 Hz.
    if (c == 0 && used < spec.available) {
      b += l;
      ++used;
      c = 1;
    }
    g->counts[i] = c;
    freqs[g->index + i] = c == 1 ? b - l : w;
  }
}

}  // namespace

void buildFppoLayout(FppoLayout* layout, double* freqs, int rate) {
  for (int k = 0; k < kFppoGroups; ++k) {
    const GroupSpec& spec = (k == 0 && rate == 96000) ? kGroup0At96k : kGroups[k];
    layoutGroup(spec, rate, k, &layout->groups[k], freqs);
  }
  freqs[kFppoPoints - 1] = rate / 2.0;
}
