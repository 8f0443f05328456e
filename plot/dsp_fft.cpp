// The complex FFT and the real FFT over a complex one of half the size.
#include "chart_internal.h"
#include "dsp.h"

#include <cmath>
#include <new>
#include <utility>
#include <vector>

namespace tqchart {

namespace {

constexpr double kTwoPi = 6.283185307179586;

void BitReverse(double* re, double* im, int n) {
  for (int i = 1, j = 0; i < n; ++i) {
    int bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) {
      std::swap(re[i], re[j]);
      std::swap(im[i], im[j]);
    }
  }
}

// The unscaled forward transform with the kernel e^(+j...).
void Forward(double* re, double* im, int n) {
  BitReverse(re, im, n);
  std::vector<double> cosines(static_cast<size_t>(n / 2)), sines(static_cast<size_t>(n / 2));
  for (int k = 0; k < n / 2; ++k) {
    cosines[k] = std::cos(kTwoPi * k / n);
    sines[k] = std::sin(kTwoPi * k / n);
  }
  for (int len = 2; len <= n; len <<= 1) {
    const int half = len / 2, step = n / len;
    for (int start = 0; start < n; start += len) {
      for (int k = 0; k < half; ++k) {
        const double wr = cosines[k * step], wi = sines[k * step];
        const int a = start + k, b = a + half;
        const double tr = re[b] * wr - im[b] * wi, ti = re[b] * wi + im[b] * wr;
        re[b] = re[a] - tr;
        im[b] = im[a] - ti;
        re[a] += tr;
        im[a] += ti;
      }
    }
  }
}

bool ReportSize(const char* operation) {
  ErrHdlr(31, 2, operation);
  return false;
}

}  // namespace

bool IsPowerOfTwo(int n, int least) { return n >= least && (n & (n - 1)) == 0; }

bool ComplexTransform(double* re, double* im, int n, bool inverse) {
  try {
    if (!inverse) {
      Forward(re, im, n);
      return true;
    }
    for (int i = 0; i < n; ++i) {
      re[i] /= n;
      im[i] = -im[i] / n;
    }
    Forward(re, im, n);
    for (int i = 0; i < n; ++i) im[i] = -im[i];
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace tqchart

using namespace tqchart;

int WGComplexFFT(double* re, double* im, int n, BOOL inverse) {
  if (!IsPowerOfTwo(n, 1)) return ReportSize("WGComplexFFT");
  if (!re || !im) return 0;
  return ComplexTransform(re, im, n, inverse != 0) ? 1 : 0;
}

// The n samples are taken as n/2 complex points (even samples real, odd ones
// imaginary); one transform of those and a split step give bins 0..n/2.
int WGRealFFT(double* x, double* y, int n, BOOL inverse) {
  if (!IsPowerOfTwo(n, 2)) return ReportSize("WGRealFFT");
  if (!x || !y) return 0;
  const int h = n / 2;
  try {
    std::vector<double> zr(static_cast<size_t>(h)), zi(static_cast<size_t>(h));
    if (!inverse) {
      for (int m = 0; m < h; ++m) {
        zr[m] = x[2 * m];
        zi[m] = x[2 * m + 1];
      }
      if (!ComplexTransform(zr.data(), zi.data(), h, false)) return 0;
      for (int k = 0; k <= h; ++k) {
        const int a = k % h, b = (h - k) % h;
        // Even and odd halves: E = (Z[k] + conj Z[h-k]) / 2, O = (Z[k] - conj Z[h-k]) / 2j.
        const double er = (zr[a] + zr[b]) / 2, ei = (zi[a] - zi[b]) / 2;
        const double orr = (zi[a] + zi[b]) / 2, oi = -(zr[a] - zr[b]) / 2;
        const double wr = std::cos(kTwoPi * k / n), wi = std::sin(kTwoPi * k / n);
        x[k] = er + wr * orr - wi * oi;
        y[k] = ei + wr * oi + wi * orr;
      }
      for (int k = 1; k < h; ++k) {
        x[n - k] = x[k];
        y[n - k] = -y[k];
      }
      return 1;
    }
    for (int k = 0; k < h; ++k) {
      // X[k + h] is the conjugate of X[h - k] in the spectrum of real samples.
      const double ar = x[k], ai = y[k], cr = x[h - k], ci = -y[h - k];
      const double er = (ar + cr) / 2, ei = (ai + ci) / 2;
      const double dr = (ar - cr) / 2, di = (ai - ci) / 2;
      const double wr = std::cos(kTwoPi * k / n), wi = -std::sin(kTwoPi * k / n);
      const double orr = dr * wr - di * wi, oi = dr * wi + di * wr;
      zr[k] = er - oi;
      zi[k] = ei + orr;
    }
    if (!ComplexTransform(zr.data(), zi.data(), h, true)) return 0;
    for (int m = 0; m < h; ++m) {
      x[2 * m] = zr[m];
      x[2 * m + 1] = zi[m];
    }
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
