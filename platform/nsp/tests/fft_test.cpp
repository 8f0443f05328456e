/*
 * Drives the exported transform calls and judges them by what a caller can see: the arrays and the
 * status. Inputs come from a seeded generator or a formula, are transformed in place, and are then
 * held against a known spectrum, a direct sum or, after the inverse, the saved samples. The
 * forward transform is unscaled and the inverse divides by the number of points unless told not
 * to, which gives the energy and round-trip checks their factors. The status belongs to the latest
 * call, so it must be read before the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

#include "tqnsp.h"

namespace {

using Complex = std::complex<double>;

std::vector<double> RandomSignal(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  std::vector<double> x(n);
  for (double &v : x) v = dist(gen);
  return x;
}

// Bin k of an RCPack spectrum of n points.
Complex PackedBin(const std::vector<double> &p, size_t n, size_t k) {
  // Bins 0 and n / 2 of a real signal have no imaginary part, so each takes one double, at either
  // end of the array. For n = 8 bin 1 is p[1] and p[2], bin 3 is p[5] and p[6], and bin 4 is p[7];
  // the general formula would read p[8] for it.
  if (k == 0) return {p[0], 0.0};
  if (k == n / 2) return {p[n - 1], 0.0};
  return {p[2 * k - 1], p[2 * k]};
}

std::vector<Complex> DirectDft(const std::vector<Complex> &x) {
  const size_t n = x.size();
  std::vector<Complex> out(n);
  for (size_t k = 0; k < n; ++k) {
    std::complex<long double> sum = 0;
    for (size_t t = 0; t < n; ++t) {
      // Dropping whole turns before the multiplication keeps the angle small and so limits its
      // rounding error: for n = 8, k = 3, t = 5 the product 15 becomes 7, which is -7/8 of a turn
      // instead of -15/8.
      long double a = -2.0L * M_PI * (long double)((k * t) % n) / n;
      sum += std::complex<long double>(x[t].real(), x[t].imag()) *
             std::complex<long double>(std::cos(a), std::sin(a));
    }
    out[k] = Complex(double(sum.real()), double(sum.imag()));
  }
  return out;
}

class FftOrder : public ::testing::TestWithParam<int> {};

// A delayed impulse has the spectrum e^(-j 2 pi k / N): every bin and every
// twiddle of the transform shows up in it.
TEST_P(FftOrder, DelayedImpulseGivesUnitPhasorsInPackedLayout) {
  const int order = GetParam();
  const size_t n = size_t(1) << order;
  std::vector<double> x(n, 0.0);
  x[1] = 1.0;
  nspdRealFftl(x.data(), order, NSP_Forw | NSP_OutRCPack);
  ASSERT_EQ(nspGetErrStatus(), NSP_StsOk);
  for (size_t k = 0; k <= n / 2; ++k) {
    const double a = -2.0 * M_PI * double(k) / double(n);
    Complex bin = PackedBin(x, n, k);
    ASSERT_NEAR(bin.real(), std::cos(a), 1e-12) << "bin " << k;
    // PackedBin gives exactly 0 as the imaginary part of bin n / 2, so 0 is expected there instead
    // of the rounding residue of sin(-pi).
    ASSERT_NEAR(bin.imag(), k == n / 2 ? 0.0 : std::sin(a), 1e-12) << "bin " << k;
  }
}

TEST_P(FftOrder, SineOnABinGivesHalfNTimesItsAmplitudeThere) {
  const int order = GetParam();
  const size_t n = size_t(1) << order;
  // Lies strictly between 0 and n / 2 for n >= 8, where the height A N / 2 holds: n = 8 gives bin
  // 2, n = 4096 gives bin 513.
  const size_t bin = n / 8 + 1;
  const double amplitude = 0.75;
  std::vector<double> x(n);
  for (size_t t = 0; t < n; ++t) x[t] = amplitude * std::sin(2.0 * M_PI * double(bin * t) / double(n));
  nspdRealFftl(x.data(), order, NSP_Forw | NSP_OutRCPack);
  for (size_t k = 0; k <= n / 2; ++k) {
    // sin = (e^(jw) - e^(-jw)) / 2j: the bin holds -j A N / 2.
    Complex expected = k == bin ? Complex(0.0, -amplitude * double(n) / 2.0) : Complex(0.0, 0.0);
    // The allowance grows with n as the peak does: at order 3 the peak is 0.75 * 8 / 2 = 3 and the
    // allowance 8e-9.
    ASSERT_NEAR(std::abs(PackedBin(x, n, k) - expected), 0.0, 1e-9 * double(n)) << "bin " << k;
  }
}

TEST_P(FftOrder, RealRoundTripAndParseval) {
  const int order = GetParam();
  const size_t n = size_t(1) << order;
  const std::vector<double> original = RandomSignal(n, unsigned(order));
  std::vector<double> x = original;
  nspdRealFftl(x.data(), order, NSP_Forw | NSP_OutRCPack);

  double timeEnergy = 0.0, binEnergy = 0.0;
  for (double v : original) timeEnergy += v * v;
  for (size_t k = 0; k <= n / 2; ++k) {
    // Bins 1..N/2-1 stand for their mirrored twins too.
    const double weight = (k == 0 || k == n / 2) ? 1.0 : 2.0;
    binEnergy += weight * std::norm(PackedBin(x, n, k));
  }
  // Parseval's relation for an unscaled forward transform: the energy over all n bins is n times
  // that of the samples.
  EXPECT_NEAR(binEnergy / double(n), timeEnergy, 1e-9 * timeEnergy);

  nspdCcsFftl(x.data(), order, NSP_Inv | NSP_InRCPack);
  ASSERT_EQ(nspGetErrStatus(), NSP_StsOk);
  for (size_t t = 0; t < n; ++t) ASSERT_NEAR(x[t], original[t], 1e-12) << "sample " << t;
}

TEST_P(FftOrder, ComplexRoundTripAndParseval) {
  const int order = GetParam();
  const size_t n = size_t(1) << order;
  const std::vector<double> re0 = RandomSignal(n, 100 + order), im0 = RandomSignal(n, 200 + order);
  std::vector<double> re = re0, im = im0;
  // With no direction flag this call only builds the tables and leaves both arrays as they are.
  nspzrFft(re.data(), im.data(), order, NSP_Init);
  nspzrFft(re.data(), im.data(), order, NSP_Forw);
  double timeEnergy = 0.0, binEnergy = 0.0;
  for (size_t i = 0; i < n; ++i) {
    timeEnergy += re0[i] * re0[i] + im0[i] * im0[i];
    binEnergy += re[i] * re[i] + im[i] * im[i];
  }
  EXPECT_NEAR(binEnergy / double(n), timeEnergy, 1e-9 * timeEnergy);
  nspzrFft(re.data(), im.data(), order, NSP_Inv);
  // Null arrays are accepted because NSP_Free without a direction returns before the pointers are
  // looked at. Each call resets the status first, so the assertion below reads that of this
  // release.
  nspzrFft(nullptr, nullptr, order, NSP_Free);
  ASSERT_EQ(nspGetErrStatus(), NSP_StsOk);
  for (size_t i = 0; i < n; ++i) {
    ASSERT_NEAR(re[i], re0[i], 1e-12);
    ASSERT_NEAR(im[i], im0[i], 1e-12);
  }
}

INSTANTIATE_TEST_SUITE_P(Orders3To17, FftOrder, ::testing::Range(3, 18),
                         [](const ::testing::TestParamInfo<int> &info) { return "Order" + std::to_string(info.param); });

// Small orders against a direct evaluation of the sums, in every layout.
TEST(Fft, TransformsMatchTheDirectSumAtSmallOrders) {
  // Order 1 is the smallest real transform that uses tables, those of a single complex point. Each
  // further order makes the direct sums four times as long, which limits the upper end.
  for (int order = 1; order <= 10; ++order) {
    SCOPED_TRACE(order);
    const size_t n = size_t(1) << order;
    const std::vector<double> x = RandomSignal(n, 7 * order), y = RandomSignal(n, 11 * order);
    std::vector<Complex> realInput(n), complexInput(n);
    for (size_t i = 0; i < n; ++i) {
      realInput[i] = {x[i], 0.0};
      complexInput[i] = {x[i], y[i]};
    }
    const std::vector<Complex> realSpectrum = DirectDft(realInput);
    const std::vector<Complex> complexSpectrum = DirectDft(complexInput);
    const double tol = 1e-12 * double(n);

    std::vector<double> pack = x, perm = x, ccs = x;
    // CCS keeps both parts of all n / 2 + 1 bins and so needs n + 2 doubles, 10 for n = 8.
    ccs.resize(n + 2);
    nspdRealFftl(pack.data(), order, NSP_Forw | NSP_OutRCPack);
    nspdRealFftl(perm.data(), order, NSP_Forw | NSP_OutRCPerm);
    nspdRealFftl(ccs.data(), order, NSP_Forw);
    EXPECT_EQ(nspGetErrStatus(), NSP_StsBadArg);  // a forward call must name its layout
    // The assignment shrinks ccs back to n elements, so it has to grow again before bins are
    // written up to index n + 1.
    ccs = x;
    ccs.resize(n + 2);
    for (size_t k = 0; k <= n / 2; ++k) {
      const Complex want = realSpectrum[k];
      ASSERT_LT(std::abs(PackedBin(pack, n, k) - want), tol) << "RCPack bin " << k;
      // RCPerm puts the two purely real bins side by side in front, which leaves every other bin k
      // at 2k and 2k + 1: for n = 8 bin 4 is perm[1] and bin 3 is perm[6] and perm[7].
      const Complex permBin = k == 0 ? Complex(perm[0], 0) : k == n / 2 ? Complex(perm[1], 0)
                                                                           : Complex(perm[2 * k], perm[2 * k + 1]);
      ASSERT_LT(std::abs(permBin - want), tol) << "RCPerm bin " << k;
      // The input of the CCS inverse comes from the direct sums, as the forward call gives no CCS
      // output; this also makes that check independent of the forward transform.
      ccs[2 * k] = want.real();
      ccs[2 * k + 1] = want.imag();
    }
    // The inverse from each layout gives the samples back.
    nspdCcsFftl(perm.data(), order, NSP_Inv | NSP_InRCPerm);
    // An inverse without a layout flag reads CCS, whereas the forward call without one was
    // refused.
    nspdCcsFftl(ccs.data(), order, NSP_Inv);
    for (size_t i = 0; i < n; ++i) {
      ASSERT_NEAR(perm[i], x[i], 1e-12);
      ASSERT_NEAR(ccs[i], x[i], 1e-12);
    }

    std::vector<double> re = x, im = y;
    nspzrFft(re.data(), im.data(), order, NSP_Forw);
    for (size_t k = 0; k < n; ++k)
      ASSERT_LT(std::abs(Complex(re[k], im[k]) - complexSpectrum[k]), tol) << "complex bin " << k;
  }
}

// Bin k of the transform of x by the straightforward sum, in extended precision.
Complex DirectBin(const std::vector<Complex> &x, size_t k) {
  // Costs n terms for one bin, so large transforms can be checked at chosen bins where DirectDft
  // would need n * n terms.
  const size_t n = x.size();
  std::complex<long double> sum = 0;
  for (size_t t = 0; t < n; ++t) {
    const long double a = -2.0L * M_PI * (long double)((k * t) % n) / n;
    sum += std::complex<long double>(x[t].real(), x[t].imag()) * std::complex<long double>(std::cos(a), std::sin(a));
  }
  return Complex(double(sum.real()), double(sum.imag()));
}

// The bins worth a direct sum at n points: all of them for small n, else the
// edges, the bins next to the powers of two and a spread of others.
std::vector<size_t> BinsToCheck(size_t n, size_t last) {
  std::vector<size_t> bins;
  if (n <= 256) {
    for (size_t k = 0; k <= last; ++k) bins.push_back(k);
    return bins;
  }
  // A bin may be listed twice, as n / 2 and `last` are for a real spectrum; it is then merely
  // checked again.
  for (size_t k : {size_t(0), size_t(1), size_t(2), size_t(7), size_t(8), size_t(9), n / 8 - 1, n / 8, n / 4 + 1,
                   n / 3, n / 2 - 1, n / 2, last})
    if (k <= last) bins.push_back(k);
  // The step exceeds last / 9, so at most nine bins are added: last = 2048 gives a step of 228 and
  // the bins 13, 241 and so on up to 1837.
  for (size_t k = 13; k < last; k += last / 9 + 1) bins.push_back(k);
  return bins;
}

// Every way of reordering and joining the points (by single points below 64
// points per half, by vector runs of eight above; odd and even orders, whose
// first passes join groups of eight or four points; 8-wide splitting of the
// real spectrum with its scalar tail), against direct sums, and back through
// the inverse; `offset` starts the caller's array off the usual alignment.
TEST(Fft, KernelPathsMatchDirectSumsAndInvert) {
  struct Case {
    int order;
    bool real;
    size_t offset;
  } cases[] = {
      {5, true, 0},   {6, true, 0},   {7, true, 0},   {8, true, 1},   {9, true, 0},   {12, true, 0},
      {13, true, 1},  {16, true, 0},  {17, true, 0},  {5, false, 0},  {6, false, 0},  {7, false, 1},
      {12, false, 0}, {13, false, 0}, {16, false, 1}, {17, false, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "order " << c.order << (c.real ? " real" : " complex") << " offset "
                                    << c.offset);
    const size_t n = size_t(1) << c.order;
    const double tol = 1e-13 * double(n);
    const std::vector<double> x = RandomSignal(n, unsigned(3 * c.order)), y = RandomSignal(n, unsigned(5 * c.order));
    std::vector<Complex> input(n);
    for (size_t i = 0; i < n; ++i) input[i] = {x[i], c.real ? 0.0 : y[i]};
    // The spare elements sit in front of the data, so n doubles remain from r and i on; an offset
    // of 1 shifts the start by 8 bytes.
    std::vector<double> re(n + c.offset), im(n + c.offset);
    std::copy(x.begin(), x.end(), re.begin() + long(c.offset));
    std::copy(y.begin(), y.end(), im.begin() + long(c.offset));
    double *r = re.data() + c.offset, *i = im.data() + c.offset;
    if (c.real) {
      nspdRealFftl(r, c.order, NSP_Forw | NSP_OutRCPack);
      // PackedBin indexes a vector from its first element, while r may point one element into re,
      // hence the copy.
      const std::vector<double> packed(r, r + n);
      for (size_t k : BinsToCheck(n, n / 2))
        ASSERT_LT(std::abs(PackedBin(packed, n, k) - DirectBin(input, k)), tol) << "bin " << k;
      nspdCcsFftl(r, c.order, NSP_Inv | NSP_InRCPack);
    } else {
      nspzrFft(r, i, c.order, NSP_Forw);
      for (size_t k : BinsToCheck(n, n - 1))
        ASSERT_LT(std::abs(Complex(r[k], i[k]) - DirectBin(input, k)), tol) << "bin " << k;
      nspzrFft(r, i, c.order, NSP_Inv);
    }
    ASSERT_EQ(nspGetErrStatus(), NSP_StsOk);
    for (size_t t = 0; t < n; ++t) {
      ASSERT_NEAR(r[t], x[t], 1e-12) << "sample " << t;
      if (!c.real) {
        ASSERT_NEAR(i[t], y[t], 1e-12) << "sample " << t;
      }
    }
  }
}

TEST(Fft, UnscaledInverseGivesNTimesTheSamples) {
  const int order = 6;
  const size_t n = 64;
  const std::vector<double> x = RandomSignal(n, 3);
  std::vector<double> v = x, re = x, im(n, 0.0);
  nspdRealFftl(v.data(), order, NSP_Forw | NSP_OutRCPack);
  // The flag leaves out the inverse's factor 1 / n, so a sample of 0.5 comes back as 32.
  nspdCcsFftl(v.data(), order, NSP_Inv | NSP_InRCPack | NSP_NoScale);
  nspzrFft(re.data(), im.data(), order, NSP_Forw);
  nspzrFft(re.data(), im.data(), order, NSP_Inv | NSP_NoScale);
  for (size_t i = 0; i < n; ++i) {
    ASSERT_NEAR(v[i], x[i] * double(n), 1e-10);
    ASSERT_NEAR(re[i], x[i] * double(n), 1e-10);
    ASSERT_NEAR(im[i], 0.0, 1e-10);
  }
}

TEST(Fft, TrivialOrdersZeroAndOne) {
  double one[3] = {2.5, 9.0, 9.0};
  nspdRealFftl(one, 0, NSP_Forw | NSP_OutRCPack);
  EXPECT_EQ(one[0], 2.5);
  double two[2] = {3.0, 1.0};
  // Two points give their sum and difference, 3 + 1 = 4 and 3 - 1 = 2; the inverse halves (4 + 2)
  // and (4 - 2) back to 3 and 1. These values are exact in binary, so plain equality works.
  nspdRealFftl(two, 1, NSP_Forw | NSP_OutRCPack);
  EXPECT_EQ(two[0], 4.0);
  EXPECT_EQ(two[1], 2.0);
  nspdCcsFftl(two, 1, NSP_Inv | NSP_InRCPack);
  EXPECT_EQ(two[0], 3.0);
  EXPECT_EQ(two[1], 1.0);
}

// Calls that cannot be carried out report a bad argument and leave the data alone.
TEST(Fft, BadCallsLeaveTheDataUntouched) {
  struct Case {
    const char *what;
    int order, flags;
  } cases[] = {
      {"negative order", -1, NSP_Forw | NSP_OutRCPack},
      {"order too large", NSP_MaxOrder + 1, NSP_Forw | NSP_OutRCPack},
      {"no direction", 3, NSP_OutRCPack},
      {"both directions", 3, NSP_Forw | NSP_Inv | NSP_OutRCPack},
      {"two output layouts", 3, NSP_Forw | NSP_OutRCPack | NSP_OutRCPerm},
  };
  for (const Case &c : cases) {
    std::vector<double> x = RandomSignal(8, 5), before = x;
    nspdRealFftl(x.data(), c.order, c.flags);
    EXPECT_EQ(nspGetErrStatus(), NSP_StsBadArg) << c.what;
    EXPECT_EQ(x, before) << c.what;
  }
  // The flags are valid here, so it is the null array that gets the call refused.
  nspdCcsFftl(nullptr, 3, NSP_Inv | NSP_InRCPack);
  EXPECT_EQ(nspGetErrStatus(), NSP_StsBadArg);
  std::vector<double> re(8, 1.0), im(8, 0.0);
  nspzrFft(re.data(), im.data(), 3, 0);
  EXPECT_EQ(nspGetErrStatus(), NSP_StsBadArg);
  EXPECT_EQ(re, std::vector<double>(8, 1.0));
  // Releasing tables needs no arrays, and the next call rebuilds them.
  nspdRealFftl(nullptr, 5, NSP_Free);
  // Both real calls turn order 5 into the tables of complex order 4, so this asks again for a
  // release already done, which still counts as success.
  nspdCcsFftl(nullptr, 5, NSP_Free);
  EXPECT_EQ(nspGetErrStatus(), NSP_StsOk);
}

}  // namespace
