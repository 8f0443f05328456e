/*
 * Acts as a simulated unit on the byte level: bytes go in, reply messages come out. Handle cuts
 * the stream into messages from F0 to F7, and Answer works on one whole message at a time. Its
 * state is one block of seven data bytes per parameter code, which Reset fills, reads return and
 * accepted writes replace. Each accepted write or scene recall is also logged as text, built from
 * the same bytes. DfrSerialUnit::Pump carries bytes and replies between a pseudo-terminal and the
 * unit.
 */
#include <kaunits/dfr_unit.h>

#include <dfr_coefficients.h>
#include <dfr_model.h>
#include <dfr_wire.h>

#include <cstdio>
#include <string>

namespace kaunits {

const char* const DfrUnit::kVersions[3] = {"1.2.0.3", "2.0.1.0", "1.0.0.9"};

namespace {
// The version "a.b.c.d" as the reply's data bytes 1..4.
std::array<uint8_t, 7> VersionData(const char* text) {
  std::array<uint8_t, 7> data{};
  unsigned a = 0, b = 0, c = 0, d = 0;
  std::sscanf(text, "%x.%x.%x.%x", &a, &b, &c, &d);
  data[1] = static_cast<uint8_t>(a);
  data[2] = static_cast<uint8_t>(b);
  data[3] = static_cast<uint8_t>(c);
  data[4] = static_cast<uint8_t>(d);
  return data;
}
std::string SectionText(const dfr::CFilterSection& s) {
  return Hz(s.frequency) + ", " + Db(s.gain) + ", " + Octaves(s.bandwidth);
}

// A write's seven data bytes as the EQ window shows them, by what the code stands for in the unit's mode.
std::string WriteText(uint8_t code, const std::array<uint8_t, 7>& data, bool graphic) {
  using namespace dfr;
  // Only the edge and bell branches below use this gain; in an output write the same byte holds
  // flags.
  const double gain = GainFromByte(data[6]);
  if (code == kOutputCode || code == kShortOutputCode) {
    const uint8_t flags = data[6];
    // Bytes 0 to 2 are the delay in samples and bytes 3 to 5 the gain coefficient. Flags of 0x25
    // (0x20 + 0x04 + 0x01) read as not bypassed, not muted, EQ in and limiter in.
    return "output: gain " + Db(OutputGainFromCoefficient(GetFixed24(data.data() + 3))) + ", delay " +
           Ms(DelaySamplesToMs(GetUnsigned24(data.data()))) + ((flags & 0x01) ? "" : " (bypassed)") +
           ((flags & 0x02) ? ", muted" : "") + ((flags & 0x04) ? ", EQ in" : ", EQ bypassed") +
           ((flags & 0x20) ? ", limiter in" : ", limiter bypassed");
  }
  if (code == kThresholdCode)
    return "limiter threshold = " + Fixed(ThresholdFromCoefficient(GetFixed24(data.data())), 1) + " dBu";
  if (code == kTimesCode)
    return "limiter attack = " + Ms(TimeFromUnit(GetUnsigned24(data.data()))) + ", decay = " +
           Ms(TimeFromUnit(GetUnsigned24(data.data() + 3)));
  if (code == kModeCode) return std::string("mode: ") + ((data[6] & 1) ? "parametric" : "graphic");
  // The same code can belong to another filter in the other mode, so the caller must pass the mode
  // that holds after the write.
  const int h = HandleOfCode(code, graphic);
  if (h < 0) return "parameter " + std::to_string(code) + " (a further edge stage)";
  if (graphic && (h == kLowEdge || h == kHighEdge)) {
    const CFilterSection e = h == kLowEdge ? FromLowEdgeCoefficient(GetFixed24(data.data() + 3), gain)
                                           : FromHighEdgeCoefficient(GetFixed24(data.data() + 3), gain);
    return std::string(h == kLowEdge ? "low cut " : "high cut ") + Hz(e.frequency) + (gain == 18.5 ? ", on" : ", off");
  }
  // A gain below -18 marks a roll-off instead of a shelf, and its slope is 6 dB per octave for
  // each order: order 2 shows as 12 dB/oct.
  if (code == kLowStagesCode || code == kHighStagesCode) {
    const CFilterSection e = code == kLowStagesCode ? FromLowShelfStage(GetFixed24(data.data()), GetFixed24(data.data() + 3), gain)
                                                    : FromHighShelfStage(GetFixed24(data.data()), GetFixed24(data.data() + 3), gain);
    return std::string(code == kLowStagesCode ? "low edge: " : "high edge: ") + Hz(e.frequency) + ", " +
           (e.gain < -18.0 ? std::to_string(6 * e.order) + " dB/oct roll-off" : Db(e.gain) + " shelf");
  }
  const CFilterSection bell = FromBellCoefficients(GetFixed24(data.data()), GetFixed24(data.data() + 3), gain);
  return (graphic ? "band " : "filter ") + std::to_string(h + 1) + ": " + SectionText(bell);
}

}  // namespace

// Every model but 3 starts in graphic mode, model 7 included. Reset reads the mode and the model,
// so both are set before it runs.
DfrUnit::DfrUnit(int unitId, int model)
    : m_unitId(static_cast<uint8_t>(unitId)), m_model(static_cast<uint8_t>(model)), m_graphic(model != 3) {
  Reset();
}

void DfrUnit::Reset() {
  // The unit starts as the plug-in's own model starts: every filter flat at its nominal frequency.
  dfr::Model model;
  // The mode is set between the two resets so that ResetFilters sees it. Each default is then
  // stored as the data of the write that would set it, so a read before any write returns a block
  // in the same form. The scene number is left alone.
  model.Reset();
  model.graphic = m_graphic ? 1 : 0;
  model.ResetFilters();
  const bool model7 = m_model == 7;
  for (int h = 0; h < dfr::kRecords; ++h)
    for (const dfr::RequestEntry& write : dfr::FilterWrites(model, h)) m_data[write.parameter] = write.data;
  for (const dfr::RequestEntry& write :
       {dfr::OutputWrite(model, model7), dfr::ThresholdWrite(model), dfr::TimesWrite(model), dfr::ModeWrite(model)})
    m_data[write.parameter] = write.data;
}

// Changing the mode discards the filter settings written so far, because Reset stores the defaults
// of the new mode over them.
void DfrUnit::SetGraphic(bool graphic) {
  m_graphic = graphic;
  Reset();
}

// Lists codes in order of arrival, repeats included. Writes that came while the unit was silent or
// failed their check are listed too, since Answer records a message before it looks at either.
std::vector<int> DfrUnit::WrittenCodes() const {
  std::vector<int> codes;
  for (const auto& message : m_received)
    if (message.size() == dfr::kLongMessage && message[6] == dfr::kWrite) codes.push_back(message[7]);
  return codes;
}

// Without data the message is nine bytes long, from F0 to F7; with data the packed block goes in
// between the parameter and F7.
std::vector<uint8_t> DfrUnit::DeviceMessage(uint8_t command, uint8_t parameter,
                                            const std::array<uint8_t, 7>* data) const {
  std::vector<uint8_t> reply = {0xF0, 0x00, 0x01, 0x00, m_unitId, m_model, command, parameter};
  if (data) {
    const auto packed = dfr::PackData(*data);
    reply.insert(reply.end(), packed.begin(), packed.end());
  }
  reply.push_back(0xF7);
  return reply;
}

// An unfinished message stays in m_pending between calls, so it may arrive split over several
// reads, and one call may return several replies.
std::vector<std::vector<uint8_t>> DfrUnit::Handle(const uint8_t* bytes, size_t count) {
  std::vector<std::vector<uint8_t>> replies;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t byte = bytes[i];
    if (m_pending.empty() && byte != 0xF0) continue;
    m_pending.push_back(byte);
    if (byte != 0xF7) {
      // A message that passes 64 bytes without an F7 is dropped, and the bytes after it are
      // skipped until the next F0.
      if (m_pending.size() > 64) m_pending.clear();
      continue;
    }
    std::vector<uint8_t> message;
    message.swap(m_pending);
    std::vector<uint8_t> reply = Answer(message);
    // Answer still builds an identity reply while the unit is silent, so this test is what holds
    // it back.
    if (!reply.empty() && !m_silent) replies.push_back(std::move(reply));
  }
  return replies;
}

