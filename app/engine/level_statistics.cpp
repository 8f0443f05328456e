/*
 * Collects levels as counts in a fixed histogram, so that percentiles and range need no list of
 * the values, together with a running sum of powers for the energy average. Ensure must have
 * succeeded before Add, which writes through hist.data(). Percentiles and range are therefore
 * exact to a bin, while the average comes from the unrounded levels.
 */
#include "level_statistics.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <new>

namespace {
double binLevel(int bin) { return bin * 0.02 - 500.0; }
}  // namespace

void addToLevelHistogram(uint32_t* hist, double level) {
  // Adding 0.5 rounds to the nearest bin: 60 dB gives 28000.5, hence bin 28000, which binLevel
  // turns back into 60. Levels beyond either end are counted in the end bins, so the histogram
  // total keeps step with the count.
  const double b = (level + 500.0) * 50.0 + 0.5;
  int bin;
  if (!(b >= 0.0))  // negative, or not a number
    bin = 0;
  else if (b >= kLevelHistogramBins)
    bin = kLevelHistogramBins - 1;
  else
    bin = int(b);
  ++hist[bin];
}

void levelPercentile(const uint32_t* hist, uint32_t count, int p, char* text) {
  // For p = 10 this asks for at least 6 values (2 * 6 * 10 = 120), for p = 50 at least 2.
  if (2ull * count * uint64_t(100 - p) <= 100 || 2ull * count * uint64_t(p) <= 100) {
    std::strcpy(text, "***");
    return;
  }
  // The rank is counted from the lowest level up: 100 values and p = 10 give 91.
  const uint64_t target = uint64_t(count) * uint64_t(100 - p) / 100 + 1;
  uint64_t sum = 0, previousSum = 0;
  int previousBin = -1, bin = -1;
  for (int i = 0; i < kLevelHistogramBins; ++i) {
    if (!hist[i]) continue;
    sum += hist[i];
    if (sum >= target) {
      bin = i;
      // Takes whichever occupied bin has its running total nearer to the target, the lower one on
      // a tie. With target 6, previousSum 5 and sum 9 the distances are 1 and 3, so the lower bin
      // wins.
      if (previousBin >= 0 && target - previousSum <= sum - target) bin = previousBin;
      break;
    }
    previousSum = sum;
    previousBin = i;
  }
  if (bin < 0) bin = previousBin;  // target beyond the counts held: the highest level
  std::snprintf(text, 8, "%.1f", bin >= 0 ? binLevel(bin) : 0.0);
}

void averageToDb(double sum, uint32_t count, float* out) {
  *out = float(10.0 * std::log10(sum / count));
}

void levelHistogramRange(const uint32_t* hist, double* minLevel, double* maxLevel) {
  int lo = -1, hi = -1;
  for (int i = 0; i < kLevelHistogramBins; ++i) {
    if (!hist[i]) continue;
    if (lo < 0) lo = i;
    hi = i;
  }
  if (lo < 0) return;
  *minLevel = binLevel(lo);
  *maxLevel = binLevel(hi);
}

bool LevelStatistics::Ensure() {
  if (!hist.empty()) return true;
  try {
    hist.assign(kLevelHistogramBins, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void LevelStatistics::Add(double level) {
  addToLevelHistogram(hist.data(), level);
  sum += std::pow(10.0, level / 10.0);
  ++count;
}

void LevelStatistics::Clear() {
  // The memory is kept, so a cleared set takes new levels without another Ensure.
  std::fill(hist.begin(), hist.end(), 0);
  sum = 0.0;
  count = 0;
}

LevelSummary summarizeLevels(const LevelStatistics& statistics) {
  LevelSummary summary;
  if (statistics.hist.empty()) return summary;
  const uint32_t* hist = statistics.hist.data();
  levelPercentile(hist, statistics.count, 10, summary.l10);
  levelPercentile(hist, statistics.count, 50, summary.l50);
  levelPercentile(hist, statistics.count, 90, summary.l90);
  averageToDb(statistics.sum, statistics.count, &summary.leq);
  levelHistogramRange(hist, &summary.lowest, &summary.highest);
  return summary;
}
