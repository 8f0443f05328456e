// The processor's system-exclusive messages: F0 00 01 2A 7F, the device
// number, the type, a payload of 7-bit bytes and F7. The kinds of messages
// the plug-in sends, their priorities and response times, the group blocks
// of writes and program dumps, and the queue that keeps one message in flight.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

#include "eaw_model.h"

namespace eaw {

constexpr uint8_t kSysEx = 0xF0, kEndSysEx = 0xF7;
constexpr size_t kHeaderSize = 7;
constexpr size_t kGroupBlockSize = 234;
constexpr size_t kDumpSize = 508;
constexpr size_t kMaxMessage = 1024;

// Reply types besides the acknowledgement (any other type).
constexpr uint8_t kTypeProgramRequest = 0x05;
constexpr uint8_t kTypeRefusal = 0x09;
constexpr uint8_t kTypeDump = 0x0B;

enum Kind : uint16_t {
  kGroupWrite = 1,
  kBandWrite = 2,
  kDelayWrite = 3,
  kProgramRequest = 5,
  kSwitchWrite = 7,
  kCrossoverWrite = 8,
  kGainWrite = 10,
  kMuteWrite = 16,
  kThresholdWrite = 17,
  kRatioWrite = 18,
  kAttackWrite = 19,
  kReleaseWrite = 20,
};

bool IsKnownKind(int kind);
int PriorityOf(int kind);
int ResponseTimeOf(int kind);
uint8_t TypeOf(int kind);

// (unit ID - 1) modulo 16.
uint8_t DeviceNumber(int unitId);
// Group 0: input A and outputs 1..4; group 1: input B and outputs 5..8.
int GroupOf(int channel);
// An output's position in its group: its fourth output is 0, its first 3.
int PositionOf(int channel);

// The group block of one group, as writes send it and dumps carry it.
void EncodeGroupBlock(const EawModel& model, int group, uint8_t* block);
void DecodeGroupBlock(const uint8_t* block, int group, EawModel* model);

// The message of a kind with its arguments, values read from model now;
// empty for a kind or argument that makes no message.
std::vector<uint8_t> BuildMessage(int kind, int first, int second, const EawModel& model, int unitId);
// A program dump of model, as the processor sends it.
std::vector<uint8_t> BuildDump(const EawModel& model, int unitId);

// The first of the five header bytes that is wrong (0..4), or -1 when the
// header is that of the processor (the device number is not compared).
int BadHeaderByte(const uint8_t* bytes, size_t length);
// A dump of exactly 508 bytes into model; false (model untouched) otherwise.
bool DecodeDump(const uint8_t* bytes, size_t length, EawModel* model);
// A write message into model, as the processor takes it; false when it is
// not one (the header, type or length do not match).
bool ApplyWrite(const uint8_t* bytes, size_t length, EawModel* model);

// Queued messages by priority, one in flight at the head.
struct QueuedMessage {
  uint16_t kind = 0;
  uint16_t priority = 0;
  uint16_t first = 0;
  uint16_t second = 0;
  uint16_t retries = 0;
};

class MessageQueue {
public:
  // Queues a message unless one with the same kind and arguments waits
  // behind the head; it goes behind every message of equal or higher
  // priority, and never ahead of the head while that is in flight.
  void Add(int kind, int first, int second, bool headInFlight);
  bool Empty() const { return m_records.empty(); }
  const QueuedMessage& Head() const { return m_records.front(); }
  QueuedMessage& Head() { return m_records.front(); }
  void PopHead() { m_records.pop_front(); }
  // Moves the first program request to the head, queueing one when there is none.
  void ProgramRequestFirst();
  void ResetProgramRequestRetries();
  // Whether something other than a program request waits behind the head.
  bool WritesWaiting() const;
  // Whether any message but a program request is queued, the head among them.
  bool AnyWrite() const;
  // Every message but the program requests goes.
  void DropWrites();
  const std::list<QueuedMessage>& Records() const { return m_records; }

private:
  std::list<QueuedMessage> m_records;
};

}  // namespace eaw
