/*
 * Turns band edges in Hz into one weight per band and reachable bin. Fit returns at once when Fits
 * finds the kept edges, bin count and bin width unchanged; otherwise it rebuilds the whole list,
 * each band's weights lying in one run from its offset.
 */
#include "band_weights.h"

#include <algorithm>
#include <cmath>

#include "band_table.h"
#include "window_share.h"

// The sizes are compared before the edges, and the edges exactly, so the slightest change in one
// rebuilds the weights.
bool BandWeights::Fits(const BandTable& table, int bins, double binWidth) const {
  return bins == bins_ && binWidth == binWidth_ && size_t(table.count) == low_.size() &&
         std::equal(low_.begin(), low_.end(), table.low) && std::equal(high_.begin(), high_.end(), table.high);
}

void BandWeights::Fit(const BandTable& table, int bins, double binWidth) {
  if (Fits(table, bins, binWidth)) return;
  bins_ = bins;
  binWidth_ = binWidth;
  low_.assign(table.low, table.low + table.count);
  high_.assign(table.high, table.high + table.count);
  bands_.assign(table.count, Band{});
  weights_.clear();
  lowest_ = bins;
  highest_ = 0;
  for (int i = 0; i < table.count; ++i) {
    const double lo = table.low[i] / binWidth, hi = table.high[i] / binWidth;
    Band& b = bands_[size_t(i)];
    // Edges at bins 100.5 and 130.2 give bins 89 to 141, of which 113 to 118 count whole; bin 0 is
    // left out.
    b.first = std::max(1, int(std::floor(lo - 11.0)));
    b.end = std::min(bins - 1, int(std::ceil(hi + 11.0)));
    b.at = weights_.size();
    for (int k = b.first; k < b.end; ++k) {
      // A bin wholly inside the band counts whole (times 1, which is exact).
      weights_.push_back(k - 12 > lo && k + 12 < hi
                             ? 1.0
                             : windowShare(std::max(k - 12.0, lo) - k, std::min(k + 12.0, hi) - k));
    }
    if (b.first < b.end) {
      lowest_ = std::min(lowest_, b.first);
      highest_ = std::max(highest_, b.end);
    }
  }
  if (lowest_ > highest_) lowest_ = highest_ = 0;
}
