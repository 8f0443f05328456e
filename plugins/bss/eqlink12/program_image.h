// The processor's program as the processor stores it: 13 blocks of header,
// input and output records, then one 16-byte record per filter. Every value
// is a table index, so the image goes back to the processor and into files
// unchanged. The model adds the channels, their stereo-link partners, the
// lock rules and the budget of filter units.
#pragma once

#include <bss_sysex.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace dms {

constexpr size_t kImageSize = bss::kImageSize;
constexpr int kMaxFilters = bss::kMaxFilters;
constexpr int kFilterBase = 208;
constexpr int kOutputBase = 64;
constexpr int kInputBase = 40;
constexpr int kOutputs = 6;
constexpr int kMinorDevices = 8;  // outputs 1 to 6, inputs A and B
constexpr int kFirstEdgeHandle = 40;

// Image offsets.
enum : int {
  kProgramNumber = 8,
  kName = 10,
  kLockData = 20,
  kLockOwner = 22,
  kLockFlag = 31,
  kLink = 32,
  kConfiguration = 33,
};
// Output record offsets.
enum : int {
  kOutLockEdges = 4,
  kOutLockGain = 5,
  kOutSource = 7,
  kOutGain = 8,
  kOutLimiter = 9,
  kOutPolarity = 11,
  kOutLowerShape = 12,
  kOutLowerFreq = 13,
  kOutUpperShape = 14,
  kOutUpperFreq = 15,
  kOutMute = 16,
};
// Filter record offsets.
enum : int {
  kFilterLock = 1,
  kFilterChannel = 3,
  kFilterType = 5,
  kFilterFreq = 6,
  kFilterGain = 7,
  kFilterBandwidth = 8,
  kFilterLinked = 11,
};
enum FilterType : uint8_t { kLow6 = 0, kLow12 = 1, kBell = 2, kHigh6 = 3, kHigh12 = 4 };

const char* ConfigurationName(int configuration);  // "Mono", "3way", "2way"; null above 2
uint8_t ChannelCodeOf(int minorDevice);             // 96 to 101, 32, 33
bool IsOutput(int minorDevice);

struct Program {
  uint8_t image[kImageSize] = {};
  int filterCount = 0;

  uint8_t* Output(int k) { return image + kOutputBase + 24 * k; }
  const uint8_t* Output(int k) const { return image + kOutputBase + 24 * k; }
  uint8_t* Input(int i) { return image + kInputBase + 8 * i; }
  const uint8_t* Input(int i) const { return image + kInputBase + 8 * i; }
  uint8_t* Filter(int i) { return image + kFilterBase + 16 * i; }
  const uint8_t* Filter(int i) const { return image + kFilterBase + 16 * i; }
  int Blocks() const { return bss::kHeaderBlocks + filterCount; }
  int Configuration() const { return image[kConfiguration]; }
  bool LinkOn() const { return image[kLink] == 1; }

  // A new model: blank name, outputs at 0 dB with both edges off.
  void Reset();
  // Minor device of the stereo-link partner, -1 without one.
  int PartnerOf(int minorDevice) const;
  // The record of the other filter of a linked pair (x itself when none).
  int PartnerFilter(int x) const;
  // Position from 1 among the filters of its channel, in table order.
  int FilterOrdinal(int x) const;
  int CountFilters(uint8_t channelCode) const;
  std::vector<int> FiltersOf(uint8_t channelCode) const;
  // Whether the element of handle may not be edited, with minorDevice current.
  bool IsLocked(int handle, int minorDevice) const;
  bool OutputGainLocked(int minorDevice) const;
  // Free filter units for minorDevice and whether a filter can be added there.
  int FreeFilters(int minorDevice, bool* canAdd) const;
  // Clears every lock mark and writes a blank lock owner under the mask.
  void Unlock();
  // Differs from a reference in the compared bytes (20 to 207 and the filter records).
  bool DiffersFrom(const Program& reference) const;
};

}  // namespace dms
