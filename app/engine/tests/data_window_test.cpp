/*
 * Checks the window shapes by their edges, centre, mean and symmetry, and the time window that
 * keeps both ends of a frame and blanks its middle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "data_window.h"

namespace {
std::vector<double> window(int type, int n) {
  // Filled with -1 so that a value left unwritten stands out.
  std::vector<double> w(n, -1.0);
  set1WindowValues(w.data(), n, type);
  return w;
}
}  // namespace

TEST(DataWindow, ShapesAndTheirFigures) {
  const int n = 1025;  // odd: an exact centre
  struct Case {
    int type;
    double edge, centre, coherentGain;  // coherent gain = mean value
  };
  const Case cases[] = {
      {kWindowHamming, 0.08, 1.0, 0.54},
      {kWindowHanning, 0.0, 1.0, 0.5},
      {kWindowBlackman, 0.0, 1.0, 0.42},
      {kWindowBlackmanHarris, -0.01168, 1.01168, 0.42},
      {kWindowParzen, 0.0, 1.0, 0.5},
      {kWindowWelch, 0.0, 1.0, 2.0 / 3},
      {kWindowMaxFlatTop, 0.0, 1.0, 0.5},
  };
  for (const Case& c : cases) {
    const std::vector<double> w = window(c.type, n);
    EXPECT_NEAR(w[0], c.edge, 1e-9) << c.type;
    EXPECT_NEAR(w[n - 1], c.edge, 1e-9) << c.type;
    EXPECT_NEAR(w[n / 2], c.centre, 1e-9) << c.type;
    // The mean only nears the ideal gain: Hanning over 1025 points gives 0.5 * 1024 / 1025 =
    // 0.4995, hence the wide tolerance.
    EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0) / n, c.coherentGain, 2e-3) << c.type;
    for (int i = 0; i < n; ++i) ASSERT_NEAR(w[i], w[n - 1 - i], 1e-9) << c.type << " symmetric at " << i;
  }
  // Parzen is triangular.
  const std::vector<double> p = window(kWindowParzen, 5);
  EXPECT_NEAR(p[1], 0.5, 1e-12);
  EXPECT_NEAR(p[3], 0.5, 1e-12);
}

TEST(DataWindow, NoneAndUnknownTypesAreAllOnes) {
  for (int type : {0, 9, 200})
    for (double v : window(type, 16)) EXPECT_EQ(v, 1.0) << type;
}

TEST(DataWindow, TimeWindowOfTenMsAt48kHz) {
  const int fft = 8192;
  const int c = timeWindowSamples(48000, 10.0, fft);
  // 10 ms are 480 samples, and the window takes that many at each end of the frame.
  EXPECT_EQ(c, 960);
  std::vector<double> tw(fft), scratch(fft);
  buildTimeWindow(tw.data(), scratch.data(), fft, c);
  EXPECT_EQ(tw[0], 1.0);
  // The first 240 samples stay at 1, and the taper brings the window down to 0 by sample 480.
  EXPECT_EQ(tw[239], 1.0);
  EXPECT_GT(tw[300], 0.0);
  EXPECT_LT(tw[300], 1.0);
  for (int i = 480; i < fft - 480; ++i) ASSERT_EQ(tw[i], 0.0) << i;
  EXPECT_NEAR(tw[fft - 480], 4.28e-5, 1e-6);  // the first value of the rising taper
  EXPECT_EQ(tw[fft - 1], 1.0);
  // Longer than the frame: the whole frame.
  EXPECT_EQ(timeWindowSamples(48000, 1000.0, fft), fft);
  EXPECT_EQ(timeWindowSamples(48000, 0.0, fft), 0);
}
