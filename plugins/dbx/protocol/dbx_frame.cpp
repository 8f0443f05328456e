/*
 * Builds, checks and collects the messages of the serial line. A command is wrapped with
 * addresses, length and check byte; received bytes go one at a time through Framer::Add, and
 * CheckFrame then judges a collected frame before its fields are read.
 */
#include "dbx_frame.h"

#include <array>

namespace dbx {

namespace {

constexpr std::array<uint8_t, 256> MakeTable() {
  std::array<uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) {
    uint8_t crc = static_cast<uint8_t>(i);
    // Bits leave at the low end, so entry 1 becomes 0x5E after eight rounds.
    for (int bit = 0; bit < 8; ++bit) crc = static_cast<uint8_t>((crc & 1) ? (crc >> 1) ^ 0x8C : crc >> 1);
    table[static_cast<size_t>(i)] = crc;
  }
  return table;
}

constexpr std::array<uint8_t, 256> kTable = MakeTable();

}  // namespace

uint8_t Crc8(const uint8_t* bytes, size_t count) {
  uint8_t crc = 0xFF;
  for (size_t i = 0; i < count; ++i) crc = kTable[crc ^ bytes[i]];
  return crc;
}

std::vector<uint8_t> BuildFrame(uint8_t destination, uint8_t source, uint8_t sequence, const Command& command) {
  // The length byte counts the id and payload only. A payload of 3 gives length 5 and a frame of
  // 10 bytes: four before the id, and the check byte at the end.
  const size_t length = 2 + command.payload.size();
  if (length > 255 || length + 5 > kMaxFrame) return {};
  std::vector<uint8_t> frame{destination, source, sequence, static_cast<uint8_t>(length),
                             static_cast<uint8_t>(command.id & 0xFF), static_cast<uint8_t>(command.id >> 8)};
  frame.insert(frame.end(), command.payload.begin(), command.payload.end());
  frame.push_back(Crc8(frame.data(), frame.size()));
  return frame;
}

FrameCheck CheckFrame(const uint8_t* bytes, size_t length) {
  // The first test makes reading byte 3 possible.
  if (length < 4 || length != static_cast<size_t>(bytes[3]) + 5u) return FrameCheck::kBadLength;
  if (Crc8(bytes, length - 1) != bytes[length - 1]) return FrameCheck::kBadChecksum;
  if (bytes[0] < 112 || bytes[0] > 123) return FrameCheck::kBadDestination;
  return FrameCheck::kOk;
}

bool Framer::Add(uint8_t byte) {
  if (Full()) return false;
  m_buffer.push_back(byte);
  const bool control = (m_buffer[0] & 0x80) != 0;
  if (control || (m_buffer.size() > 4 && m_buffer.size() == static_cast<size_t>(m_buffer[3]) + 5u)) {
    // The message stays valid until the next one completes.
    m_message.swap(m_buffer);
    m_buffer.clear();
    return true;
  }
  return false;
}

}  // namespace dbx
