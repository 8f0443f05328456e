/*
 * Fills and reads the byte image of one setup. A full reset clears everything, sets the unit-wide
 * bytes and then runs ResetChannel for each channel; that method also works alone, because it
 * touches only the given channel's bytes. Delays are 32-bit values stored low byte first.
 */
#include "sony_image.h"

#include <cstring>

namespace sony {

uint32_t SonyImage::U32(size_t offset) const {
  // The top byte is widened first because shifting a byte of 128 or more left by 24 would overflow
  // a signed int. The bytes FF FF 01 00 read as 131071.
  return bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16) |
         (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

void SonyImage::SetU32(size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

bool SonyImage::operator==(const SonyImage& other) const { return std::memcmp(bytes, other.bytes, kImageSize) == 0; }

void SonyImage::SetDefaults() {
  // Fields that get no default below, such as the memory number and name, stay at this zero.
  std::memset(bytes, 0, kImageSize);
  SetUnitDefaults();
  for (int c = 0; c < kChannels; ++c) ResetChannel(c);
}

void SonyImage::SetUnitDefaults() {
  const uint8_t system[6] = {0, 0, 181, 69, 141, 0};
  std::memcpy(bytes + kSystemParams, system, 6);
  bytes[kInputSelect] = 4;
  bytes[kEqMode] = 0;
  bytes[kGeqLinked] = 1;
  bytes[kPeqLinked] = 1;
  bytes[kCompLinkMode] = 1;
}

namespace {
void DefaultFilter(uint8_t* record) {
  record[kFilterType] = 0;
  record[kFilterFreq] = 69;
  record[kFilterGain] = 24;
  record[kFilterBandwidth] = 46;
}
}  // namespace

void SonyImage::ResetChannel(int channel) {
  if (channel < 0 || channel >= kChannels) return;
  if (channel < kInputs) {
    const int c = channel;
    bytes[kGeqOn + c] = 1;
    bytes[kPeqOn + c] = 1;
    for (int b = 0; b < kGraphicBands; ++b) bytes[GeqGainAt(b, c)] = 24;
    bytes[kGeqLevel + c] = 181;
    bytes[kPeqLevel + c] = 181;
    for (int b = 0; b < kParametricBands; ++b) DefaultFilter(bytes + PeqFilterAt(b, c));
    bytes[kCompOn + c] = 1;
    DefaultFilter(bytes + SideEqAt(c));
    bytes[kCompAttack + c] = 24;
    bytes[kCompRelease + c] = 28;
    bytes[kCompThreshold + c] = 0;
    bytes[kCompRatio + c] = 0;
    bytes[kCompGain + c] = 181;
    SetU32(kInputDelay + 4 * c, 0);
    return;
  }
  const int k = channel - kInputs;
  uint8_t* o = bytes + OutputAt(k);
  std::memset(o, 0, kOutputRecordSize);
  // One bit per output, from 0x20 for the first down to 0x01 for the sixth, so no two outputs
  // start in the same group.
  o[kLinkGroups] = static_cast<uint8_t>(0x20 >> k);
  // Outputs 0 to 2 get 1, outputs 3 to 5 get 2.
  o[kOutputSource] = static_cast<uint8_t>(k / 3 + 1);
  o[kLowCutShape] = 1;
  o[kLowCutFreq] = 0;
  o[kHighCutShape] = 1;
  o[kHighCutFreq] = 122;
  for (int f = 0; f < kOutputFilters; ++f) DefaultFilter(o + kOutputFilter + 4 * f);
  o[kOutputGain] = 181;
  o[kLimiter] = 0;
  o[kPolarity] = 0;
  o[kOutputOn] = 1;
}

}  // namespace sony
