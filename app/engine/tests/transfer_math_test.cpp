/*
 * Checks the per-bin arithmetic that turns two spectra into a transfer function and the curves
 * derived from it, on short arrays whose results can be worked out by hand. The functions take
 * plain arrays and a count, and kNoData marks a bin without a value; many tests plant one to see
 * that it stays a hole and does not spoil its neighbours. The pure-delay test chains phase,
 * unwrapping and group delay, each step reading the array that the one before it filled.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "safe_log.h"
#include "transfer_math.h"

TEST(TransferMath, QuotientAndItsGuards) {
  struct Case { double n[2], d[2], h[2]; };
  // Each case is a spectrum of one bin. In the fourth, dividing by j is multiplying by -j: (1 - j)
  // · (-j) = -1 - j.
  const Case cases[] = {
      {{1, 2}, {1, 2}, {1, 0}},             // N = D
      {{0, 0}, {3, 1}, {1, 0}},             // N = 0 gives 1 + 0j, not 0
      {{2, 1}, {0, 0}, {1, 0}},             // D = 0 divides by 0.00001: N·0 / 1e-5 = 0, so 1 + 0j
      {{1, -1}, {0, 1}, {-1, -1}},          // (1 - j) / j
      {{kNoData, 0}, {1, 0}, {kNoData, kNoData}},
      {{1, 0}, {kNoData, 0}, {kNoData, kNoData}},
  };
  for (const Case& c : cases) {
    double re, im;
    ComputeTransfer(&c.n[0], &c.n[1], &c.d[0], &c.d[1], &re, &im, 1);
    EXPECT_NEAR(re, c.h[0], 1e-12);
    EXPECT_NEAR(im, c.h[1], 1e-12);
  }
  // A tiny denominator is not replaced: only an exact zero.
  const double nr = 1, ni = 0, dr = 1e-3, di = 0;
  double re, im;
  ComputeTransfer(&nr, &ni, &dr, &di, &re, &im, 1);
  // Were 0.001 replaced like an exact zero, this would be 100000.
  EXPECT_NEAR(re, 1000.0, 1e-9);
}

TEST(TransferMath, PhaseInDegreesCarriesNoData) {
  const double re[] = {1, 0, -1, kNoData, 1}, im[] = {0, 1, 0, 0, kNoData};
  double ph[5];
  ComputePhase(re, im, ph, 5);
  EXPECT_NEAR(ph[0], 0, 1e-12);
  EXPECT_NEAR(ph[1], 90, 1e-9);
  EXPECT_NEAR(ph[2], 180, 1e-9);
  EXPECT_EQ(ph[3], kNoData);
  EXPECT_EQ(ph[4], kNoData);
}

TEST(TransferMath, UnwrapCorrectsOnlyAConfirmedWrap) {
  struct Case { std::vector<double> in, out; };
  // From 170 to -175 is a step of -345, so 360 is added: 185, and -160 then carries on upward to
  // 200. In the second case -178 turns back instead, and the jump stays as it is. The last case
  // makes the same decision across a hole.
  const Case cases[] = {
      {{0, 170, -175, -160}, {0, 170, 185, 200}},
      {{0, 170, -175, -178}, {0, 170, -175, -178}},
      {{0, -170, 175, 160}, {0, -170, -185, -200}},
      {{0, 170, kNoData, -175, -160}, {0, 170, kNoData, 185, 200}},
  };
  for (const Case& c : cases) {
    std::vector<double> out(c.in.size());
    UnwrapPhase(c.in.data(), out.data(), int(c.in.size()));
    for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], c.out[i], 1e-9) << i;
  }
}

TEST(TransferMath, SmoothingSpansSkipLowBinsAndNoData) {
  // The first two values are large so that a mean that wrongly took in bin 0 or 1 would stand out.
  const double src[] = {100, 50, 1, 2, 3, 4, 5, 6};
  double dst[8];
  Smooth(src, dst, 8, 2);                   // span 5
  EXPECT_DOUBLE_EQ(dst[3], (1 + 2 + 3 + 4) / 4.0);  // bins 2..5, bin 1 excluded
  EXPECT_DOUBLE_EQ(dst[0], 1.0);            // only bin 2 qualifies
  EXPECT_DOUBLE_EQ(dst[7], (4 + 5 + 6) / 3.0);
  Smooth(src, dst, 8, 0);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(dst[i], src[i]);
  const double holes[] = {0, 0, kNoData, kNoData, kNoData, 7, 9};
  double out[7];
  Smooth(holes, out, 7, 1);                 // span 3
  EXPECT_EQ(out[3], kNoData);               // nothing valid around it
  EXPECT_DOUBLE_EQ(out[4], 7.0);
  EXPECT_DOUBLE_EQ(out[5], 8.0);
}

TEST(TransferMath, PhaseSmoothingAveragesAcrossTheWrap) {
  // A plain mean of 179, -179 and 179 would be about 59.7; either sign of 180 is accepted.
  const double in[] = {0, 0, 179, -179, 179, -179, 179};
  double out[7];
  SmoothPhase(in, out, 7, 1);
  for (int i = 3; i < 6; ++i) EXPECT_NEAR(std::fabs(out[i]), 180.0, 0.5) << i;
}

TEST(TransferMath, PureDelayShowsFallingPhaseAndPositiveGroupDelay) {
  // H = e^(-j·2π·f·t) for t = 1.5 ms, bins 10 Hz apart.
  const int n = 200;
  // 10 Hz · 1.5 ms · 360 is 5.4 degrees a bin, so the phase wraps about every 67 bins.
  const double t = 0.0015;
  std::vector<double> x(n), re(n), im(n), ph(n), un(n), gd(n);
  for (int i = 0; i < n; ++i) {
    x[i] = i * 10.0;
    re[i] = std::cos(-2 * M_PI * x[i] * t);
    im[i] = std::sin(-2 * M_PI * x[i] * t);
  }
  ComputePhase(re.data(), im.data(), ph.data(), n);
  UnwrapPhase(ph.data(), un.data(), n);
  for (int i = 1; i < n; ++i) EXPECT_NEAR(un[i], -360.0 * x[i] * t, 1e-6) << i;
  ComputeGroupDelay(x.data(), un.data(), gd.data(), n);
  // The end bins count too, although they have a neighbour on one side only.
  for (int i = 0; i < n; ++i) EXPECT_NEAR(gd[i], 1.5, 1e-9) << i;

  un[50] = kNoData;  // a hole: no data there, one-sided differences beside it
  ComputeGroupDelay(x.data(), un.data(), gd.data(), n);
  EXPECT_EQ(gd[50], kNoData);
  EXPECT_NEAR(gd[49], 1.5, 1e-9);
  EXPECT_NEAR(gd[51], 1.5, 1e-9);
}

TEST(TransferMath, CoherenceBlankingAndImpedance) {
  double a[] = {1, 2, 3, 4};
  const double coh[] = {0.9, 0.5, kNoData, 0.7};
  // A coherence equal to the limit keeps its bin; a missing one blanks it.
  BlankByCoherence(a, coh, 0.7, 4);
  EXPECT_EQ(a[0], 1);
  EXPECT_EQ(a[1], kNoData);
  EXPECT_EQ(a[2], kNoData);
  EXPECT_EQ(a[3], 4);

  double z[] = {0.5, 1.0, kNoData};
  // 10 · 0.5 / (1 - 0.5) = 10; at 1.0 that denominator is zero.
  ConvertToImpedance(z, 3, 10.0, false);
  EXPECT_DOUBLE_EQ(z[0], 10.0);
  EXPECT_EQ(z[1], kNoData);  // no finite impedance
  EXPECT_EQ(z[2], kNoData);
  double d[] = {0.5};
  ConvertToImpedance(d, 1, 10.0, true);
  EXPECT_DOUBLE_EQ(d[0], 5.0);
  double neg[] = {0.5};
  ConvertToImpedance(neg, 1, -1.0, true);  // an unset shunt counts as 0
  EXPECT_DOUBLE_EQ(neg[0], 0.0);
}
