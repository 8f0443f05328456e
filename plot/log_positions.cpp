// The last few conversions of values to positions on a logarithmic axis.
#include "log_positions.h"

#include <algorithm>
#include <cstring>

namespace tqchart {

// A match has to agree on axis, count and every byte of the values. The pointer belongs to the
// entry, so a later Prepare on this thread may overwrite it.
const int* LogPositions::Find(const double* x, int count, const Axis& axis) {
  pending_ = nullptr;
  if (count < kFewest) return nullptr;
  for (Entry& e : entries_) {
    if (!e.valid || !(e.axis == axis) || e.values.size() != size_t(count)) continue;
    if (std::memcmp(e.values.data(), x, sizeof(double) * size_t(count)) != 0) continue;
    e.used = ++clock_;
    return e.positions.data();
  }
  return nullptr;
}

int* LogPositions::Prepare(const double* x, int count, const Axis& axis) {
  pending_ = nullptr;
  if (count < kFewest || count > kLargest) return nullptr;
  // Entries that are not valid sort first, so a free one is taken before the least recently used.
  Entry* oldest = std::min_element(std::begin(entries_), std::end(entries_), [](const Entry& a, const Entry& b) {
    return a.valid != b.valid ? !a.valid : a.used < b.used;
  });
  // Find skips the entry until Keep, while the caller is still filling in positions.
  oldest->valid = false;
  oldest->axis = axis;
  oldest->values.assign(x, x + count);
  oldest->positions.resize(size_t(count));
  pending_ = oldest;
  return oldest->positions.data();
}

// Does nothing after a Find or a refused Prepare, since both clear pending_.
void LogPositions::Keep() {
  if (!pending_) return;
  pending_->valid = true;
  pending_->used = ++clock_;
  pending_ = nullptr;
}

LogPositions& LogPositions::OfThisThread() {
  thread_local LogPositions kept;
  return kept;
}

}  // namespace tqchart
