// The messages between the plug-in and the matrix: MIDI Show Control "set"
// commands for levels, mutes, solos, delays and band counts, the maker's
// system-exclusive messages for EQ coefficients, queries and their replies;
// the queue of requests with one query outstanding; the protocol log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "richmond_model.h"

namespace richmond {

// Request types: what the queue holds and what each sends.
enum RequestType : int16_t {
  kSetInputLevel = 1, kSetOutputLevel = 2, kSetInputMute = 3, kSetOutputMute = 4,
  kSetInputSolo = 5, kSetOutputSolo = 6, kSetDelay = 7, kSetDelayEnable = 8, kSetBandCount = 9,
  kSetCoefficients = 17,
  kCaptureInputLevels = 33, kRecallInputLevels = 34, kCaptureOutputLevels = 35, kRecallOutputLevels = 36,
  kCaptureDelays = 37, kRecallDelays = 38, kCaptureEq = 39, kRecallEq = 40,
  kQueryPresets = 49, kSavePresets = 50, kQueryLevels = 51, kQueryMutes = 52, kQueryDelays = 53,
  kQueryDelaysEnabled = 54, kQueryBand = 55,
};

// System-exclusive commands.
enum Command : uint8_t {
  kCmdSetCoefficients = 0x02, kCmdQueryPresets = 0x16, kCmdPresets = 0x26, kCmdQueryLevels = 0x30,
  kCmdQueryDelays = 0x32, kCmdQueryBand = 0x34, kCmdQueryMutes = 0x35, kCmdQueryDelaysEnabled = 0x3A,
  kCmdSavePresets = 0x3E, kCmdLevels = 0x40, kCmdDelays = 0x42, kCmdBand = 0x44, kCmdMutes = 0x45,
  kCmdDelaysEnabled = 0x4A,
};

constexpr uint8_t kUnitType = 0x02;
constexpr uint8_t kAllUnits = 0x7F;
constexpr size_t kHeaderSize = 8;  // F0, maker (3), unit type, destination, source, command
// Exact lengths of the unit's replies.
constexpr size_t kLevelsReplySize = 41, kDelaysReplySize = 90, kBandReplySize = 40, kMutesReplySize = 41,
                 kDelaysEnabledReplySize = 41, kPresetsReplySize = 15;

bool IsQuery(int type);
int PriorityOf(int type);

struct RichmondRequest {
  int16_t type = 0;
  int16_t priority = 0;
  int32_t channel = 0;  // channel or preset number
  int16_t band = 0;     // band or preset number
  bool input = true;
  int sends = 0;
};

// Requests in sending order: commands (priority 1) ahead of queries, each
// behind the last of at least its own priority; an equal request already
// waiting (the head included) keeps the new one out. A head that is on its
// way (a query sent and not yet answered) keeps its place.
class RequestQueue {
public:
  // False when an equal request was already queued.
  bool Add(int type, int channel, int band, bool input, bool headSent = false);
  bool Empty() const { return m_entries.empty(); }
  size_t Size() const { return m_entries.size(); }
  RichmondRequest& Head() { return m_entries.front(); }
  const RichmondRequest& Head() const { return m_entries.front(); }
  void PopHead() { m_entries.pop_front(); }
  void Clear() { m_entries.clear(); }
  const std::deque<RichmondRequest>& Entries() const { return m_entries; }

private:
  std::deque<RichmondRequest> m_entries;
};

// 14-bit and 28-bit values as 7-bit bytes, low first (bit 27 the sign of a 28-bit value).
void Put14(std::vector<uint8_t>* out, int value);
int Get14(const uint8_t* bytes);
void Put28(std::vector<uint8_t>* out, int32_t value);
int32_t Get28(const uint8_t* bytes);

// The message a request sends, from the model; empty when there is nothing
// to send (a band whose coefficients the unit cannot take, an unknown type).
std::vector<uint8_t> BuildMessage(const RichmondRequest& request, const RichmondModel& model, int unitId);
// Set EQ Coefficients of a band (empty when not representable).
std::vector<uint8_t> BuildBandMessage(bool input, int number, int band, const RichmondFilter& filter, int unitId);

// What a message from the unit did.
enum class Reply {
  kRejected,  // malformed or foreign: logged, the rest of the buffer is dropped
  kIgnored,   // well formed but not what the waiting query asked for
  kPartial,   // applied; the query still waits (the inputs' delays)
  kComplete,  // applied; the waiting query is answered
};

// Checks one message (F0 .. F7) from the unit against the waiting query
// (headType) and applies it to the model. local: band parameters from the
// unit are not taken.
Reply ApplyReply(const uint8_t* bytes, size_t length, int headType, int unitId, bool local, RichmondModel* model);

// The message field by field, for the protocol log.
std::string DumpMessage(const uint8_t* bytes, size_t length);

}  // namespace richmond
