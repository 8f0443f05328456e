/*
 * Converts between the index scales of the wire and hertz, octaves and decibels, and gives the
 * index limits that go with them. The inverse conversions look for the nearest value of the
 * forward function between two limits instead of solving its formula, so both directions share one
 * definition of the scale, capped ends included. The limits of the two crossover edges depend on
 * each other through the channel record.
 */
#include "channel_model.h"

#include <nearest_index.h>

#include <cmath>

namespace dp2xx {

// Inputs 0 and 1 become 0x41 and 0x42; outputs 2 to 7 become 1 to 6.
uint8_t ChannelByte(int channel) {
  return IsInputChannel(channel) ? static_cast<uint8_t>(0x40 | (channel + 1))
                                 : static_cast<uint8_t>(channel - kMaxInputs + 1);
}

ChannelRecord DefaultChannel(int channel) {
  ChannelRecord record;
  const bool input = IsInputChannel(channel);
  record.input = input ? 1 : 0;
  record.hasDelay = record.hasGain = 1;
  record.hasMute = record.hasHighPass = record.hasLowPass = input ? 0 : 1;
  record.highPass.freq = static_cast<int16_t>(NearestScaleIndex(20.0f, kFineForm));
  record.lowPass.freq = static_cast<int16_t>(NearestScaleIndex(20000.0f, kFineForm));
  return record;
}

float IndexToFreq(int index, int form) {
  // The fine scale has 36 steps to the octave: index 252 is 7.8125 * 2^7 = 1000 Hz. The other has
  // 24 and reaches 1000 Hz at 136. Indices past either end give a fixed value.
  if (form == kFineForm) {
    if (index < 13) return 5.0f;
    if (index > 408) return 22000.0f;
    return static_cast<float>(7.8125 * std::pow(2.0, index / 36.0));
  }
  if (index < 1) return 10.0f;
  if (index > 240) return 22000.0f;
  return static_cast<float>(20.26311805 * std::pow(2.0, (index - 1) / 24.0));
}

float IndexToBandwidth(int q) { return static_cast<float>(1.0 / (std::pow(2.0, (108 - q) / 12.0) * 0.25)); }

float IndexToGain(int index) {
  // Steps of 0.1 dB down to index -250 (-25 dB), then whole decibels: -251 is -26 dB and -255 is
  // -30 dB.
  return index >= -250 ? static_cast<float>(index * 0.1) : static_cast<float>((index + 250) - 25.0);
}

float IndexToOutputGain(int index) { return static_cast<float>((150 - index) * 0.1); }

int FreqToIndex(float hz, int form, int lo, int hi) {
  return plugin::NearestIndex(hz, lo, hi, [form](int i) { return IndexToFreq(i, form); });
}

int GainToIndex(float db, int lo, int hi) { return plugin::NearestIndex(db, lo, hi, IndexToGain); }

int BandwidthToIndex(float octaves) { return plugin::NearestIndex(octaves, 0, kMaxBellQ, IndexToBandwidth); }

int OutputGainToIndex(float db, int lo, int hi) {
  // Gain falls as the index grows, so the scan runs from the quietest index to the first gain
  // above db; the answer is that index or the one after it. For 0 dB it stops at 149 (0.1 dB) and
  // returns 150.
  int i = hi;
  while (i >= lo && !(IndexToOutputGain(i) > db)) --i;
  if (i == hi) return hi;
  if (i < lo) return lo;
  return (db - IndexToOutputGain(i + 1) >= IndexToOutputGain(i) - db) ? i : i + 1;
}

Range FilterFreqRange(int q, int form) {
  const bool fine = form == kFineForm;
  const int thousand = fine ? 252 : 136;
  if (q == kLowShelfQ) return {fine ? 48 : 1, thousand};
  if (q == kHighShelfQ) return {thousand, fine ? 408 : 240};
  return {fine ? 48 : 1, fine ? 408 : 240};
}

Range HighPassRange(const ChannelRecord& channel) {
  const bool fine = channel.highPass.form == kFineForm;
  const int top = fine ? 396 : 232;
  const int low = fine ? 12 : 0;
  // The high pass may not go above the low pass: with the low pass at 300 the fine range is 12 to
  // 300. The indices are compared directly, so both edges must be on the same scale.
  int hi = top < channel.lowPass.freq ? top : channel.lowPass.freq;
  if (hi < low) hi = low;
  return {low, hi};
}

Range LowPassRange(const ChannelRecord& channel) {
  const bool fine = channel.lowPass.form == kFineForm;
  const int top = fine ? 409 : 241;
  int lo = fine ? 78 : 38;
  if (channel.highPass.freq > lo) lo = channel.highPass.freq;
  if (lo > top) lo = top;
  return {lo, top};
}

Range InputGainRange(int unitType) { return {IsLargeType(unitType) ? 90 : 150, 550}; }

Range OutputGainRange(int unitType) {
  return {0, (unitType == kTypeDP200 || unitType == kTypeDP202 || unitType == kTypeMX8600) ? 551 : 550};
}

int NearestScaleIndex(float hz, int form) { return FreqToIndex(hz, form, 0, form == kFineForm ? 409 : 241); }

namespace {
constexpr const char* kShapeNames[kShapes] = {"Bessel 12", "B'worth 12", "Bessel 18", "B'worth 18",
                                              "Bessel 24", "B'worth 24", "L-R 24"};
constexpr const char* kShapeShortNames[kShapes] = {"Bes 12", "But 12", "Bes 18", "But 18",
                                                   "Bes 24", "But 24", "L-R 24"};
// Shape family (Butterworth 0x10000, Bessel 0x20000, Linkwitz-Riley 0x40000) and order.
constexpr uint32_t kShapeCodes[kShapes] = {0x20002, 0x10002, 0x20003, 0x10003, 0x20004, 0x10004, 0x40004};
// The wire and the program file can carry shapes up to 15, so a shape without a name falls back to
// 0 instead of indexing past the tables.
int ValidShape(int shape) { return shape >= 0 && shape < kShapes ? shape : 0; }
}  // namespace

const char* ShapeName(int shape) { return kShapeNames[ValidShape(shape)]; }
const char* ShapeShortName(int shape) { return kShapeShortNames[ValidShape(shape)]; }
uint32_t HighPassTypeCode(int shape) { return 0x100000 | kShapeCodes[ValidShape(shape)]; }
uint32_t LowPassTypeCode(int shape) { return 0x200000 | kShapeCodes[ValidShape(shape)]; }

}  // namespace dp2xx
