// The binary serial protocol of the dbx processors: framed messages with a
// CRC-8 check byte and single control bytes, the command frames the plug-ins
// build and the framing of received bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dbx {

constexpr uint8_t kPoll = 0x8C;
constexpr uint8_t kAck = 0xA5;
constexpr uint8_t kAnnounce1 = 0xC0;
constexpr uint8_t kAnnounce2 = 0xF0;
constexpr uint8_t kResync = 0xFF;
constexpr uint8_t kOwnAddress = 119;
constexpr uint8_t kNetworkAddress = 123;
constexpr size_t kMaxFrame = 260;
constexpr size_t kResyncBurst = 261;
constexpr const char* kLineSettings = "38400,n,8,1";

// CRC-8 of the reflected polynomial 0x31, initial value 0xFF, no final XOR.
uint8_t Crc8(const uint8_t* bytes, size_t count);

// The payload of a command frame (message id and the bytes after it).
struct Command {
  uint16_t id = 0;
  std::vector<uint8_t> payload;
};

// A whole frame: destination, source byte, sequence, length, id, payload and
// check byte; empty when the id and payload do not fit one frame.
std::vector<uint8_t> BuildFrame(uint8_t destination, uint8_t source, uint8_t sequence, const Command& command);

// A frame's fields, read from bytes already checked by CheckFrame.
struct FrameView {
  const uint8_t* bytes = nullptr;
  size_t length = 0;
  uint8_t Destination() const { return bytes[0]; }
  uint8_t SourceByte() const { return bytes[1]; }
  uint8_t Source() const { return bytes[1] & 0x7F; }
  bool WantsAck() const { return (bytes[1] & 0x80) != 0; }
  uint16_t Id() const { return static_cast<uint16_t>(bytes[4] | (bytes[5] << 8)); }
  // Bytes at frame offsets [6, length - 1): the payload after the id.
  size_t PayloadEnd() const { return length - 1; }
  bool Has(size_t offset, size_t count = 1) const { return offset + count <= PayloadEnd(); }
  uint8_t Byte(size_t offset) const { return bytes[offset]; }
  uint16_t Word(size_t offset) const { return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8)); }
};

enum class FrameCheck { kOk, kBadLength, kBadChecksum, kBadDestination };
// Length, check byte and destination (112 to 123), in that order.
FrameCheck CheckFrame(const uint8_t* bytes, size_t length);

// Collects received bytes into messages: a byte with bit 7 set as the first
// of a message is a message of its own; a frame is complete at byte 3 + 5
// bytes. Bytes beyond the buffer's room are refused.
class Framer {
public:
  static constexpr size_t kRoom = 16384;
  // True when byte completed a message, now in Message().
  bool Add(uint8_t byte);
  const std::vector<uint8_t>& Message() const { return m_message; }
  bool Full() const { return m_buffer.size() >= kRoom; }
  void Reset() { m_buffer.clear(); }

private:
  std::vector<uint8_t> m_buffer;
  std::vector<uint8_t> m_message;
};

}  // namespace dbx
