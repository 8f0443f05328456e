// The library's signal-processing helpers, through the shared library: each
// row of the table runs one helper on known input and checks its result.
#include <gtest/gtest.h>
#include <tqchart.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

using Vec = std::vector<double>;

// A signal that is not symmetric in any way.
Vec Ramp(int n, double scale) {
  Vec v(n);
  // The slope of 0.25 a sample keeps both halves of the signal different, so bins in reversed
  // order or with a wrong sign cannot pass by symmetry.
  for (int i = 0; i < n; ++i) v[i] = std::sin(scale * (i + 1)) + 0.25 * i;
  return v;
}

// The transform by its definition, X[k] = sum x[m] e^(+j 2 pi k m / n).
void Direct(const Vec& re, const Vec& im, Vec& outRe, Vec& outIm) {
  const int n = static_cast<int>(re.size());
  // The outputs are cleared before the inputs are read, so they must be different vectors from re
  // and im.
  outRe.assign(n, 0);
  outIm.assign(n, 0);
  for (int k = 0; k < n; ++k)
    for (int m = 0; m < n; ++m) {
      // Evaluated from the left in double, so k * m / n is no integer division: k = 1, m = 1, n =
      // 8 gives pi / 4.
      const double a = 2 * kPi * k * m / n;
      outRe[k] += re[m] * std::cos(a) - im[m] * std::sin(a);
      outIm[k] += re[m] * std::sin(a) + im[m] * std::cos(a);
    }
}

