// The whole setup of one SRP-F300 as the plug-in keeps it: 660 bytes laid out
// as the unit's "Q" reply carries them (memory header, two inputs, six
// outputs), the defaults of every field and the per-channel reset.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sony {

constexpr size_t kImageSize = 660;
constexpr int kChannels = 8;  // 0, 1 inputs; 2..7 outputs A..F
constexpr int kInputs = 2;
constexpr int kOutputs = 6;
constexpr int kGraphicBands = 31;
constexpr int kParametricBands = 11;
constexpr int kOutputFilters = 3;

// Byte offsets.
constexpr size_t kMemoryNumber = 0, kMemoryAttribute = 1, kMemoryRecallLock = 2, kMemoryWriteEnabled = 3;
constexpr size_t kMemoryInfo = 4, kMemoryName = 10, kMemoryNameSize = 21, kMemoryComment = 31,
                 kMemoryCommentSize = 256;
constexpr size_t kSystemParams = 287, kInputSelect = 293, kInputBlock = 293, kEqMode = 302, kGeqLinked = 303;
constexpr size_t kGeqOn = 304, kGeqGain = 306, kGeqLevel = 368, kPeqLinked = 370, kPeqOn = 371, kPeqFilter = 373;
constexpr size_t kPeqLevel = 461, kCompLinkMode = 463, kCompOn = 464, kSideEq = 466, kCompAttack = 474;
constexpr size_t kCompRelease = 476, kCompThreshold = 478, kCompRatio = 480, kCompGain = 482, kInputDelay = 484;
constexpr size_t kOutputRecords = 492, kOutputRecordSize = 28;
// Within an output record.
constexpr size_t kLinkGroups = 0, kOutputSource = 1, kLowCutShape = 2, kLowCutFreq = 3, kHighCutShape = 4,
                 kHighCutFreq = 5, kOutputFilter = 6, kOutputGain = 18, kLimiter = 19, kOutputDelay = 20,
                 kPolarity = 24, kOutputOn = 25;
// Within a filter record.
constexpr size_t kFilterType = 0, kFilterFreq = 1, kFilterGain = 2, kFilterBandwidth = 3;

constexpr uint32_t kMaxDelay = 131071;

inline size_t GeqGainAt(int band, int input) { return kGeqGain + 2 * band + input; }
inline size_t PeqFilterAt(int band, int input) { return kPeqFilter + 8 * band + 4 * input; }
inline size_t SideEqAt(int input) { return kSideEq + 4 * input; }
inline size_t OutputAt(int output) { return kOutputRecords + kOutputRecordSize * output; }
inline size_t OutputFilterAt(int output, int filter) { return OutputAt(output) + kOutputFilter + 4 * filter; }

struct SonyImage {
  uint8_t bytes[kImageSize] = {};

  uint8_t& operator[](size_t offset) { return bytes[offset]; }
  uint8_t operator[](size_t offset) const { return bytes[offset]; }
  uint32_t U32(size_t offset) const;
  void SetU32(size_t offset, uint32_t value);
  bool operator==(const SonyImage& other) const;

  // The unit-wide defaults, then every channel's.
  void SetDefaults();
  void SetUnitDefaults();
  void ResetChannel(int channel);
};

}  // namespace sony
