/*
 * Joins bytes from a line into whole system-exclusive messages, applies each to one program held
 * in memory and makes the reply. EawSerialUnit::Pump hands what the terminal received to Handle,
 * which cuts out the messages and passes each to Answer. A write is logged by comparing the
 * program before and after it, so the lines show what took effect, not what was asked for. The
 * received list and the change log go together: a message must be in the list before its lines are
 * added.
 */
#include <kaunits/eaw_unit.h>

#include <eaw_protocol.h>

#include <string>

namespace kaunits {

namespace {
// Goes into byte 6 of a reply, where a request carries its message type.
constexpr uint8_t kAcknowledge = 0x7E;

// The gain is worked out first because the bandwidth index is converted with it. The table needs
// an entry for each type up to kTypeMax; a higher type shows as "type ?".
std::string BandText(const eaw::EawBand& b) {
  static const char* const kTypes[] = {"bell", "low shelf 6 dB", "high shelf 6 dB", "low shelf 12 dB", "high shelf 12 dB"};
  const double gain = eaw::IndexToGain(b.gain, b.type);
  return std::string(b.type <= eaw::kTypeMax ? kTypes[b.type] : "type ?") + ", " + Hz(eaw::IndexToFreq(b.freq)) + ", " +
         Db(gain) + ", " + Octaves(eaw::IndexToBandwidth(b.bandwidth, gain));
}

// Every value a write changed, channel by channel, as the EQ window and System Control show them.
std::vector<std::string> Differences(const eaw::EawModel& was, const eaw::EawModel& now) {
  std::vector<std::string> lines;
  for (int i = 0; i < eaw::kInputs; ++i) {
    const eaw::EawInputChannel &a = was.inputs[i], &b = now.inputs[i];
    const std::string name = std::string("input ") + static_cast<char>('A' + i) + ": ";
    for (int k = 0; k < eaw::kInputBands; ++k)
      if (!(a.bands[k] == b.bands[k])) lines.push_back(name + "EQ " + std::to_string(k + 1) + ": " + BandText(b.bands[k]));
    if (a.gain != b.gain) lines.push_back(name + "gain = " + Db(eaw::IndexToChannelGain(b.gain)));
    if (a.delay != b.delay) lines.push_back(name + "delay = " + Ms(eaw::DelaySamplesToMs(static_cast<int>(b.delay), i)));
    if (a.eqActive != b.eqActive) lines.push_back(name + "EQ " + OnOff(b.eqActive != 0));
  }
  for (int o = 0; o < eaw::kOutputs; ++o) {
    const eaw::EawOutputChannel &a = was.outputs[o], &b = now.outputs[o];
    // The delay conversion takes a channel number that counts the inputs first, so output 1 has
    // number kInputs.
    const int channel = eaw::kInputs + o;
    const std::string name = "output " + std::to_string(o + 1) + ": ";
    for (int k = 0; k < eaw::kOutputBands; ++k)
      if (!(a.bands[k] == b.bands[k])) lines.push_back(name + "EQ " + std::to_string(k + 1) + ": " + BandText(b.bands[k]));
    // Frequency and shape share one line, so a change of either shows both.
    if (a.hpFreq != b.hpFreq || a.hpShape != b.hpShape)
      lines.push_back(name + "high pass " + Hz(eaw::IndexToFreq(b.hpFreq)) + ", shape " + std::to_string(b.hpShape));
    if (a.lpFreq != b.lpFreq || a.lpShape != b.lpShape)
      lines.push_back(name + "low pass " + Hz(eaw::IndexToFreq(b.lpFreq)) + ", shape " + std::to_string(b.lpShape));
    if (a.gain != b.gain) lines.push_back(name + "gain = " + Db(eaw::IndexToChannelGain(b.gain)));
    if (a.delay != b.delay) lines.push_back(name + "delay = " + Ms(eaw::DelaySamplesToMs(static_cast<int>(b.delay), channel)));
    if (a.mute != b.mute) lines.push_back(name + (b.mute ? "muted" : "not muted"));
    if (a.polarity != b.polarity) lines.push_back(name + "polarity " + (b.polarity ? "inverted" : "normal"));
    if (a.eqActive != b.eqActive) lines.push_back(name + "EQ " + OnOff(b.eqActive != 0));
    // Bit 0 is input A and bit 1 input B: a value of 2 reads "input A off, input B on".
    if (a.sources != b.sources)
      lines.push_back(name + "sources: input A " + OnOff(b.sources & 1) + ", input B " + OnOff(b.sources & 2));
    if (a.threshold != b.threshold) lines.push_back(name + "limiter threshold = " + std::to_string(eaw::IndexToThreshold(b.threshold)) + " dB");
    if (a.ratio != b.ratio) lines.push_back(name + "limiter ratio = " + eaw::RatioText(b.ratio));
    if (a.attack != b.attack) lines.push_back(name + "limiter attack = " + eaw::TimeText(b.attack));
    if (a.release != b.release) lines.push_back(name + "limiter release = " + eaw::TimeText(b.release));
    if (a.limiterActive != b.limiterActive) lines.push_back(name + "limiter " + OnOff(b.limiterActive != 0));
  }
  if (was.limiterLink != now.limiterLink) lines.push_back(std::string("limiter link ") + OnOff(now.limiterLink != 0));
  return lines;
}
}  // namespace

EawUnit::EawUnit() { eaw::SetDefaults(&m_program); }

std::vector<std::vector<uint8_t>> EawUnit::Handle(const uint8_t* bytes, size_t count) {
  std::vector<std::vector<uint8_t>> answers;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t b = bytes[i];
    // Bytes between messages are dropped. Once a message has begun, m_pending keeps it across
    // calls, so one split over two reads is still joined.
    if (m_pending.empty() && b != eaw::kSysEx) continue;
    m_pending.push_back(b);
    if (b != eaw::kEndSysEx) continue;
    // Must come before Answer, whose log lines attach to the last message in this list.
    m_received.push_back(m_pending);
    std::vector<uint8_t> answer = Answer(m_pending);
    m_pending.clear();
    if (!answer.empty() && !m_silent) answers.push_back(std::move(answer));
  }
  return answers;
}

