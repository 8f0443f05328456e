// What passes between the plug-in and the DFR11EQ on its serial line: the
// request entries of the send ring (one request each, with the ring's
// replacement of a pending request for the same code), the three message
// forms built from them, the 7-bit packing with its check byte, the writes
// of every filter and section of the model, and the replies taken apart.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dfr_model.h"

namespace dfr {

// Commands.
constexpr uint8_t kIdentityRequest = 0x7E, kRead = 0x70, kVersion = 0x73, kSceneQuery = 0x54, kWrite = 0x00,
                  kSceneRecall = 0x44;
// Reply commands of device messages.
constexpr uint8_t kDataReply = 0x10, kVersionReply = 0x13, kSceneReply = 0x64;
// Codes of reads, data replies and writes.
constexpr uint8_t kGraphicHighEdgeCode = 11, kGraphicLowEdgeCode = 12, kFirstBandCode = 13, kLastBandCode = 42;
constexpr uint8_t kFirstFilterCode = 11, kLowStagesCode = 21, kHighStagesCode = 25, kLastParametricCode = 28;
constexpr uint8_t kShortOutputCode = 29, kOutputCode = 43, kThresholdCode = 51, kTimesCode = 52, kModeCode = 54;
// The gain byte of a switched-on graphic roll-off (18.5 dB).
constexpr uint8_t kEdgeOn = 37;
constexpr size_t kMaxReply = 256;
constexpr size_t kLongMessage = 18;

struct RequestEntry {
  uint8_t command = 0;
  uint8_t parameter = 0;
  std::array<uint8_t, 7> data{};
  uint8_t longForm = 0;  // 7 for a long-form write, 0 for the short form
  bool operator==(const RequestEntry&) const = default;
};

RequestEntry IdRequest();
RequestEntry ReadRequest(uint8_t code);
RequestEntry VersionRequest(uint8_t index);
RequestEntry SceneQuery();
RequestEntry SceneRecallRequest(uint8_t scene);
RequestEntry WriteRequest(uint8_t code, const std::array<uint8_t, 7>& data);

// The writes of one filter or edge of the model (a parametric edge: its four stages).
std::vector<RequestEntry> FilterWrites(const Model& model, int handle);
// The output section: at code 43 in graphic mode or on a model-7 unit, else at 29.
uint8_t OutputCode(const Model& model, bool model7);
RequestEntry OutputWrite(const Model& model, bool model7);
uint8_t OutputFlags(const Model& model);
RequestEntry ThresholdWrite(const Model& model);
RequestEntry TimesWrite(const Model& model);
RequestEntry ModeWrite(const Model& model);
// The codes a full read of the filters asks for, in order.
std::vector<uint8_t> FilterCodes(bool graphic);
// The filter or edge a code stands for in a mode (-1: none; a parametric edge for each of its stages).
int HandleOfCode(uint8_t code, bool graphic);

// Seven 8-bit data bytes as the long form carries them: the hi-bits byte,
// seven 7-bit bytes and the check byte (9 bytes).
std::array<uint8_t, 9> PackData(const std::array<uint8_t, 7>& data);
// The seven data bytes from the hi-bits byte and the seven bytes after it; whether the check byte after them fits.
bool UnpackData(const uint8_t* packed, std::array<uint8_t, 7>* data);

// The send ring: 100 places, at most 99 waiting. The head is the request on
// the wire or awaiting its reply; a new request for the same command and
// parameter as a waiting one (not the head) takes its place.
class RequestLine {
public:
  static constexpr int kRingSize = 100;

  // A new unit ID or model byte goes into the messages and empties the ring; true when it changed.
  bool SetUnitId(uint8_t id);
  bool SetModel(uint8_t model);
  uint8_t Model() const { return m_model.value_or(0); }

  bool Enqueue(const RequestEntry& entry);
  const RequestEntry* Head() const { return IsEmpty() ? nullptr : &m_ring[m_head]; }
  bool Dequeue();
  void Clear() { m_head = m_tail = 0; }
  bool IsEmpty() const { return m_head == m_tail; }
  bool IsFull() const { return Next(m_tail) == m_head; }
  int Count() const { return (m_tail - m_head + kRingSize) % kRingSize; }
  // The message of an entry: identity request, short or long form.
  std::vector<uint8_t> Build(const RequestEntry& entry) const;

private:
  static int Next(int i) { return (i + 1) % kRingSize; }
  std::array<RequestEntry, kRingSize> m_ring{};
  int m_head = 0, m_tail = 0;
  std::optional<uint8_t> m_unitId, m_model;
};

// A message from the unit, taken apart.
struct Reply {
  enum Kind { kUnknown, kIdentity, kData, kVersion, kScene, kOtherDevice } kind = kUnknown;
  uint8_t model = 0;      // identity reply
  uint8_t command = 0;    // device messages
  uint8_t parameter = 0;  // code, version index or scene
  bool checksumOk = false;
  std::array<uint8_t, 7> data{};
};
Reply ParseReply(const uint8_t* message, size_t length);
// The firmware version of a version reply's data bytes 1..4.
std::string FormatVersion(const std::array<uint8_t, 7>& data);

}  // namespace dfr
