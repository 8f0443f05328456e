// The application's frequency tables: the five fractional-octave band tables,
// the 16-points-per-octave axis of older banded references and the
// fixed-points-per-octave layouts of 44100, 48000 and 96000 Hz with their point
// frequencies. Built once at start-up.
#pragma once

#include "band_table.h"
#include "fppo_layout.h"

// Where a band file that cannot be used is reported (the application shows the
// message "The file '%1' cannot be opened or is corrupt.\n\n%2").
class CFileErrorReporter {
 public:
  virtual ~CFileErrorReporter() = default;
  virtual void ReportFileError(const char* path, const char* reason) = 0;
};

class COctaveTables {
 public:
  enum { kOctave = 0, kThird = 1, kSixth = 2, kTwelfth = 3, kTwentyFourth = 4 };
  static constexpr int kAxis16Points = 161;

  // Reads "System\octave1.frq", "octave3.frq" and "octave6.frq" below the
  // program folder (which ends with its separator) and builds every table.
  // 1 on success; 0 after reporting the first file that cannot be used.
  int initializeoctaves(const char* programDir, CFileErrorReporter* reporter);

  BandTable bands[5];
  double axis16[kAxis16Points] = {};

  // The layout and the 241 point frequencies for a sample rate: 48000, 96000,
  // else the 44100 one.
  const FppoLayout& LayoutFor(unsigned rate) const { return layouts[slotOf(rate)]; }
  const double* FreqsFor(unsigned rate) const { return freqs[slotOf(rate)]; }

 private:
  static int slotOf(unsigned rate) { return rate == 48000 ? 1 : rate == 96000 ? 2 : 0; }
  void buildAxis16();

  FppoLayout layouts[3];
  double freqs[3][kFppoPoints] = {};
};
