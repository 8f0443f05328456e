/*
 * Checks histogram binning, the energy average and the percentile text on inputs small enough to
 * work out by hand. Levels enter through Add once Ensure has succeeded; percentiles and range are
 * then read back from the histogram.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "level_statistics.h"

namespace {
std::string percentile(const LevelStatistics& s, int p) {
  char text[8];
  levelPercentile(s.hist.data(), s.count, p, text);
  return text;
}
}  // namespace

TEST(LevelStatistics, HistogramBins) {
  std::vector<uint32_t> h(kLevelHistogramBins, 0);
  struct Case { double level; int bin; };
  // Bins are 0.02 dB wide from -500 dB up, rounded to the nearest and clamped at both ends: (94 +
  // 500) / 0.02 = 29700, and 0.011 dB gives 25000.55, hence 25001.
  for (Case c : {Case{-600, 0}, Case{94.0, 29700}, Case{-500, 0}, Case{499.99, 49999}, Case{700, 49999},
                 Case{0.011, 25001}}) {
    // Cases share bins 0 and 49999, so a leftover count would make the next one read 2.
    std::fill(h.begin(), h.end(), 0);
    addToLevelHistogram(h.data(), c.level);
    EXPECT_EQ(h[c.bin], 1u) << c.level;
  }
}

TEST(LevelStatistics, LeqAndPercentilesOfAKnownSequence) {
  // 100 values: 50 at 60 dB, 30 at 70 dB, 20 at 80 dB.
  LevelStatistics s;
  ASSERT_TRUE(s.Ensure());
  for (int i = 0; i < 50; ++i) s.Add(60);
  for (int i = 0; i < 30; ++i) s.Add(70);
  for (int i = 0; i < 20; ++i) s.Add(80);
  float leq = 0;
  averageToDb(s.sum, s.count, &leq);
  // The mean is taken over energies: 2.35e7, about 73.7 dB, where averaging the decibels would
  // give 67.
  EXPECT_NEAR(leq, 10 * std::log10((50 * 1e6 + 30 * 1e7 + 20 * 1e8) / 100), 1e-4);
  EXPECT_EQ(percentile(s, 10), "80.0");  // exceeded 10 % of the time
  EXPECT_EQ(percentile(s, 50), "60.0");  // target 51: the first bin reaching it, 70 dB sums to 80, but 60 dB sums to 50 (closer)
  EXPECT_EQ(percentile(s, 90), "60.0");
  double lo = 1, hi = 2;
  levelHistogramRange(s.hist.data(), &lo, &hi);
  EXPECT_NEAR(lo, 60.0, 1e-9);
  EXPECT_NEAR(hi, 80.0, 1e-9);
}

TEST(LevelStatistics, TooFewValuesAndEmptyHistograms) {
  LevelStatistics s;
  ASSERT_TRUE(s.Ensure());
  for (int i = 1; i <= 10; ++i) s.Add(50 + i);
  EXPECT_EQ(percentile(s, 5), "***");  // 2·10·5 = 100
  EXPECT_EQ(percentile(s, 10), "60.0");
  EXPECT_EQ(percentile(s, 90), "52.0");
  s.Clear();
  // Sentinels: an empty histogram must leave both outputs unwritten.
  double lo = 1, hi = 2;
  levelHistogramRange(s.hist.data(), &lo, &hi);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 2);
  EXPECT_EQ(percentile(s, 50), "***");
}
