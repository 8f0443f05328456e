#include <gtest/gtest.h>

#include <cmath>

#include "weighting.h"

TEST(Weighting, StandardCurvesAtTheStandardFrequencies) {
  // Relative response in dB of the A and C curves at the exact third-octave
  // frequencies 1000·10^(k/10) (nominal 31.5 Hz ... 16 kHz), as tabulated to 0.1 dB.
  struct Case { int k; double a, c; };
  const Case cases[] = {
      {-15, -39.4, -3.0}, {-12, -26.2, -0.8}, {-10, -19.1, -0.3}, {-9, -16.1, -0.2},
      {-6, -8.6, 0.0},    {-3, -3.2, 0.0},    {0, 0.0, 0.0},      {3, 1.2, -0.2},
      {6, 1.0, -0.8},     {9, -1.1, -3.0},    {12, -6.6, -8.5},
  };
  for (const Case& c : cases) {
    const double f = 1000.0 * std::pow(10.0, c.k / 10.0);
    EXPECT_NEAR(20 * std::log10(weightingGain(f, kWeightA)), c.a, 0.06) << f;
    EXPECT_NEAR(20 * std::log10(weightingGain(f, kWeightC)), c.c, 0.06) << f;
    EXPECT_EQ(weightingGain(f, kWeightFlat), 1.0);
    EXPECT_EQ(weightingGain(f, 7), 1.0);
  }
  EXPECT_NEAR(weightingGain(1000, kWeightA), 1.0, 1e-6);
  EXPECT_NEAR(weightingGain(1000, kWeightC), 1.0, 1e-6);
  EXPECT_NEAR(weightingGain(100, kWeightA), 0.1104, 5e-5);
  EXPECT_NEAR(weightingGain(100, kWeightC), 0.9661, 5e-5);
}

TEST(Weighting, LevelsOfSpectraAndBands) {
  // One bin at 100 Hz (bin width 10 Hz) of magnitude 1: A gives -19.14 dB, bin 0 is left out.
  double mag[12] = {};
  mag[0] = 1000.0;
  mag[10] = 1.0;
  EXPECT_NEAR(weightedLevel(mag, kWeightA, 10.0, 12), 20 * std::log10(0.1104), 0.01);
  EXPECT_NEAR(weightedLevel(mag, kWeightFlat, 10.0, 12), 0.0, 1e-12);
  const double silence[12] = {};
  EXPECT_NEAR(weightedLevel(silence, kWeightA, 10.0, 12), -45.0, 0.01);  // finite
  // Two bands of 90 dB at 1 kHz add up to 93 dB.
  const double levels[] = {90, 90}, freqs[] = {1000, 1000};
  EXPECT_NEAR(weightedBandLevel(levels, kWeightA, freqs, 2), 90 + 10 * std::log10(2.0), 1e-5);
}
