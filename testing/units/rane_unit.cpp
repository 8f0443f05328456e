#include <kaunits/rane_unit.h>

namespace kaunits {

using namespace rpe;

RaneUnit::RaneUnit(int address, int hardware, int firmware)
    : m_address(static_cast<uint8_t>(address)),
      m_hardware(static_cast<uint8_t>(hardware)),
      m_firmware(static_cast<uint8_t>(firmware)) {}

void RaneUnit::ClearReceived() {
  m_received.clear();
  m_line.clear();
}

std::vector<uint8_t> RaneUnit::Handle(const uint8_t* bytes, size_t count) {
  m_line.insert(m_line.end(), bytes, bytes + count);
  std::vector<uint8_t> woken;
  std::vector<RequestParser::Frame> frames;
  m_parser.Take(bytes, count, &woken, &frames);
  std::vector<uint8_t> out;
  // A wake-up and the request after it arrive one after the other: the wake-up is answered first.
  for (uint8_t address : woken) {
    m_awake = address == m_address;
    if (m_awake && !m_silent) out.insert(out.end(), std::begin(kWakeReply), std::end(kWakeReply));
  }
  for (const RequestParser::Frame& frame : frames) {
    if (!m_awake || frame.address != m_address) continue;
    m_awake = false;
    m_received.push_back(frame.request);
    if (!frame.checksumOk) ++m_badChecksums;
    std::vector<uint8_t> reply = frame.checksumOk ? Answer(frame) : std::vector<uint8_t>{0x01};
    if (m_refusing) reply = {0x01};
    if (m_silent) continue;
    const std::vector<uint8_t> line = EncodeReply(reply);
    out.insert(out.end(), line.begin(), line.end());
  }
  return out;
}

std::vector<uint8_t> RaneUnit::Answer(const RequestParser::Frame& frame) {
  const std::vector<uint8_t>& r = frame.request;
  if (r.size() < 3) return {0x02};
  const uint8_t type = r[2];
  if (type == kQuery) {
    const uint8_t revisions[2] = {m_hardware, m_firmware};
    return {m_hardware, m_firmware, Checksum(revisions, 2), 0x00};
  }
  if (r.size() < 4 || r[3] < 1 || r[3] > 2) return {0x02};
  const int channel = r[3] - 1;
  if (type == kMuteOn || type == kMuteOff) {
    Working(channel)[kMute] = type == kMuteOn ? 1 : 0;
    return {0x00};
  }
  if (r.size() < 5) return {0x02};
  const int program = r[4];
  if (program > kMemories) return {0x03};
  Image& target = program == 0 ? Working(channel) : Memory(channel, program);
  switch (type) {
    case kRead: {
      std::vector<uint8_t> reply(target.begin(), target.end());
      reply.push_back(Checksum(target.data(), target.size()));
      reply.push_back(0x00);
      return reply;
    }
    case kWrite:
      if (r.size() != 7 + kImageSize) return {0x02};
      std::copy(r.begin() + 7, r.end(), target.begin());
      return {0x00};
    case kRecall:
      if (program == 0) return {0x03};
      Working(channel) = target;
      return {0x00};
    default: return {0x02};
  }
}

int RaneSerialUnit::Pump(int waitMs) {
  int answers = 0;
  for (bool first = true;; first = false) {
    std::vector<uint8_t> bytes = m_pty.ReceiveAvailable(first ? waitMs : 0);
    if (bytes.empty()) break;
    const std::vector<uint8_t> out = m_unit.Handle(bytes.data(), bytes.size());
    if (out.empty()) continue;
    m_pty.Send(out);
    ++answers;
  }
  return answers;
}

}  // namespace kaunits
