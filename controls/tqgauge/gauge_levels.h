// The numbers a level meter keeps: the light thresholds, three pairs of
// values with their held peaks, and the averaging ring.
#pragma once

#include <array>
#include <ctime>
#include <vector>

namespace tqgauge {

constexpr int kValueCount = 6;  // left 1, right 1, left 2, right 2, left 3, right 3
using Six = std::array<short, kValueCount>;

class GaugeLevels {
 public:
  GaugeLevels();

  // The thresholds in dB, top light first, and the yellow and red levels.
  const std::vector<short>& thresholds() const { return thresholds_; }
  int count() const { return static_cast<int>(thresholds_.size()); }
  short yellow() const { return yellow_; }
  short red() const { return red_; }
  short lowest() const { return thresholds_.back(); }

  // A new number of lights with the default thresholds; FALSE (and nothing
  // changed) for a count below 1.
  bool SetCount(int count);
  // Thresholds 0..5 (those that exist) and the yellow and red levels.
  void SetFirstSix(const short t[6], short yellow, short red);
  // A new count with its thresholds copied from `given` (count values; null
  // keeps the defaults); FALSE (and nothing changed) for a count below 1.
  bool SetAll(int count, const short* given, short yellow, short red);

  const Six& values() const { return values_; }
  const Six& peaks() const { return peaks_; }
  void SetValue(int index, short value) { values_[index] = value; }
  void SetPeak(int index, short peak) { peaks_[index] = peak; }
  // Takes six new values (averaged over the ring when it has more than one
  // entry) and updates the held peaks: a peak is replaced by a greater value,
  // or by the value once it was held for peakDuration whole seconds.
  void Update(const Six& values, time_t now, long peakDuration);
  void ClearPeaks();

  // Averaging over `count` updates; FALSE when the ring could not be made
  // (averaging is then off).
  bool SetAverages(int count);

 private:
  std::vector<short> thresholds_;
  short yellow_ = -18;
  short red_ = -6;
  Six values_{0, -95, -5, -5, -5, -5};
  Six peaks_{0, -95, -1000, -1000, -1000, -1000};
  std::array<time_t, kValueCount> peakTimes_;
  std::vector<Six> ring_;
  int writeIndex_ = 0;
  int fill_ = 0;
};

}  // namespace tqgauge
