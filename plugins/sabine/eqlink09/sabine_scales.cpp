/*
 * Turns the numbers and texts a user enters into the unit's integer steps, and those steps back
 * into text. A number is scaled and offset to the device's unit and nearly always passes through
 * RoundClamp, which rounds and limits it, so out-of-range entries end at the nearest limit. The
 * text readers try the special word first, then test for a number, and return nothing for other
 * text so that the caller can keep its old value.
 */
#include "sabine_scales.h"
#include <number_text.h>
#include <typed_number.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "sabine_channel.h"

namespace sabine {

namespace {

// The number in text, kept to three decimals as the panels show them.
double ReadNumber(const std::string& text) { return plugin::RoundedTypedNumber(text, 3); }

}  // namespace

// A NaN fails the first comparison and gives lo, so the cast further down never sees one.
int RoundClamp(double value, int lo, int hi) {
  const double shifted = value + 0.5;
  // Truncation of values far out of range must not overflow an int.
  if (!(shifted > lo)) return lo;
  if (shifted >= hi) return hi;
  return std::clamp(static_cast<int>(shifted), lo, hi);
}

int FreqToDevice(double hz, int handle) {
  if (handle == kLowCut) return RoundClamp(hz, 21, 1000);
  if (handle == kHighCut) return RoundClamp(hz, 3000, 19800);
  return RoundClamp(hz, 20, 20000);
}

int BandToDevice(double db, int sliderRange) {
  // With range 0, 3 dB gives 3 x 5.25 + 64 = 79.75, stored as 80; with the other range it gives
  // 95.5, stored as 96. 64 is 0 dB in both.
  return RoundClamp(db * (sliderRange ? 10.5 : 5.25) + 64, 0, kBandMax);
}

double BandFromDevice(int value, int sliderRange) {
  // The factors are 1/10.5 and 1/5.25, so a value read back may differ slightly from the one
  // typed: 80 in range 0 shows as 3.05 dB.
  return (value - 64) * (sliderRange ? 0.0952381 : 0.1904762);
}

// The maximum depth is stored as dB + 80 and a filter depth as dB + 84, hence the 4: a stored
// maximum of 30 is -50 dB, which as a depth is 34.
int DepthFloor(char type, int maxFbxDepth) { return type == 'P' ? 0 : maxFbxDepth + 4; }

int DepthToDevice(double db, char type, int maxFbxDepth) {
  return RoundClamp(db + 84, DepthFloor(type, maxFbxDepth), DepthCeiling(type));
}

int WidthToDevice(double octaves) { return RoundClamp(octaves * 100, 1, 1000); }
int OutputLevelToDevice(double db) { return RoundClamp(db * 2 + 64, kLevelMin, kLevelMax); }
int ThresholdToDevice(double db) { return RoundClamp(db * 2 + 60, 0, kThresholdOff); }
// Step 0 is already 1.38 ms (69 x 0.02), so shorter entries become 0. 10 ms gives 500 - 69 = 431.
int DelayToDevice(double ms) { return RoundClamp(ms * 50 - 69, 0, kDelayMax); }
int MaxFbxDepthToDevice(double db) { return RoundClamp(db + 80, 0, kMaxFbxDepthMax); }
int ProgramEqWidthToDevice(double octaves) { return RoundClamp(octaves * 100, 50, 100); }
int FbxWidthToDevice(double octaves) { return RoundClamp(octaves * 100, 1, 100); }
// Integer division drops the rest: 199 ms becomes 3, which is 150 ms. Anything below 50 ms becomes
// 1.
int ReleaseToDevice(int ms) { return std::clamp(ms / 50, 1, 100); }

std::string CutText(int hz) { return hz == 0 ? "Off" : std::to_string(hz); }

std::optional<int> ReadCutText(const std::string& text, int handle) {
  if (plugin::LowerCase(text) == "off") return 0;
  if (!plugin::ReadTypedNumber(text)) return std::nullopt;
  // Only the word turns the cut off: a typed "0" is limited like other numbers and gives 21 for
  // the Low Cut.
  return FreqToDevice(ReadNumber(text), handle);
}

std::string LevelText(int value) {
  if (value == kLevelUnity) return "Unity";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", OutputLevelFromDevice(value));
  return text;
}

std::optional<int> ReadLevelText(const std::string& text) {
  if (plugin::LowerCase(text) == "unity") return kLevelUnity;
  const std::optional<double> db = plugin::ReadTypedNumber(text);
  if (!db) return std::nullopt;
  return OutputLevelToDevice(*db);
}

std::string ThresholdText(int value) {
  if (value == kThresholdOff) return "Off";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", ThresholdFromDevice(value));
  return text;
}

std::optional<int> ReadThresholdText(const std::string& text) {
  if (plugin::LowerCase(text) == "off") return kThresholdOff;
  const std::optional<double> db = plugin::ReadTypedNumber(text);
  if (!db) return std::nullopt;
  // Off is the top step of the scale, so a typed 32 dB (32 x 2 + 60 = 124) also means Off.
  return ThresholdToDevice(*db);
}

std::string RatioText(int value) {
  std::string n;
  // The open ends of this chain give each int a text, also one outside the ratio's steps.
  if (value <= 0) n = "1";
  else if (value == 1) n = "1.4";
  else if (value <= 10) n = std::to_string(value);
  else if (value == 11) n = "16";
  else if (value == 12) n = "32";
  else n = "infinity";
  return n + ":1";
}

}  // namespace sabine
