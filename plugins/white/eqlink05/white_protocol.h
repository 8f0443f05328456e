// The White equalizer's binary serial protocol: request frames built from
// the model, checks and application of the unit's replies, the queue rule
// of the plug-in's single message in flight, the receive framing of normal
// replies, and the framing of unit discovery.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "white_model.h"

namespace white {

enum Command : uint16_t {
  kIdentify = 6,
  kStoreMemory = 10,
  kRecallMemory = 11,
  kRoute = 12,
  kCreateObject = 13,
  kDeleteObject = 14,
  kObjectChannel = 15,
  kObjectType = 16,
  kSelectObject = 17,
  kObjectParam = 19,
  kCommitObject = 20,
  kMemoryName = 25,
  kChannelGain = 27,
  kChannelDelay = 31,
  kOutputMute = 32,
  kRecreateObject = 34,
  kObjectOut = 35,
  kObjectOutInit = 36,
  kLimiterRelease = 37,
  kLimiterThreshold = 40,
  kLimiterKnee = 41,
  kLimiterEnable = 45,
  kOutputPolarity = 50,
  kDeviceOption = 51,
  kMasterGain = 54,
  kMasterMute = 59,
  kDelayBypass = 63,
};

enum Access : uint16_t { kWrite = 9, kRead = 10 };

constexpr uint8_t kHeader1 = 0xF0, kHeader2 = 0x06;
constexpr uint8_t kAcknowledge = 1;
constexpr uint8_t kDataFollows = 12;
constexpr size_t kReceiveSize = 65536;
constexpr const char* kLineSettings = "38400,n,8,1";

struct WhiteMessage {
  uint16_t command = 0;
  uint16_t access = kRead;
  int32_t index = 0;
  int32_t subIndex = 0;
  std::string text;
  int retries = 0;
};

uint8_t Checksum(const uint8_t* bytes, int count);
const uint8_t* ReadUInt32BE(uint32_t* value, const uint8_t* bytes);
uint8_t* WriteUInt32BE(uint32_t value, uint8_t* bytes);

// Whether a message goes ahead of pending reads (writes and object creations).
bool IsUrgent(const WhiteMessage& message);
// Inserts after the last message at least as urgent, never before the head.
// An object's read that an object write or creation overtakes in its midst
// selects its object again before it goes on.
void QueueByUrgency(std::list<WhiteMessage>& queue, WhiteMessage message);
// Whether a message's index names a DSP object.
bool AddressesObject(uint16_t command);

// The request frame of message for unit from the model; empty when the
// command has no frame or its index is out of range.
std::vector<uint8_t> BuildRequest(const WhiteMessage& message, const WhiteModel& model, int unitId);

enum class ReplyCheck { kOk, kTooShort, kNotAcknowledgement, kBadLength, kBadChecksum };
// The checks of a complete reply frame that reject it outright.
ReplyCheck CheckReply(const uint8_t* frame, size_t length);

// What applying a read reply did.
struct ReplyEffect {
  bool applied = false;
  // A create or re-create moved an object: from local index to device index.
  int movedFrom = -1, movedTo = -1;
  // The unit gave an index outside the pool: the created object was dropped.
  bool refusedIndex = false;
};
// Applies the value of a checked reply to a read in flight into the model.
ReplyEffect ApplyReply(const uint8_t* frame, size_t length, const WhiteMessage& inFlight, WhiteModel& model);
// Swaps objects n and m in the image and every reference to them.
void SwapObjects(WhiteModel& model, int n, int m);

// Normal receive framing: a frame is complete when byte 4 is the count of bytes after the first six.
class ReplyFramer {
public:
  // True when byte completed a frame (then frame() holds it until the next byte).
  bool Take(uint8_t byte);
  const uint8_t* Frame() const { return m_buffer.data(); }
  size_t Length() const { return m_length; }
  void Reset() { m_count = 0; }

private:
  std::vector<uint8_t> m_buffer = std::vector<uint8_t>(kReceiveSize);
  size_t m_count = 0;
  size_t m_length = 0;
};

struct DiscoveredUnit {
  int unitId = 0;
  int channels = 0;
};

// The broadcast query that asks every unit on the line to answer.
std::vector<uint8_t> DiscoveryQuery();

// Receive framing during discovery: resynchronises on 0xFC, takes unit
// answers and the line's greetings, and says what to answer.
class DiscoveryFramer {
public:
  // Takes one byte; a unit found and the bytes to answer, when any.
  void Take(uint8_t byte, std::vector<DiscoveredUnit>* found, std::vector<uint8_t>* answer);
  void Reset() { m_count = 0; }

private:
  uint8_t m_buffer[300] = {};
  size_t m_count = 0;
};

}  // namespace white
