// The unit's MIDI messages: system-exclusive dump requests, dump replies,
// channel writes, stores and single parametric filters, the controller
// numbers of single settings, and program changes. Every message addresses an
// EQ channel by its MIDI channel (0..15).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "channel_record.h"

namespace ashly {

constexpr size_t kDumpRequestSize = 9, kGraphicWriteSize = 47, kParametricWriteSize = 76, kStoreSize = 20,
                 kFilterSize = 13;
constexpr size_t kGraphicReplyMin = 60, kParametricReplyMin = 87;
constexpr size_t kReplyRecordOffset = 19, kReplyMuteOffset = 8, kChannelByte = 6;
constexpr uint8_t kControlChange = 0xB0, kProgramChange = 0xC0;
constexpr int kPrograms = 128;

std::vector<uint8_t> DumpRequest(int model, uint8_t channel);
// The channel's write message for its model (graphic or parametric).
std::vector<uint8_t> WriteMessage(const Channel& channel, uint8_t midiChannel);
// Stores the unit's current settings of the channel as program 1..128.
std::vector<uint8_t> StoreMessage(int model, uint8_t channel, int program);
// One parametric bell's frequency, bandwidth (at most 32) and gain.
std::vector<uint8_t> FilterMessage(const Channel& channel, uint8_t midiChannel, int bell);

enum class Reply { TooSmall, BadId, Echo, BadHeader, BadModel, Channel };
// What a system-exclusive message from the unit is (the pending check lies with the caller, after BadId).
Reply ClassifyReply(const uint8_t* bytes, size_t size);
// Takes a channel reply (ClassifyReply gave Channel) into channel: model, record, mute.
void TakeChannelReply(const uint8_t* bytes, size_t size, Channel* channel);

// Controller numbers of the settings both models have.
struct Controllers {
  uint8_t panelGain, threshold, ratio, attack, release, highPass, lowPass;
  uint8_t eqIn, limiterIn, filtersIn, delayIn, preEqOff, mute;
};
const Controllers& ControllersOf(int model);
constexpr uint8_t kCcLowShelfFreq = 86, kCcLowShelfGain = 87, kCcHighShelfFreq = 88, kCcHighShelfGain = 89;
constexpr uint8_t kCcFirstBellIn = 103, kCcLowShelfIn = 115, kCcHighShelfIn = 116;
constexpr uint8_t kCcLowShelfSteep = 118, kCcHighShelfSteep = 119;

}  // namespace ashly
