// The settings of one GRAPHI-Q channel as the plug-in keeps them: a fixed
// 196-byte record (EQ program files store the two records as they are), its
// defaults, and the centre frequencies of the 31 graphic bands.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sabine {

constexpr int kChannels = 2;
constexpr int kBands = 31;
constexpr int kFbxFilters = 12;
// Handles of the two cut filters, beside bands 0..30 and FBX filters 0..11.
constexpr int kLowCut = 31, kHighCut = 32;

// Bits of the bypass byte; a set bit bypasses that block.
constexpr uint8_t kBypassEq = 1, kBypassFbx = 2, kBypassDelay = 4, kBypassComp = 8;

// Value limits in device units.
constexpr int kBandMax = 127, kBandFlat = 64;
constexpr int kDepthFlat = 84, kDepthMax = 96;
constexpr int kLevelMin = 40, kLevelMax = 88, kLevelUnity = 64;
constexpr int kThresholdOff = 124;
constexpr int kRatioMax = 13;
constexpr int kDelayMax = 49929;
constexpr int kMaxFbxDepthMax = 74;

struct SabineFilter {
  int16_t frequency;  // 0 = not in use, else 20..20000 Hz
  int16_t width;      // hundredths of an octave (parametric filters)
  int16_t depth;      // 84 = 0 dB
  uint8_t type;       // 'P' parametric, 'F' fixed, 'L' fixed and locked, 'D' dynamic
  uint8_t pad;
  bool operator==(const SabineFilter&) const = default;
};
static_assert(sizeof(SabineFilter) == 8);

struct SabineChannel {
  int16_t number;      // 0 = A, 1 = B
  int16_t outputLevel; // 64 = 0 dB, half-dB steps
  uint8_t turboMode;   // 0 normal, 1 turbo, 2 auto turbo
  uint8_t bypass;
  uint8_t threshold;   // 124 = off
  uint8_t ratio;       // 0..13
  uint8_t knee;        // 1..40
  uint8_t attack;      // 1..99 ms
  uint8_t release;     // 1..100, 50 ms steps
  uint8_t limit;       // as threshold
  uint8_t programEqWidth;  // 50..100 hundredths of an octave
  uint8_t maxFbxDepth;     // dB = value - 80
  uint8_t fbxWidth;        // 1..100 hundredths of an octave
  uint8_t fbxTracking;
  uint8_t fbxPersistence;  // 1..5
  uint8_t fbxSensitivity;  // 0..10
  uint8_t fixedLocked;
  uint8_t pad1;
  int32_t delay;  // ms = (value + 69) x 0.02
  int16_t lowCutFreq;  // 0 = off, else 21..1000 Hz
  uint8_t lowCutSlope; // 0 = 12 dB/oct, 1 = 24 dB/oct
  uint8_t pad2;
  int16_t highCutFreq; // 0 = off, else 3000..19800 Hz
  uint8_t highCutSlope;
  uint8_t pad3;
  int16_t bands[kBands];  // 0..127, 64 = 0 dB, 20 Hz first
  int16_t selectedGraphic;  // -1 = none
  int16_t selectedFbx;      // -1 = none
  SabineFilter fbx[kFbxFilters];
  uint8_t pad4[2];

  bool operator==(const SabineChannel&) const = default;
};
static_assert(sizeof(SabineChannel) == 196);
static_assert(offsetof(SabineChannel, delay) == 20 && offsetof(SabineChannel, lowCutFreq) == 24);
static_assert(offsetof(SabineChannel, highCutFreq) == 28 && offsetof(SabineChannel, bands) == 32);
static_assert(offsetof(SabineChannel, selectedGraphic) == 94 && offsetof(SabineChannel, fbx) == 98);

struct SabineImage {
  SabineChannel channel[kChannels];
  bool operator==(const SabineImage&) const = default;
};
static_assert(sizeof(SabineImage) == 392);

// Every field its default, the given number, bypass bits and slopes 0.
void ResetChannel(SabineChannel* channel, int number);
// The defaults, keeping number, bypass bits and both slopes.
void ResetChannelKeepingSwitches(SabineChannel* channel);
// The band's ISO third-octave centre in Hz; 20000 for an index outside 0..29.
float GraphicBandFrequency(int band);
// FBX filters of the channel not in use (frequency 0).
int FreeFbxFilters(const SabineChannel& channel);

}  // namespace sabine
