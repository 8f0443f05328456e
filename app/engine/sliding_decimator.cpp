#include "sliding_decimator.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "fir_decimate.h"

namespace {

constexpr int kBlock = 64;

// How many values from the start of a and b are the same bit for bit.
int matchingPrefix(const double* a, const double* b, int n) {
  int i = 0;
  while (i + kBlock <= n && std::memcmp(a + i, b + i, kBlock * sizeof(double)) == 0) i += kBlock;
  while (i < n && std::memcmp(a + i, b + i, sizeof(double)) == 0) ++i;
  return i;
}

// The first index of the run of values, ending at end, that are the same bit
// for bit in a and b.
int matchingRunStart(const double* a, const double* b, int end) {
  int i = end;
  while (i >= kBlock && std::memcmp(a + i - kBlock, b + i - kBlock, kBlock * sizeof(double)) == 0) i -= kBlock;
  while (i > 0 && std::memcmp(a + i - 1, b + i - 1, sizeof(double)) == 0) --i;
  return i;
}

// The outputs m from first to end - 1 of firDecimate whose taps all lie in the
// samples from .. to - 1: c + m·step between from + taps - 1 and to - 1.
void wholeTapOutputs(int taps, int step, int from, int to, int& first, int& end) {
  const int c = taps / 2 - 1;
  first = (from + taps - 1 - c + step - 1) / step;
  end = to - 1 - c >= 0 ? (to - 1 - c) / step + 1 : 0;
}

}  // namespace

void SlidingDecimator::Allocate(int samples, int by) {
  haveLast = false;
  n = std::max(0, samples);
  step = std::max(1, by);
  cur = 0;
  for (int i = 0; i < 2; ++i) {
    in[i].assign(size_t(n), 0.0);
    out[i].assign(size_t(n / step), 0.0);
  }
  lastH.reserve(256);  // the longest filter has 192 taps
}

void SlidingDecimator::Free() {
  haveLast = false;
  n = 0;
  for (int i = 0; i < 2; ++i) {
    std::vector<double>().swap(in[i]);
    std::vector<double>().swap(out[i]);
  }
  std::vector<double>().swap(lastH);
}

int SlidingDecimator::FindShift(const double* src, const double* last, int taps, int granule, int& from,
                                int& to) const {
  from = to = 0;
  const long long unit = std::lcm<long long>(step, granule);
  int best = 0, bestReused = 0;
  // Each candidate that agrees in the middle of the overlap costs a comparison
  // of up to the whole frame: a few are enough to find the frame's move.
  int compared = 0;
  for (long long s = unit; s < n && compared < 4; s += unit) {
    const int shift = int(s);
    const double* moved = last + shift;
    // The run of equal samples around the middle of the overlap: the start of a
    // decimated stream differs where its first outputs met fewer taps.
    const int middle = (n - shift) / 2;
    if (std::memcmp(src + middle, moved + middle, sizeof(double)) != 0) continue;
    ++compared;
    const int runFrom = matchingRunStart(src, moved, middle);
    const int runTo = middle + matchingPrefix(src + middle, moved + middle, n - shift - middle);
    int first = 0, end = 0;
    wholeTapOutputs(taps, step, runFrom, runTo, first, end);
    if (end - first > bestReused) {
      best = shift;
      bestReused = end - first;
      from = runFrom;
      to = runTo;
    }
    // A later shift holds fewer of the last frame's samples.
    if (runTo - runFrom + 2 * taps >= n - shift) break;
  }
  return best;
}

bool SlidingDecimator::SameFilter(const DecimationFilter& filter) const {
  return size_t(std::max(0, filter.taps)) == lastH.size() && filter.h.size() >= lastH.size() &&
         std::memcmp(filter.h.data(), lastH.data(), lastH.size() * sizeof(double)) == 0;
}

int SlidingDecimator::Decimate(const DecimationFilter& filter, int granule) {
  const double* src = in[cur].data();
  const double* last = in[1 - cur].data();
  double* dst = out[cur].data();
  const double* lastDst = out[1 - cur].data();
  const int outputs = n / step;
  int shift = 0, from = 0, to = 0;
  if (haveLast && granule > 0 && SameFilter(filter)) shift = FindShift(src, last, filter.taps, granule, from, to);
  if (shift > 0) {
    int first = 0, end = 0;
    wholeTapOutputs(filter.taps, step, from, to, first, end);
    const int moved = shift / step;
    first = std::min(first, outputs);
    end = std::max(first, std::min(end, outputs - moved));
    firDecimateRange(src, dst, n, filter, step, 0, first);
    std::copy(lastDst + first + moved, lastDst + end + moved, dst + first);
    firDecimateRange(src, dst, n, filter, step, end, outputs);
    summed = outputs - (end - first);
  } else {
    firDecimate(src, dst, n, filter, step);
    summed = outputs;
  }
  lastH.assign(filter.h.begin(), filter.h.begin() + std::min<size_t>(size_t(std::max(0, filter.taps)), filter.h.size()));
  haveLast = true;
  cur = 1 - cur;
  return outputs;
}
