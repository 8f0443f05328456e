/*
 * Builds the request frames for the unit and picks its replies out of the received bytes. A
 * request goes through BuildRequest and then EscapeFrame, in that order, since the length and
 * check count the undoubled bytes. Received bytes go one at a time into ReplyAssembler::Take,
 * which alone keeps state between calls, and a finished reply can then be tested with CheckReply.
 */
#include "symetrix_protocol.h"

namespace symetrix {

int PriorityOf(uint8_t code) {
  if (code == kMemoryRecall || code == kMemoryStore) return 1;
  if (code == kOutputBypass || code == kParameterWrite) return 2;
  return 0;
}

// The low byte of the sum is negated: a status request sums 0x00, 0x02 and 0x12 to 0x14 and gets
// 0xEC. A sum ending in 0x00 gives 0x100, which the cast turns into 0x00.
uint8_t CheckOf(const uint8_t* bytes, size_t count) {
  unsigned sum = 0;
  for (size_t i = 0; i < count; ++i) sum += bytes[i];
  return static_cast<uint8_t>(0x100 - (sum & 0xFF));
}

std::optional<std::vector<uint8_t>> BuildRequest(uint8_t unit, uint8_t code, uint8_t parameter,
                                                 const std::string& text, const Model& model) {
  std::vector<uint8_t> data;
  switch (code) {
    case kStatusRequest: break;
    case kBlockRead:
      if (parameter > kMemories) return std::nullopt;
      if (parameter == 0) data = {0, 0x00, 0xC3};
      else data = {parameter, kNameParameter, static_cast<uint8_t>(kNameSize)};
      break;
    case kMemoryRecall:
    case kMemoryStore:
      data = {parameter};
      break;
    case kOutputBypass:  // the flags of both outputs, as they are when it goes out
      data = {static_cast<uint8_t>((model.bypass[0] ? 1 : 0) | (model.bypass[1] ? 2 : 0))};
      break;
    case kParameterWrite: {
      if (parameter == kNameParameter) {
        data = {0, kNameParameter};
        std::string name = text.substr(0, kNameSize);
        name.resize(kNameSize, '\0');
        data.insert(data.end(), name.begin(), name.end());
        break;
      }
      const auto values = model.ParameterBytes(parameter);
      if (!values) return std::nullopt;
      // The model is asked for kWholeImage by that number, but the frame carries it as 0.
      data = {0, static_cast<uint8_t>(parameter == kWholeImage ? 0 : parameter)};
      data.insert(data.end(), values->begin(), values->end());
      break;
    }
    default: return std::nullopt;
  }
  // Command and check add two: a recall with its one data byte has length 3.
  const size_t length = data.size() + 2;
  std::vector<uint8_t> frame = {kStart, unit, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), code};
  frame.insert(frame.end(), data.begin(), data.end());
  frame.push_back(CheckOf(frame.data() + 2, frame.size() - 2));
  return frame;
}

std::vector<uint8_t> EscapeFrame(const std::vector<uint8_t>& frame) {
  std::vector<uint8_t> line;
  line.reserve(frame.size() * 2);
  for (size_t i = 0; i < frame.size(); ++i) {
    line.push_back(frame[i]);
    if (i > 0 && frame[i] == kStart) line.push_back(kStart);
  }
  return line;
}

bool ReplyAssembler::Take(uint8_t byte, std::vector<uint8_t>* reply) {
  // A corrupted length can never be completed: start over rather than stop listening.
  if (Full()) m_bytes.clear();
  m_bytes.push_back(byte);
  // One byte goes and two stay, so the next byte makes three and the test runs again: 55 01 22
  // loses the 55, then 01 22 38 passes.
  if (m_bytes.size() == 3 && (m_bytes[1] != kDeviceType || m_bytes[2] != kMaker)) m_bytes.erase(m_bytes.begin());
  if (m_bytes.size() >= kReplyHeader && m_bytes.size() == static_cast<size_t>(ReplyLength(m_bytes.data())) + 4) {
    *reply = std::move(m_bytes);
    // A moved-from vector has no promised content, so it is emptied before the next reply.
    m_bytes.clear();
    return true;
  }
  return false;
}

int ReplyLength(const uint8_t* reply) { return (reply[3] << 8) | reply[4]; }

ReplyCheck CheckReply(const uint8_t* reply, size_t count, int unit) {
  // The count is tested first so that the reads below stay inside the buffer; a reply under five
  // bytes is reported as kUnit too.
  if (count < kReplyHeader || reply[0] != unit) return ReplyCheck::kUnit;
  if (reply[1] != kDeviceType) return ReplyCheck::kDeviceType;
  if (reply[2] != kMaker) return ReplyCheck::kMaker;
  if (count != static_cast<size_t>(ReplyLength(reply)) + 4) return ReplyCheck::kLength;
  return ReplyCheck::kOk;
}

}  // namespace symetrix
