// Decimation filters: pass band kept in level and time, aliases removed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fir_decimate.h"

namespace {

std::vector<double> sine(int n, double cyclesPerSample) {
  std::vector<double> x(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) x[i] = std::sin(2 * M_PI * cyclesPerSample * i);
  return x;
}

// Largest |dst[m] - expected(m)| away from the ends.
double peakAway(const std::vector<double>& y, int margin) {
  double peak = 0;
  for (size_t m = size_t(margin); m + size_t(margin) < y.size(); ++m) peak = std::max(peak, std::fabs(y[m]));
  return peak;
}

}  // namespace

TEST(FirDecimate, PassBandLinesUpWithTheInputAndStopBandIsGone) {
  for (unsigned rate : {44100u, 48000u, 96000u}) {
    for (int which = 0; which < 2; ++which) {
      const DecimationFilter& f = which == 0 ? firstDecimator(rate) : secondDecimator(rate);
      const int step = which == 0 ? 4 : 8;
      const int expectedTaps[2][3] = {{48, 64, 128}, {96, 112, 192}};
      const int slot = rate == 44100 ? 0 : rate == 48000 ? 1 : 2;
      ASSERT_EQ(f.taps, expectedTaps[which][slot]);
      double dc = 0;
      for (int k = 0; k < f.taps; ++k) {
        dc += f.h[k];
        EXPECT_DOUBLE_EQ(f.h[k], f.h[f.taps - 1 - k]);
      }
      EXPECT_NEAR(dc, 1.0, 1e-12);
      // A tone at a fifth of the output band: same level, sampled at m·step.
      const int n = 8192;
      const double low = 0.1 / (2 * step);
      std::vector<double> x = sine(n, low), y(size_t(n / step));
      ASSERT_EQ(firDecimate(x.data(), y.data(), n, f, step), n / step);
      double worst = 0;
      for (int m = f.taps; m < n / step - f.taps; ++m)
        worst = std::max(worst, std::fabs(y[m] - std::sin(2 * M_PI * low * (m * step - 0.5))));
      EXPECT_LT(worst, 0.02) << rate << " filter " << which;
      // A tone that would fold onto the analysed band: well below it.
      std::vector<double> alias = sine(n, 0.75 / step);
      firDecimate(alias.data(), y.data(), n, f, step);
      EXPECT_LT(peakAway(y, f.taps), 0.01) << rate << " filter " << which;
    }
  }
}

TEST(FirDecimate, ShortInputStaysInside) {
  const DecimationFilter& f = firstDecimator(44100);
  std::vector<double> x(10, 1.0), y(2, -1.0);
  EXPECT_EQ(firDecimate(x.data(), y.data(), 10, f, 4), 2);
  EXPECT_GT(y[0], 0.0);
  EXPECT_LE(y[0], 1.0);
}
