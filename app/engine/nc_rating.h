// The noise-criterion (NC) rating of octave-band levels against the standard
// curves NC-15 .. NC-65, and the rating table as the NC dialog shows and saves it.
#pragma once

#include <ctime>
#include <string>

class CKaTrace;

constexpr int kNcCurveCount = 11;
constexpr int kNcBands = 8;
// The curves, lowest first (dB at 63 .. 8000 Hz), their numbers and the
// nominal band centres. Not const: the graphs plot these arrays directly.
extern double kNcCurveLevels[kNcCurveCount][kNcBands];
extern double kNcBandCentres[kNcBands];
extern const int kNcCurveNumbers[kNcCurveCount];

// The rating of eight octave-band levels (63 .. 8000 Hz; the no-data value
// 100000.0 marks a band without data): the NC number of the highest curve
// that a band exceeds plus the largest excess over it, 0 when no band
// exceeds NC-15.
double ncRatingOf(const double* levels);
// The eight levels a rating takes from an octave display trace: its bands
// from 63 Hz on (the third band), no data past its end or without a trace.
void ncTraceLevels(const CKaTrace* trace, double* levels);

// The table rows: per band "%.1f" of the nominal centre, then per input
// "%+.2f" of its level or "***" without data, tab-separated, each row ended
// by `newline`.
std::string ncTableRows(const double* levels1, const double* levels2, const char* newline);
// "NC-%d" of the rating truncated, or "< NC-15" for a rating of 0 or less.
std::string ncRatingText(double rating);
// The saved rating: the title, the date, the comment, the labelled table and
// both ratings, as the NC dialog's Save writes it.
std::string ncRatingFileText(const double* levels1, const double* levels2, double rating1, double rating2,
                             const char* label1, const char* label2, const char* comment, const char* product,
                             time_t created);
