/*
 * Converts between the unit's integer codes and the readings shown to the user. Frequency and
 * bandwidth use tables that are calculated on first use and then kept; the other values come from
 * short formulas or fixed lists. Most conversions to a code search the same readings that are
 * displayed, so a reading typed back finds its own code. Results are limited to the code range of
 * the setting.
 */
#include "biamp_tables.h"

#include <nearest_index.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "biamp_model.h"

namespace biamp {
namespace {

// The unit's frequency table reads a little low toward the top: these codes
// read one step below the rounded rule.
constexpr int kLowReadings[] = {93, 357, 373, 375, 455, 470, 478, 489, 491};

const std::array<float, kFreqTop + 1>& FrequencyReadings() {
  static const std::array<float, kFreqTop + 1> table = [] {
    std::array<float, kFreqTop + 1> t{};
    for (int code = 0; code <= kFreqTop; ++code) {
      // There are 48 codes per octave, counted from 15.625 Hz, so code 288 is six octaves up at
      // 1000 Hz.
      const double hz = 15.625 * std::pow(2.0, code / 48.0);
      double reading = hz >= 100.0 ? std::floor(hz + 0.5) : std::floor(hz * 10.0 + 0.5) / 10.0;
      // The step is 1 Hz from 100 Hz up and 0.1 Hz below: code 93 would round to 59.9 and reads
      // 59.8.
      if (std::find(std::begin(kLowReadings), std::end(kLowReadings), code) != std::end(kLowReadings))
        reading -= hz >= 100.0 ? 1.0 : 0.1;
      t[code] = static_cast<float>(reading);
    }
    return t;
  }();
  return table;
}

const std::array<float, kBandwidthTop + 1>& BandwidthReadings() {
  static const std::array<float, kBandwidthTop + 1> table = [] {
    std::array<float, kBandwidthTop + 1> t{};
    // A code is a 48th of an octave, rounded to three decimals: 48 reads 1.0 and 2 reads 0.042.
    // Code 0 reads like code 1, so no width is zero.
    for (int code = 0; code <= kBandwidthTop; ++code)
      t[code] = static_cast<float>(std::floor(std::max(code, 1) / 48.0 * 1000.0 + 0.5) / 1000.0);
    return t;
  }();
  return table;
}

constexpr float kBandCentres[kGraphicBands] = {31.5f, 40,   50,   63,   80,   100,  125,  160,  200,   250,
                                               315,   400,  500,  630,  800,  1000, 1250, 1600, 2000,  2500,
                                               3150,  4000, 5000, 6300, 8000, 10000, 12500, 16000};

constexpr float kLowOutputGains[8] = {-60, -48, -42, -36, -30, -28, -26, -24};

}  // namespace

float FrequencyOfCode(int code) { return FrequencyReadings()[std::clamp(code, kFreqLow, kFreqTop)]; }

int FrequencyToCode(float hz) {
  return plugin::NearestIndex(hz, kFreqLow, kFreqTop, [](int c) { return FrequencyReadings()[c]; });
}

float BandwidthOfCode(int code) { return BandwidthReadings()[std::clamp(code, 0, kBandwidthTop)]; }

int BandwidthToCode(float octaves) {
  const auto& t = BandwidthReadings();
  if (octaves < t[1]) return 1;
  if (octaves < t[2]) return octaves - t[1] > t[2] - octaves ? 2 : 1;
  // The even codes from 2 on.
  return 2 * plugin::NearestIndex(octaves, 1, kBandwidthTop / 2, [&](int k) { return t[2 * k]; });
}

// Gain codes count eighths of a dB but read in quarter steps; the integer division drops an odd
// code's last unit toward zero, so 3 reads 0.25.
float GainOfCode(int code) { return static_cast<float>(code / 2) * 0.25f; }

int GainTop(int type) { return type == kGraphicBand ? 72 : type == kCdHornFilter ? 144 : 48; }
int GainBottom(int type) { return type == kCdHornFilter ? 0 : kGainLow; }

int GainToCode(float db, int type) {
  // Limited before the conversion to int so that a huge value cannot overflow it. Rounding goes to
  // the nearest quarter dB on either side of zero: -3.1 dB gives q = -12 and code -24, which reads
  // -3.0.
  const double v = std::clamp(static_cast<double>(db), -2000.0, 2000.0);
  const int q = static_cast<int>(v >= 0 ? 4 * v + 0.5 : 4 * v - 0.5);
  return std::clamp(2 * q, GainBottom(type), GainTop(type));
}

float GraphicBandCentre(int band) { return kBandCentres[std::clamp(band, 0, kGraphicBands - 1)]; }

float InputGainOfCode(int code) { return static_cast<float>(kInputGainTop - std::clamp(code, 0, kInputGainTop)); }

int InputGainToCode(float db) {
  // A falling table: searched on the negated readings.
  return plugin::NearestIndex(-db, 0, kInputGainTop, [](int c) { return -InputGainOfCode(c); });
}

float OutputGainOfCode(int code) {
  code = std::clamp(code, 0, kOutputGainTop);
  // The lowest eight codes have uneven steps; from code 8 (-23 dB) on, each is 1 dB, up to 0 dB at
  // 31.
  return code < 8 ? kLowOutputGains[code] : static_cast<float>(code - 31);
}

int OutputGainToCode(float db) { return plugin::NearestIndex(db, 0, kOutputGainTop, OutputGainOfCode); }

float ThresholdOfCode(int code) { return static_cast<float>(24 - std::clamp(code, kThresholdLow, kThresholdTop)); }

int ThresholdToCode(float dbu) {
  return plugin::NearestIndex(-dbu, kThresholdLow, kThresholdTop, [](int c) { return -ThresholdOfCode(c); });
}

float MatrixGainOfCode(int code) {
  // Tested before the clamp, which would otherwise turn "off" into -40 dB.
  if (code == kMatrixOff) return -127.0f;
  return -static_cast<float>(std::clamp(code, 0, kMatrixTop));
}

int MatrixGainToCode(float db) {
  // Entries 0..40 and then the "off" step.
  const int i = plugin::NearestIndex(-db, 0, kMatrixTop + 1,
                                     [](int k) { return k > kMatrixTop ? 127.0f : static_cast<float>(k); });
  // Position 41 stands for "off" at 127, so -80 dB still gives code 40 while -90 dB gives 127.
  return i > kMatrixTop ? kMatrixOff : i;
}

double DelayOfCode(int code) {
  code = std::clamp(code, 0, kDelayTop);
  return 1.333 + std::floor(code * 100.0 / 48.0 + 0.5) / 100.0;
}

int DelayToCode(double ms) {
  ms = std::clamp(ms, 0.0, 2000.0);
  // 48 codes make a millisecond above a fixed 1.333 ms: 11.333 ms gives 480. Anything shorter than
  // 1.333 ms ends at code 0.
  const int code = static_cast<int>((ms - 1.333) * 48.0 + 0.5);
  return std::clamp(code, 0, kDelayTop);
}

}  // namespace biamp
