// The band-by-band difference of two traces, with a sound transmission class
// rating when the traces are the 16 third-octave bands 125 Hz to 4 kHz.
#pragma once

#include <afx/CTime.h>

#include <cstdio>
#include <string>
#include <vector>

struct DifferenceTrace {
  std::string name;
  const double* x = nullptr;
  const double* y = nullptr;
  int points = 0;
};

struct TraceDifference {
  bool filled = false;  // the traces had the arrays the table needs
  std::string table;    // "freq\tdiff\r\n" rows as the dialog lists them
  std::string stc;      // "" without third-octave bands, "STC = ?" without a fit
};

// The rating of up to 16 band differences (125 Hz to 4 kHz): "STC = %.0f dB",
// or "STC = ?" when no contour fits or bands are missing.
std::string StcRating(const std::vector<double>& differences, double maximum);
// first - second per point of the first trace; the STC when the first trace
// has as many points as the third-octave table (thirdOctaveBands).
TraceDifference ComputeTraceDifference(const DifferenceTrace& first, const DifferenceTrace& second,
                                       int thirdOctaveBands);
// The text file: head, the names, the STC line and the rows.
void WriteTraceDifference(FILE* file, const DifferenceTrace& first, const DifferenceTrace& second,
                          const std::string& comment, const std::string& stc, const CTime& now);
