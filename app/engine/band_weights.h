// How much of each bin's power falls into each band of a band table: the data
// window spreads a bin over 12 bins either side, so bins near a band's edges
// count in part. The weights depend only on the band edges, the number of bins
// and the bin width; they are worked out once and kept while those stay.
#pragma once

#include <cstddef>
#include <vector>

struct BandTable;

class BandWeights {
 public:
  // Makes the weights fit the table, bin count and bin width (Hz); cheap when they already do.
  void Fit(const BandTable& table, int bins, double binWidth);

  struct Band {
    int first = 0, end = 0;  // the bins [first, end) that can reach the band
    size_t at = 0;           // where their weights start in Weights()
  };
  const std::vector<Band>& Bands() const { return bands_; }
  const double* Weights() const { return weights_.data(); }
  // The bins any band can reach: [lowest, highest).
  int Lowest() const { return lowest_; }
  int Highest() const { return highest_; }

 private:
  bool Fits(const BandTable& table, int bins, double binWidth) const;

  int bins_ = -1;
  double binWidth_ = 0.0;
  std::vector<double> low_, high_;  // the edges the weights were worked out for
  std::vector<Band> bands_;
  std::vector<double> weights_;
  int lowest_ = 0, highest_ = 0;
};
