/*
 * Checks numeric helpers against values worked out by hand: the logarithm's floor at zero, complex
 * division with its fallbacks, the CComplex operators, and the conversion of FFT bins to
 * magnitude, level and power. The tests share no state and can run in any order. The floor pinned
 * down in the first test returns in the last one, where an empty bin must show it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cfft.h"
#include "complex_value.h"
#include "divide_complex.h"
#include "safe_log.h"

// The floor is about -4.5 in log10, so zero reads -45 dB with the factor 10 and -90 dB with the
// factor 20.
TEST(FftValues, SafeLogOfZeroIsFinite) {
  EXPECT_NEAR(10 * safeLog10(0.0), -45.0, 0.01);
  EXPECT_NEAR(20 * safeLog10(0.0), -90.0, 0.01);
  EXPECT_DOUBLE_EQ(safeLog10(100.0), 2.0);
}

TEST(FftValues, DivideComplexFallsBackToNeighbours) {
  // Each operand is a {re, im} pair: a / b is wanted, c and d are the neighbours that replace a
  // vanishing b.
  struct Case { double a[2], b[2], c[2], d[2], out[2]; };
  const Case cases[] = {
      {{1, 2}, {3, -4}, {9, 9}, {9, 9}, {-0.2, 0.4}},   // plain quotient
      {{5, 1}, {0, 0}, {2, 0}, {0, 0}, {5, 1}},          // b = 0: divides by (c + d) / 2 = 1
      {{5, 1}, {0, 0}, {0.0001, 0}, {0, 0}, {1, 0}},     // neighbours vanish too: 1 + 0j
      {{5, 1}, {0.0009, 0}, {0, 2}, {0, 0}, {1, -5}},    // |b|² < 1e-6: divides by j
  };
  for (const Case& c : cases) {
    double re, im;
    divideComplex(c.a[0], c.a[1], c.b[0], c.b[1], c.c[0], c.c[1], c.d[0], c.d[1], &re, &im);
    EXPECT_NEAR(re, c.out[0], 1e-12);
    EXPECT_NEAR(im, c.out[1], 1e-12);
  }
}

TEST(FftValues, ComplexArithmetic) {
  const CComplex a(1, 2), b(3, -4);
  // The quotient is (1 + 2j)(3 + 4j) / 25 = -0.2 + 0.4j; adding a real number moves only the real
  // part.
  const CComplex sum = a + b, prod = a * b, quot = a / b, scaled = a * 2.0f, shifted = a + 1.0f;
  EXPECT_FLOAT_EQ(sum.re, 4);
  EXPECT_FLOAT_EQ(sum.im, -2);
  EXPECT_FLOAT_EQ(prod.re, 11);
  EXPECT_FLOAT_EQ(prod.im, 2);
  EXPECT_FLOAT_EQ(quot.re, -0.2f);
  EXPECT_FLOAT_EQ(quot.im, 0.4f);
  EXPECT_FLOAT_EQ(scaled.re, 2);
  EXPECT_FLOAT_EQ(scaled.im, 4);
  EXPECT_FLOAT_EQ(shifted.re, 2);
  EXPECT_FLOAT_EQ(shifted.im, 2);
  EXPECT_FLOAT_EQ(b.Magnitude(), 5);
}

TEST(FftValues, BinsToMagnitudeLevelAndPower) {
  CFft fft;
  // Three bins of an FFT of size 2·3 - 2 = 4.
  const double re[] = {3, 0, 8}, im[] = {4, 0, 0};
  double mag[3], db[3], power[3];
  fft.fftToMagnitudeDBAndPower(re, im, mag, db, power, 3, 0, 1);
  EXPECT_DOUBLE_EQ(mag[0], 5);
  EXPECT_DOUBLE_EQ(power[0], 25);
  EXPECT_NEAR(db[0], 10 * std::log10(25.0), 1e-12);
  EXPECT_NEAR(db[1], -45.0, 0.01);

  fft.maxFftDb = 84.08f;
  fft.engDb = 100.0f;
  fft.fftToMagnitudeDBAndPower(re, im, mag, db, power, 3, 1, 0);
  // The offset of 15.92 dB as a power ratio, about 39.1; magnitudes take its square root. The
  // level is widened from float because the literal 84.08 as a double could miss the 1e-9
  // tolerance.
  const double k = std::pow(10.0, (100.0 - double(84.08f)) / 10.0);
  EXPECT_NEAR(mag[0], 5.0 / 4 * std::sqrt(k), 1e-9);
  EXPECT_NEAR(power[2], 64.0 / 16 * k, 1e-6);
  // Bin 2 is 8 / 4 = 2, or 6.02 dB, which the offset raises to about 21.94 dB.
  EXPECT_NEAR(db[2], 20 * std::log10(2.0) - double(84.08f) + 100.0, 1e-9);
  EXPECT_NEAR(db[1], -90.0 - double(84.08f) + 100.0, 0.01);  // P = 0
  EXPECT_NEAR(10 * std::log10(power[2]), db[2], 1e-9);       // power and level agree

  // Absent outputs are skipped.
  fft.fftToMagnitudeDBAndPower(re, im, nullptr, nullptr, power, 3, 1, 1);
}
