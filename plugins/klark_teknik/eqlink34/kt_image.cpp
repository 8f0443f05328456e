/*
 * Holds the rules for reading and resetting the byte image, and maps host filter handles onto its
 * bytes. A handle splits into a channel and a local number; the channel picks the 38-byte block
 * and the local number picks the byte or table. The values are table indices, so frequency and
 * gain pass through the table functions. The handle functions do not check their argument;
 * IsHandle is the test to make first.
 */
#include "kt_image.h"

#include <cstddef>
#include <utility>

#include "kt_tables.h"

namespace kt {

Image DefaultImage() {
  Image image{};
  ResetChannel(image, 0);
  ResetChannel(image, 1);
  for (int i = 0; i < 8; ++i) image[kUnitText1 + i] = '?';
  for (int i = 0; i < 7; ++i) image[kUnitText2 + i] = '?';
  return image;
}

void ResetChannel(Image& image, int channel) {
  uint8_t* block = image.data() + BlockOf(channel);
  // Index 25 is 0 dB: (25 - 1) * 0.5 - 12.
  for (int f = 0; f < kFaders; ++f) block[f] = kZeroFader;
  block[kHighPass] = kEdgeSteps;
  block[kLowPass] = 1;
  block[kNotch1Depth] = 1;
  block[kNotch1Freq] = 1;
  block[kNotch2Depth] = 1;
  block[kNotch2Freq] = 112;
  // Or-ing keeps the Q and link bits, so a reset does not unlink the channels.
  block[kStatus] |= kStatusMoreEqOut;
}

bool ImageInRange(const uint8_t* bytes) {
  auto inside = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
  for (int c = 0; c < 2; ++c) {
    const uint8_t* block = bytes + BlockOf(c);
    for (int f = 0; f < kFaders; ++f)
      if (!inside(block[f], 1, kFaderSteps)) return false;
    // Index 0 is refused here because these tables start at 1; the output gain alone admits 0,
    // which means mute.
    if (!inside(block[kHighPass], 1, kEdgeSteps) || !inside(block[kLowPass], 1, kEdgeSteps) ||
        !inside(block[kNotch1Depth], 1, kDepthSteps) || !inside(block[kNotch2Depth], 1, kDepthSteps) ||
        !inside(block[kNotch1Freq], 1, kNotchSteps) || !inside(block[kNotch2Freq], 1, kNotchSteps) ||
        !inside(block[kOutputGain], 0, kOutputSteps))
      return false;
  }
  return true;
}

bool IsHandle(int handle) { return handle >= 0 && handle < 2 * kChannelHandles; }

int DepthByte(int handle) {
  return BlockOf(ChannelOfHandle(handle)) + (Local(handle) == kNotch1Handle ? kNotch1Depth : kNotch2Depth);
}
// In both notches the frequency byte directly follows the depth byte: 32 and 33, 34 and 35.
int NotchFreqByte(int handle) { return DepthByte(handle) + 1; }
// The link state is read from channel B's status byte; the same bit in channel A's is not
// consulted.
bool Linked(const Image& image) { return (image[BlockOf(1) + kStatus] & kStatusLinked) != 0; }

float HandleFreq(const Image& image, int handle) {
  const int block = BlockOf(ChannelOfHandle(handle)), local = Local(handle);
  if (IsFader(handle)) return BandFreq(local);
  if (local == kHighPassHandle) return HighPassFreq(image[block + kHighPass]);
  if (local == kLowPassHandle) return LowPassFreq(image[block + kLowPass]);
  return NotchFreq(image[NotchFreqByte(handle)]);
}

float HandleGain(const Image& image, int handle) {
  // A fader's local number is also its byte offset in the block, so handle 38 reads byte 38 + 4 =
  // 42.
  if (IsFader(handle)) return FaderGain(image[BlockOf(ChannelOfHandle(handle)) + Local(handle)]);
  if (IsEdge(handle)) return -12.0f;
  return NotchDepth(image[DepthByte(handle)]);
}

float HandleBandwidth(int handle) {
  if (IsFader(handle)) return 0.33f;
  return IsEdge(handle) ? -1237.0f : -1236.0f;
}

uint32_t HandleType(int handle) {
  if (IsFader(handle)) return 0x10000;
  if (Local(handle) == kHighPassHandle) return 0x110002;
  if (Local(handle) == kLowPassHandle) return 0x210002;
  return 0;
}

std::vector<int16_t> SortedFilters(const Image& image, int channel) {
  std::vector<int16_t> list;
  const int base = channel * kChannelHandles;
  for (int f = 0; f < kFaders; ++f) list.push_back(static_cast<int16_t>(base + f));
  list.push_back(static_cast<int16_t>(base + kNotch1Handle));
  list.push_back(static_cast<int16_t>(base + kNotch2Handle));
  for (size_t i = 0; i < list.size(); ++i) {
    size_t lowest = i;
    // The strict comparison keeps the earlier entry on a tie: in a default image fader 0 and notch
    // 1 are both at 25 Hz, and fader 0 stays first.
    for (size_t j = i + 1; j < list.size(); ++j)
      if (HandleFreq(image, list[j]) < HandleFreq(image, list[lowest])) lowest = j;
    std::swap(list[i], list[lowest]);
  }
  return list;
}

}  // namespace kt
