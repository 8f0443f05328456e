/*
 * Converts the unit's integer indices to physical values and text, and back again. Frequency,
 * bandwidth, attack and release go through lookup tables with a nearest-entry search; gain, level,
 * limiter and threshold use half-dB formulas that round and then clamp. The text readers test for
 * the scale's word first, then parse a number and pass it to the matching value-to-index function,
 * so typed values land on a valid index. The only state is the pair of attack and release tables,
 * each built on first use.
 */
#include "sony_scales.h"
#include <typed_number.h>
#include <number_text.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "sony_image.h"

namespace sony {
namespace {

// Entry 0 only fills the place of the low "Off" index; the high one, 122, lies past the end, so
// IndexToFreq must check the range before it reads. Entries 1..121 must stay ascending for
// NearestAscending.
constexpr double kFreqTable[122] = {
    -1000, 20,    21.2,  22.4,  23.7,  25,    26.5,  28,    29.7,  31.5,  33.5,  35.5,  37.5,  40,    42.5,  45,
    47.4,  50,    53,    56,    59.5,  63,    67,    71,    75,    80,    85,    90,    95,    100,   106,   112,
    118,   125,   132,   140,   150,   160,   170,   180,   190,   200,   212,   224,   237,   250,   265,   280,
    297,   315,   335,   355,   375,   400,   425,   450,   474,   500,   530,   560,   595,   630,   670,   710,
    750,   800,   850,   900,   950,   1000,  1060,  1120,  1180,  1250,  1320,  1400,  1500,  1600,  1700,  1800,
    1900,  2000,  2120,  2240,  2370,  2500,  2650,  2800,  2970,  3150,  3350,  3550,  3750,  4000,  4250,  4500,
    4750,  5000,  5300,  5600,  5950,  6300,  6700,  7100,  7500,  8000,  8500,  9000,  9500,  10000, 10600, 11200,
    11800, 12500, 13200, 14000, 15000, 16000, 17000, 18000, 19000, 20000};

// Descending, widest first, which is why BandwidthToIndex has its own search.
constexpr double kBandwidthTable[73] = {
    3.26, 3.08, 2.91, 2.74, 2.59, 2.44, 2.31,  2.18,  2.06, 1.94,  1.83,  1.73,  1.63,  1.54,  1.46,
    1.37, 1.3,  1.22, 1.16, 1.09, 1.03, 0.97,  0.92,  0.87, 0.82,  0.77,  0.73,  0.69,  0.65,  0.61,
    0.58, 0.55, 0.52, 0.49, 0.46, 0.43, 0.41,  0.39,  0.37, 0.35,  0.33,  0.31,  0.29,  0.27,  0.26,
    0.24, 0.23, 0.22, 0.21, 0.19, 0.18, 0.17,  0.16,  0.15, 0.145, 0.137, 0.13,  0.123, 0.116, 0.109,
    0.103, 0.097, 0.092, 0.087, 0.082, 0.077, 0.073, 0.069, 0.065, 0.061, 0.058, 0.055, 0.052};

constexpr double kBandCentres[31] = {20,   25,   31.5, 40,   50,   63,   80,   100,  125,   160,   200,
                                      250,  315,  400,  500,  630,  800,  1000, 1250, 1600,  2000,  2500,
                                      3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

// The E12 mantissas, one decade.
constexpr double kE12[12] = {1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2};

// first, first * 1.2, ... for count entries (decades of E12 from first).
std::vector<double> E12Series(double first, int count) {
  std::vector<double> series;
  double decade = first;
  for (int i = 0; (int)series.size() < count; ++i) {
    series.push_back(decade * kE12[i % 12]);
    if (i % 12 == 11) decade *= 10;
  }
  return series;
}
const std::vector<double>& AttackTable() {
  // 61 entries are five decades plus one, so the last index, 60, gives 1000 ms.
  static const std::vector<double> table = E12Series(0.01, kAttackMax + 1);
  return table;
}
const std::vector<double>& ReleaseTable() {
  static const std::vector<double> table = E12Series(1.0, kReleaseMax + 1);
  return table;
}

// Nearest entry of an ascending table from first..last; ties to the upper index.
int NearestAscending(const double* table, int first, int last, double value) {
  // Stops at the first entry above value, then compares both neighbours. 1030 Hz lies 30 from both
  // 1000 (index 69) and 1060 (index 70) and gives 70; 1020 Hz gives 69.
  int i = first;
  while (i <= last && table[i] <= value) ++i;
  if (i == first) return first;
  if (i > last) return last;
  return (value - table[i - 1] < table[i] - value) ? i - 1 : i;
}

// Bounds a value before the casts to int below, since casting a double that int cannot hold is
// undefined.
double Limit(double v) { return std::clamp(v, -100000.0, 100000.0); }
}  // namespace

double IndexToFreq(int index) { return index >= kFreqFirst && index <= kFreqLast ? kFreqTable[index] : -1000; }
double IndexToBandwidth(int index) { return kBandwidthTable[std::clamp(index, 0, kBandwidthMax)]; }
double IndexToGain(int index) { return index * 0.5 - 12; }
// Index 1 is -90 dB, 181 is 0 dB and 241, the compressor gain's top, is +30 dB.
double IndexToLevel(int index) { return index == 0 ? -HUGE_VAL : (index - 1) * 0.5 - 90; }
// Callers must handle 0 (off) first, as the formula would give 6.5 for it.
double IndexToLimiter(int index) { return 6 - (index - 1) * 0.5; }
double IndexToAttack(int index) { return AttackTable()[std::clamp(index, 0, kAttackMax)]; }
double IndexToRelease(int index) { return ReleaseTable()[std::clamp(index, 0, kReleaseMax)]; }
double IndexToThreshold(int index) { return index * -0.5; }
double GraphicBandFreq(int band) { return kBandCentres[std::clamp(band, 0, 30)]; }

int FreqToIndex(double hz) { return NearestAscending(kFreqTable, kFreqFirst, kFreqLast, hz); }

int BandwidthToIndex(double octaves) {
  // Finds the first entry narrower than octaves. 0.99 lies between 1.03 (index 20) and 0.97 (index
  // 21) and gives 21.
  int i = 0;
  while (i <= kBandwidthMax && kBandwidthTable[i] >= octaves) ++i;
  if (i == 0) return 0;
  if (i > kBandwidthMax) return kBandwidthMax;
  return (kBandwidthTable[i - 1] - octaves < octaves - kBandwidthTable[i]) ? i - 1 : i;
}

int AttackToIndex(double ms) { return NearestAscending(AttackTable().data(), 0, kAttackMax, ms); }
int ReleaseToIndex(double ms) { return NearestAscending(ReleaseTable().data(), 0, kReleaseMax, ms); }
int GainToIndex(double db) { return std::clamp(static_cast<int>((Limit(db) + 12) * 2 + 0.5), 0, kGainMax); }
// The lowest result is 1, because 0 means minus infinity and is reached only through the text
// "-Inf".
int LevelToIndex(double db) { return std::clamp(static_cast<int>((Limit(db) + 90) * 2 + 0.5) + 1, 1, kLevelMax); }
int CompGainToIndex(double db) {
  return std::clamp(static_cast<int>((Limit(db) + 90) * 2 + 0.5) + 1, 1, kCompGainMax);
}
int LimiterToIndex(double dbfs) {
  return std::clamp(static_cast<int>((Limit(dbfs) - 6) * -2 + 0.5) + 1, 1, kLimiterMax);
}
int ThresholdToIndex(double db) { return std::clamp(static_cast<int>(Limit(db) * -2 + 0.5), 0, kThresholdMax); }

std::string FreqIndexToText(int index) {
  return (index == kFreqLowOff || index == kFreqHighOff) ? "Off" : plugin::FormatNumber("%.1f", IndexToFreq(index));
}
std::optional<int> TextToFreqIndex(const std::string& text, int handle) {
  // "Off" has an index at each end of the scale; handle 32 takes the upper one.
  if (plugin::LowerCase(text) == "off") return handle == 32 ? kFreqHighOff : kFreqLowOff;
  const std::optional<double> hz = plugin::ReadTypedNumber(text);
  if (!hz) return std::nullopt;
  return FreqToIndex(std::round(*hz * 1000) / 1000);
}
std::string LevelIndexToText(int index) { return index == 0 ? "-Inf" : plugin::FormatNumber("%.1f", IndexToLevel(index)); }
std::optional<int> TextToLevelIndex(const std::string& text) {
  if (text == "-Inf") return 0;
  const std::optional<double> db = plugin::ReadTypedNumber(text);
  if (!db) return std::nullopt;
  return LevelToIndex(*db);
}
std::string CompGainIndexToText(int index) { return LevelIndexToText(index); }
std::optional<int> TextToCompGainIndex(const std::string& text) {
  if (text == "-Inf") return 0;
  const std::optional<double> db = plugin::ReadTypedNumber(text);
  if (!db) return std::nullopt;
  return CompGainToIndex(*db);
}
std::string LimiterIndexToText(int index) { return index == 0 ? "Off" : plugin::FormatNumber("%.1f", IndexToLimiter(index)); }
std::optional<int> TextToLimiterIndex(const std::string& text) {
  if (plugin::LowerCase(text) == "off") return 0;
  const std::optional<double> dbfs = plugin::ReadTypedNumber(text);
  if (!dbfs) return std::nullopt;
  return LimiterToIndex(*dbfs);
}
std::string RatioIndexToText(int index) {
  // The top index would divide by zero. Below it, 50 reads "2.00:1" and 75 reads "4.00:1".
  if (index >= kRatioMax) return "Inf:1";
  return plugin::FormatNumber("%.2f:1", 1.0 / (1.0 - std::max(index, 0) * 0.01));
}
double StepsToDelay(unsigned steps) {
  // One millisecond is 96 steps. The product is formed in 64 bits so that it cannot overflow, and
  // the result is cut to whole microseconds: 1 step gives 0.010 ms, which DelayToSteps rounds back
  // to 1.
  const unsigned long long microseconds = static_cast<unsigned long long>(steps) * 1000ULL / 96ULL;
  return microseconds / 1000.0;
}
unsigned DelayToSteps(double ms) {
  const double steps = std::clamp(ms * 96 + 0.5, 0.0, static_cast<double>(kMaxDelay));
  return static_cast<unsigned>(steps);
}

}  // namespace sony
