// The graphic equalizer's settings as the unit dumps them: a 102-byte image
// of two 38-byte channel blocks (30 faders, high-pass, low-pass, two
// notches, output gain, status bits), 8 bytes kept as they came, the bypass
// bits and the unit's information. The host sees one channel at a time by
// filter handles: 0..29 faders, 30 high-pass, 31 low-pass, 32 and 33 the
// notches, channel B's the same plus 34.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace kt {

constexpr int kImageSize = 102;
constexpr int kSettingsSize = 84;  // both channel blocks and the 8 bytes after them
constexpr int kBlockSize = 38;
constexpr int kBypass = 84;
constexpr int kUnitText1 = 87, kUnitText2 = 95;

// Channel block bytes (also the parameter numbers of channel A; channel B's add 38).
constexpr int kHighPass = 30, kLowPass = 31, kNotch1Depth = 32, kNotch1Freq = 33, kNotch2Depth = 34,
              kNotch2Freq = 35, kOutputGain = 36, kStatus = 37;
constexpr uint8_t kStatusQ360 = 0x01, kStatusMoreEqOut = 0x02, kStatusLinked = 0x04;

constexpr int kChannelHandles = 34;
constexpr int kHighPassHandle = 30, kLowPassHandle = 31, kNotch1Handle = 32, kNotch2Handle = 33;

using Image = std::array<uint8_t, kImageSize>;

// A fresh image: both channels at their defaults, bypass off, the unit's texts "?".
Image DefaultImage();
// Faders 0 dB, high-pass 20 Hz, low-pass 31.5 kHz, notches 25 Hz and 15 kHz at 0 dB, More EQ out.
void ResetChannel(Image& image, int channel);
// Whether every value of both channel blocks lies inside its table.
bool ImageInRange(const uint8_t* bytes);

inline int BlockOf(int channel) { return channel * kBlockSize; }
bool IsHandle(int handle);
inline int ChannelOfHandle(int handle) { return handle / kChannelHandles; }
inline int Local(int handle) { return handle % kChannelHandles; }
inline bool IsFader(int handle) { return Local(handle) < 30; }
inline bool IsEdge(int handle) { return Local(handle) == kHighPassHandle || Local(handle) == kLowPassHandle; }
inline bool IsNotch(int handle) { return Local(handle) >= kNotch1Handle; }
// The handle of the same filter on the other channel.
inline int OtherChannel(int handle) { return (handle + kChannelHandles) % (2 * kChannelHandles); }
// The image byte of a notch's depth or frequency.
int DepthByte(int handle);
int NotchFreqByte(int handle);
bool Linked(const Image& image);

// Frequency, gain and bandwidth as the host reads them; the filter type code.
float HandleFreq(const Image& image, int handle);
float HandleGain(const Image& image, int handle);
float HandleBandwidth(int handle);
uint32_t HandleType(int handle);

// The channel's faders and notches ordered by ascending frequency (the first of equal ones first).
std::vector<int16_t> SortedFilters(const Image& image, int channel);

}  // namespace kt
