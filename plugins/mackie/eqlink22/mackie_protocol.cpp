/*
 * Builds the frames sent to the mixer and reads those that come back. FrameAssembler gathers
 * single bytes into a frame, ApplyReply checks it, and AddressOf turns its parameter address into
 * a place in the image. The variable length of the unit ID shifts all that follows it, so each
 * reader finds its end first and counts from there.
 */
#include "mackie_protocol.h"

#include <algorithm>

namespace mackie {

// The closing byte is a remainder below 255, so it cannot be taken for another 0xFF and marks the
// end. Unit 300 becomes FF 2D (255 + 45) and unit 255 becomes FF 00; a negative ID is sent as 0.
std::vector<uint8_t> EncodeUnitId(int unitId) {
  const int id = std::max(unitId, 0);
  std::vector<uint8_t> bytes(static_cast<size_t>(id / 255), 0xFF);
  bytes.push_back(static_cast<uint8_t>(id % 255));
  return bytes;
}

std::optional<int> DecodeUnitId(const uint8_t* bytes, size_t count, size_t* length) {
  int id = 0;
  for (size_t i = 0; i < count; ++i) {
    // The cap keeps the sum from overflowing, while the loop still runs to the end of the field so
    // that length stays right.
    if (id < (1 << 24)) id += bytes[i];  // a unit ID this long is no unit anyway
    if (bytes[i] != 0xFF) {
      *length = i + 1;
      return id;
    }
  }
  return std::nullopt;
}

std::vector<uint8_t> BuildFrame(int unitId, uint8_t id, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> frame = {kSync};
  const std::vector<uint8_t> unit = EncodeUnitId(unitId);
  frame.insert(frame.end(), unit.begin(), unit.end());
  frame.push_back(id);
  // The length is a single byte, so data must not exceed 255 bytes. For ids below 0x80 nothing
  // states the length, and the caller must pass exactly four bytes, which is what the readers
  // count on.
  if (id >= 0x80) frame.push_back(static_cast<uint8_t>(data.size()));
  frame.insert(frame.end(), data.begin(), data.end());
  return frame;
}

int PriorityOf(uint8_t id) {
  switch (id) {
    case kParmEdit: return 3;
    case kSaveToFlash:
    case kSaveToPreset:
    case kReceiveString: return 2;
    case kPresetRecall: return 1;
    default: return 0;
  }
}

// Channels and parameters count from 1 on the wire and from 0 in the image. Example:
// kParametricEq, channel 2, parameter 5 gives o = 1 and offset 16 + 72 + 44 + 3 = 135, the gain of
// Output B's second band.
std::optional<Field> AddressOf(uint8_t type, uint8_t channel, uint8_t p, bool reply) {
  const bool output = channel >= 1 && channel <= kOutputs;
  const int o = channel - 1;
  switch (type) {
    case kInputTone:
      if (channel < 1 || channel > kInputs || p < 1 || p > 4) return std::nullopt;
      return Field{RecordOffset(channel - 1, field::kLowGain + p - 1)};
    case kOutputTone:
      if (!output || p < 1 || p > 4) return std::nullopt;
      return Field{RecordOffset(kOutputA + o, field::kLowGain + p - 1)};
    case kGraphicEq:
      // Parameter 1 is the bypass flag, 2 to 32 are the 31 bands.
      if (!output || p < 1 || p > 1 + 31) return std::nullopt;
      if (p == 1) return Field{OutputOffset(o, field::kGraphicBypass), true};
      return Field{OutputOffset(o, field::kGraphicBands + p - 2)};
    case kFader:
      if (!output || p < 1 || p > kInputs) return std::nullopt;
      return Field{FaderOffset(p - 1, o)};
    case kOutputGain:
      if (!output || p != 1) return std::nullopt;
      return Field{OutputOffset(o, field::kGain)};
    case kParametricEq:
      // One bypass flag and five bands of three parts make 16 parameters.
      if (!output || p < 1 || p > 16) return std::nullopt;
      if (p == 1) return Field{OutputOffset(o, field::kParametricBypass), true};
      return Field{OutputOffset(o, field::kParametricBands + p - 2)};
    case kCompressor:
      if (!output || p < 1 || p > 6) return std::nullopt;
      if (p == 1) return Field{OutputOffset(o, field::kCompressorOn), true};
      return Field{OutputOffset(o, field::kThreshold + p - 2)};
    case kGlobal:
      if (channel == 0) {
        // Parameter 3 must be caught first: in a reply the next line would take it for Output A.
        if (p == 3) return Field{RecordOffset(kOutputA + 1, field::kMute), true};
        if (p == 1 || reply) return Field{RecordOffset(kOutputA, field::kMute), true};
        return std::nullopt;
      }
      if (channel > kInputs || p != 1) return std::nullopt;
      return Field{RecordOffset(channel - 1, field::kMute), true};
    default: return std::nullopt;
  }
}

// With a one-byte unit ID a short frame is 1 + 6 = 7 bytes (sync, unit, id, four data), and a long
// one with 34 data bytes is 34 + 1 + 3 = 38.
size_t ExpectedLength(const uint8_t* bytes, size_t count) {
  if (count < 2 || bytes[0] != kSync) return 0;
  size_t unit = 0;
  if (!DecodeUnitId(bytes + 1, count - 1, &unit)) return 0;
  // The id and, for the long messages, the length byte must be there.
  if (count <= unit + 2) return 0;
  const uint8_t id = bytes[1 + unit];
  return id >= 0x80 ? bytes[2 + unit] + unit + 3 : unit + 6;
}

bool FrameAssembler::Take(uint8_t byte, std::vector<uint8_t>* frame) {
  // A sync value counts as a start only between frames; inside one it is ordinary data.
  if (m_bytes.empty() && byte != kSync) return false;
  // A frame that cannot end (an endless unit ID) must not stop the listening.
  if (m_bytes.size() >= kMaxFrame) Reset();
  m_bytes.push_back(byte);
  const size_t at = m_bytes.size() - 1;
  // Index 0 is the sync byte, so the index of the first later byte other than 0xFF is also the
  // length of the unit ID.
  if (at >= 1 && m_unitEnd == 0 && byte != 0xFF) m_unitEnd = at;
  // The id and, for the long messages, the length byte must be there.
  if (m_unitEnd == 0 || m_bytes.size() <= m_unitEnd + 2) return false;
  const uint8_t id = m_bytes[m_unitEnd + 1];
  const size_t expected = id >= 0x80 ? m_bytes[m_unitEnd + 2] + m_unitEnd + 3 : m_unitEnd + 6;
  // The first check comes at m_unitEnd + 3 bytes, the shortest length a frame can have, so the
  // count cannot step over the expected one.
  if (m_bytes.size() != expected) return false;
  *frame = std::move(m_bytes);
  // A moved-from vector has no specified content; Reset empties it and clears m_unitEnd for the
  // next frame.
  Reset();
  return true;
}

// Checks run in the order sync, unit, length, and the first failure is returned with nothing
// changed. kApplied means the frame was well formed, even if its message or address is one this
// function ignores.
ReplyCheck ApplyReply(const uint8_t* frame, size_t count, int unitId, Image& image, MemoryNames& names) {
  if (count == 0 || frame[0] != kSync) return ReplyCheck::kSync;
  size_t unit = 0;
  const std::optional<int> id = DecodeUnitId(frame + 1, count - 1, &unit);
  if (!id || *id != unitId) return ReplyCheck::kUnit;
  if (ExpectedLength(frame, count) != count) return ReplyCheck::kLength;
  const uint8_t message = frame[1 + unit];
  if (message == kParmEdit) {
    const uint8_t* d = frame + 2 + unit;
    if (const auto f = AddressOf(d[0], d[1], d[2], true)) image.Set(*f, d[3]);
  } else if (message == kReceiveString) {
    const size_t length = frame[2 + unit];
    const uint8_t* d = frame + 3 + unit;
    // The length test comes first, as a shorter string message has no type and number bytes to
    // read.
    if (length >= 2 && d[0] == kPresetNameType && d[1] >= 1 && d[1] <= kMemories) {
      std::string name(reinterpret_cast<const char*>(d + 2), std::min(length - 2, kNameSize));
      // Cuts at the first zero byte; without one, find gives npos and the whole name stays.
      name = name.substr(0, name.find('\0'));
      while (!name.empty() && name.back() == ' ') name.pop_back();
      names[d[1] - 1u] = name;
    }
  }
  return ReplyCheck::kApplied;
}

}  // namespace mackie
