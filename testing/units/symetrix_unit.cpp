/*
 * Plays the 9022's side of the serial protocol. Handle gathers bytes until a frame is whole,
 * checks its unit ID and check byte, records it and passes it to Answer, which reads or changes
 * the settings image, the eight memories, the edit name and the bypass bits; Reply wraps what goes
 * back. Describe puts a recorded frame into words from the state at that moment, so it is meant to
 * be called after Handle. Pump joins all this to the pseudo-terminal.
 */
#include <kaunits/symetrix_unit.h>
#include <kaunits/unit_program.h>

#include <symetrix_protocol.h>

#include <cstring>

using namespace symetrix;

namespace kaunits {

SymetrixUnit::SymetrixUnit(int unitId) : m_unitId(unitId) {
  Model defaults;
  // Each output's chain is a linked list: chainStart names the first block and a block's flags
  // name the next. Reset comes first because the lines below set only six fields.
  defaults.Reset();
  // Output 1 runs EQ A, high-pass A, low-pass A; output 2 the B blocks.
  defaults.chainStart[0] = 3, defaults.eq[0].flags = 15, defaults.highPass[0].flags = 13;
  defaults.chainStart[1] = 4, defaults.eq[1].flags = 16, defaults.highPass[1].flags = 14;
  m_image = defaults.EncodeImage();
  for (int n = 0; n < 8; ++n) {
    m_memories[n].image = m_image;
    m_memories[n].name = "Memory " + std::to_string(n + 1);
    // Brings the name to kNameSize, the length a stored edit name has once the program has written
    // one.
    m_memories[n].name.resize(kNameSize, '\0');
  }
}

// Bytes may arrive cut anywhere: an unfinished frame stays in m_pending for the next call, and one
// call can yield several replies, in the order of their frames.
std::vector<std::vector<uint8_t>> SymetrixUnit::Handle(const uint8_t* bytes, size_t count) {
  std::vector<std::vector<uint8_t>> replies;
  m_pending.insert(m_pending.end(), bytes, bytes + count);
  for (;;) {
    // A frame starts with a single start byte; doubled ones inside it stand for one.
    size_t start = 0;
    while (start < m_pending.size() && m_pending[start] != kStart) ++start;
    m_pending.erase(m_pending.begin(), m_pending.begin() + start);
    if (m_pending.empty()) break;
    // frame collects the bytes with doubled start bytes made single, while at counts raw bytes, so
    // the two can differ and only at may be used for erasing.
    std::vector<uint8_t> frame = {kStart};
    size_t at = 1;
    bool broken = false, complete = false;
    while (at < m_pending.size()) {
      if (m_pending[at] == kStart) {
        if (at + 1 >= m_pending.size()) break;  // the pair is not all here yet
        if (m_pending[at + 1] != kStart) {
          broken = true;  // a new frame begins inside this one
          break;
        }
        ++at;
      }
      frame.push_back(m_pending[at++]);
      // Bytes 2 and 3 give, high byte first, the count of what follows them: command, data and
      // check. A length of 2 therefore ends the frame at 6 bytes.
      if (frame.size() >= 4 && frame.size() == static_cast<size_t>((frame[2] << 8) | frame[3]) + 4u) {
        complete = true;
        break;
      }
    }
    if (broken) {
      // Erases up to the lone start byte but not the byte itself, so the next round begins with
      // the new frame.
      m_pending.erase(m_pending.begin(), m_pending.begin() + at);
      continue;
    }
    if (!complete) break;
    m_pending.erase(m_pending.begin(), m_pending.begin() + at);
    // A frame for another unit is dropped before the check, so it is neither recorded nor counted
    // as bad.
    if (frame[1] != m_unitId) continue;
    // The check covers the bytes from the length up to the one before the check, leaving out the
    // start byte and unit ID; for a 6-byte frame these are bytes 2 to 4.
    if (CheckOf(frame.data() + 2, frame.size() - 3) != frame.back()) {
      ++m_badFrames;
      continue;
    }
    m_received.push_back(frame);
    // A silent unit still records the frame but does not carry it out, because Answer is skipped.
    if (m_silent) continue;
    std::vector<uint8_t> reply = Answer(frame);
    if (!reply.empty()) replies.push_back(std::move(reply));
  }
  return replies;
}

// The length counts the data and the check: an acknowledgement with the single data byte 0 has
// length 2 and is 7 bytes long. Unlike in a request, the check covers everything before it, from
// the unit ID on.
std::vector<uint8_t> SymetrixUnit::Reply(std::vector<uint8_t> data) const {
  const size_t length = data.size() + 1;
  std::vector<uint8_t> reply;
  reply.reserve(5 + data.size() + 1);  // the head, the data and the check
  reply = {static_cast<uint8_t>(m_unitId), kDeviceType, kMaker, static_cast<uint8_t>(length >> 8),
           static_cast<uint8_t>(length)};
  reply.insert(reply.end(), data.begin(), data.end());
  reply.push_back(CheckOf(reply.data(), reply.size()));
  return reply;
}

// Carries out the command and returns its reply; an empty result means that nothing is sent.
std::vector<uint8_t> SymetrixUnit::Answer(const std::vector<uint8_t>& frame) {
  if (frame.size() < 6) return {};  // no room for a command and its check
  const uint8_t code = frame[4];
  const uint8_t* data = frame.data() + 5;
  const size_t dataSize = frame.size() - 6;
  const std::vector<uint8_t> ack = Reply({0});
  switch (code) {
    case kStatusRequest: {
      // One less than kStatusReplyLength, because Reply adds the check to the length it writes.
      std::vector<uint8_t> status(m_shortStatus ? 90 : kStatusReplyLength - 1, 0);
      if (!m_shortStatus) status[kStatusBypassByte] = m_bypass;
      return Reply(status);
    }
    case kBlockRead: {
      if (dataSize < 3) return {};
      if (data[0] == 0) {
        std::vector<uint8_t> image = m_image;
        image.resize(kImageReplyLength - 1, 0);
        return Reply(image);
      }
      if (data[0] > 8) return {};
      std::vector<uint8_t> name(m_memories[data[0] - 1].name.begin(), m_memories[data[0] - 1].name.end());
      name.resize(kNameReplyLength - 1, 0);
      return Reply(name);
    }
    case kMemoryRecall:
      if (dataSize < 1 || data[0] < 1 || data[0] > 8) return {};
      m_image = m_memories[data[0] - 1].image;
      return ack;
    case kMemoryStore:
      if (dataSize < 1 || data[0] < 1 || data[0] > 8) return {};
      m_memories[data[0] - 1].image = m_image;
      // The name comes from the last name write, so the program has to send the name before the
      // store.
      m_memories[data[0] - 1].name = m_editName;
      return ack;
    case kOutputBypass:
      if (dataSize < 1) return {};
      m_bypass = data[0] & 3;
      return ack;
    case kParameterWrite: {
      // data[1] is the parameter and its value starts at data[2]. The branches go from the special
      // lengths to the single byte: p = 0 replaces the whole image only at the exact size,
      // otherwise it sets one byte. The acknowledgement goes out even when no branch applies.
      if (dataSize < 3) return {};
      const int p = data[1];
      if (p == kNameParameter && dataSize >= 2 + kNameSize) {
        m_editName.assign(reinterpret_cast<const char*>(data + 2), kNameSize);
      } else if (p == 0 && dataSize == 2 + kImageSize) {
        std::memcpy(m_image.data(), data + 2, kImageSize);
      } else if ((p == 145 || p == 149) && dataSize >= 5) {
        std::memcpy(m_image.data() + p, data + 2, 3);
      } else if (p < static_cast<int>(kImageSize)) {
        m_image[p] = data[2];
      }
      return ack;
    }
    default: return {};
  }
}

std::vector<std::string> SymetrixUnit::Describe(const std::vector<uint8_t>& frame) const {
  if (frame.size() < 6) return {};
  const uint8_t* data = frame.data() + 5;
  const size_t dataSize = frame.size() - 6;
  auto memoryName = [this](int n) {
    return UnitProgram::NameText(m_memories[n - 1].name.data(), m_memories[n - 1].name.size());
  };
  const bool memory = dataSize >= 1 && data[0] >= 1 && data[0] <= 8;
  switch (frame[4]) {
    case kStatusRequest: return {"status read"};
    case kBlockRead:
      if (dataSize >= 1 && data[0] == 0) return {"settings read"};
      if (memory) return {"name of memory " + std::to_string(data[0]) + " read: " + memoryName(data[0])};
      return {};
    case kMemoryRecall:
      if (!memory) return {};
      return {"memory " + std::to_string(data[0]) + " recalled: " + memoryName(data[0])};
    case kMemoryStore:
      if (!memory) return {};
      return {"stored as memory " + std::to_string(data[0]) + ": " + memoryName(data[0])};
    case kOutputBypass:
      if (dataSize < 1) return {};
      return {std::string("output 1 ") + ((data[0] & 1) ? "bypassed" : "on") + ", output 2 " +
              ((data[0] & 2) ? "bypassed" : "on")};
    case kParameterWrite: {
      if (dataSize < 3) return {};
      const int p = data[1];
      if (p == kNameParameter && dataSize >= 2 + kNameSize)
        return {"name (parameter 218): " + UnitProgram::NameText(reinterpret_cast<const char*>(data + 2), kNameSize)};
      if (p == 0 && dataSize == 2 + kImageSize) {
        std::vector<std::string> rows = {"every setting:"};
        for (std::string& row : UnitProgram::ValueRows("  parameters", data + 2, kImageSize, 0)) rows.push_back(row);
        return rows;
      }
      // One setting (a delay takes three bytes): the settings as they are with it, shown as the window shows them.
      if ((dataSize == 3 || ((p == 145 || p == 149) && dataSize == 5)) && p + dataSize - 2 <= m_image.size()) {
        // Works on a copy, as Describe must not change the unit, and so shows the value this frame
        // carried even if the image differs by now.
        std::vector<uint8_t> image = m_image;
        std::memcpy(image.data() + p, data + 2, dataSize - 2);
        Model model;
        model.Reset();
        model.DecodeImage(image.data(), image.size());
        const std::string shown = SymetrixParameterText(model, p);
        if (!shown.empty()) return {"parameter " + std::to_string(p) + ": " + shown};
      }
      if (dataSize == 3) return {"parameter " + std::to_string(p) + " = " + std::to_string(data[2])};
      return UnitProgram::ValueRows("parameters", data + 2, dataSize - 2, p);
    }
    default: return {};
  }
}

// Waits only for the first bytes, then drains what is already there without waiting. The result
// counts replies, so 0 can also mean that frames came and none was answered.
int SymetrixSerialUnit::Pump(int waitMs) {
  int replies = 0;
  for (bool first = true;; first = false) {
    std::vector<uint8_t> bytes = m_pty.ReceiveAvailable(first ? waitMs : 0);
    if (bytes.empty()) break;
    for (const std::vector<uint8_t>& reply : m_unit.Handle(bytes.data(), bytes.size())) {
      m_pty.Send(reply);
      ++replies;
    }
  }
  return replies;
}

}  // namespace kaunits
