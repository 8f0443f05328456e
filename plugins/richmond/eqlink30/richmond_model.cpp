/*
 * Holds the arithmetic behind the matrix model: default records, channel numbering, unit
 * conversions, the delay total and the sharing of filters. The functions keep no state and work
 * only on their arguments. Values are rounded and limited on the way in, so OctavesToWidth ends in
 * RoundWidth and DefaultChannel takes its band width from OctavesToWidth.
 */
#include "richmond_model.h"

#include <algorithm>
#include <cmath>

namespace richmond {

RichmondChannel DefaultChannel(bool input, int number) {
  RichmondChannel c;
  c.kind = input ? 0 : 1;
  c.number = static_cast<int16_t>(number);
  // 0.2 octave gives d = 1.0718 and 100 * (d - 1/d) = 13.87, which rounds to 14.
  for (RichmondFilter& f : c.filters) f.width = static_cast<float>(OctavesToWidth(0.2));
  return c;
}

RichmondModel DefaultModel() {
  RichmondModel m;
  for (int n = 0; n < kSideChannels; ++n) {
    m.Input(n) = DefaultChannel(true, n);
    m.Output(n) = DefaultChannel(false, n);
  }
  return m;
}

int MinorOfWireChannel(uint8_t byte) {
  if (byte < kSideChannels) return byte;
  // Wire byte 0x25 is output index 5 and becomes minor device 21. Bytes 0x10 to 0x1F lie between
  // the two ranges and give -1.
  if (byte >= 0x20 && byte < 0x20 + kSideChannels) return kSideChannels + byte - 0x20;
  return -1;
}

double WidthToOctaves(double width) {
  const double b = width / 100.0;
  // Solves b = d - 1/d for d, the inverse of the formula in OctavesToWidth. Because widths are
  // whole numbers the trip is not exact: 0.2 octave becomes 14, which reads back as about 0.202.
  return 2.0 * std::log2((b + std::sqrt(b * b + 4.0)) / 2.0);
}

int OctavesToWidth(double octaves) {
  const double n = std::clamp(octaves, 0.00001, 2.0);
  const double d = std::pow(2.0, n / 2.0);
  return RoundWidth(100.0 * (d - 1.0 / d));
}

namespace {
// value + 0.5 truncated toward zero, kept within lo..hi (and away from the integer range's ends).
int RoundLimited(double value, int lo, int hi) {
  // Only NaN differs from itself; it must be caught before the cast to int, which is undefined for
  // it.
  if (!(value == value)) return lo;
  const double v = std::clamp(value + 0.5, static_cast<double>(lo) - 1.0, static_cast<double>(hi) + 1.0);
  return std::clamp(static_cast<int>(v), lo, hi);
}
}  // namespace

int RoundFrequency(double hz) { return RoundLimited(hz, kFreqMin, kFreqMax); }
int RoundWidth(double width) { return RoundLimited(width, kWidthMin, kWidthMax); }

int RoundGainTenths(double db) {
  if (!(db == db)) return 0;
  // floor rounds negative values properly where a cast would not: -0.36 dB gives -3.1 and then -4
  // tenths, while truncation would stop at -3.
  const double tenths = std::floor(std::clamp(db, -1e6, 1e6) * 10.0 + 0.5);
  return static_cast<int>(std::clamp(tenths, static_cast<double>(kGainTenthsMin), static_cast<double>(kGainTenthsMax)));
}

namespace {
int FramesPerSecond(uint8_t first) {
  const int rate = (first >> 5) & 3;
  return rate == 0 ? 24 : rate == 1 ? 25 : 30;
}
}  // namespace

int TimeCodeToMs(const TimeCode& code) {
  const int fps = FramesPerSecond(code.bytes[0]);
  const long long seconds = (code.bytes[0] & 0x1F) * 3600LL + code.bytes[1] * 60LL + code.bytes[2];
  const long long hundredths = (seconds * fps + code.bytes[3]) * 100 + code.bytes[4];
  return static_cast<int>(std::llround(static_cast<double>(hundredths) * 10.0 / fps));
}

TimeCode MsToTimeCode(int ms) {
  TimeCode code;
  if (ms <= 0) return code;
  const int seconds = ms / 1000;
  code.bytes[0] = static_cast<uint8_t>(0x40 | std::min(seconds / 3600, 31));
  code.bytes[1] = static_cast<uint8_t>(seconds / 60 % 60);
  code.bytes[2] = static_cast<uint8_t>(seconds % 60);
  // At 30 frames per second a millisecond is 3 hundredths of a frame. 1234 ms leaves 234, so r =
  // 702: 7 frames and 2 hundredths, which TimeCodeToMs turns back into 1234.
  const int r = (ms % 1000) * 3;
  code.bytes[3] = static_cast<uint8_t>(r / 100);
  code.bytes[4] = static_cast<uint8_t>(r % 100);
  return code;
}

int TotalDelayMs(const RichmondModel& model) {
  int total = 0;
  for (const RichmondChannel& c : model.channels) total += TimeCodeToMs(c.delay);
  return total;
}

int GroupOf(bool input, int number) { return input ? number % kGroups : (number / 2) % kGroups; }

int FreeFilters(const RichmondModel& model, bool input, int number) {
  const int group = GroupOf(input, number);
  int used = 0;
  for (int n = 0; n < kSideChannels; ++n) {
    // The group's total spans both sides and includes the channel's own bands. With 5 bands on the
    // channel and 19 in its group, the result is min(2, 1) = 1.
    if (GroupOf(true, n) == group) used += model.Input(n).count;
    if (GroupOf(false, n) == group) used += model.Output(n).count;
  }
  const RichmondChannel& own = input ? model.Input(number) : model.Output(number);
  const int free = std::min(kMaxChannelFilters - own.count, kMaxGroupFilters - used);
  return free < 1 ? 0 : free;
}

int SortByFrequency(const RichmondChannel& channel, int16_t* order) {
  // Keeps the indices within the filter slots whatever count says; order needs room for up to 12
  // entries.
  const int count = std::clamp<int>(channel.count, 0, kFilterSlots);
  for (int i = 0; i < count; ++i) order[i] = static_cast<int16_t>(i);
  std::stable_sort(order, order + count,
                   [&](int16_t a, int16_t b) { return channel.filters[a].frequency < channel.filters[b].frequency; });
  return count;
}

}  // namespace richmond