std::vector<uint8_t> DfrUnit::Answer(const std::vector<uint8_t>& m) {
  if (m.size() == 6 && m[1] == 0x7E && m[3] == 0x06 && m[4] == 0x01) {
    if (m[2] != m_unitId) return {};
    m_received.push_back(m);
    return {0xF0, 0x7E, m_unitId, 0x06, 0x02, 0x00, 0x01, 0x00, 0x00, m_model, 0, 0, 0, 0, 0, 0, 0xF7};
  }
  // Nine bytes is the shortest message that has a command, a parameter and the closing F7.
  // Messages for another unit ID are not recorded.
  if (m.size() < 9 || m[1] != 0x00 || m[2] != 0x01 || m[3] != 0x00 || m[4] != m_unitId) return {};
  m_received.push_back(m);
  if (m_silent) return {};  // a cable pulled: what was sent is seen, nothing is taken
  const uint8_t command = m[6], parameter = m[7];
  switch (command) {
    case dfr::kRead: return DeviceMessage(dfr::kDataReply, parameter, &m_data[parameter]);
    case dfr::kVersion: {
      const auto data = VersionData(kVersions[parameter % 3]);
      return DeviceMessage(dfr::kVersionReply, parameter, &data);
    }
    case dfr::kSceneQuery: return DeviceMessage(dfr::kSceneReply, static_cast<uint8_t>(m_scene), nullptr);
    case dfr::kSceneRecall:
      // The scene stays within 0 to 9, so 12 recalls scene 2. Only the number changes; no
      // parameter data is loaded.
      m_scene = parameter % 10;
      m_changes.Add(m_received, "scene " + std::to_string(m_scene) + " recalled");
      return DeviceMessage(dfr::kSceneReply, static_cast<uint8_t>(m_scene), nullptr);
    case dfr::kWrite: {
      if (m.size() != dfr::kLongMessage) return {};
      std::array<uint8_t, 7> data{};
      if (!dfr::UnpackData(m.data() + 8, &data)) {
        ++m_badChecks;
        return {};
      }
      // Bit 0 of the last byte is 1 for parametric. Only model 7 can switch, and only when the
      // requested mode differs: in graphic mode a 1 switches and a 0 does nothing. This must come
      // before the block is stored, because the Reset inside SetGraphic overwrites the stored
      // data.
      if (parameter == dfr::kModeCode && m_model == 7 && ((data[6] & 1) == 0) != m_graphic) SetGraphic(!m_graphic);
      m_data[parameter] = data;
      m_changes.Add(m_received, WriteText(parameter, data, m_graphic));
      return DeviceMessage(dfr::kDataReply, parameter, &m_data[parameter]);
    }
    default: return {};
  }
}

// Waits up to waitMs for the first bytes only, then drains what else has arrived without waiting.
// The result counts the replies sent, not the messages received, so 0 can also mean that messages
// came and none was answered.
int DfrSerialUnit::Pump(int waitMs) {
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
