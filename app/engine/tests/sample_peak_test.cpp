// The input meters' peak: the same value and clip flag as a plain pass that
// stops at the first sample reaching full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "sample_peak.h"

namespace {

// Checks samplePeak against a simple reference loop over the same samples. plainPeak takes the
// largest distance from the offset dc, but returns full scale with the clip flag as soon as a raw
// sample reaches it. Each case goes through both functions, and the peak's bits and the flag must
// agree.
double plainPeak(const std::vector<double>& x, double dc, double fullScale, bool* clipped) {
  *clipped = false;
  // Also the result for empty or silent input. The float literal widened to double has its own bit
  // pattern, which the comparison depends on.
  double peak = 0.0000316f;
  for (double v : x) {
    // Clipping is judged on the raw sample, before the offset is subtracted.
    if (std::fabs(v) >= fullScale) {
      *clipped = true;
      return fullScale;
    }
    // The argument order matters: std::max keeps its first argument when the comparison with NaN
    // is false. With an offset of 1000, the sample -50 gives the peak 1050.
    peak = std::max(peak, std::fabs(v - dc));
  }
  return peak;
}

}  // namespace

TEST(SamplePeak, MatchesThePlainPassBitForBit) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<double> x;
    double dc;
  };
  std::vector<double> ramp(1001);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = std::sin(double(i)) * 3000.0 - 20.0;
  std::vector<double> clipLast = ramp;
  clipLast.back() = -32768.0;
  std::vector<double> peakFirst = ramp;
  peakFirst[0] = -31000.0;
  const Case cases[] = {
      {"empty", {}, 0.0},
      {"silence", std::vector<double>(64, 0.0), 0.0},
      {"odd length with an offset", ramp, 7.0},
      {"largest at the first sample", peakFirst, -3.0},
      {"largest at the last of an odd count", {1.0, -2.0, 3.0, -4.0, 5.5}, 0.0},
      {"offset beyond the samples", {100.0, 200.0, -50.0}, 1000.0},
      {"clip at the last sample", clipLast, 0.0},
      {"clip at the first sample", {32767.0, 1.0, 2.0}, 0.0},
      {"NaN passed over", {nan, 5.0, nan, -9.0, nan}, 0.0},
      {"infinity clips", {1.0, std::numeric_limits<double>::infinity()}, 0.0},
  };
  for (const Case& c : cases) {
    bool expectedClip = true, clipped = false;
    const double expected = plainPeak(c.x, c.dc, 32767.0, &expectedClip);
    const double peak = samplePeak(c.x.data(), int(c.x.size()), c.dc, 32767.0, &clipped);
    // Comparing bytes is stricter than ==, which treats 0.0 and -0.0 as equal.
    EXPECT_EQ(std::memcmp(&peak, &expected, sizeof peak), 0) << c.what << ": " << peak << " for " << expected;
    EXPECT_EQ(clipped, expectedClip) << c.what;
  }
}
