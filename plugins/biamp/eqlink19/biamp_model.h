// The Advantage MSP's settings as the plug-in keeps them: two channel
// records, each with its EQ filter list and the fixed filter records (CD
// horn, low-pass, high-pass, crossover, each with a second section that the
// unit derives), gains, delay, the gain manager and the gain matrix. A
// channel record is also the body of the EQ program file, 712 bytes
// little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace biamp {

constexpr int kChannels = 2;
constexpr int kRecords = 40;
constexpr int kGraphicBands = 28;
constexpr size_t kChannelRecordSize = 712;
// Fixed record indices of a channel; the record one above each edge is its second section.
constexpr int kCdHorn = 30, kLowPass = 34, kHighPass = 36, kCrossover = 38;

enum FilterType : uint8_t {
  kParametric = 1,
  kGraphicBand = 2,
  kHighPassFilter = 3,
  kLowPassFilter = 4,
  kCrossoverHigh = 5,
  kCrossoverLow = 6,
  kLowShelf = 7,
  kHighShelf = 8,
  kCdHornFilter = 9,
};
// Crossover shapes.
constexpr uint8_t kButterworth = 1, kLinkwitzRiley = 2;

struct FilterRecord {
  uint8_t type = kParametric;
  uint8_t shape = 0;
  uint8_t order = 0;  // slope 6 x order dB per octave, 0 bypassed
  uint16_t bandwidth = 48;
  int16_t gain = 0;
  uint16_t freq = 288;  // a graphic band record holds its band number here
  uint32_t bypass = 0;  // crossover only
  bool operator==(const FilterRecord&) const = default;
};

// Dynamics flags byte: which bits carry which bypass.
constexpr uint8_t kSoftGateBit = 1 << 2, kLimiterBit = 1 << 3, kCompressorBit = 1 << 4, kLevelerBit = 1 << 5,
                  kGainManagerBit = 1 << 7;

struct ChannelRecord {
  uint32_t channel = 0;
  uint32_t filterCount = 0;
  FilterRecord filters[kRecords];
  uint32_t eqBypass = 0;
  uint8_t inputGain = 20, outputGain = 31;
  uint32_t delay = 0, delayBypass = 0, mute = 0;
  uint8_t limiter = 6;
  uint32_t limiterBypass = 0;
  uint8_t compressor = 44;
  uint32_t compressorBypass = 0;
  uint8_t leveler = 39;
  uint32_t levelerBypass = 0;
  uint32_t softGateBypass = 0, gainManagerBypass = 1;
  uint8_t dynamicsFlags = 0x80;
  // Entry e = 2 x matrix + input.
  uint8_t matrixGain[4] = {};
  uint8_t matrixInvert[4] = {};
  bool operator==(const ChannelRecord&) const = default;

  // The dynamics flags byte with the five bypass bits taken from their fields.
  uint8_t DynamicsFlagsFromFields() const;
  // The five bypass fields from a flags byte.
  void TakeDynamicsFlags(uint8_t flags);
};

// The unit types: 0 MSP11 (one output), 1 MSP22, 2 MSP22e.
const char* TypeName(int type);
int NumOutputs(int type);
int MaxFilters(int type);

struct Model {
  ChannelRecord channel[kChannels];
  // The defaults of both channels for a unit of type.
  void Reset(int unitType);
  bool operator==(const Model&) const = default;
};

void EncodeChannel(const ChannelRecord& record, uint8_t* out);
ChannelRecord DecodeChannel(const uint8_t* in);

}  // namespace biamp
