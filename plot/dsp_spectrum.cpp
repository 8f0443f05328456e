// Data windows, the one-sided power spectrum and the per-bin magnitude,
// phase and frequency of a transformed signal.
#include "chart_internal.h"
#include "dsp.h"

#include <cmath>

using namespace tqchart;

namespace {

constexpr double kTwoPi = 6.283185307179586, kFourPi = 12.566370614359172;

// The window value of sample i of n (n >= 2) for a kind.
double WindowValue(int kind, int i, int n) {
  const double n1 = n - 1, c = (n - 1) / 2.0;
  switch (kind) {
    case 1: return 1 - std::fabs((i - c) / c);
    case 2: return 0.5 * (1 - std::cos(kTwoPi * i / n1));
    case 3: {
      const double t = (i - c) / ((n + 1) / 2.0);
      return 1 - t * t;
    }
    case 4: return 0.54 - 0.46 * std::cos(kTwoPi * i / n1);
    case 5: return 0.42 - 0.5 * std::cos(kTwoPi * i / n1) + 0.08 * std::cos(kFourPi * i / n1);
    default: return 1;
  }
}

}  // namespace

void WGDSPWindow(double* re, double* im, int n, int kind) {
  if (n < 2 || !re || kind < 1 || kind > 5) return;  // one sample keeps its value
  for (int i = 0; i < n; ++i) {
    const double w = WindowValue(kind, i, n);
    re[i] *= w;
    if (im) im[i] *= w;
  }
}

int WGPowerSpectrum(double* re, double* im, int n, double interval) {
  if (!WGComplexFFT(re, im, n, FALSE)) return 0;
  const double n2 = static_cast<double>(n) * n;
  const int half = n / 2;
  // Bins above half are read before any bin at or below half is replaced.
  re[0] = (re[0] * re[0] + im[0] * im[0]) / n2;
  for (int k = 1; k < half; ++k)
    re[k] = (re[k] * re[k] + im[k] * im[k] + re[n - k] * re[n - k] + im[n - k] * im[n - k]) / n2;
  if (half > 0) re[half] = (re[half] * re[half] + im[half] * im[half]) / n2;
  for (int k = 0; k <= half; ++k) im[k] = k / (n * interval);
  return 1;
}

double* WGFFTMagnitude(double* re, double* im, int n, int k, double* out) {
  if (!out) return out;
  *out = 0;
  if (!re || !im || n < 1 || k < 0 || k > n / 2) return out;
  double a = re[0], b = im[0];
  if (k > 0) {
    a = std::fabs(re[k]) + std::fabs(re[n - k]);
    b = std::fabs(im[k]) + std::fabs(im[n - k]);
  }
  *out = std::sqrt(a * a + b * b) / n;
  return out;
}

double* WGFFTPhase(double* re, double* im, int k, double* out) {
  if (!out) return out;
  *out = re && im && k >= 0 ? std::atan2(im[k], re[k]) : 0;
  return out;
}

double* WGFFTFrequency(int n, double rate, int k, double* out) {
  if (!out) return out;
  if (n < 1) *out = 0;
  else *out = k <= n / 2 ? k * rate / n : -(n - k) * rate / n;
  return out;
}
