#include "fir_decimate.h"

#include <algorithm>
#include <cmath>

namespace {

// Windowed-sinc low-pass of T taps with its -6 dB point near cutoff (a fraction
// of the sample rate), Blackman window, normalised to DC gain 1.
DecimationFilter designLowPass(int taps, double cutoff) {
  DecimationFilter f;
  f.taps = taps;
  f.h.resize(size_t(taps));
  const double centre = (taps - 1) / 2.0;
  double sum = 0.0;
  for (int k = 0; k < taps; ++k) {
    if (k >= taps / 2) {  // mirrored, so that the filter is exactly symmetric
      f.h[k] = f.h[taps - 1 - k];
    } else {
      const double t = k - centre;
      const double sinc = t == 0.0 ? 2.0 * cutoff : std::sin(2.0 * M_PI * cutoff * t) / (M_PI * t);
      const double x = 2.0 * M_PI * k / (taps - 1);
      f.h[k] = sinc * (0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2.0 * x));
    }
    sum += f.h[k];
  }
  for (double& v : f.h) v /= sum;
  return f;
}

// The first filter's -3 dB point lies near 4.8 kHz at 44100 and 5.0 kHz at
// 48000 Hz, the second's near 600 Hz: flat over the bands each decimated stage
// analyses (up to rate/16 and rate/128) and more than 75 dB down where aliases
// would fold onto them. At 96000 Hz both scale with the rate, so that the top
// bands of the decimated stages stay in the pass band.
struct FilterPair {
  DecimationFilter first, second;
};

const FilterPair& pairFor(unsigned rate) {
  static const FilterPair p44 = {designLowPass(48, 0.12), designLowPass(96, 0.06)};
  static const FilterPair p48 = {designLowPass(64, 0.112), designLowPass(112, 0.0556)};
  static const FilterPair p96 = {designLowPass(128, 0.107), designLowPass(192, 0.0556)};
  return rate == 48000 ? p48 : rate == 96000 ? p96 : p44;
}

}  // namespace

const DecimationFilter& firstDecimator(unsigned rate) { return pairFor(rate).first; }
const DecimationFilter& secondDecimator(unsigned rate) { return pairFor(rate).second; }

int firDecimateWithProgress(const double* src, double* dst, int n, const DecimationFilter& filter, int step,
                            DecimateProgress progress, void* context) {
  const int outputs = step > 0 ? n / step : 0;
  const int taps = filter.taps;
  const int c = taps / 2 - 1;
  const double* h = filter.h.data();
  if (progress) progress(context, 0);
  for (int m = 0; m < outputs; ++m) {
    const int centre = c + m * step;  // src index met by tap 0
    // Taps k with 0 <= centre - k < n.
    const int kFirst = std::max(0, centre - (n - 1));
    const int kEnd = std::min(taps, centre + 1);
    double sum = 0.0;
    for (int k = kFirst; k < kEnd; ++k) sum += h[k] * src[centre - k];
    dst[m] = sum;
    if (progress && m > 0 && (m & 1023) == 0) progress(context, int(int64_t(m) * 100 / outputs));
  }
  return outputs;
}

int firDecimate(const double* src, double* dst, int n, const DecimationFilter& filter, int step) {
  return firDecimateWithProgress(src, dst, n, filter, step, nullptr, nullptr);
}
