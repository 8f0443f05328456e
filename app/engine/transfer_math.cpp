/*
 * Turns complex spectra into transfer function traces, one array element per frequency bin. The
 * quotient from ComputeTransfer feeds ComputePhase, whose wrapped degrees can be smoothed or
 * unwrapped, and the unwrapped phase is what ComputeGroupDelay differentiates. The functions share
 * no state; what links them is the marker kNoData, which has to be tested before any arithmetic
 * because it is an ordinary number that would distort a sum.
 */
#include "transfer_math.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "safe_log.h"

namespace {
constexpr double kDegPerRad = 57.29577951307855;
constexpr double kRadPerDeg = 0.017453292519944444;
}  // namespace

void ComputeTransfer(const double* nRe, const double* nIm, const double* dRe, const double* dIm,
                     double* hRe, double* hIm, int n) {
  for (int i = 0; i < n; ++i) {
    if (dRe[i] == kNoData || nRe[i] == kNoData) {
      hRe[i] = hIm[i] = kNoData;
      continue;
    }
    double e = dRe[i] * dRe[i] + dIm[i] * dIm[i];
    // A zero D also makes both numerators zero, so this avoids 0/0; the bin then ends up as 1 + 0j
    // below.
    if (e == 0.0) e = 0.00001;
    const double re = (nRe[i] * dRe[i] + nIm[i] * dIm[i]) / e;
    const double im = (nIm[i] * dRe[i] - nRe[i] * dIm[i]) / e;
    if (re == 0.0 && im == 0.0) {
      hRe[i] = 1.0;
      hIm[i] = 0.0;
    } else {
      hRe[i] = re;
      hIm[i] = im;
    }
  }
}

void ComputePhase(const double* re, const double* im, double* phaseOut, int n) {
  for (int i = 0; i < n; ++i)
    phaseOut[i] = (re[i] == kNoData || im[i] == kNoData) ? kNoData : std::atan2(im[i], re[i]) * kDegPerRad;
}

int smoothingSpan(int smoothingType) {
  switch (smoothingType) {
    case 1: return 3;
    case 2: return 5;
    case 3: return 7;
    case 4: return 9;
    default: return 0;
  }
}

// src and dst must be different arrays, since bin k still reads source bins below k that have
// already been written. The window shrinks at the edges and the sum is divided by the bins really
// used. With span 3, bin 0 finds none and becomes no data, while bin 1 takes the value of bin 2.
void smoothSpan(const double* src, double* dst, int first, int last, int maxIndex, int span) {
  const int half = span / 2;
  for (int k = first; k <= last; ++k) {
    double sum = 0.0;
    int used = 0;
    const int lo = std::max(k - half, 2), hi = std::min(k + half, maxIndex);
    for (int j = lo; j <= hi; ++j) {
      if (src[j] == kNoData) continue;
      sum += src[j];
      ++used;
    }
    dst[k] = used ? sum / used : kNoData;
  }
}

void Smooth(const double* src, double* dst, int n, int smoothingType) {
  const int span = smoothingSpan(smoothingType);
  if (span == 0) {
    if (dst != src) std::copy(src, src + n, dst);
    return;
  }
  smoothSpan(src, dst, 0, n - 1, n - 1, span);
}

// Averaging angles directly fails at the wrap: 179 and -179 would give 0, while their averaged
// cosines and sines give 180. The work arrays allow phaseOut to be phaseIn, and if they can't be
// allocated the phase is passed on unsmoothed.
void SmoothPhase(const double* phaseIn, double* phaseOut, int n, int smoothingType) {
  std::vector<double> c, s, cs, ss;
  try {
    c.resize(n), s.resize(n), cs.resize(n), ss.resize(n);
  } catch (const std::bad_alloc&) {
    if (phaseOut != phaseIn) std::copy(phaseIn, phaseIn + n, phaseOut);
    return;
  }
  for (int i = 0; i < n; ++i) {
    if (phaseIn[i] == kNoData) {
      c[i] = s[i] = kNoData;
    } else {
      c[i] = std::cos(phaseIn[i] * kRadPerDeg);
      s[i] = std::sin(phaseIn[i] * kRadPerDeg);
    }
  }
  Smooth(c.data(), cs.data(), n, smoothingType);
  Smooth(s.data(), ss.data(), n, smoothingType);
  ComputePhase(cs.data(), ss.data(), phaseOut, n);
}

void UnwrapPhase(const double* in, double* out, int n) {
  if (n <= 0) return;
  double b = 0.0;
  int c = -1, a = -1;
  out[0] = in[0];
  for (int i = 1; i < n; ++i) {
    if (in[i] == kNoData) {
      out[i] = kNoData;
    } else if (c < 0) {
      c = i;
      out[i] = in[i] + b;
    } else if (a < 0) {
      a = i;
      out[i] = in[i] + b;
    } else {
      // c and a are the last two valid bins before i. out[c] - b recovers the wrapped value of c,
      // even when in and out are the same array. A jump counts as a wrap only if the next step
      // runs the opposite way: -170, 175, 160 gives f = 345 and g = -15, so b drops by 360 and
      // out[a] becomes -185.
      const double f = in[a] - (out[c] - b);
      const double g = in[i] - in[a];
      if (f > 270.0 && g < 0.0)
        b -= 360.0;
      else if (f < -270.0 && g > 0.0)
        b += 360.0;
      out[a] = in[a] + b;
      c = a;
      a = i;
    }
  }
  // The newest valid bin has had no successor to settle it, so it takes the last offset.
  if (a >= 0) out[a] = in[a] + b;
}

void ComputeGroupDelay(const double* x, const double* u, double* gd, int n) {
  for (int i = 0; i < n; ++i) {
    if (u[i] == kNoData) {
      gd[i] = kNoData;
      continue;
    }
    // Central difference; one-sided at the ends and beside a bin without data.
    int h = i > 0 && u[i - 1] != kNoData ? i - 1 : i;
    // If both neighbours lack data, h and j both stay at i and there is no slope to take.
    int j = i + 1 < n && u[i + 1] != kNoData ? i + 1 : i;
    const double dx = x[j] - x[h];
    if (h == j || dx == 0.0) {
      gd[i] = kNoData;
      continue;
    }
    // The phase of a delay t falls by 360·f·t degrees, so the delay is the
    // negative slope.
    gd[i] = -(u[j] - u[h]) / (dx * 360.0) * 1000.0;
  }
}

void BlankByCoherence(double* array, const double* coherence, double threshold, int n) {
  for (int i = 0; i < n; ++i)
    if (coherence[i] == kNoData || coherence[i] < threshold) array[i] = kNoData;
}

// With a shunt of 10 ohms, u = 0.5 gives 10 ohms, or 5 in the differential topology.
void ConvertToImpedance(double* values, int n, double shunt, bool differential) {
  const double r = shunt < 0.0 ? 0.0 : shunt;
  for (int i = 0; i < n; ++i) {
    const double u = values[i];
    if (u == kNoData) continue;
    if (differential)
      values[i] = r * u;
    else
      values[i] = u == 1.0 ? kNoData : r * u / (1.0 - u);  // no finite impedance at u = 1
  }
}
