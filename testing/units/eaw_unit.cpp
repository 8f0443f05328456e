#include <kaunits/eaw_unit.h>

#include <eaw_protocol.h>

namespace kaunits {

namespace {
constexpr uint8_t kAcknowledge = 0x7E;
}  // namespace

EawUnit::EawUnit() { eaw::SetDefaults(&m_program); }

std::vector<std::vector<uint8_t>> EawUnit::Handle(const uint8_t* bytes, size_t count) {
  std::vector<std::vector<uint8_t>> answers;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t b = bytes[i];
    if (m_pending.empty() && b != eaw::kSysEx) continue;
    m_pending.push_back(b);
    if (b != eaw::kEndSysEx) continue;
    m_received.push_back(m_pending);
    std::vector<uint8_t> answer = Answer(m_pending);
    m_pending.clear();
    if (!answer.empty() && !m_silent) answers.push_back(std::move(answer));
  }
  return answers;
}

std::vector<uint8_t> EawUnit::Answer(const std::vector<uint8_t>& m) {
  if (m.size() < eaw::kHeaderSize + 1 || eaw::BadHeaderByte(m.data(), m.size()) >= 0) return {};
  if (m_silent) return {};
  std::vector<uint8_t> reply(m.begin(), m.begin() + eaw::kHeaderSize);
  if (m_refusing) {
    reply[6] = eaw::kTypeRefusal;
  } else if (m[6] == eaw::kTypeProgramRequest) {
    return eaw::BuildDump(m_program, m[5] + 1);
  } else {
    if (!eaw::ApplyWrite(m.data(), m.size(), &m_program)) return {};
    reply[6] = kAcknowledge;
  }
  reply.push_back(eaw::kEndSysEx);
  return reply;
}

int EawSerialUnit::Pump(int waitMs) {
  int answers = 0;
  for (bool first = true;; first = false) {
    std::vector<uint8_t> bytes = m_pty.ReceiveAvailable(first ? waitMs : 0);
    if (bytes.empty()) break;
    for (const auto& answer : m_unit.Handle(bytes.data(), bytes.size())) {
      m_pty.Send(answer);
      ++answers;
    }
  }
  return answers;
}

}  // namespace kaunits
