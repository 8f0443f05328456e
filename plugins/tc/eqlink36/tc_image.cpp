/*
 * Holds the 32-byte program to its allowed values and converts between gain indexes and dB. The
 * conversions to an index search with the opposite conversion, so both directions follow one
 * formula. The range matters only for band gains; the other two gains are 1 dB a step in both
 * ranges.
 */
#include "tc_image.h"

#include <nearest_index.h>

#include <algorithm>
#include <cstring>

namespace tc {
namespace {

constexpr float kFrequencies[kBands] = {31.5f, 40,   50,   63,   80,   100,  125,  160,  200,   250,
                                        315,   400,  500,  630,  800,  1000, 1250, 1600, 2000,  2500,
                                        3150,  4000, 5000, 6300, 8000, 10000, 12500, 16000};

uint8_t LimitGain(uint8_t index) { return static_cast<uint8_t>(std::clamp<int>(index, kLowestGain, kHighestGain)); }

}  // namespace

bool Image::operator==(const Image& other) const { return std::memcmp(bytes, other.bytes, kImageSize) == 0; }

void Image::SetDefaults() {
  std::fill(bytes, bytes + kBands, static_cast<uint8_t>(kZeroGain));
  bytes[kOutGain] = kZeroGain;
  bytes[kRange] = kRange12;
  bytes[kGain] = kZeroGain;
  bytes[kEqIn] = 1;
}

void Image::Limit() {
  for (int b = 0; b < kBands; ++b) bytes[b] = LimitGain(bytes[b]);
  bytes[kOutGain] = LimitGain(bytes[kOutGain]);
  bytes[kGain] = LimitGain(bytes[kGain]);
  // A byte other than 0 counts as the 6 dB range.
  bytes[kRange] = bytes[kRange] ? kRange6 : kRange12;
  bytes[kEqIn] = bytes[kEqIn] ? 1 : 0;
}

float BandFrequency(int band) { return band >= 0 && band < kBands ? kFrequencies[band] : 0.0f; }

float IndexToGain(int index, int range) {
  // Index 31 is six steps above zero: 6 dB in the 12 dB range, 3 dB in the 6 dB range.
  const float steps = static_cast<float>(index - kZeroGain);
  return range == kRange6 ? steps * 0.5f : steps;
}

float IndexToOutputGain(int index) { return static_cast<float>(index - kZeroGain); }

int GainToIndex(float db, int range) {
  // 2.6 dB gives 28 in the 12 dB range and 30, which is 2.5 dB, in the 6 dB range.
  return plugin::NearestIndex(db, kLowestGain, kHighestGain, [range](int i) { return IndexToGain(i, range); });
}

int OutputGainToIndex(float db) { return plugin::NearestIndex(db, kLowestGain, kHighestGain, IndexToOutputGain); }

}  // namespace tc
