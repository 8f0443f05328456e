// The DP2xx model in the units of the wire: eight channel records (inputs A
// and B, outputs 1 to 6) with thirty parametric filter records each, the
// frequency, bandwidth and gain scales and their limits, and the shapes of
// the crossover edges.
#pragma once

#include <cstdint>

#include "unit_types.h"

namespace dp2xx {

constexpr int kFilters = 30;
constexpr int kHighPass = 30, kLowPass = 31;
constexpr int kFineForm = 2;  // form byte of the fine frequency scale; 0 locks a value
constexpr int kLowShelfQ = 101, kHighShelfQ = 102, kMaxBellQ = 100;
constexpr int kZeroGain = 0;             // filter gain index of 0 dB
constexpr int kChannelZeroGain = 150;    // channel gain index of 0 dB
constexpr int kChannelMuteGain = 551;    // the lowest channel gain, shown as "Mute"
constexpr int kBellGainLow = -255, kShelfGainLow = -150, kFilterGainHigh = 150;
constexpr int kShapes = 7;

// One crossover edge: lock, shape (0 to 6), frequency index, form.
struct Edge {
  int32_t lock = 0;
  int16_t shape = 0;
  int16_t freq = 0;
  int16_t form = kFineForm;
  bool operator==(const Edge&) const = default;
};

// A channel record, field for field as the protocol reads it and the EQ
// program file keeps it (88 bytes there).
struct ChannelRecord {
  int32_t number = 0;  // wire channel number as last read
  int32_t input = 0;
  int32_t hasDelay = 0, hasGain = 0, hasMute = 0, hasHighPass = 0, hasLowPass = 0;
  int32_t filterCount = 0;
  int32_t filterType = 0;  // not 0: the filters' frequencies are fixed
  int32_t gainLock = 0;
  int16_t gain = kChannelZeroGain;
  int16_t gainForm = kFineForm;
  int32_t delayLock = 0, delay = 0, delayForm = 1;
  int32_t muted = 0, phase = 0;
  Edge highPass, lowPass;
  bool operator==(const ChannelRecord&) const = default;
};

// A parametric filter record (20 bytes in the file).
struct FilterRecord {
  int32_t number = 0;  // 1-based, as read
  int32_t lock = 0;
  int32_t bypass = 0;
  uint16_t freq = 0;
  uint16_t q = 0;
  int16_t gain = kZeroGain;
  uint16_t form = kFineForm;
  bool operator==(const FilterRecord&) const = default;
};

struct ChannelFilters {
  FilterRecord filter[kFilters];
  bool operator==(const ChannelFilters&) const = default;
};

// The whole model: channel index 0 and 1 are inputs, 2 to 7 outputs.
struct Program {
  ChannelRecord channel[kChannels];
  ChannelFilters filters[kChannels];
  bool operator==(const Program&) const = default;
};

inline bool IsInputChannel(int channel) { return channel < kMaxInputs; }
// The channel byte of the wire: number 1-based, 0x40 for an input.
uint8_t ChannelByte(int channel);

// The defaults of a channel before any unit was read.
ChannelRecord DefaultChannel(int channel);

// Scales.
float IndexToFreq(int index, int form);
float IndexToBandwidth(int q);
float IndexToGain(int index);
float IndexToOutputGain(int index);
// The nearest index within lo..hi (ties go up; below gives lo, above hi).
int FreqToIndex(float hz, int form, int lo, int hi);
int GainToIndex(float db, int lo, int hi);
int BandwidthToIndex(float octaves);
// The nearest channel gain index within lo..hi (ties go to the higher gain).
int OutputGainToIndex(float db, int lo, int hi);

// Limits of the frequency index of a parametric filter by its Q (bells, shelves).
struct Range {
  int lo, hi;
};
Range FilterFreqRange(int q, int form);
Range HighPassRange(const ChannelRecord& channel);
Range LowPassRange(const ChannelRecord& channel);
// The lowest gain index of a filter of that Q.
inline int FilterGainLow(int q) { return q > kMaxBellQ ? kShelfGainLow : kBellGainLow; }
// Channel gain index limits (lo is the loudest).
Range InputGainRange(int unitType);
Range OutputGainRange(int unitType);
// The frequency index nearest hz on the scale of form, over its whole range.
int NearestScaleIndex(float hz, int form);

// Names and host type codes of the edge shapes.
const char* ShapeName(int shape);
const char* ShapeShortName(int shape);
uint32_t HighPassTypeCode(int shape);
uint32_t LowPassTypeCode(int shape);

}  // namespace dp2xx
