// The processor's program as the processor stores it: a header with the
// input and output records, then one 16-byte record per filter. Every value
// is a table index, so the image goes back to the processor and into files
// unchanged. The model reads it through its processor's layout and adds the
// channels, their stereo-link partners, the lock rules and the budget of
// filter units.
#pragma once

#include <bss_sysex.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "program_layout.h"

namespace dms {

constexpr int kFirstEdgeHandle = 40;

// The DMS 1 image (the layouts of the other processors say where theirs are).
constexpr int kMinorDevices = 8;  // outputs 1 to 6, inputs A and B
enum : int {
  kProgramNumber = 8,
  kName = 10,
  kLockData = 20,
  kLockOwner = 22,
  kLockFlag = 31,
  kLink = 32,
  kConfiguration = 33,
};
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

struct Program {
  const Layout* layout = &kDmsLayout;
  uint8_t image[kMaxImageSize] = {};
  int filterCount = 0;

  Program() = default;
  explicit Program(const Layout& l) : layout(&l) {}

  const Layout& L() const { return *layout; }
  uint8_t* Output(int k) { return image + L().outputBase + L().outputSize * k; }
  const uint8_t* Output(int k) const { return image + L().outputBase + L().outputSize * k; }
  uint8_t* Input(int i) { return image + L().inputBase + L().inputSize * i; }
  const uint8_t* Input(int i) const { return image + L().inputBase + L().inputSize * i; }
  uint8_t* Filter(int i) { return image + L().filterBase + 16 * i; }
  const uint8_t* Filter(int i) const { return image + L().filterBase + 16 * i; }
  int Blocks() const { return L().Blocks(filterCount); }
  int Configuration() const { return image[L().configuration]; }
  bool LinkOn() const { return image[L().link] == 1; }

  // The output gain index of output k (one byte, or a 16-bit word).
  int OutputGain(int k) const;
  void SetOutputGainIndex(int k, int index);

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
  // Whether a counting lock mask of the record has one of bits.
  bool MaskHas(const uint8_t* record, const int masks[2], uint16_t bits) const;
  // Whether the element of handle may not be edited, with minorDevice current.
  bool IsLocked(int handle, int minorDevice) const;
  bool OutputGainLocked(int minorDevice) const;
  // Free filter units for minorDevice and whether a filter can be added there.
  int FreeFilters(int minorDevice, bool* canAdd) const;
  // Clears every lock mark (and writes a blank lock owner under the mask where the processor keeps one).
  void Unlock();
  // Differs from a reference in the compared bytes (from 20 and the filter records).
  bool DiffersFrom(const Program& reference) const;
  // Whether an edge index is on (1 to the top of the frequency scale).
  bool EdgeOn(int index) const { return index >= 1 && index <= L().freqHi; }
};

}  // namespace dms
