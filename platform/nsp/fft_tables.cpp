#include "fft_tables.h"

#include <cmath>
#include <mutex>
#include <new>

#include "tqnsp.h"

namespace tqnsp {
namespace {

std::mutex cacheLock;
std::shared_ptr<const FftTables> cache[NSP_MaxOrder + 1];

// e^(+j 2 pi k / n) for any k < n (n a power of two). Only the first eighth of
// the circle is computed; the rest follows by symmetry, which also keeps the
// values exact where they are 0, 1 or 1/sqrt(2). Within the eighth, every 64th
// value comes from cos/sin and the ones between from rotating it in extended
// precision, which keeps them within rounding of the exact values.
class UnitCircle {
 public:
  explicit UnitCircle(uint32_t n) : n_(n), quarter_(n / 4), eighth_(n / 8) {
    while ((uint32_t(1) << quarterShift_) < quarter_) ++quarterShift_;
    if (n < 4) {
      for (uint32_t k = 0; k < n; ++k) {
        c_.push_back(std::cos(2.0 * M_PI * k / n));
        s_.push_back(k == 1 && n == 2 ? 0.0 : std::sin(2.0 * M_PI * k / n));  // sin(pi) is 0
      }
      return;
    }
    const uint32_t stored = eighth_ + 1;
    c_.resize(stored);
    s_.resize(stored);
    const long double step = 2.0L * 3.14159265358979323846264338327950288L / n;
    const long double stepC = std::cos(step), stepS = std::sin(step);
    for (uint32_t k = 0; k < stored; k += 64) {
      long double c = std::cos(step * k), s = std::sin(step * k);
      for (uint32_t j = k; j < stored && j < k + 64; ++j) {
        c_[j] = double(c);
        s_[j] = double(s);
        const long double next = c * stepC - s * stepS;
        s = s * stepC + c * stepS;
        c = next;
      }
    }
  }

  void At(uint32_t k, double &c, double &s) const {
    if (n_ < 4) {
      c = c_[k];
      s = s_[k];
      return;
    }
    const uint32_t turns = k >> quarterShift_, r = k & (quarter_ - 1);
    const double c0 = r <= eighth_ ? c_[r] : s_[quarter_ - r];
    const double s0 = r <= eighth_ ? s_[r] : c_[quarter_ - r];
    switch (turns) {
      case 0: c = c0; s = s0; break;
      case 1: c = -s0; s = c0; break;
      case 2: c = -c0; s = -s0; break;
      default: c = s0; s = -c0; break;
    }
  }

 private:
  uint32_t n_, quarter_, eighth_;
  int quarterShift_ = 0;
  std::vector<double> c_, s_;
};

std::shared_ptr<const FftTables> Build(int order) {
  auto t = std::make_shared<FftTables>();
  const uint32_t m = uint32_t(1) << order;
  t->order = order;
  t->points = m;

  // rev(i) is rev(i / 2) shifted down one bit, with the low bit of i on top.
  t->reversed.assign(m, 0);
  for (uint32_t i = 1; i < m; ++i)
    t->reversed[i] = (t->reversed[i >> 1] >> 1) | ((i & 1u) << (order - 1));

  // Powers of W_2M: the real split uses them directly, the stages every second one.
  const UnitCircle circle(2 * m);
  double c, s;

  t->stageTwiddles.reserve(m);
  // Radix-4 stages start at L = 2 after a radix-2 pass when the order is odd.
  for (uint32_t len = (order & 1) ? 2 : 1; len * 4 <= m; len *= 4) {
    const uint32_t step = 2 * m / (4 * len);  // W_4L^j = W_2M^(j * step)
    const size_t first = t->stageTwiddles.size();
    t->stageTwiddles.resize(first + 2 * len);
    double *re = &t->stageTwiddles[first], *im = re + len;
    for (uint32_t j = 0; j < len; ++j) {
      circle.At(j * step, c, s);
      re[j] = c;
      im[j] = -s;
    }
  }

  t->realRe.resize(m / 2 + 1);
  t->realIm.resize(m / 2 + 1);
  for (uint32_t k = 0; k <= m / 2; ++k) {
    circle.At(k, c, s);
    t->realRe[k] = c;
    t->realIm[k] = -s;
  }
  return t;
}

}  // namespace

std::shared_ptr<const FftTables> GetFftTables(int order) {
  std::lock_guard<std::mutex> hold(cacheLock);
  if (!cache[order]) {
    try {
      cache[order] = Build(order);
    } catch (const std::bad_alloc &) {
      return nullptr;
    }
  }
  return cache[order];
}

void ReleaseFftTables(int order) {
  std::lock_guard<std::mutex> hold(cacheLock);
  cache[order].reset();
}

}  // namespace tqnsp
