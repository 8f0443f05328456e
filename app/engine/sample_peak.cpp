#include "sample_peak.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// One pass without an early stop, so that it runs in vectors: the largest
// value is the same in any order, and full scale stands for it on clipping.
double samplePeak(const double* x, int n, double dc, double fullScale, bool* clipped) {
  bool reachedFull = false;
  double peak = 0.0000316f;
  int i = 0;
#if defined(__SSE2__)
  const __m128d full = _mm_set1_pd(fullScale), offset = _mm_set1_pd(dc);
  const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
  __m128d reached = _mm_setzero_pd(), peaks = _mm_set1_pd(peak);
  for (; i + 2 <= n; i += 2) {
    const __m128d v = _mm_loadu_pd(x + i);
    reached = _mm_or_pd(reached, _mm_cmpge_pd(_mm_and_pd(v, magnitude), full));
    // max(a, b) is a > b ? a : b, and b when either is a NaN: std::max(b, a).
    peaks = _mm_max_pd(_mm_and_pd(_mm_sub_pd(v, offset), magnitude), peaks);
  }
  reachedFull = _mm_movemask_pd(reached) != 0;
  double lanes[2];
  _mm_storeu_pd(lanes, peaks);
  peak = std::max(lanes[0], lanes[1]);
#endif
  for (; i < n; ++i) {
    if (std::fabs(x[i]) >= fullScale) reachedFull = true;
    peak = std::max(peak, std::fabs(x[i] - dc));
  }
  *clipped = reachedFull;
  return reachedFull ? fullScale : peak;
}