// An empty result means no reply is sent.
std::vector<uint8_t> EawUnit::Answer(const std::vector<uint8_t>& m) {
  if (m.size() < eaw::kHeaderSize + 1 || eaw::BadHeaderByte(m.data(), m.size()) >= 0) return {};
  // Leaves before any state changes, so a silent unit keeps its program as it was.
  if (m_silent) return {};
  std::vector<uint8_t> reply(m.begin(), m.begin() + eaw::kHeaderSize);
  // Refusal comes before reads and writes: nothing is applied or logged.
  if (m_refusing) {
    reply[6] = eaw::kTypeRefusal;
  } else if (m[6] == eaw::kTypeProgramRequest) {
    m_changes.Add(m_received, "program read");
    // A dump is a complete message and skips the closing byte added below. Byte 5 is passed one
    // higher, so 0 becomes 1.
    return eaw::BuildDump(m_program, m[5] + 1);
  } else {
    // A copy, since ApplyWrite changes m_program in place.
    const eaw::EawModel was = m_program;
    if (!eaw::ApplyWrite(m.data(), m.size(), &m_program)) return {};
    const std::vector<std::string> lines = Differences(was, m_program);
    for (const std::string& line : lines) m_changes.Add(m_received, line);
    if (lines.empty()) m_changes.Add(m_received, "no value changed");
    reply[6] = kAcknowledge;
  }
  reply.push_back(eaw::kEndSysEx);
  return reply;
}

// Only the first read waits; later ones take what is already there until nothing is left. The
// result counts replies sent, not messages received.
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
