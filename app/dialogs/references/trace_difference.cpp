/*
 * Subtracts a second trace from a first, pairing points by index and not by frequency, and rates
 * the result when the first trace has the third-octave length. ComputeTraceDifference builds the
 * dialog's rows and gathers the bands for StcRating; WriteTraceDifference walks the traces again
 * for the file and takes the rating as finished text.
 */
#include "trace_difference.h"

#include "text_export_head.h"

#include <readout_number.h>

namespace {
// Marks a point without data. It is compared for exact equality, so a trace must hold precisely
// this value there.
constexpr double kNoData = 100000.0;
// The reference contour over the 16 bands, relative to its 125 Hz value.
constexpr double kContour[16] = {0, 3, 6, 9, 12, 15, 16, 17, 18, 19, 20, 20, 20, 20, 20, 20};

// The value of point i of a trace, or no data past its end.
double ValueAt(const DifferenceTrace& t, int i) { return t.y && i < t.points ? t.y[i] : kNoData; }
}  // namespace

std::string StcRating(const std::vector<double>& differences, double maximum) {
  if (differences.size() != 16) return "STC = ?";
  // Lowers the contour in 1 dB steps, so the first fit is the highest. Starting above maximum + 8
  // would be pointless, as the 125 Hz band alone would then fall more than 8 short.
  for (double e = maximum + 8; e > -20; e -= 1) {
    double sum = 0;
    bool fits = true;
    for (int i = 0; i < 16 && fits; ++i) {
      const double deficiency = kContour[i] + e - differences[static_cast<size_t>(i)];
      if (deficiency > 8) fits = false;
      if (deficiency > 0) sum += deficiency;
    }
    // The 16 is the contour's height at 500 Hz over 125 Hz. Sixteen differences of 40 fail at e =
    // 25 with a sum of 40 and pass at e = 24 with 30, giving "STC = 40 dB".
    if (fits && sum <= 32) return readout::Format("STC = %.0f dB", e + 16);
  }
  return "STC = ?";
}

TraceDifference ComputeTraceDifference(const DifferenceTrace& first, const DifferenceTrace& second,
                                       int thirdOctaveBands) {
  TraceDifference result;
  if (!first.x || !first.y || !second.y) return result;
  result.filled = true;
  const bool rate = thirdOctaveBands > 0 && first.points == thirdOctaveBands;
  std::vector<double> bands;
  double maximum = -1000.0;
  char row[64];
  for (int i = 0; i < first.points; ++i) {
    const double a = first.y[i], b = ValueAt(second, i);
    // A band without data is not collected, so fewer than 16 reach StcRating and the rating
    // becomes "STC = ?".
    if (a == kNoData || b == kNoData) {
      std::snprintf(row, sizeof row, "%.1f\t***\r\n", first.x[i]);
    } else {
      const double d = a - b;
      std::snprintf(row, sizeof row, "%.1f\t%s\r\n", first.x[i], readout::Format("%+.2f", d).c_str());
      if (rate && first.x[i] >= 125 && first.x[i] <= 4000) {
        bands.push_back(d);
        if (d > maximum) maximum = d;
      }
    }
    result.table += row;
  }
  if (rate) result.stc = StcRating(bands, maximum);
  return result;
}

void WriteTraceDifference(FILE* file, const DifferenceTrace& first, const DifferenceTrace& second,
                          const std::string& comment, const std::string& stc, const CTime& now) {
  std::fprintf(file, "; %s Trace Difference\n", "VEL Quentro");
  std::fputs(CreatedOnLine(now).c_str(), file);
  std::fprintf(file, "; Comment: %s\n;\n", comment.c_str());
  std::fprintf(file, "; %s - %s\n;\n", first.name.c_str(), second.name.c_str());
  if (!stc.empty()) std::fprintf(file, ";\n; %s\n;\n", stc.c_str());
  if (!first.x || !first.y || !second.y) return;
  std::fputs("; Frequency (Hz)\tMagnitude (dB)\n", file);
  for (int i = 0; i < first.points; ++i) {
    const double a = first.y[i], b = ValueAt(second, i);
    if (a == kNoData || b == kNoData)
      std::fprintf(file, "%.1f\t***\n", first.x[i]);
    else
      std::fprintf(file, "%.1f\t%s\n", first.x[i], readout::Format("%.2f", a - b).c_str());
  }
}
