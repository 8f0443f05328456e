/*
 * Wraps the kit's packed real transforms and converts between their layout and separate real and
 * imaginary arrays, in place. It also measures the full-scale level by running a test sine through
 * Forward, and keeps it in maxFftDb for the scaled conversion.
 */
#include <tqnsp.h>

#include <cmath>
#include <new>
#include <vector>

#include "cfft.h"
#include "engine_log.h"
#include "pcm_format.h"
#include "safe_log.h"

namespace {
constexpr int kForwardPacked = 0x101;
constexpr int kInversePacked = 0x402;
constexpr int kReleaseTables = 8;
}  // namespace

void CFft::ForwardPacked(double* x, int order) { nspdRealFftl(x, order, kForwardPacked); }
void CFft::InversePacked(double* x, int order) { nspdCcsFftl(x, order, kInversePacked); }
void CFft::ReleaseForward(int order) { nspdRealFftl(nullptr, order, kReleaseTables); }
void CFft::ReleaseInverse(int order) { nspdCcsFftl(nullptr, order, kReleaseTables); }

int CFft::Forward(double* samples, double* im, int n) {
  const int order = fftOrder(n);
  ForwardPacked(samples, order);
  // Packed [R0, R1, I1, ..., R(n/2-1), I(n/2-1), R(n/2)] unpacked in place; going
  // upwards never overwrites a packed value before it is read (2k - 1 >= k).
  im[0] = 0.0;
  for (int k = 1; k <= (n - 1) / 2; ++k) {
    const double r = samples[2 * k - 1];
    im[k] = samples[2 * k];
    samples[k] = r;
  }
  // Must follow the loop, which still reads a packed value from this slot: with n = 8, samples[4]
  // holds I2 until k = 2.
  samples[n / 2] = samples[n - 1];
  im[n / 2] = 0.0;
  return 1;
}

int CFft::Inverse(double* re, double* im, int n) {
  const int order = fftOrder(n);
  // Downwards, so that re[k] is read before index m = 2k - 1 >= k is written.
  for (int m = n - 1; m >= 1; --m) {
    // With n = 8, index 7 takes re[4], 6 takes im[3] and 5 takes re[3]; re[0] is already in place.
    const int k = (m + 1) / 2;
    re[m] = (m % 2) ? re[k] : im[k];
  }
  InversePacked(re, order);
  return 1;
}

float CFft::figureMaxFftDb(int bits) {
  constexpr int kSize = 2048;
  std::vector<double> re, im;
  try {
    re.resize(kSize);
    im.resize(kSize);
  } catch (const std::bad_alloc&) {
    return 0.0f;
  }
  const double full = fullScaleCode(bits);
  // The sine falls at bin 92.9 of 2048, between two bins, so the level found is that of the
  // strongest bin near it.
  for (int i = 0; i < kSize; ++i) re[i] = full * std::sin(2.0 * M_PI * 1000.0 * (i / 22050.0));
  Forward(re.data(), im.data(), kSize);
  // Starting at 0 keeps the result from going negative.
  double best = 0.0;
  int bin = 0;
  for (int k = 0; k < kSize / 2; ++k) {
    const double level = 20.0 * safeLog10(std::sqrt(re[k] * re[k] + im[k] * im[k]) / kSize);
    if (level > best) best = level, bin = k;
  }
  KA_LOG(kLogTrace, "figureMaxFftDb: max=%f, freq=%f\n", best, bin * (22050.0 / kSize));
  (void)bin;
  maxFftDb = float(best);
  return maxFftDb;
}
