/*
 * Converts between what a user types or sees and what a program word stores. Typed text becomes a
 * number, which is then snapped to a table position, a delay count or an edge order; the text
 * functions format values for display. The bandwidth functions come in pairs, one undoing the
 * other.
 */
#include "dbx_tables.h"
#include <typed_number.h>
#include <number_text.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace dbx {

const char* const kRatioLabels[25] = {"1.0:1", "1.1:1", "1.2:1", "1.3:1", "1.4:1", "1.5:1", "1.6:1",
                                      "1.7:1", "1.8:1", "1.9:1", "2.0:1", "2.2:1", "2.4:1", "2.6:1",
                                      "2.8:1", "3.0:1", "3.5:1", "4:1",   "5:1",   "7:1",   "10:1",
                                      "15:1",  "20:1",  "40:1",  "Inf:1"};

float TextToNumber(const std::string& text) { return static_cast<float>(plugin::TypedNumber(text)); }

// Only the beginning is compared, so "offline" also matches "off".
bool BeginsWithWord(const std::string& text, const char* word) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  for (size_t k = 0; word[k]; ++k, ++i)
    if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != word[k]) return false;
  return true;
}

// Needs rising values. The scan stops at the first entry above value, then the closer neighbour
// wins: 0.25 in the gain table lies midway between 0 (index 24) and 0.5 (index 25) and gives 25.
// Values outside the range give lo or hi.
int NearestIndexIn(const Table& table, float value, int lo, int hi) {
  lo = std::max(lo, 0);
  hi = std::min(hi, table.count - 1);
  if (lo > hi) return lo;
  int i = lo;
  while (i <= hi && value >= table.values[i]) ++i;
  if (i == lo) return lo;
  if (i > hi) return hi;
  return (value - table.values[i - 1]) < (table.values[i] - value) ? i - 1 : i;
}

int NearestIndex(const Table& table, float value) { return NearestIndexIn(table, value, table.first, table.count - 1); }

namespace {

// The factor stays 1 until the gain ratio passes 2, about 6 dB, and is continuous there. At 12 dB
// the ratio is 3.98 and the factor about 1.41.
double WidthFactor(double gainDb) {
  const double c = std::pow(10.0, std::fabs(gainDb) * 0.05);
  return c > 2.0 ? std::sqrt(c * 0.5) : 1.0;
}

}  // namespace

double ConstantQBandwidth(double q, double gainDb) { return WidthFactor(gainDb) / q; }
double ConstantQFromBandwidth(double octaves, double gainDb) {
  return WidthFactor(gainDb) / std::max(octaves, 0.000001);
}
// A q of 1 gives a = 1.5 and about 1.39 octaves; AdaptiveQFromBandwidth turns that back into 1.
double AdaptiveQBandwidth(double q) {
  const double a = 1.0 + 1.0 / (2.0 * q * q);
  return std::log2(a + std::sqrt(a * a - 1.0));
}
double AdaptiveQFromBandwidth(double octaves) {
  const double p = std::pow(2.0, std::max(octaves, 0.000001));
  return std::sqrt(p) / (p - 1.0);
}

// At 96 counts per ms, "1.5" gives 144. Limiting to 2000 ms first keeps the conversion to int in
// range.
int DelayCountFromText(const std::string& text, int perMs, int largest) {
  const double ms = std::clamp(static_cast<double>(TextToNumber(text)), 0.0, 2000.0);
  const int count = static_cast<int>(ms * perMs + 0.5);
  return std::clamp(count, 0, largest);
}

std::string DelayText(int count, int perMs) {
  return plugin::FormatNumber("%.2f", count * static_cast<double>(1.0f / static_cast<float>(perMs)));
}

// Subtracting 0.5 and truncating rounds to the nearest order, as order 0 is already one step of
// slope. For shape 1, 20 gives 3.33 - 0.5, so order 2 and 18 dB/oct; 21 gives order 3 and 24.
int EdgeOrderFromText(const std::string& text, int shape, int maxOrder) {
  const float v = std::clamp(TextToNumber(text), 0.000001f, 50.0f);
  const float factor = shape == 2 ? 1.0f / 12.0f : 1.0f / 6.0f;
  const int order = static_cast<int>(v * factor - 0.5f);
  return std::clamp(order, 0, maxOrder);
}

float EdgeSlope(int order, int shape) { return static_cast<float>((order + 1) * (shape == 2 ? 12 : 6)); }

std::string FrequencyText(float hz) { return plugin::FormatNumber(hz <= 99.0f ? "%.1f" : "%.0f", hz); }
std::string SlopeText(float slope) { return plugin::FormatNumber(slope >= 5.0f ? "%.0f" : "%.1f", slope); }

}  // namespace dbx