void ExpectNear(const Vec& got, const Vec& want, size_t count, double tolerance = 1e-9) {
  // Both vectors must hold at least count values; their sizes are not checked.
  for (size_t i = 0; i < count; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "index " << i;
}

struct Row {
  const char* what;
  std::function<void()> check;
};

TEST(ChartSignalProcessing, HelpersGiveTheirDefinedResults) {
  const std::vector<Row> rows = {
      {"complex FFT of an impulse at 1: e^(+j 2 pi k / n)",
       [] {
         Vec re(8, 0), im(8, 0);
         // One sample leaves one term of the sum. Bin 2 becomes 0 + 1j, and the sign of the
         // imaginary part settles the direction of the exponent.
         re[1] = 1;
         ASSERT_EQ(WGComplexFFT(re.data(), im.data(), 8, FALSE), 1);
         for (int k = 0; k < 8; ++k) {
           EXPECT_NEAR(re[k], std::cos(2 * kPi * k / 8), 1e-12);
           EXPECT_NEAR(im[k], std::sin(2 * kPi * k / 8), 1e-12);
         }
       }},
      {"complex FFT against the definition, then back",
       [] {
         Vec re = Ramp(32, 0.7), im = Ramp(32, 1.3), wantRe, wantIm;
         Direct(re, im, wantRe, wantIm);
         // The transform overwrites its arrays, so the way back needs copies to compare with. The
         // inverse has to include the division by n, or the values would return 32 times too
         // large.
         const Vec startRe = re, startIm = im;
         ASSERT_EQ(WGComplexFFT(re.data(), im.data(), 32, FALSE), 1);
         ExpectNear(re, wantRe, 32);
         ExpectNear(im, wantIm, 32);
         ASSERT_EQ(WGComplexFFT(re.data(), im.data(), 32, TRUE), 1);
         ExpectNear(re, startRe, 32, 1e-12);
         ExpectNear(im, startIm, 32, 1e-12);
       }},
      {"complex FFT sizes: 6 and 0 refused unchanged with error 31, 1 kept",
       [] {
         // A size has to be a power of two. The arrays hold 6 values, enough for the largest size
         // tried.
         for (int n : {6, 0, -4}) {
           Vec re = {1, 2, 3, 4, 5, 6}, im = {6, 5, 4, 3, 2, 1};
           EXPECT_EQ(WGComplexFFT(re.data(), im.data(), n, FALSE), 0);
           EXPECT_EQ(WGGetLastError(), 31);
           EXPECT_EQ(re, (Vec{1, 2, 3, 4, 5, 6}));
         }
         for (BOOL inverse : {FALSE, TRUE}) {
           double re = 2.5, im = -1.5;
           EXPECT_EQ(WGComplexFFT(&re, &im, 1, inverse), 1);
           EXPECT_EQ(re, 2.5);
           EXPECT_EQ(im, -1.5);
         }
       }},
      {"real FFT: all n bins of the complex transform, conjugates above n/2, and back",
       [] {
         const int n = 16;
         Vec x = Ramp(n, 0.9), y(n, 0), wantRe, wantIm;
         const Vec samples = x;
         Direct(samples, Vec(n, 0), wantRe, wantIm);
         ASSERT_EQ(WGRealFFT(x.data(), y.data(), n, FALSE), 1);
         ExpectNear(x, wantRe, n);
         ExpectNear(y, wantIm, n);
         // Real input makes bin n - k the conjugate of bin k, here required bit for bit. Bins 0
         // and 8 are their own mirror images and stay out of the loop.
         for (int k = 1; k < n / 2; ++k) {
           EXPECT_EQ(x[n - k], x[k]);
           EXPECT_EQ(y[n - k], -y[k]);
         }
         ASSERT_EQ(WGRealFFT(x.data(), y.data(), n, TRUE), 1);
         ExpectNear(x, samples, n, 1e-12);
       }},
      {"real FFT sizes: 1 and 12 refused with error 31, 2 works",
       [] {
         // With size 2 the bins are 1 + 3 = 4 and 1 - 3 = -2. The arrays are 12 long to stay in
         // bounds for the refused size too.
         Vec x = {1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, y(12, 0);
         for (int n : {1, 12}) {
           EXPECT_EQ(WGRealFFT(x.data(), y.data(), n, FALSE), 0);
           EXPECT_EQ(WGGetLastError(), 31);
         }
         EXPECT_EQ(x[0], 1);
         ASSERT_EQ(WGRealFFT(x.data(), y.data(), 2, FALSE), 1);
         EXPECT_EQ(x[0], 4);
         EXPECT_EQ(x[1], -2);
       }},
      {"power spectrum of a constant: 1 at bin 0, bin frequencies k / (n interval)",
       [] {
         Vec re(8, 1.0), im(8, 0);
         // On return re holds the power and im the bin frequencies. At 8000 samples a second, 8
         // samples put the bins 1000 apart, up to 4000 at bin 4.
         ASSERT_EQ(WGPowerSpectrum(re.data(), im.data(), 8, 1 / 8000.0), 1);
         EXPECT_NEAR(re[0], 1, 1e-12);
         for (int k = 1; k <= 4; ++k) EXPECT_NEAR(re[k], 0, 1e-12);
         for (int k = 0; k <= 4; ++k) EXPECT_NEAR(im[k], k * 1000.0, 1e-9);
         EXPECT_EQ(WGPowerSpectrum(re.data(), im.data(), 7, 1.0), 0);
         EXPECT_EQ(WGGetLastError(), 31);
       }},
      {"power spectrum of a sine: half its squared amplitude, at its bin",
       [] {
         Vec re(16), im(16, 0);
         for (int i = 0; i < 16; ++i) re[i] = 2 * std::cos(2 * kPi * 3 * i / 16);
         ASSERT_EQ(WGPowerSpectrum(re.data(), im.data(), 16, 1.0), 1);
         // The wave of amplitude 2 puts 16 in bins 3 and 13. Each gives (16 / 16) squared = 1, and
         // the one-sided spectrum adds both at bin 3.
         EXPECT_NEAR(re[3], 2.0, 1e-12);
         EXPECT_NEAR(re[2] + re[4] + re[0] + re[8], 0, 1e-12);
       }},
      {"magnitude of a bin: the amplitude of a sine, 0 above n/2",
       [] {
         Vec re(16), im(16, 0);
         // The phase of 0.4 makes both parts of the bin nonzero. Bins 5 and 11 each have magnitude
         // 3 * 16 / 2 = 24, so together they give 48 / 16 = 3.
         for (int i = 0; i < 16; ++i) re[i] = 3 * std::cos(2 * kPi * 5 * i / 16 + 0.4);
         ASSERT_EQ(WGComplexFFT(re.data(), im.data(), 16, FALSE), 1);
         double out = -1;
         EXPECT_EQ(WGFFTMagnitude(re.data(), im.data(), 16, 5, &out), &out);
         // The one-sided sum of absolute parts: |re| and |im| added over both bins.
         const double a = std::fabs(re[5]) + std::fabs(re[11]), b = std::fabs(im[5]) + std::fabs(im[11]);
         EXPECT_NEAR(out, std::sqrt(a * a + b * b) / 16, 1e-12);
         EXPECT_NEAR(out, 3, 1e-9);
         WGFFTMagnitude(re.data(), im.data(), 16, 9, &out);
         EXPECT_EQ(out, 0);
         Vec dc = {4, 0}, dcIm = {3, 0};
         // Bin 0 has no mirror bin and counts once: sqrt(16 + 9) / 2 = 2.5.
         WGFFTMagnitude(dc.data(), dcIm.data(), 2, 0, &out);
         EXPECT_EQ(out, 2.5);
       }},
      {"phase of a bin",
       [] {
         Vec re = {0, -1}, im = {0, -1};
         double out = 0;
         EXPECT_EQ(WGFFTPhase(re.data(), im.data(), 1, &out), &out);
         // The point (-1, -1) lies in the third quadrant; an arctangent of im / re alone would
         // lose the signs and give pi / 4.
         EXPECT_NEAR(out, -3 * kPi / 4, 1e-15);
       }},
      {"frequency of a bin: negative above n/2",
       [] {
         double out = 0;
         // Bins are 8000 / 8 = 1000 apart. Bin 5 stands for 5 - 8 = -3, while bin 4, exactly n/2,
         // stays positive.
         EXPECT_EQ(WGFFTFrequency(8, 8000, 5, &out), &out);
         EXPECT_EQ(out, -3000);
         WGFFTFrequency(8, 8000, 4, &out);
         EXPECT_EQ(out, 4000);
         WGFFTFrequency(8, 8000, 1, &out);
         EXPECT_EQ(out, 1000);
       }},
      {"windows: values of each kind",
       [] {
         struct W {
           int kind, n, i;
           double value;
         };
         // The value is the factor expected at sample i. Kind 4 at sample 0 turns 2 and -4 into
         // 0.16 and -0.32, while kinds 7 and 0 leave the sample they check unchanged.
         for (const W& w : {W{1, 5, 1, 0.5}, W{1, 5, 2, 1}, W{2, 9, 0, 0}, W{2, 9, 8, 0}, W{2, 9, 4, 1},
                            W{3, 5, 0, 1 - 4.0 / 9}, W{3, 5, 2, 1}, W{4, 5, 0, 0.08}, W{4, 5, 2, 1},
                            W{5, 5, 0, 0}, W{5, 5, 2, 1}, W{7, 5, 3, 1}, W{0, 5, 3, 1}}) {
           Vec re(w.n, 2.0), im(w.n, -4.0);
           WGDSPWindow(re.data(), im.data(), w.n, w.kind);
           EXPECT_NEAR(re[w.i], 2 * w.value, 1e-12) << "kind " << w.kind << " sample " << w.i;
           EXPECT_NEAR(im[w.i], -4 * w.value, 1e-12) << "kind " << w.kind << " sample " << w.i;
         }
         Vec one = {3};
         // A single sample is also an end sample, which kind 2 would otherwise set to 0; it must
         // stay 3. The imaginary array may be null.
         WGDSPWindow(one.data(), nullptr, 1, 2);
         EXPECT_EQ(one[0], 3);
         WGDSPWindow(one.data(), nullptr, 0, 2);
         EXPECT_EQ(one[0], 3);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A failed ASSERT returns only from the row's own function, so the rows after it still run.
    row.check();
  }
}

}  // namespace
