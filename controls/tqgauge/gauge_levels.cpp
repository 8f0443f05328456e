/*
 * Holds the meter's numbers: Update passes new values through the averaging ring, if one is set,
 * and then compares the results with the held peaks. Changing the thresholds touches neither
 * values nor peaks. The threshold list is never empty, which lowest() relies on.
 */
#include "gauge_levels.h"

#include <new>

namespace tqgauge {
namespace {

const short kThirteen[13] = {-3, -6, -9, -12, -15, -18, -24, -30, -36, -48, -60, -78, -96};

// The division drops the fraction, so the last threshold never passes -90: 4 lights step by -22
// and end at -88.
std::vector<short> DefaultThresholds(int count) {
  std::vector<short> t(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    t[static_cast<size_t>(i)] = count == 13 ? kThirteen[i] : static_cast<short>((-90 / count) * (i + 1));
  return t;
}

}  // namespace

// A peak time of -1 makes the initial peaks look long expired, so the first Update normally
// replaces them even with lower values.
GaugeLevels::GaugeLevels() : thresholds_(DefaultThresholds(13)) { peakTimes_.fill(static_cast<time_t>(-1)); }

bool GaugeLevels::SetCount(int count) {
  if (count < 1) return false;
  thresholds_ = DefaultThresholds(count);
  return true;
}

void GaugeLevels::SetFirstSix(const short t[6], short yellow, short red) {
  for (int i = 0; i < 6 && i < count(); ++i) thresholds_[static_cast<size_t>(i)] = t[i];
  yellow_ = yellow;
  red_ = red;
}

bool GaugeLevels::SetAll(int count, const short* given, short yellow, short red) {
  if (!SetCount(count)) return false;
  if (given)
    for (int i = 0; i < count; ++i) thresholds_[static_cast<size_t>(i)] = given[i];
  yellow_ = yellow;
  red_ = red;
  return true;
}

void GaugeLevels::Update(const Six& values, time_t now, long peakDuration) {
  if (ring_.size() <= 1) {
    values_ = values;
  } else {
    const int size = static_cast<int>(ring_.size());
    ring_[static_cast<size_t>(writeIndex_)] = values;
    writeIndex_ = (writeIndex_ + 1) % size;
    if (fill_ < size) ++fill_;
    // Only filled entries count. In a ring of 3, -10 and -20 average to -15; after -30 and -40 the
    // oldest is overwritten and the average is -30.
    for (int v = 0; v < kValueCount; ++v) {
      long sum = 0;
      for (int e = 0; e < fill_; ++e) sum += ring_[static_cast<size_t>(e)][static_cast<size_t>(v)];
      values_[static_cast<size_t>(v)] = static_cast<short>(sum / fill_);
    }
  }
  for (size_t v = 0; v < values_.size(); ++v) {
    const long held = static_cast<long>(difftime(now, peakTimes_[v]));
    // With a duration of 3, a peak set at second 100 survives lower values at 102 and yields at
    // 103. An equal value does not restart the hold.
    if (values_[v] > peaks_[v] || held >= peakDuration) {
      peaks_[v] = values_[v];
      peakTimes_[v] = now;
    }
  }
}

void GaugeLevels::ClearPeaks() { peaks_.fill(-1000); }

bool GaugeLevels::SetAverages(int count) {
  // The index restarts with the ring, as an old one could lie beyond a smaller ring. An empty ring
  // makes Update take values directly.
  ring_.clear();
  ring_.shrink_to_fit();
  writeIndex_ = 0;
  fill_ = 0;
  if (count <= 1) return true;
  try {
    ring_.assign(static_cast<size_t>(count), Six{});
  } catch (const std::bad_alloc&) {
    ring_.clear();
    return false;
  }
  return true;
}

}  // namespace tqgauge
