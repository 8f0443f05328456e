#include "fir_decimate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// One output whose taps may reach past an end of src: only the taps inside take part.
double edgeOutput(const double* src, int n, const double* h, int taps, int centre) {
  const int kFirst = std::max(0, centre - (n - 1));
  const int kEnd = std::min(taps, centre + 1);
  double sum = 0.0;
  for (int k = kFirst; k < kEnd; ++k) sum += h[k] * src[centre - k];
  return sum;
}

// Outputs whose taps all lie inside src, eight at a time: each keeps its own
// sum in tap order, and the eight are independent of each other, so that the
// processor overlaps their additions instead of waiting on one chain. With
// SSE2 two outputs share a vector: its lanes multiply and add exactly as two
// scalar operations do (no fused multiply-add), so the sums are the same.
template <int kStep>
void innerOutputs(const double* src, double* dst, const double* h, int taps, int step, int c, int from, int to) {
  constexpr int kLanes = 8;
  const int stride = kStep > 0 ? kStep : step;
  int m = from;
  for (; m + kLanes <= to; m += kLanes) {
    const double* x = src + c + m * stride;
#if defined(__SSE2__)
    __m128d acc0 = _mm_setzero_pd(), acc1 = _mm_setzero_pd(), acc2 = _mm_setzero_pd(), acc3 = _mm_setzero_pd();
    for (int k = 0; k < taps; ++k) {
      const __m128d hk = _mm_set1_pd(h[k]);
      const double* xk = x - k;
      const __m128d x0 = _mm_loadh_pd(_mm_load_sd(xk), xk + stride);
      const __m128d x1 = _mm_loadh_pd(_mm_load_sd(xk + 2 * stride), xk + 3 * stride);
      const __m128d x2 = _mm_loadh_pd(_mm_load_sd(xk + 4 * stride), xk + 5 * stride);
      const __m128d x3 = _mm_loadh_pd(_mm_load_sd(xk + 6 * stride), xk + 7 * stride);
      acc0 = _mm_add_pd(acc0, _mm_mul_pd(hk, x0));
      acc1 = _mm_add_pd(acc1, _mm_mul_pd(hk, x1));
      acc2 = _mm_add_pd(acc2, _mm_mul_pd(hk, x2));
      acc3 = _mm_add_pd(acc3, _mm_mul_pd(hk, x3));
    }
    _mm_storeu_pd(dst + m, acc0);
    _mm_storeu_pd(dst + m + 2, acc1);
    _mm_storeu_pd(dst + m + 4, acc2);
    _mm_storeu_pd(dst + m + 6, acc3);
#else
    double acc[kLanes] = {};
    for (int k = 0; k < taps; ++k) {
      const double hk = h[k];
      const double* xk = x - k;
      for (int j = 0; j < kLanes; ++j) acc[j] += hk * xk[j * stride];
    }
    for (int j = 0; j < kLanes; ++j) dst[m + j] = acc[j];
#endif
  }
  for (; m < to; ++m) {
    const double* x = src + c + m * stride;
    double sum = 0.0;
    for (int k = 0; k < taps; ++k) sum += h[k] * x[-k];
    dst[m] = sum;
  }
}

}  // namespace

void firDecimateRange(const double* src, double* dst, int n, const DecimationFilter& filter, int step, int from,
                      int to) {
  if (step <= 0 || from >= to) return;
  const int taps = filter.taps;
  const int c = taps / 2 - 1;
  const double* h = filter.h.data();
  // Outputs m with taps - 1 <= c + m·step <= n - 1 use every tap.
  const int innerFirst = std::clamp(taps - 1 - c > 0 ? (taps - 1 - c + step - 1) / step : 0, from, to);
  const int innerEnd = std::clamp(n - 1 - c >= 0 ? (n - 1 - c) / step + 1 : 0, innerFirst, to);
  int m = from;
  for (; m < innerFirst; ++m) dst[m] = edgeOutput(src, n, h, taps, c + m * step);
  if (step == 4)
    innerOutputs<4>(src, dst, h, taps, step, c, m, innerEnd);
  else if (step == 8)
    innerOutputs<8>(src, dst, h, taps, step, c, m, innerEnd);
  else
    innerOutputs<0>(src, dst, h, taps, step, c, m, innerEnd);
  for (m = innerEnd; m < to; ++m) dst[m] = edgeOutput(src, n, h, taps, c + m * step);
}

int firDecimateWithProgress(const double* src, double* dst, int n, const DecimationFilter& filter, int step,
                            DecimateProgress progress, void* context) {
  const int outputs = step > 0 ? n / step : 0;
  if (progress) progress(context, 0);
  // In runs of 1024 outputs, each run but the first after its report.
  constexpr int kRun = 1024;
  for (int m = 0; m < outputs; m += kRun) {
    if (progress && m > 0) progress(context, int(int64_t(m) * 100 / outputs));
    firDecimateRange(src, dst, n, filter, step, m, std::min(outputs, m + kRun));
  }
  return outputs;
}

int firDecimate(const double* src, double* dst, int n, const DecimationFilter& filter, int step) {
  const int outputs = step > 0 ? n / step : 0;
  firDecimateRange(src, dst, n, filter, step, 0, outputs);
  return outputs;
}
