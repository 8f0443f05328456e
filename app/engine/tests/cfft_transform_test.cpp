/*
 * Checks the scale, phase and round trip of the Fourier transform on signals with known spectra,
 * and the full-scale level it works out for a bit depth.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "cfft.h"

TEST(FftTransform, ConstantSignalHasOnlyADcBin) {
  CFft fft;
  // The imaginary part starts at -1 to show that Forward only writes it: taken as input it would
  // leave -8 in bin 0.
  std::vector<double> x(8, 1.0), im(8, -1.0);
  EXPECT_EQ(fft.Forward(x.data(), im.data(), 8), 1);
  const double re[] = {8, 0, 0, 0, 0};
  for (int k = 0; k <= 4; ++k) {
    EXPECT_NEAR(x[k], re[k], 1e-12) << k;
    EXPECT_NEAR(im[k], 0.0, 1e-12) << k;
  }
}

TEST(FftTransform, SineOnABinAndTheInverse) {
  CFft fft;
  const int n = 1024, bin = 37;
  const double a = 1000.0;
  std::vector<double> x(n), im(n), orig(n);
  std::mt19937 gen(7);
  std::normal_distribution<double> noise;
  for (int i = 0; i < n; ++i) x[i] = a * std::sin(2 * M_PI * bin * i / n + 0.3);
  fft.Forward(x.data(), im.data(), n);
  EXPECT_NEAR(std::hypot(x[bin], im[bin]), a * n / 2, 1e-6);
  // A sine lags a cosine by 90 degrees: phase 0.3 rad - 90 degrees, e^(-j) kernel.
  EXPECT_NEAR(std::atan2(im[bin], x[bin]), 0.3 - M_PI / 2, 1e-9);
  EXPECT_NEAR(std::hypot(x[bin + 1], im[bin + 1]), 0.0, 1e-6);

  for (int i = 0; i < n; ++i) orig[i] = x[i] = noise(gen);
  fft.Forward(x.data(), im.data(), n);
  fft.Inverse(x.data(), im.data(), n);
  // Inverse undoes the scale itself; nothing is divided by n here.
  for (int i = 0; i < n; ++i) ASSERT_NEAR(x[i], orig[i], 1e-9) << i;
}

TEST(FftTransform, FullScaleLevelOfSixteenBits) {
  CFft fft;
  EXPECT_NEAR(fft.figureMaxFftDb(16), 84.08, 0.005);
  EXPECT_NEAR(fft.maxFftDb, 84.08, 0.005);
  // Half of full scale would be 84.29 dB, just above the figure.
  EXPECT_LT(fft.maxFftDb, 20 * std::log10(32767.0 / 2));
}
