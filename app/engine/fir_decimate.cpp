#include "fir_decimate.h"

#include <algorithm>
#include <cmath>

namespace {

// Windowed-sinc low-pass of T taps with its -6 dB point at cutoff (a fraction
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

// Pass band up to the top of the bands each decimated stage analyses (rate/16
// and rate/128), stop band from where aliases would fold onto them.
struct FilterPair {
  DecimationFilter first, second;
};

FilterPair makePair(int firstTaps, int secondTaps) {
  return {designLowPass(firstTaps, 0.107), designLowPass(secondTaps, 0.0139 * 4.0)};
}

const FilterPair& pairFor(unsigned rate) {
  static const FilterPair p44 = makePair(48, 96);
  static const FilterPair p48 = makePair(64, 112);
  static const FilterPair p96 = makePair(128, 192);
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
