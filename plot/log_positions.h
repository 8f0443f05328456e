// Positions on a logarithmic axis kept between refreshes: a live trace keeps
// its frequencies from one refresh to the next, so their logarithms need not
// be taken again while the axis and the plot width stay the same.
#pragma once

#include <cstddef>
#include <vector>

namespace tqchart {

// The logical positions of values on a logarithmic axis, as ConvertXY
// computes them, found again by the values themselves and everything the
// conversion depends on.
class LogPositions {
 public:
  struct Axis {
    double logMin, logMax, left, width;
    bool operator==(const Axis&) const = default;
  };

  // The positions of the `count` values at `x` on `axis`, or null when they
  // were not converted lately.
  const int* Find(const double* x, int count, const Axis& axis);
  // Room for the positions of `x` on `axis` (null for a few values only);
  // they count as known after Keep(), so that a conversion that fails half
  // way leaves nothing behind.
  int* Prepare(const double* x, int count, const Axis& axis);
  void Keep();

  // The conversions kept by the calling thread.
  static LogPositions& OfThisThread();

 private:
  struct Entry {
    Axis axis{};
    std::vector<double> values;
    std::vector<int> positions;
    bool valid = false;
    unsigned long used = 0;
  };
  static constexpr size_t kEntries = 8;       // the traces of both graphs share few sets of frequencies
  static constexpr int kFewest = 64;          // fewer values (markers, cursors) cost less than keeping them
  static constexpr int kLargest = 1 << 16;    // the most points a data set holds
  Entry entries_[kEntries];
  Entry* pending_ = nullptr;
  unsigned long clock_ = 0;
};

}  // namespace tqchart
