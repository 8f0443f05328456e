/*
 * Keeps a separate running average for each spectral bin and advances them all one frame at a
 * time. Allocate sizes the record, averageBins feeds it and overwrites the caller's values with
 * the result, and ClearAverage restarts it without releasing memory. Each bin has its own count
 * and ring position, because masked bins skip frames and fall out of step with the others.
 */
#include "average_state.h"

#include <cmath>
#include <algorithm>
#include <new>

#include "safe_log.h"

bool AverageState::Allocate(int numBins, int frames) {
  Free();
  try {
    const size_t slots = size_t(numBins) * size_t(frames);
    times.assign(slots, 0);
    hist.assign(slots, 0.0);
    counts.assign(size_t(numBins), 0);
    index.assign(size_t(numBins), 0);
    accum.assign(size_t(numBins), 0.0);
  } catch (const std::bad_alloc&) {
    Free();
    return false;
  }
  // Set last, so a failed allocation leaves depth 0 and averageBins returns at once.
  depth = uint16_t(frames);
  return true;
}

void AverageState::Free() {
  // Swapping with an empty vector gives the memory back, which clear() would not.
  std::vector<uint32_t>().swap(times);
  std::vector<double>().swap(hist);
  std::vector<uint16_t>().swap(counts);
  std::vector<uint16_t>().swap(index);
  std::vector<double>().swap(accum);
  depth = 0;
}

// History can stay because a zero count keeps it from being read: moving types subtract only once
// the ring is full, and exponential types start afresh from the first value.
void ClearAverage(AverageState* state) {
  std::fill(state->counts.begin(), state->counts.end(), 0);
  std::fill(state->index.begin(), state->index.end(), 0);
  std::fill(state->accum.begin(), state->accum.end(), 0.0);
  state->resetFlag = 1;
}

namespace {

constexpr uint16_t kMaxCount = 65535;

// kAvgExpPowerOfDb is left out because its values arrive in dB already.
bool isDbType(int type) { return type == kAvgMovingDb || type == kAvgExpDb || type == kAvgInfDb; }

double db(double power) { return 10.0 * safeLog10(power); }

}  // namespace

void averageBins(double* values, double* instOut, const double* mask, AverageState* s, int n,
                 int type, float tc, const AverageClock& clock) {
  const int depth = s->depth;
  if (depth <= 1 && !mask && (type == kAvgMovingLinear || type == kAvgMovingDb)) return;
  // A record without history (memory never granted) averages nothing.
  if (depth < 1 || s->NumBins() < n) return;
  const uint32_t t = clock.now;

  for (int i = 0; i < n; ++i) {
    const int c = s->index[i];
    if (!(mask && mask[i] == kNoData)) {
      const double received = values[i];
      double x = received;
      switch (type) {
        case kAvgMovingLinear:
        case kAvgMovingDb:
          s->accum[i] += x;
          // Drops the oldest value before its slot is overwritten below. With depth 3 and inputs
          // 2, 4, 6, 8 the sum goes 12, 20, 18, and the output is 6.
          if (s->counts[i] >= depth) s->accum[i] -= s->hist[s->At(i, c)];
          // Powers are never negative; keep the running sum from drifting below
          // zero by cancellation, which would make the logarithm undefined.
          if (type == kAvgMovingDb && s->accum[i] < 0.0) s->accum[i] = 0.0;
          break;
        case kAvgExpPowerOfDb:
          x = std::pow(10.0, x / 10.0);
          [[fallthrough]];
        case kAvgExpLinear:
        case kAvgExpDb:
          if (s->counts[i] == 0) {
            s->accum[i] = x;
          } else {
            // Unsigned subtraction stays right when the tick count wraps.
            const uint32_t dt = t - s->times[s->At(i, 0)];
            // With tc 0.25 s and 250 ms elapsed, w is about 0.37, so the new value weighs 0.63.
            const double w = std::exp(-double(dt) / (1000.0 * tc));
            s->accum[i] = w * s->accum[i] + (1.0 - w) * x;
          }
          break;
        case kAvgInfLinear:
        case kAvgInfDb:
          if (s->counts[i] < kMaxCount) {
            s->accum[i] += x;
            ++s->counts[i];
          } else {
            // Past the 16-bit count the sum keeps the mean of a count of 65535.
            s->accum[i] += x - s->accum[i] / kMaxCount;
          }
          break;
        default:
          break;
      }
      if (s->counts[i] < depth) ++s->counts[i];
      s->hist[s->At(i, c)] = received;
      s->times[s->At(i, c)] = t;
      s->index[i] = uint16_t((c + 1) % depth);
    }
    // A masked bin that was fed earlier goes on to show its held average; one never fed keeps its
    // input value.
    if (s->counts[i] == 0) continue;
    // Must run before values[i] is replaced by the average.
    if (instOut && isDbType(type)) instOut[i] = db(values[i]);
    if (clock.instantaneous) {
      if (isDbType(type)) values[i] = instOut ? instOut[i] : db(values[i]);
      continue;
    }
    switch (type) {
      case kAvgMovingLinear:
      case kAvgInfLinear: values[i] = s->accum[i] / s->counts[i]; break;
      case kAvgMovingDb:
      case kAvgInfDb: values[i] = db(s->accum[i] / s->counts[i]); break;
      case kAvgExpLinear: values[i] = s->accum[i]; break;
      case kAvgExpPowerOfDb:
      case kAvgExpDb: values[i] = db(s->accum[i]); break;
      default: break;
    }
  }
}
