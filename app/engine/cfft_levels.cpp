/*
 * Converts FFT bins to magnitude, level and power, and works out transform orders. Scaled results
 * rely on maxFftDb and engDb, which start at 0, so both must be set before scaled levels mean
 * anything.
 */
#include <cmath>

#include "cfft.h"
#include "engine_log.h"
#include "safe_log.h"

CFft::CFft() : maxFftDb(0.0f), engDb(0.0f) {}

// Halves with truncation, so 1000 gives 9, and 1 or less gives 0.
int fftOrder(int n) {
  int order = 0;
  while (n > 1) {
    n /= 2;
    ++order;
  }
  return order;
}

void CFft::fftToMagnitudeDBAndPower(const double* re, const double* im, double* mag, double* dB,
                                    double* power, int n, int scaled, int log) {
  // The n bins run from 0 to half the FFT size: 32769 bins mean 65536.
  const double fftSize = 2.0 * n - 2.0;
  // The dB offset engDb - maxFftDb as a power factor; magnitudes take its root, so all three
  // outputs agree.
  const double k = std::pow(10.0, engDb / 10.0) / std::pow(10.0, maxFftDb / 10.0);
  const double sqrtK = std::sqrt(k);
  for (int i = 0; i < n; ++i) {
    const double p = re[i] * re[i] + im[i] * im[i];
    if (!scaled) {
      if (mag) mag[i] = std::sqrt(p);
      if (dB) dB[i] = 10.0 * safeLog10(p);
      if (power) power[i] = p;
    } else {
      const double a = std::sqrt(p) / fftSize;
      if (mag) mag[i] = a * sqrtK;
      if (dB) dB[i] = 20.0 * safeLog10(a) - maxFftDb + engDb;
      if (power) power[i] = p / (fftSize * fftSize) * k;
    }
  }
  if (log && dB) {
    double lo = 8388607.0, hi = -1000.0;
    int iLo = 0, iHi = 0;
    for (int i = 0; i < n; ++i) {
      if (dB[i] < lo) lo = dB[i], iLo = i;
      if (dB[i] > hi) hi = dB[i], iHi = i;
    }
    KA_LOG(kLogTrace, "fftToMagnitudeDBAndPower: imin %d min %.2f imax %d max %.2f\n", iLo, lo, iHi,
           hi);
    (void)iLo, (void)iHi;
  }
}
