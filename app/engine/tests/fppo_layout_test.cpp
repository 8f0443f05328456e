// The fixed-points-per-octave layout of the three sample rates.
#include <gtest/gtest.h>

#include <cmath>

#include "fppo_layout.h"

namespace {

// Builds the layout on construction and keeps the point frequencies beside it, so each test works
// on its own copy for one rate.
struct Layout {
  explicit Layout(int rate) { buildFppoLayout(&layout, freqs, rate); }
  FppoLayout layout;
  double freqs[kFppoPoints];
};

}  // namespace

TEST(FppoLayout, PointsOfEveryRateRiseStrictlyToNyquist) {
  for (int rate : {44100, 48000, 96000}) {
    Layout l(rate);
    for (int i = 1; i < kFppoPoints; ++i) ASSERT_GT(l.freqs[i], l.freqs[i - 1]) << rate << " point " << i;
    EXPECT_DOUBLE_EQ(l.freqs[240], rate / 2.0);
    // Each group starts where the one below ends and uses the bins it has.
    const int available[10] = {rate == 96000 ? 28 : 24, 32, 64, 128, 32, 64, 128, 32, 32, 64};
    // A sum equal to the available bins, with at least one per point, means that none is left
    // over. The 24 points of group 0 at 44100 Hz therefore get exactly one bin each.
    for (int g = 0; g < kFppoGroups; ++g) {
      const FppoGroup& group = l.layout.groups[g];
      int sum = 0;
      for (int c : group.counts) {
        EXPECT_GE(c, 1);
        sum += c;
      }
      EXPECT_EQ(sum, available[g]) << rate << " group " << g;
      // Group 9 starts at point 216 and ends at 239, which leaves point 240 for Nyquist.
      EXPECT_EQ(group.index, 24 * g);
      EXPECT_EQ(group.n, 24);
    }
  }
}

TEST(FppoLayout, At44100) {
  Layout l(44100);
  EXPECT_NEAR(l.freqs[0], 10.766, 0.001);
  EXPECT_NEAR(l.freqs[24], 43.06, 0.01);
  EXPECT_NEAR(l.freqs[216], 11025.0, 1e-9);
  // These add up to 64: from bin 64 of a 256-point FFT (11025 Hz) they reach bin 128, Nyquist.
  const int counts9[24] = {1, 2, 2, 2, 2, 3, 2, 2, 2, 3, 2, 3, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 3, 5};
  const FppoGroup& g9 = l.layout.groups[9];
  for (int i = 0; i < 24; ++i) EXPECT_EQ(g9.counts[i], counts9[i]) << i;
  EXPECT_EQ(g9.start, 64);
  EXPECT_EQ(g9.fftSize, 256);
  EXPECT_EQ(g9.rate, 44100);
  EXPECT_EQ(l.layout.groups[6].rate, 44100 / 4);
  // Integer division: 1378.125 is expected as 1378.
  EXPECT_EQ(l.layout.groups[3].rate, 44100 / 32);
  EXPECT_EQ(l.layout.groups[7].fftSize, 512);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(l.layout.groups[0].counts[i], 1);
  // A point of one bin sits on that bin; a wider one on its nominal frequency.
  EXPECT_NEAR(l.freqs[217], 11025.0 * std::pow(2.0, 1.0 / 24.0), 1e-9);
}

TEST(FppoLayout, At96000TheLowestGroupSpansThreeOctaves) {
  Layout l(96000);
  const FppoGroup& g0 = l.layout.groups[0];
  EXPECT_NEAR(l.freqs[0], 11.72, 0.01);
  // Bin 4 lies at 11.72 Hz, so a bin is 2.93 Hz wide; 28 bins further, bin 32 is 93.75 Hz, three
  // octaves up, where group 1 begins.
  EXPECT_EQ(g0.start, 4);
  EXPECT_EQ(g0.counts[23], 4);
  // The tolerance is wide because points made of whole bins only approximate the even spacing,
  // here a ratio of about 7.34.
  EXPECT_NEAR(l.freqs[23] / l.freqs[0], std::pow(2.0, 3.0 * 23 / 24), 0.25);
  EXPECT_NEAR(l.freqs[24], 96000.0 / 1024, 1e-9);
}
