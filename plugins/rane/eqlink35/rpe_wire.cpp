/*
 * Turns requests into line bytes and line bytes back into replies, for both ends of the serial
 * exchange. The host's side runs from Request through EncodeFrame to the line, then gathers the
 * answer in a ReplyReader sized by ReplyLength and checks it with DecodeReply. The unit's side is
 * RequestParser and EncodeReply. Both directions share PutDoubled and Checksum, so a change to
 * either must suit the readers too.
 */
#include "rpe_wire.h"

namespace rpe {

std::vector<uint8_t> WakeUp(uint8_t address) { return {kMark, address, kMark, address}; }

std::vector<uint8_t> Request(uint8_t type, uint8_t channel, uint8_t program, const Image& image) {
  switch (type) {
    case kRead: return {0x00, 0x08, kRead, channel, program, 0x00, 0x00, 0x00, 0x22};
    case kQuery: return {0x00, 0x02, kQuery};
    case kWrite: {
      // 0x28 is 40: five bytes from the type to the second zero, 34 of image and the checksum.
      std::vector<uint8_t> request = {0x00, 0x28, kWrite, channel, program, 0x00, 0x00};
      request.insert(request.end(), image.begin(), image.end());
      return request;
    }
    case kRecall: return {0x00, 0x04, kRecall, channel, program};
    case kMuteOn:
    case kMuteOff: return {0x00, 0x03, type, channel};
    default: return {};
  }
}

// Added to the bytes it covers, the result makes 0 modulo 256: 00 02 05 sums to 7 and gives F9.
uint8_t Checksum(const uint8_t* bytes, size_t count) {
  uint8_t sum = 0;
  for (size_t i = 0; i < count; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
  return static_cast<uint8_t>(-sum);
}

namespace {
void PutDoubled(std::vector<uint8_t>& line, uint8_t byte) {
  line.push_back(byte);
  if (byte == kMark) line.push_back(byte);
}
}  // namespace

std::vector<uint8_t> EncodeFrame(const std::vector<uint8_t>& request) {
  std::vector<uint8_t> line;
  for (uint8_t byte : request) PutDoubled(line, byte);
  // Summed over the request before doubling; a checksum that is itself FB is doubled as well.
  PutDoubled(line, Checksum(request.data(), request.size()));
  return line;
}

size_t ReplyLength(uint8_t type) {
  switch (type) {
    case kRead: return 36;
    case kQuery: return 4;
    case kWrite:
    case kRecall:
    case kMuteOn:
    case kMuteOff: return 1;
    default: return 0;
  }
}

bool ReplyReader::Take(uint8_t byte) {
  // Bytes after the end are ignored, not stored.
  if (Complete()) return true;
  if (byte == kMark && !m_marked) {
    m_marked = true;
    return false;
  }
  m_marked = false;
  m_bytes.push_back(byte);
  return Complete();
}

// The length check comes first because the result byte and the image are read by position. The
// reply is written after the checks, so a failed one leaves it untouched.
ReplyCheck DecodeReply(uint8_t type, const std::vector<uint8_t>& bytes, Reply* reply) {
  const size_t length = ReplyLength(type);
  if (length == 0 || bytes.size() < length) return ReplyCheck::kShort;
  if (bytes[length - 1] != 0) return ReplyCheck::kRefused;
  if (type == kRead) {
    if (!ImageInRange(bytes.data())) return ReplyCheck::kOutOfRange;
    for (size_t i = 0; i < kImageSize; ++i) reply->image[i] = bytes[i];
  } else if (type == kQuery) {
    reply->hardware = bytes[0];
    reply->firmware = bytes[1];
  }
  return ReplyCheck::kOk;
}

void RequestParser::Take(const uint8_t* bytes, size_t count, std::vector<uint8_t>* woken, std::vector<Frame>* frames) {
  for (size_t i = 0; i < count; ++i) {
    const uint8_t byte = bytes[i];
    if (!m_marked && byte == kMark) {
      m_marked = true;
      continue;
    }
    if (m_marked && byte != kMark) {
      // FB and an address: half of a wake-up; the second half wakes that unit and starts a request.
      m_marked = false;
      // -1 equals no byte, so a first half cannot pass for a second.
      if (m_wakeHalf == byte) {
        m_address = byte;
        m_wakeHalf = -1;
        m_frame.clear();
        woken->push_back(byte);
      } else {
        // A differing address starts over as a first half: FB 07 FB 09 FB 09 wakes 9.
        m_wakeHalf = byte;
      }
      continue;
    }
    m_marked = false;
    m_wakeHalf = -1;
    TakeByte(byte, frames);
  }
}

void RequestParser::TakeByte(uint8_t byte, std::vector<Frame>* frames) {
  m_frame.push_back(byte);
  // The query 00 02 05 F9 is complete at 2 + 2 = 4 bytes.
  if (m_frame.size() < 2 || m_frame.size() < 2u + m_frame[1]) return;
  Frame frame;
  frame.address = m_address;
  frame.checksumOk = Checksum(m_frame.data(), m_frame.size()) == 0;
  frame.request.assign(m_frame.begin(), m_frame.end() - 1);
  frames->push_back(std::move(frame));
  // The address stays, so a further request without a wake-up goes to the same unit.
  m_frame.clear();
}

std::vector<uint8_t> EncodeReply(const std::vector<uint8_t>& reply) {
  std::vector<uint8_t> line;
  for (uint8_t byte : reply) PutDoubled(line, byte);
  return line;
}

}  // namespace rpe
