/*
 * Turns the indices kept in a channel record into frequencies, gains, bandwidths and times, and
 * typed values back into indices. The forward functions compute or look up one value for one
 * index. Most of the reverse functions hand that same forward function to plugin::NearestIndex
 * together with a range, so a curve is defined in one place and both directions stay in step.
 * Attack and release times are sorted by fixed limits instead. Nothing here keeps state, so calls
 * may come in any order.
 */
#include "value_tables.h"

#include <nearest_index.h>

#include <cmath>
#include <cstdio>

namespace ashly {

namespace {

constexpr float kBandHz[kBands] = {31.5f, 40,   50,   63,   80,   100,  125,  160,  200,   250,   315,   400,   500,   630,
                                   800,   1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000};
// Bandwidth indexes this directly, so the entries and kBandwidthHi must change together: a missing
// entry would compile and leave a zero at the end.
constexpr float kOctaves[kBandwidthHi + 1] = {0.025f, 0.033f, 0.05f,  0.067f, 0.1f,   0.125f, 0.15f, 0.175f, 0.2f,
                                              0.25f,  0.3f,   0.333f, 0.375f, 0.4f,   0.45f,  0.5f,  0.55f,  0.6f,
                                              0.667f, 0.75f,  0.875f, 1.0f,   1.125f, 1.25f,  1.333f, 1.5f, 1.667f,
                                              1.875f, 2.0f,   2.25f,  2.5f,   2.725f, 3.0f,   3.333f};
constexpr const char* kGraphicRatios[9] = {"1:1", "1.5:1", "2:1", "5:1", "10:1", "20:1", "50:1", "100:1", "INF:1"};
constexpr const char* kParametricRatios[9] = {"1.2:1", "1.5:1", "2:1", "3:1", "4:1", "6:1", "10:1", "20:1", "INF:1"};
// The end values are doubled because codes 60 and 61 mean the same time, as do 67 and 68. Typed
// times give 61 to 67.
constexpr float kAttackMs[9] = {0.5f, 0.5f, 1, 2, 5, 10, 20, 50, 50};
constexpr float kReleaseMs[9] = {10, 10, 20, 50, 100, 200, 500, 1000, 1000};
constexpr double kDelayUnitMs = 0.020833;

// Returns base at index zero and doubles every stepsPerOctave steps: for a bell, index 160 is 1000
// * 2^((160 - 136) / 24) = 2000 Hz.
float Octaves(double base, int index, int zero, double stepsPerOctave) {
  return static_cast<float>(base * std::pow(2.0, (index - zero) / stepsPerOctave));
}

// The slot of a limiter code in the tables: 60 and below the first, 68 and above the last.
int LimiterSlot(int code) { return code <= 60 ? 0 : code >= 68 ? 8 : code - 60; }

// The limits must ascend, since the first one above the value decides. A value equal to a limit
// goes to the next code.
int FirstCodeBelow(float value, const float (&limits)[6]) {
  for (int i = 0; i < 6; ++i)
    if (value < limits[i]) return 61 + i;
  return 67;
}

}  // namespace

float EdgeFreq(int index) { return Octaves(1000.0, index, 72, 12.0); }
float BellFreq(int index) { return Octaves(1000.0, index, 136, 24.0); }
float LowShelfFreq(int index) { return Octaves(125.0, index, 64, 24.0); }
float HighShelfFreq(int index) { return Octaves(16000.0, index, 79, 24.0); }
float BandFreq(int band) { return band >= 0 && band < kBands ? kBandHz[band] : 0.0f; }
float GraphicGain(int index) { return static_cast<float>((index - 4) * 0.25 - 15.0); }
float BellGain(int index) { return static_cast<float>(index * 0.5 - 20.0); }
float ShelfGain(int index) { return static_cast<float>(index * 0.5 - 15.0); }

float Bandwidth(int index) { return kOctaves[index < 0 ? 0 : index > kBandwidthHi ? kBandwidthHi : index]; }

float PanelGain(int index) {
  // This test must come first: at index 4 the logarithm below would be taken of zero. The two
  // branches after it meet at 0 dB at index 64.
  if (index <= kPanelGainOff) return kOff;
  if (index >= kPanelGainZero) return static_cast<float>((index - kPanelGainZero) * 0.1);
  return static_cast<float>(20.0 * std::log10(((index - kPanelGainZero) * 0.5 + 30.0) / 30.0));
}

float IndexToFreq(Element element, int index) {
  switch (element) {
  // For a band the index is the band number, as its frequency is fixed. That is also why
  // FreqToIndex has no case for it and returns -1.
  case Element::Band: return BandFreq(index);
  case Element::Bell: return BellFreq(index);
  case Element::LowShelf: return LowShelfFreq(index);
  case Element::HighShelf: return HighShelfFreq(index);
  case Element::HighPass:
  case Element::LowPass: return EdgeFreq(index);
  default: return 0.0f;
  }
}

float IndexToGain(Element element, int index) {
  switch (element) {
  case Element::Band: return GraphicGain(index);
  case Element::Bell: return BellGain(index);
  case Element::LowShelf:
  case Element::HighShelf: return ShelfGain(index);
  default: return 0.0f;
  }
}

int FreqToIndex(Element element, float hz) {
  switch (element) {
  case Element::Bell: return plugin::NearestIndex(hz, 0, kBellFreqHi, BellFreq);
  case Element::LowShelf: return plugin::NearestIndex(hz, 0, kShelfFreqHi, LowShelfFreq);
  case Element::HighShelf: return plugin::NearestIndex(hz, 0, kShelfFreqHi, HighShelfFreq);
  case Element::HighPass:
    // Off is tested before the search, which would otherwise take kOff for a very low frequency
    // and return the lowest index, an edge that is on.
    return hz == kOff ? 0 : plugin::NearestIndex(hz, kHighPassLo, kHighPassHi, EdgeFreq);
  case Element::LowPass: return hz == kOff ? 0 : plugin::NearestIndex(hz, kLowPassLo, kLowPassHi, EdgeFreq);
  default: return -1;
  }
}

int GainToIndex(Element element, float db) {
  switch (element) {
  case Element::Band: {
    // Searches the even indices alone, 61 steps of 0.5 dB. For 0.25 dB the steps 30 and 31 are
    // equally near, the upper one wins, and the result is 4 + 2 * 31 = 66.
    const int step = plugin::NearestIndex(db, 0, (kGraphicGainHi - kGraphicGainLo) / 2,
                                          [](int k) { return GraphicGain(kGraphicGainLo + 2 * k); });
    return kGraphicGainLo + 2 * step;
  }
  case Element::Bell: return plugin::NearestIndex(db, 0, kParamGainHi, BellGain);
  case Element::LowShelf:
  case Element::HighShelf: return plugin::NearestIndex(db, 0, kParamGainHi, ShelfGain);
  default: return -1;
  }
}

int BandwidthToIndex(float octaves) { return plugin::NearestIndex(octaves, 0, kBandwidthHi, Bandwidth); }

int PanelGainToIndex(float db) {
  if (db == kOff) return kPanelGainOff;
  // Step 0 is kOff itself, far below the rest, so finite gains down to roughly -630 dB still end
  // at index 6.
  const int step = plugin::NearestIndex(db, 0, (kPanelGainHi - kPanelGainOff) / 2,
                                        [](int k) { return PanelGain(kPanelGainOff + 2 * k); });
  return kPanelGainOff + 2 * step;
}

std::string RatioText(int model, int code) {
  return (model == kModelGraphic ? kGraphicRatios : kParametricRatios)[LimiterSlot(code)];
}
float AttackCodeToMs(int code) { return kAttackMs[LimiterSlot(code)]; }
float ReleaseCodeToMs(int code) { return kReleaseMs[LimiterSlot(code)]; }

int AttackMsToCode(float ms) {
  // Each limit lies near the geometric mean of two neighbouring times: 3.2 separates 2 ms from 5
  // ms.
  static constexpr float kLimits[6] = {0.7f, 1.4f, 3.2f, 7.0f, 14.0f, 32.0f};
  return FirstCodeBelow(ms, kLimits);
}

int ReleaseMsToCode(float ms) {
  static constexpr float kLimits[6] = {14.0f, 32.0f, 70.0f, 140.0f, 320.0f, 700.0f};
  return FirstCodeBelow(ms, kLimits);
}

long DelayMsToSamples(double ms) {
  // Adding half a sample's time before the cast truncates makes this round to the nearest sample:
  // 1 ms gives 48.5, hence 48.
  const double samples = (ms + 0.010417) * 48.0007680122882;
  // Written as a negation so that NaN gives 0 as well as negative times.
  if (!(samples > 0)) return 0;
  // Capped before the cast, because converting a double too large for long is undefined.
  if (samples > 1e9) return 1000000000L;
  return static_cast<long>(samples);
}

double DelaySamplesToMs(int samples) { return samples * kDelayUnitMs; }

}  // namespace ashly
