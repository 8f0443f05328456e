/*
 * Computes weighting gains from the squared frequency and uses them to add up bins or bands as
 * power, giving one level in dB.
 */
#include "weighting.h"

#include <cmath>

#include "safe_log.h"

namespace {
// Takes the frequency squared. At 0 both quotients are about 1.00716 and cancel, so the gain falls
// to nearly zero at DC.
double cCurve(double s) { return 149762939.0 / (s + 148699001.0) - 427.35467 / (s + 424.318675); }
}  // namespace

double weightingGain(double f, int code) {
  const double s = f * f;
  switch (code) {
    case kWeightC: return cCurve(s);
    case kWeightA: return std::sqrt(s * s * 1.562339 / ((s + 11589.1) * (s + 544441.0))) * cCurve(s);
    default: return 1.0;
  }
}

double weightedLevel(const double* mag, int code, double binWidth, int n) {
  double sum = 0.0;
  // Bin 0 is DC and is left out.
  for (int i = 1; i < n; ++i) {
    const double v = weightingGain(i * binWidth, code) * mag[i];
    sum += v * v;
  }
  // Digital silence gives the floor of safeLog10 rather than minus infinity.
  return 10.0 * safeLog10(sum);
}

double weightedBandLevel(const double* levels, int code, const double* freqs, int n) {
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    const double v = std::pow(10.0, levels[i] / 20.0) * weightingGain(freqs[i], code);
    sum += v * v;
  }
  return 10.0 * std::log10(sum);
}
