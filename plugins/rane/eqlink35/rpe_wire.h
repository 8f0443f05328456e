// The RPE 228's serial exchange, byte by byte. A unit is woken by its
// address (FB addr FB addr, answered 00 08); a request follows as its bytes
// and a checksum (the two's complement of their sum), every FB among them
// sent twice. Byte 1 of a request counts the bytes after it, checksum
// included. A reply has a known length once its doubled FBs are taken as
// one; its last byte is the unit's result, 0 for success.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "rpe_image.h"

namespace rpe {

enum Type : uint8_t { kRead = 0x01, kQuery = 0x05, kWrite = 0x81, kRecall = 0x82, kMuteOn = 0x87, kMuteOff = 0x88 };
constexpr uint8_t kMark = 0xFB;
constexpr uint8_t kWakeReply[2] = {0x00, 0x08};

std::vector<uint8_t> WakeUp(uint8_t address);
// The request bytes of type for channel (1 or 2) and program (0 the working program, 1..16 a memory);
// a write carries image. Empty for an unknown type.
std::vector<uint8_t> Request(uint8_t type, uint8_t channel, uint8_t program, const Image& image = Image{});
uint8_t Checksum(const uint8_t* bytes, size_t count);
// The bytes on the line: the request, its checksum, every FB doubled.
std::vector<uint8_t> EncodeFrame(const std::vector<uint8_t>& request);
// The reply's length after its doubled FBs are taken as one; 0 for an unknown type.
size_t ReplyLength(uint8_t type);

// Gathers a reply one received byte at a time: an FB is dropped and the byte after it kept.
class ReplyReader {
public:
  explicit ReplyReader(size_t length) : m_length(length) {}
  // True once the reply is complete.
  bool Take(uint8_t byte);
  bool Complete() const { return m_bytes.size() >= m_length; }
  const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
  size_t m_length;
  bool m_marked = false;
  std::vector<uint8_t> m_bytes;
};

struct Reply {
  Image image{};
  uint8_t hardware = 0, firmware = 0;
};
enum class ReplyCheck { kOk, kShort, kRefused, kOutOfRange };
// A complete reply to type: refused when its result is not 0; a read's image must lie in its ranges.
ReplyCheck DecodeReply(uint8_t type, const std::vector<uint8_t>& bytes, Reply* reply);

// The unit's side: the requests on the line, told apart from the wake-ups.
class RequestParser {
public:
  struct Frame {
    uint8_t address = 0;            // the unit woken last
    std::vector<uint8_t> request;   // without the checksum
    bool checksumOk = false;
  };
  // Takes line bytes; a wake-up is reported in woken, a complete request in frames.
  void Take(const uint8_t* bytes, size_t count, std::vector<uint8_t>* woken, std::vector<Frame>* frames);

private:
  void TakeByte(uint8_t byte, std::vector<Frame>* frames);
  bool m_marked = false;
  int m_wakeHalf = -1;  // the address of the first half of a wake-up
  uint8_t m_address = 0;
  std::vector<uint8_t> m_frame;
};
// A reply as the unit sends it: its bytes with every FB doubled.
std::vector<uint8_t> EncodeReply(const std::vector<uint8_t>& reply);

}  // namespace rpe
