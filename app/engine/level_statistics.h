// Level histograms of 50000 bins of 0.02 dB from -500 dB, and the statistics
// taken from them: percentile levels, energy average, range.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kLevelHistogramBins = 50000;

void addToLevelHistogram(uint32_t* hist, double level);
// The level exceeded p percent of the time as "%.1f" into text (at least 8
// bytes), or "***" when there are too few values.
void levelPercentile(const uint32_t* hist, uint32_t count, int p, char* text);
// out = 10·log10(sum / count).
void averageToDb(double sum, uint32_t count, float* out);
// Levels of the lowest and highest non-empty bins; both unchanged when empty.
void levelHistogramRange(const uint32_t* hist, double* minLevel, double* maxLevel);

// One set of level statistics: the histogram, the sum of 10^(L/10) and the count.
struct LevelStatistics {
  std::vector<uint32_t> hist;  // empty until first used
  double sum = 0.0;
  uint32_t count = 0;

  // Allocates (zeroed) on first use; false when the memory cannot be had.
  bool Ensure();
  void Add(double level);
  void Clear();
};

// What the LEQ log writes of one set: L10, L50 and L90 as text, the LEQ, the
// lowest and the highest level.
struct LevelSummary {
  char l10[16] = "", l50[16] = "", l90[16] = "";
  float leq = 0.0f;
  double lowest = 0.0, highest = 0.0;
};
LevelSummary summarizeLevels(const LevelStatistics& statistics);
