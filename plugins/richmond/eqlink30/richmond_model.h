// The audio matrix as the plug-in holds it: 16 inputs and 16 outputs, each
// with level, mute, solo, a delay held as a time code and up to twelve EQ
// band slots. The records keep the byte layout of the EQ program file body,
// so a file half is the 16 records of one side as they lie in memory.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace richmond {

static_assert(std::endian::native == std::endian::little, "the records are stored as they lie in memory");

constexpr int kSideChannels = 16;
constexpr int kChannels = 2 * kSideChannels;  // minor devices 0..15 inputs, 16..31 outputs
constexpr int kFilterSlots = 12;
constexpr int kMaxChannelFilters = 7;
constexpr int kMaxGroupFilters = 20;
constexpr int kGroups = 4;
constexpr int kDelayBudgetMs = 5200;
constexpr int kMaxUnitId = 111;

enum FilterType : uint8_t { kLowShelf = 1, kHighShelf = 2, kParametric = 3 };

constexpr int kFreqMin = 20, kFreqMax = 20000;
constexpr int kWidthMin = 1, kWidthMax = 55;
constexpr int kGainTenthsMin = -200, kGainTenthsMax = 200;

struct RichmondFilter {
  uint8_t type = kParametric;
  uint8_t unused[3] = {};
  float frequency = 1000.0f;  // whole hertz
  float width = 14.0f;        // 100/Q, a whole number
  float gain = 0.0f;          // dB in tenths
  bool operator==(const RichmondFilter&) const = default;
};
static_assert(sizeof(RichmondFilter) == 16);

// Five bytes: frame rate (bits 5..6: 0 = 24, 1 = 25, else 30 frames/s) and
// hours (bits 0..4), minutes, seconds, frames, hundredths of a frame.
struct TimeCode {
  uint8_t bytes[5] = {0x40, 0, 0, 0, 0};
  bool operator==(const TimeCode&) const = default;
};

struct RichmondChannel {
  int32_t kind = 0;  // 0 input, 1 output
  int16_t number = 0;
  int16_t unused = 0;
  int32_t level = 0;  // 0..127
  TimeCode delay;
  uint8_t delayEnabled = 0;
  uint8_t mute = 1;
  uint8_t solo = 0;
  RichmondFilter filters[kFilterSlots];
  int16_t count = 0;      // bands in use
  int16_t selected = -1;  // selected band, -1 none
  bool operator==(const RichmondChannel&) const = default;
};
static_assert(sizeof(RichmondChannel) == 216);
static_assert(offsetof(RichmondChannel, delay) == 12 && offsetof(RichmondChannel, filters) == 20 &&
              offsetof(RichmondChannel, count) == 212);

// Inputs 0..15 first, then outputs 0..15: the two halves of an EQ program file.
struct RichmondModel {
  RichmondChannel channels[kChannels];
  bool operator==(const RichmondModel&) const = default;
  RichmondChannel& Input(int n) { return channels[n]; }
  RichmondChannel& Output(int n) { return channels[kSideChannels + n]; }
  const RichmondChannel& Input(int n) const { return channels[n]; }
  const RichmondChannel& Output(int n) const { return channels[kSideChannels + n]; }
};
static_assert(sizeof(RichmondModel) == kChannels * 216);

// A channel at its defaults: muted, level 0, no delay, no bands in use, every
// slot a 1 kHz parametric band of 0.2 octave at 0 dB.
RichmondChannel DefaultChannel(bool input, int number);
RichmondModel DefaultModel();

// Minor device (0..31) of a channel and back; the wire's channel byte
// (inputs 0x00..0x0F, outputs 0x20..0x2F) and back (-1 when it names none).
inline int MinorOf(const RichmondChannel& c) { return c.number + (c.kind ? kSideChannels : 0); }
inline uint8_t WireChannel(bool input, int number) { return static_cast<uint8_t>(input ? number : 0x20 + number); }
int MinorOfWireChannel(uint8_t byte);

// Width value (100/Q) and bandwidth in octaves.
double WidthToOctaves(double width);
int OctavesToWidth(double octaves);
// Frequency in whole hertz, gain in tenths of a dB, width value: rounded
// (half up) and limited to the unit's ranges.
int RoundFrequency(double hz);
int RoundGainTenths(double db);
int RoundWidth(double width);

// Delays: a time code in milliseconds and a time code of milliseconds (30 frames/s).
int TimeCodeToMs(const TimeCode& code);
TimeCode MsToTimeCode(int ms);
int TotalDelayMs(const RichmondModel& model);

// Filters still free for a channel: min(7 - own count, 20 - its group's
// count), 0 when below 1. Inputs g, g+4, g+8, g+12 and outputs 2g, 2g+1,
// 2g+8, 2g+9 share group g.
int GroupOf(bool input, int number);
int FreeFilters(const RichmondModel& model, bool input, int number);

// Band indices 0..count-1 ordered by frequency, ties in index order.
int SortByFrequency(const RichmondChannel& channel, int16_t* order);

}  // namespace richmond
