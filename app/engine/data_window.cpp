/*
 * Computes data windows and the transfer function's time window. For the latter, timeWindowSamples
 * gives the length, and buildTimeWindow makes a taper of that length and rotates it so its middle
 * lands on index 0.
 */
#include "data_window.h"

#include <algorithm>
#include <cmath>

#include "engine_log.h"

namespace {
constexpr double kPi = 3.14159265359;
}

void set1WindowValues(double* w, int n, int type) {
  KA_LOG(kLogTrace, "CKaInput::set1WindowValues fftsize=%hu type=%hu \n", (unsigned short)n,
         (unsigned short)type);
  if (type == kWindowTaper) {
    // Cosine ramps fill the outer quarters, ones the rest: n = 8 gives 0.5, 1, 1, 1, 1, 1, 1, 0.5.
    const int quarter = n / 4;
    for (int i = 0; i < quarter; ++i) {
      const double v = 0.5 - 0.5 * std::cos(kPi * (i + 1) / quarter);
      w[i] = v;
      w[n - 1 - i] = v;
    }
    for (int i = quarter; i <= n / 2 && i < n; ++i) {
      w[i] = 1.0;
      w[n - 1 - i] = 1.0;
    }
    return;
  }
  const double m = n - 1;
  for (int i = 0; i < n; ++i) {
    // A single-value window has m = 0, so x and e are set to 0 instead of dividing by it.
    const double x = n > 1 ? i * kPi / m : 0.0;
    const double e = n > 1 ? (i - m / 2) / (m / 2) : 0.0;
    double v;
    switch (type) {
      case kWindowHamming: v = 0.54 - 0.46 * std::cos(2 * x); break;
      case kWindowHanning: v = 0.5 - 0.5 * std::cos(2 * x); break;
      case kWindowBlackman: v = 0.42 - 0.5 * std::cos(2 * x) + 0.08 * std::cos(4 * x); break;
      case kWindowBlackmanHarris:
        v = 0.42 - 0.5 * std::cos(2 * x) + 0.08 * std::cos(4 * x) - 0.01168 * std::cos(6 * x);
        break;
      case kWindowParzen: v = 1.0 - std::fabs(e); break;
      case kWindowWelch: v = 1.0 - e * e; break;
      case kWindowMaxFlatTop:
        v = 0.5 * (1.0 + 1.125 * std::cos(kPi * e) - 0.125 * std::cos(3 * kPi * e));
        break;
      default: v = 1.0; break;
    }
    w[i] = v;
  }
}

int timeWindowSamples(unsigned rate, double halfLengthMs, int fftSize) {
  const double c = rate * halfLengthMs * 0.002;
  // Written negated so that NaN also gives 0; 10 ms at 48000 Hz gives 960.
  if (!(c > 0.0)) return 0;
  return c >= fftSize ? fftSize : int(c);
}

void buildTimeWindow(double* timeWindow, double* scratch, int fftSize, int c) {
  std::fill(scratch, scratch + fftSize, 0.0);
  if (c > 0) set1WindowValues(scratch, c, kWindowTaper);
  // With c = 8 and fftSize = 16, index 0 reads scratch[4], indices 4 to 11 the zeros, and index 12
  // scratch[0].
  for (int i = 0; i < fftSize; ++i) timeWindow[i] = scratch[(c / 2 + i) % fftSize];
}
