#include "sliding_decimator.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "fir_decimate.h"

namespace {

// How many values from the start of a and b are the same bit for bit.
int matchingPrefix(const double* a, const double* b, int n) {
  constexpr int kBlock = 64;
  int i = 0;
  while (i + kBlock <= n && std::memcmp(a + i, b + i, kBlock * sizeof(double)) == 0) i += kBlock;
  while (i < n && std::memcmp(a + i, b + i, sizeof(double)) == 0) ++i;
  return i;
}

// The outputs m from first to end - 1 of firDecimate whose taps all lie in the
// samples 0 .. same - 1: c + m·step between taps - 1 and same - 1.
void wholeTapOutputs(int taps, int step, int same, int& first, int& end) {
  const int c = taps / 2 - 1;
  first = (taps - 1 - c + step - 1) / step;
  end = same - 1 - c >= 0 ? (same - 1 - c) / step + 1 : 0;
}

}  // namespace

void SlidingDecimator::Allocate(int n, int step) {
  haveLast = false;
  lastIn.assign(size_t(std::max(0, n)), 0.0);
  lastOut.assign(size_t(step > 0 ? std::max(0, n) / step : 0), 0.0);
  lastH.reserve(256);  // the longest filter has 192 taps
}

void SlidingDecimator::Free() {
  haveLast = false;
  std::vector<double>().swap(lastIn);
  std::vector<double>().swap(lastOut);
  std::vector<double>().swap(lastH);
}

int SlidingDecimator::FindShift(const double* src, int n, int taps, int step, int granule, int& same) const {
  same = 0;
  const long long unit = std::lcm<long long>(step, granule);
  int best = 0, bestReused = 0;
  // Each candidate that agrees in its first sample costs a comparison of up to
  // the whole frame: a few are enough to find the frame's move.
  int compared = 0;
  for (long long s = unit; s < n && compared < 4; s += unit) {
    const int shift = int(s);
    if (std::memcmp(src, lastIn.data() + shift, sizeof(double)) != 0) continue;
    ++compared;
    const int match = matchingPrefix(src, lastIn.data() + shift, n - shift);
    int first = 0, end = 0;
    wholeTapOutputs(taps, step, match, first, end);
    if (end - first > bestReused) {
      best = shift;
      bestReused = end - first;
      same = match;
    }
    // A later shift holds fewer of the last frame's samples.
    if (match + taps >= n - shift) break;
  }
  return best;
}

bool SlidingDecimator::SameFilter(const DecimationFilter& filter) const {
  return size_t(std::max(0, filter.taps)) == lastH.size() && filter.h.size() >= lastH.size() &&
         std::memcmp(filter.h.data(), lastH.data(), lastH.size() * sizeof(double)) == 0;
}

int SlidingDecimator::Decimate(const double* src, double* dst, int n, const DecimationFilter& filter, int step,
                               int granule) {
  const int outputs = step > 0 ? n / step : 0;
  int shift = 0, same = 0;
  if (haveLast && granule > 0 && n == lastN && step == lastStep && SameFilter(filter))
    shift = FindShift(src, n, filter.taps, step, granule, same);
  if (shift > 0) {
    int first = 0, end = 0;
    wholeTapOutputs(filter.taps, step, same, first, end);
    const int moved = shift / step;
    first = std::min(first, outputs);
    end = std::max(first, std::min(end, outputs - moved));
    firDecimateRange(src, dst, n, filter, step, 0, first);
    std::copy(lastOut.data() + first + moved, lastOut.data() + end + moved, dst + first);
    firDecimateRange(src, dst, n, filter, step, end, outputs);
    summed = outputs - (end - first);
  } else {
    firDecimate(src, dst, n, filter, step);
    summed = outputs;
  }
  haveLast = n >= 0 && size_t(n) <= lastIn.size() && size_t(outputs) <= lastOut.size();
  if (haveLast) {
    std::copy(src, src + n, lastIn.data());
    std::copy(dst, dst + outputs, lastOut.data());
    lastN = n;
    lastStep = step;
    lastH.assign(filter.h.begin(), filter.h.begin() + std::min<size_t>(size_t(std::max(0, filter.taps)), filter.h.size()));
  }
  return outputs;
}
