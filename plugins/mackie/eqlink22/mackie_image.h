// The model of the DX8: a 280-byte image that is also the body of an EQ
// program file. Every value is a one-byte index into its scale
// (mackie_tables.h) except the bypass, enable and mute flags, which are
// 32-bit little-endian 0 or 1.
//
//   0    16 faders: byte 2(n-1) is input n into Output A, the next into Output B
//   16   72 Output A block, 88: 72 Output B block
//   160  ten 12-byte channel records, channel 0 first
// Output block: 0 gain, 4 graphic bypass, 8..38 graphic bands, 40 parametric
// bypass, 44..58 parametric bands (gain, frequency, width), 60 compressor
// enabled, 64 threshold, 65 ratio, 66 attack, 67 release, 68 make-up gain.
// Channel record: 0 channel number, 4 mute, 8 low shelf gain, 9 low shelf
// frequency, 10 high shelf gain, 11 high shelf frequency.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace mackie {

constexpr size_t kImageSize = 280;
constexpr int kInputs = 8, kOutputs = 2, kChannels = 10;
constexpr int kOutputA = 8;  // channel number of Output A; Output B is 9

inline bool IsOutput(int channel) { return channel >= kOutputA && channel < kChannels; }

// Where a value lives: its offset in the image, and whether it is a 32-bit flag.
struct Field {
  int offset = 0;
  bool flag = false;
  bool operator==(const Field&) const = default;
};

namespace field {
constexpr int kOutputBlocks = 16, kOutputBlockSize = 72, kRecords = 160, kRecordSize = 12;
constexpr int kGain = 0, kGraphicBypass = 4, kGraphicBands = 8, kParametricBypass = 40, kParametricBands = 44,
              kCompressorOn = 60, kThreshold = 64, kRatio = 65, kAttack = 66, kRelease = 67, kMakeup = 68;
constexpr int kNumber = 0, kMute = 4, kLowGain = 8, kLowFreq = 9, kHighGain = 10, kHighFreq = 11;
}  // namespace field

// Offsets of the values (output 0 is A, input 0 is Input 1, channel 0..9).
constexpr int FaderOffset(int input, int output) { return 2 * input + output; }
constexpr int OutputOffset(int output, int within) {
  return field::kOutputBlocks + field::kOutputBlockSize * output + within;
}
constexpr int RecordOffset(int channel, int within) { return field::kRecords + field::kRecordSize * channel + within; }
// Parametric band k (0..4): part 0 gain, 1 frequency, 2 width.
constexpr int BandOffset(int output, int band, int part) {
  return OutputOffset(output, field::kParametricBands + 3 * band + part);
}

struct Image {
  std::array<uint8_t, kImageSize> bytes{};

  uint8_t& At(int offset) { return bytes[static_cast<size_t>(offset)]; }
  uint8_t At(int offset) const { return bytes[static_cast<size_t>(offset)]; }
  // A field's value: a byte, or the low byte of a flag.
  uint8_t Get(Field f) const { return At(f.offset); }
  // A flag takes the whole byte as its value, the three bytes above it cleared.
  void Set(Field f, uint8_t value);
  // A flag is on when any of its four bytes is set.
  bool Flag(int offset) const { return (At(offset) | At(offset + 1) | At(offset + 2) | At(offset + 3)) != 0; }
  void SetFlag(int offset, bool on) { Set({offset, true}, on ? 1 : 0); }

  // A channel as a fresh mixer has it (faders off, 0 dB gain, flat bands, muted).
  void ResetChannel(int channel);
  void Reset();
  // Values from outside (a file) held to their scales and flags to 0 or 1.
  void HoldToScales();

  bool operator==(const Image&) const = default;
};

}  // namespace mackie
