// The TC 1128's program as the unit sends and takes it: 28 graphic band
// gains, the output gain, the range switch, the input gain and the EQ-in
// switch, one byte each; the band frequencies and the gain conversions of
// both ranges.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tc {

constexpr size_t kImageSize = 32;
constexpr int kBands = 28;
// Bytes after the 28 band gains.
constexpr size_t kOutGain = 28, kRange = 29, kGain = 30, kEqIn = 31;
// Gain indexes: 13..37, 0 dB at 25.
constexpr int kLowestGain = 13, kHighestGain = 37, kZeroGain = 25;
// The range byte: 0 is +/-12 dB in 1 dB steps, 1 is +/-6 dB in 0.5 dB steps.
constexpr int kRange12 = 0, kRange6 = 1;
constexpr float kBandwidthOctaves = 0.33f;

struct Image {
  uint8_t bytes[kImageSize] = {};

  uint8_t& operator[](size_t offset) { return bytes[offset]; }
  uint8_t operator[](size_t offset) const { return bytes[offset]; }
  bool operator==(const Image& other) const;
  // Every band, gain and output gain at 0 dB, range +/-12 dB, EQ in.
  void SetDefaults();
  // A program from the unit or a file held to what the unit can be set to:
  // gains within 13..37, the range and EQ-in switches 0 or 1.
  void Limit();
};

// Centre frequency of band 0..27 in Hz; 0 for no band.
float BandFrequency(int band);
// A band's gain in dB by the range; the output gain and gain in dB.
float IndexToGain(int index, int range);
float IndexToOutputGain(int index);
// The nearest index of a gain in dB (halfway resolves up; beyond the ends the end).
int GainToIndex(float db, int range);
int OutputGainToIndex(float db);

}  // namespace tc
