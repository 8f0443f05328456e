// The responses the analyzer draws for a device's filters and crossover
// edges, read at the frequencies where their levels are known.
#include <gtest/gtest.h>

#include "FilterResponse.h"

#include <cmath>

namespace {

double LevelAt(double fc, double gain, double bandwidth, int code, double f) {
  double out = 0;
  EXPECT_TRUE(filter_response::Compute(fc, gain, bandwidth, code, &f, 1, &out)) << std::hex << code;
  return out;
}

TEST(FilterResponse, LevelsAtCornerAndBandEdges) {
  struct Case {
    double fc, gain, bandwidth;
    int code;
    double f, level, tolerance;
  } cases[] = {
      // Bell, one octave wide: peak, band edges, two octaves out.
      {1000, 6, 1, 0x10000, 1000, 6.0, 0.01},
      {1000, 6, 1, 0x10000, 707.1, 3.96, 0.01},
      {1000, 6, 1, 0x10000, 1414.2, 3.96, 0.01},
      {1000, 6, 1, 0x10000, 250, 0.42, 0.01},
      {1000, 6, 1, 0x10000, 4000, 0.42, 0.01},
      {1000, 12, 1, 0x10000, 1000, 12.0, 0.01},
      {1000, 12, 1, 0x10000, 707.1, 9.0, 0.05},
      {1000, -6, 1, 0x10000, 1000, -6.0, 0.01},
      // A flat bell or shelf is flat.
      {1000, 0, 1, 0x10000, 300, 0.00001, 1e-9},
      {1000, 0, 1, 0x40002, 300, 0.00001, 1e-6},
      // Butterworth high-pass order 2 at 100 Hz: -3 dB at the corner, -12.3 an octave below.
      {100, 0, 0, 0x110002, 100, -3.01, 0.01},
      {100, 0, 0, 0x110002, 50, -12.30, 0.01},
      {100, 0, 0, 0x110002, 25, -24.1, 0.1},
      // Linkwitz-Riley 24 dB/octave: -6 dB at the corner, twice the Butterworth an octave below.
      {100, 0, 0, 0x140004, 100, -6.02, 0.01},
      {100, 0, 0, 0x140004, 50, -24.6, 0.05},
      // Low-pass Butterworth order 4 at 2 kHz, an octave above.
      {2000, 0, 0, 0x210004, 2000, -3.01, 0.01},
      {2000, 0, 0, 0x210004, 4000, -24.1, 0.1},
      // Shelves of order 1: the full gain far into the shelf, half at the corner.
      {1000, 6, 0, 0x40001, 10, 6.0, 0.05},
      {1000, 6, 0, 0x40001, 100000, 0.0, 0.05},
      {1000, -6, 0, 0x20001, 100000, -6.0, 0.05},
      {1000, -6, 0, 0x20001, 10, 0.0, 0.05},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(LevelAt(c.fc, c.gain, c.bandwidth, c.code, c.f), c.level, c.tolerance)
        << std::hex << c.code << std::dec << " fc " << c.fc << " gain " << c.gain << " at " << c.f;
}

TEST(FilterResponse, CodesWithoutAResponseAreRefused) {
  double f = 1000, out = 123;
  for (int code : {0, 0x80000, 0x110007, 0x220007, 0x140003, 0x14000A, 0x20003, 0x310002})
    EXPECT_FALSE(filter_response::Compute(100, 0, 1, code, &f, 1, &out)) << std::hex << code;
  EXPECT_EQ(out, 123);
}

TEST(FilterResponse, BellWithoutAWidthOrValuesOutOfRangeHasNoCurve) {
  double f = 1000, out = 123;
  const double nan = std::nan("");
  EXPECT_FALSE(filter_response::Compute(1000, 6, 0, 0x10000, &f, 1, &out));
  EXPECT_FALSE(filter_response::Compute(1000, 6, -1, 0x10000, &f, 1, &out));
  EXPECT_FALSE(filter_response::Compute(1000, 6, nan, 0x10000, &f, 1, &out));
  EXPECT_FALSE(filter_response::Compute(nan, 6, 1, 0x10000, &f, 1, &out));
  EXPECT_FALSE(filter_response::Compute(0, 0, 0, 0x110002, &f, 1, &out));
  EXPECT_FALSE(filter_response::Compute(100, INFINITY, 0, 0x40001, &f, 1, &out));
  EXPECT_EQ(out, 123);
}

}  // namespace
