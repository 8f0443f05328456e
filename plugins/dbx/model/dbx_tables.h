// The value tables of the dbx processors (a program word holds a position in
// one of them), the rule that snaps a typed value to the nearest entry, the
// bandwidth conversions of bells and notches, delays, edge slopes and the
// texts the panels show.
#pragma once

#include <string>

#include <number_text.h>

namespace dbx {

struct Table {
  const float* values;
  int count;
  int first;  // 1 when index 0 stands for off or -Inf
  float At(int index) const { return values[index < 0 ? 0 : (index >= count ? count - 1 : index)]; }
};

extern const Table kFrequencyTable;  // 121: 20 Hz to 20 kHz
extern const Table kIsoBandTable;    // 31 graphic band centres
extern const Table kHighPassTable;   // 38 (480): 0 off, 15 Hz to 118 Hz
extern const Table kGainTable;       // 49: -12 to +12 dB
extern const Table kBoomZizzTable;   // 25: -6 to +6 dB
extern const Table kQTable;          // 18
extern const Table kShelfSlopeTable; // 5
extern const Table kNotchWidthTable; // 4
extern const Table kNotchDepthTable; // 15
extern const Table kLevelTable;      // 48, 0 = -Inf
extern const Table kOutputLevelTable;// 228, 0 = -Inf
extern const Table kShiftTable;      // 37
extern const Table kOverEasyTable;   // 11, 0 = off
extern const Table kThresholdTable;  // 61
extern const Table kMakeUpTable;     // 81
extern const Table kPeakstopTable;   // 6 (240), 0 = off
extern const char* const kRatioLabels[25];

constexpr int kGainZero = 24;

// The leading decimal number of text (0 without one), as a float.
float TextToNumber(const std::string& text);
// Whether text, after leading spaces, begins with word (given in lower case),
// compared without regard to case: the off texts ("off", "inf", "out").
bool BeginsWithWord(const std::string& text, const char* word);
// The nearest entry of table for value (half-way goes up); never the off index.
int NearestIndex(const Table& table, float value);
// The same restricted to indices lo to hi.
int NearestIndexIn(const Table& table, float value, int lo, int hi);

// Bandwidth in octaves of a bell of quality q at gain dB, and its inverse.
double ConstantQBandwidth(double q, double gainDb);
double ConstantQFromBandwidth(double octaves, double gainDb);
double AdaptiveQBandwidth(double q);
double AdaptiveQFromBandwidth(double octaves);

// Delays in counts of 1/48 ms (inputs) or 1/96 ms (outputs).
int DelayCountFromText(const std::string& text, int perMs, int largest);
std::string DelayText(int count, int perMs);

// Edge order from a typed slope (dB/oct) for a shape (2 = L-R); maxOrder limits it.
int EdgeOrderFromText(const std::string& text, int shape, int maxOrder);
float EdgeSlope(int order, int shape);

// "%.1f" up to 99 Hz, "%.0f" above.
std::string FrequencyText(float hz);
// "%.0f" when 5 or more, else "%.1f".
std::string SlopeText(float slope);
// A number in one printf conversion, as the framework writes it.
inline std::string Format(const char* format, double value) { return plugin::FormatNumber(format, value); }

}  // namespace dbx
