/*
 * Rates octave-band levels against a family of noise curves and writes the result as text.
 * ncTraceLevels picks eight bands out of a display trace, and ncRatingOf turns them into one
 * number. ncTableRows and ncRatingText format the levels and the number, and ncRatingFileText
 * joins both under a commented heading. A single marker value stands for a missing band
 * throughout, from the trace to the printed table.
 */
#include "nc_rating.h"

#include "ka_trace.h"

#include <readout_number.h>

#include <algorithm>
#include <cstdio>

namespace {
// Compared for exact equality, so a level without data must carry this value unchanged, with no
// offset added.
constexpr double kNoData = 100000.0;
}  // namespace

// Row order must match kNcCurveNumbers and rise from quiet to loud, because ncRatingOf searches
// from the last row down.
double kNcCurveLevels[kNcCurveCount][kNcBands] = {
    {47, 36, 29, 22, 17, 14, 12, 11}, {51, 40, 33, 26, 22, 19, 17, 16}, {54, 44, 37, 31, 27, 24, 22, 21},
    {57, 48, 41, 35, 31, 29, 28, 27}, {60, 52, 45, 40, 36, 34, 33, 32}, {64, 56, 50, 45, 41, 39, 38, 37},
    {67, 60, 54, 49, 46, 44, 43, 42}, {71, 64, 58, 54, 51, 49, 48, 47}, {74, 67, 62, 58, 56, 54, 53, 52},
    {77, 71, 67, 63, 61, 59, 58, 57}, {80, 75, 71, 68, 66, 64, 63, 62}};
double kNcBandCentres[kNcBands] = {63, 125, 250, 500, 1000, 2000, 4000, 8000};
const int kNcCurveNumbers[kNcCurveCount] = {15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65};

// Example: 50 dB at 1000 Hz, with the other bands low, stays under NC-50 (51 dB) but exceeds NC-45
// (46 dB) by 4, giving 49. A level exactly on a curve does not exceed it, and with no data in any
// band the result is 0.
double ncRatingOf(const double* levels) {
  for (int curve = kNcCurveCount - 1; curve >= 0; --curve) {
    bool any = false;
    double largest = 0.0;
    for (int band = 0; band < kNcBands; ++band) {
      if (levels[band] == kNoData) continue;
      const double excess = levels[band] - kNcCurveLevels[curve][band];
      if (!any || excess > largest) largest = excess;
      any = true;
    }
    if (any && largest > 0.0) return kNcCurveNumbers[curve] + largest;
  }
  return 0.0;
}

void ncTraceLevels(const CKaTrace* trace, double* levels) {
  constexpr size_t kFirstBand = 2;  // 63 Hz
  // The shorter of the two lengths bounds the reads. A trace of 5 points fills the first three
  // levels, and the other five are marked as without data.
  const size_t count = trace ? std::min<size_t>(trace->y.size(), trace->numPoints) : 0;
  for (size_t b = 0; b < static_cast<size_t>(kNcBands); ++b)
    levels[b] = kFirstBand + b < count ? trace->y[kFirstBand + b] : kNoData;
}

std::string ncTableRows(const double* levels1, const double* levels2, const char* newline) {
  std::string rows;
  char text[64];
  for (int band = 0; band < kNcBands; ++band) {
    std::snprintf(text, sizeof text, "%.1f", kNcBandCentres[band]);
    rows += text;
    for (const double* levels : {levels1, levels2}) {
      rows += '\t';
      rows += levels[band] == kNoData ? std::string("***") : readout::Format("%+.2f", levels[band]);
    }
    rows += newline;
  }
  return rows;
}

std::string ncRatingText(double rating) {
  // Written as a negated test so that a NaN rating also lands here and is not converted to int.
  if (!(rating > 0.0)) return "< NC-15";
  char text[32];
  std::snprintf(text, sizeof text, "NC-%d", static_cast<int>(rating));
  return text;
}

std::string ncRatingFileText(const double* levels1, const double* levels2, double rating1, double rating2,
                             const char* label1, const char* label2, const char* comment, const char* product,
                             time_t created) {
  static const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
  // The date is in local time. tm_year counts from 1900 and the time fields are padded to two
  // digits, so five past nine reads 09:05:00.
  struct tm local {};
  localtime_r(&created, &local);
  std::string text;
  char line[1024];
  std::snprintf(line, sizeof line, "; %s NC Rating\n", product);
  text += line;
  std::snprintf(line, sizeof line, "; This File Created On %s %s %hd, %hd, At %.2hd:%.2hd:%.2hd\n;\n",
                kDays[local.tm_wday % 7], kMonths[local.tm_mon % 12], static_cast<short>(local.tm_mday),
                static_cast<short>(local.tm_year + 1900), static_cast<short>(local.tm_hour),
                static_cast<short>(local.tm_min), static_cast<short>(local.tm_sec));
  text += line;
  std::snprintf(line, sizeof line, "; Comment: %s\n;\n", comment);
  text += line;
  std::snprintf(line, sizeof line, "Freq(Hz)\t%s\t%s\n", label1, label2);
  text += line;
  text += ncTableRows(levels1, levels2, "\n");
  // The leading tab leaves the frequency column empty, which puts the two ratings under the level
  // columns they belong to.
  text += "\n\t" + ncRatingText(rating1);
  text += "\t" + ncRatingText(rating2) + "\n";
  return text;
}
