/*
 * Holds the settings of both channels and converts a channel to and from its fixed-size byte
 * record. Model::Reset gives the default settings, while EncodeChannel and DecodeChannel are
 * mirror images that share one table of offsets. A field added to one must be added to the other
 * at the same offset. The dynamics flags are held both as one byte and as separate bypass fields,
 * with two methods to carry values between them.
 */
#include "biamp_model.h"

#include <cstring>

namespace biamp {
namespace {

// Low byte first, whatever the machine's own byte order: 496 (0x01F0) is written as F0 01.
void Put16(uint8_t* at, uint16_t v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint16_t Get16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }
uint32_t Get32(const uint8_t* at) {
  return uint32_t{at[0]} | (uint32_t{at[1]} << 8) | (uint32_t{at[2]} << 16) | (uint32_t{at[3]} << 24);
}

// Offsets of the channel record's fields.
constexpr size_t kFiltersAt = 8, kFilterSize = 16, kEqBypassAt = 648, kInputGainAt = 652, kOutputGainAt = 653,
                 kDelayAt = 656, kDelayBypassAt = 660, kMuteAt = 664, kLimiterAt = 668, kLimiterBypassAt = 672,
                 kCompressorAt = 676, kCompressorBypassAt = 680, kLevelerAt = 684, kLevelerBypassAt = 688,
                 kSoftGateAt = 692, kGainManagerAt = 696, kFlagsAt = 700, kMatrixGainAt = 701, kMatrixInvertAt = 705;

}  // namespace

// Builds the flags byte from the bypass fields. Bits 0, 1 and 6 (mask 0x43) have no field here and
// are carried over from the stored byte: a stored 0xFF with all five bypasses at 0 gives 0x43.
uint8_t ChannelRecord::DynamicsFlagsFromFields() const {
  uint8_t flags = dynamicsFlags & 0x43;
  if (softGateBypass & 1) flags |= kSoftGateBit;
  if (limiterBypass & 1) flags |= kLimiterBit;
  if (compressorBypass & 1) flags |= kCompressorBit;
  if (levelerBypass & 1) flags |= kLevelerBit;
  if (gainManagerBypass & 1) flags |= kGainManagerBit;
  return flags;
}

// The reverse of DynamicsFlagsFromFields. The whole byte is stored as well, so the bits without a
// field survive until the byte is built again.
void ChannelRecord::TakeDynamicsFlags(uint8_t flags) {
  dynamicsFlags = flags;
  softGateBypass = (flags & kSoftGateBit) ? 1 : 0;
  limiterBypass = (flags & kLimiterBit) ? 1 : 0;
  compressorBypass = (flags & kCompressorBit) ? 1 : 0;
  levelerBypass = (flags & kLevelerBit) ? 1 : 0;
  gainManagerBypass = (flags & kGainManagerBit) ? 1 : 0;
}

const char* TypeName(int type) {
  switch (type) {
    case 0: return "MSP11";
    case 1: return "MSP22";
    case 2: return "MSP22e";
    default: return "Unknown Device";
  }
}

// Any type but 0, an unknown one included, counts as a two-output unit; MaxFilters treats it the
// same way.
int NumOutputs(int type) { return type == 0 ? 1 : 2; }
int MaxFilters(int type) { return type == 0 ? 34 : 28; }

void Model::Reset(int unitType) {
  for (int c = 0; c < kChannels; ++c) {
    ChannelRecord& r = channel[c];
    r = ChannelRecord{};
    r.channel = static_cast<uint32_t>(c);
    for (FilterRecord& f : r.filters) f = FilterRecord{};
    // Order 0 makes the high-pass and low-pass filters flat in DesignSection, so they do nothing
    // until the user picks an order. The bandwidth of 48 is one octave in steps of 1/48.
    r.filters[kHighPass] = {kHighPassFilter, kButterworth, 0, 48, 0, 30, 0};
    r.filters[kLowPass] = {kLowPassFilter, kButterworth, 0, 48, 0, 496, 0};
    // The crossover starts with order 4, unlike the two filters above. Adding c gives channel 0
    // the type kCrossoverHigh and channel 1 the next type number.
    r.filters[kCrossover] = {static_cast<uint8_t>(kCrossoverHigh + c), kLinkwitzRiley, 4, 48, 0, 288, 0};
    if (NumOutputs(unitType) == 2) r.filters[kCdHorn] = {kCdHornFilter, 0, 0, 48, 0, 496, 0};
    // Input 1 feeds channel 0 through both matrices, input 2 channel 1.
    const uint8_t off = 127;
    if (c == 0) {
      const uint8_t gains[4] = {0, off, 0, off};
      std::memcpy(r.matrixGain, gains, 4);
    } else {
      const uint8_t gains[4] = {off, 0, off, 0};
      std::memcpy(r.matrixGain, gains, 4);
    }
  }
}

// Writes one channel into out, which must have room for kChannelRecordSize bytes. Clearing it
// first gives the gaps between fields, such as byte 3 of each filter, a fixed value of 0, so equal
// settings give equal files.
void EncodeChannel(const ChannelRecord& r, uint8_t* out) {
  std::memset(out, 0, kChannelRecordSize);
  Put32(out, r.channel);
  Put32(out + 4, r.filterCount);
  for (int i = 0; i < kRecords; ++i) {
    // Filters take 16 bytes each from offset 8, so filter 2 starts at 8 + 2 * 16 = 40 and the list
    // ends at kEqBypassAt.
    uint8_t* f = out + kFiltersAt + kFilterSize * i;
    const FilterRecord& rec = r.filters[i];
    f[0] = rec.type, f[1] = rec.shape, f[2] = rec.order;
    Put16(f + 4, rec.bandwidth);
    Put16(f + 6, static_cast<uint16_t>(rec.gain));
    Put16(f + 8, rec.freq);
    Put32(f + 12, rec.bypass);
  }
  Put32(out + kEqBypassAt, r.eqBypass);
  out[kInputGainAt] = r.inputGain;
  out[kOutputGainAt] = r.outputGain;
  Put32(out + kDelayAt, r.delay);
  Put32(out + kDelayBypassAt, r.delayBypass);
  Put32(out + kMuteAt, r.mute);
  out[kLimiterAt] = r.limiter;
  Put32(out + kLimiterBypassAt, r.limiterBypass);
  out[kCompressorAt] = r.compressor;
  Put32(out + kCompressorBypassAt, r.compressorBypass);
  out[kLevelerAt] = r.leveler;
  Put32(out + kLevelerBypassAt, r.levelerBypass);
  Put32(out + kSoftGateAt, r.softGateBypass);
  Put32(out + kGainManagerAt, r.gainManagerBypass);
  out[kFlagsAt] = r.dynamicsFlags;
  std::memcpy(out + kMatrixGainAt, r.matrixGain, 4);
  std::memcpy(out + kMatrixInvertAt, r.matrixInvert, 4);
}

// Reads kChannelRecordSize bytes without judging the values; the caller checks the size beforehand
// and the filter count afterwards, as ReadBiampFile does.
ChannelRecord DecodeChannel(const uint8_t* in) {
  ChannelRecord r;
  r.channel = Get32(in);
  r.filterCount = Get32(in + 4);
  for (int i = 0; i < kRecords; ++i) {
    const uint8_t* f = in + kFiltersAt + kFilterSize * i;
    FilterRecord& rec = r.filters[i];
    rec.type = f[0], rec.shape = f[1], rec.order = f[2];
    rec.bandwidth = Get16(f + 4);
    // The cast brings the sign back: the stored bytes F8 FF are 0xFFF8 and become -8.
    rec.gain = static_cast<int16_t>(Get16(f + 6));
    rec.freq = Get16(f + 8);
    rec.bypass = Get32(f + 12);
  }
  r.eqBypass = Get32(in + kEqBypassAt);
  r.inputGain = in[kInputGainAt];
  r.outputGain = in[kOutputGainAt];
  r.delay = Get32(in + kDelayAt);
  r.delayBypass = Get32(in + kDelayBypassAt);
  r.mute = Get32(in + kMuteAt);
  r.limiter = in[kLimiterAt];
  r.limiterBypass = Get32(in + kLimiterBypassAt);
  r.compressor = in[kCompressorAt];
  r.compressorBypass = Get32(in + kCompressorBypassAt);
  r.leveler = in[kLevelerAt];
  r.levelerBypass = Get32(in + kLevelerBypassAt);
  r.softGateBypass = Get32(in + kSoftGateAt);
  r.gainManagerBypass = Get32(in + kGainManagerAt);
  r.dynamicsFlags = in[kFlagsAt];
  std::memcpy(r.matrixGain, in + kMatrixGainAt, 4);
  std::memcpy(r.matrixInvert, in + kMatrixInvertAt, 4);
  return r;
}

}  // namespace biamp
