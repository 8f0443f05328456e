// The averaging record of one averaged per-bin quantity and the routine that
// advances it by one frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Averaging types of averageBins.
enum AverageType {
  kAvgHistoryOnly = 0,   // history only, values unchanged
  kAvgMovingLinear = 1,  // moving sum over the ring, output accum / count
  kAvgMovingDb = 2,      // as 1, output 10·log10(accum / count)
  kAvgExpLinear = 3,     // exponential by elapsed time, output accum
  kAvgExpPowerOfDb = 4,  // input in dB taken as power first, output 10·log10(accum)
  kAvgExpDb = 5,         // exponential, output 10·log10(accum)
  kAvgInfLinear = 6,     // cumulative, output accum / count
  kAvgInfDb = 7,         // cumulative, output 10·log10(accum / count)
};

// The ring of each bin is stored slot by slot: slot s of every bin, then slot
// s + 1, so that one frame's update of all bins walks memory in order.
struct AverageState {
  std::vector<uint32_t> times;  // per ring slot and bin (At): tick count when written
  std::vector<double> hist;     // per ring slot and bin (At): the value written
  int32_t type = 0;             // type given to NewAverage (informational)
  float tc = 0.0f;              // time constant in seconds
  uint16_t depth = 0;           // frames in the ring
  std::vector<uint16_t> counts; // per bin: values averaged so far
  std::vector<uint16_t> index;  // per bin: ring slot to write next
  int32_t resetFlag = 0;
  std::vector<double> accum;    // per bin: running sum or running average

  // Sizes every array for numBins bins of depth frames, zeroed. False (and the
  // record left empty) when the memory cannot be had.
  bool Allocate(int numBins, int frames);
  void Free();
  bool HasArrays() const { return !counts.empty(); }
  int NumBins() const { return int(counts.size()); }
  // Where bin `bin` keeps ring slot `slot` in times and hist.
  size_t At(int bin, int slot) const { return size_t(slot) * counts.size() + size_t(bin); }
};

// Counts, index and accum to 0 for every bin, resetFlag 1; history is kept.
void ClearAverage(AverageState* state);

// What one averaging call needs of the program's state.
struct AverageClock {
  uint32_t now = 0;            // millisecond tick count, read once per frame
  bool instantaneous = false;  // the display shows this frame's value (averages keep running)
};

// Advances the record by one frame of n values and writes the averaged values
// back in place. instOut (optional) receives this frame's level in dB for the dB
// types 2, 5 and 7; bins whose mask value is exactly the no-data marker are not
// fed. tc is the time constant in seconds of the exponential types.
void averageBins(double* values, double* instOut, const double* mask, AverageState* state, int n,
                 int type, float tc, const AverageClock& clock);
