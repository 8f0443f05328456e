// The Advantage MSP's serial command language. Bytes travel as two
// printable characters, '0' + high nibble and '0' + low nibble (so 0xAB is
// ":;"). A command is its payload, then channel + 1, the message id (high
// byte 0, low byte), a zero byte, the marker 0x80, the unit id and '!'; the
// version request is 0x80, the unit id and '/'. The unit echoes the command
// and appends its reply data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "biamp_model.h"

namespace biamp {

// The queue's stand-in id of the version request.
constexpr int kVersionRequest = 32767;
constexpr size_t kVersionEcho = 5, kVersionReply = 14;

enum MessageId {
  kSetLimiter = 22,
  kSetCompressor = 23,
  kSetLeveler = 24,
  kReadThresholds = 34,
  kReadDynamics = 36,
  kSetDynamics = 39,
  kMuteOn = 43,
  kMuteOff = 44,
  kSetInputGain = 48,
  kSetOutputGain = 49,
  kReadGains = 50,
  kInvertOn = 56,
  kInvertOff = 57,
  kSetMatrixGain = 59,
  kReadMatrix = 60,
  kDelayBypassOn = 72,
  kDelayBypassOff = 73,
  kSetDelay = 75,
  kReadDelay = 76,
  kCrossoverBypassOn = 80,
  kCrossoverBypassOff = 81,
  kEqBypassOn = 96,
  kEqBypassOff = 97,
  kSetFilterCount = 101,
  kReadFilterCount = 102,
  kWriteFilter = 112,
  kReadFilter = 113,
  kStoreMemory = 125,
  kRecallMemory = 126,
  kAfterStore = 127,
};

// Echo and reply lengths in characters; the echo is 0 for an unknown id.
struct CommandShape {
  size_t echo = 0, reply = 0;
};
CommandShape ShapeOf(int id);
// The queue's priority class: 4 mutes, 3 switches, 2 values and filters, 1 memories, 0 reads.
int PriorityOf(int id);

void PutHex(std::string& out, uint8_t byte);
uint8_t GetHex(const char* two);

// A switch pair's entry goes out as the id that matches the model's field
// (mute, matrix invert, delay bypass, crossover bypass, EQ bypass); other ids stay.
int ResolveSwitch(int id, int channel, int value, const Model& model);
// The three filter words of record index (35, 37 and 39 describe the record below them).
void PackFilter(const ChannelRecord& record, int index, uint32_t words[3]);
// The text of a command with the model's current values (the dynamics flags
// byte is brought up to date with its bypass fields on the way).
std::string BuildCommand(int id, int channel, int value, Model& model, int unitId);
std::string BuildVersionRequest(int unitId);

enum class ReplyFault { kNone, kLength, kNoBang, kUnitId, kMarker, kChannel, kMessageId, kTwoByteId, kUnitType };
// Checks a reply of the command (id, channel) from unit unitId.
ReplyFault CheckReply(const char* reply, size_t length, int id, int channel, int unitId);
// The unit type a version reply reports (checked: kNone, or kLength or kUnitType).
ReplyFault VersionReplyType(const char* reply, size_t length, int* unitType);
// The unit code of each type in the version reply.
uint8_t UnitCodeOf(int unitType);

// Takes the reply data of command (id, channel, value) into the model (unitType gives the channel count).
void ApplyReply(Model& model, int id, int channel, int value, const char* data, size_t length, int unitType);
// The record the three filter words describe, taken as they stand.
FilterRecord FilterFromWords(uint32_t w1, uint32_t w2, uint32_t w3);
// A filter read's words into record index of channel; false when refused.
bool UnpackFilter(ChannelRecord& record, int channel, int index, uint32_t w1, uint32_t w2, uint32_t w3,
                  bool twoChannels);
// Whether a filter read of index goes out (others are dropped unsent).
bool FilterReadWanted(const ChannelRecord& record, int index, bool twoChannels);

}  // namespace biamp
