/*
 * Plays a Richmond unit spoken to in MIDI system exclusive messages. Handle cuts the byte stream
 * into messages, lists each in m_received and gives it to Answer, which sends show control to
 * ShowControl, filter settings to LoadBand, and replies to queries from m_state and m_loaded.
 * Setting messages get no reply, so a sender sees their effect only by asking. The counting
 * methods look back through m_received.
 */
#include <kaunits/richmond_unit.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kaunits {

using namespace richmond;

namespace {
// "input 3" or "output 12" for a channel's minor device (0..31).
std::string ChannelName(int minor) {
  return (minor < kSideChannels ? "input " : "output ") + std::to_string(minor % kSideChannels + 1);
}
// LoadBand stores the type byte unchecked, so a number outside the three known types must have a
// text too.
std::string TypeName(int type) {
  return type == kLowShelf ? "low shelf" : type == kHighShelf ? "high shelf" : type == kParametric ? "parametric"
                                                                                                  : "type " + std::to_string(type);
}
}  // namespace

RichmondUnit::RichmondUnit(int unitId) : m_unitId(unitId) {
  m_state = DefaultModel();
  for (RichmondChannel& c : m_state.channels) {
    c.mute = 0;
    c.count = 1;
    c.filters[0].type = kParametric;
  }
  // Fills in the coefficients for each slot, so that a band query before any load gets values that
  // match the filter settings.
  for (int minor = 0; minor < kChannels; ++minor)
    for (int b = 0; b < kFilterSlots; ++b) ComputeCoefficients(m_state.channels[minor].filters[b], &m_loaded[minor][b]);
}

std::vector<std::vector<uint8_t>> RichmondUnit::Handle(const uint8_t* bytes, size_t count) {
  std::vector<std::vector<uint8_t>> answers;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t b = bytes[i];
    // A new start drops a message that never got its 0xF7.
    if (b == 0xF0) m_pending.clear();
    if (b < 0x80 && m_pending.empty()) continue;  // stray data outside a message
    m_pending.push_back(b);
    if (b != 0xF7) continue;
    std::vector<uint8_t> message;
    // The swap leaves m_pending empty, so data bytes before the next start count as stray.
    message.swap(m_pending);
    m_received.push_back(message);
    for (auto& answer : Answer(message)) answers.push_back(std::move(answer));
  }
  return answers;
}

// Counts what arrived, whether or not it was addressed to this unit or acted on.
int RichmondUnit::CountShowControl(uint8_t function) const {
  return static_cast<int>(std::count_if(m_received.begin(), m_received.end(), [&](const auto& m) {
    return m.size() > 8 && m[1] == 0x7F && m[6] == 0x00 && m[7] == function;
  }));
}

int RichmondUnit::CountSysEx(uint8_t command) const {
  return static_cast<int>(std::count_if(m_received.begin(), m_received.end(),
                                        [&](const auto& m) { return m.size() > 8 && m[1] == 0x00 && m[7] == command; }));
}

// The unit id goes into byte 6 here, while Answer looks for a request's target in byte 5.
std::vector<uint8_t> RichmondUnit::Reply(uint8_t command, const std::vector<uint8_t>& data) const {
  std::vector<uint8_t> m;
  m.reserve(8 + data.size() + 1);  // the head, the data and the end
  m = {0xF0, 0x00, 0x00, 0x40, 0x02, 0x7F, static_cast<uint8_t>(m_unitId), command};
  m.insert(m.end(), data.begin(), data.end());
  m.push_back(0xF7);
  return m;
}

// The coefficients come from m_loaded as they were last set, not worked out from the filter, so
// the answer shows what the sender really loaded. LoadBand reads the same fields in the same
// order, apart from the filter count.
std::vector<uint8_t> RichmondUnit::BandReply(int minor, int band) const {
  const RichmondChannel& c = m_state.channels[minor];
  const RichmondFilter& f = c.filters[band];
  std::vector<uint8_t> d = {WireChannel(minor < kSideChannels, minor % kSideChannels), static_cast<uint8_t>(band),
                            static_cast<uint8_t>(c.count)};
  for (int32_t k : m_loaded[minor][band].c) Put28(&d, k);
  d.push_back(f.type);
  // Frequency travels in hundredths of a hertz, as three groups of 7 bits with the lowest first:
  // 1000 Hz is 100000, sent as 0x20, 0x0D, 0x06.
  const long hz = std::lround(f.frequency * 100.0);
  for (int i = 0; i < 3; ++i) d.push_back(static_cast<uint8_t>((hz >> (7 * i)) & 0x7F));
  Put14(&d, static_cast<int>(std::lround(f.width * 10.0)));
  // Gain is in tenths of a dB, and the mask makes a negative one 14-bit two's complement: -3 dB is
  // -30, sent as 0x3FE2.
  Put14(&d, static_cast<int>(std::lround(f.gain * 10.0)) & 0x3FFF);
  return Reply(kCmdBand, d);
}

std::vector<std::vector<uint8_t>> RichmondUnit::Answer(const std::vector<uint8_t>& m) {
  if (m.size() < 4 || m[0] != 0xF0) return {};
  if (m[1] == 0x7F) {
    if (!m_silent && (m[2] == m_unitId || m[2] == 0x7F)) ShowControl(m);
    return {};
  }
  // Nine bytes are the eight of the head and the closing 0xF7, so m[5] and m[7] can be read after
  // this test.
  if (m.size() < 9 || m[1] != 0x00 || m[2] != 0x00 || m[3] != 0x40 || m[4] != 0x02) return {};
  if (m[5] != m_unitId && m[5] != 0x7F) return {};
  const uint8_t command = m[7];
  if (command == kCmdSetCoefficients) {
    if (!m_silent) LoadBand(m);
    return {};
  }
  // Counted before the silence test, so a test can see that a silent unit was asked. Unknown
  // commands count too.
  ++m_queries;
  if (m_silent) return {};
  switch (command) {
    case kCmdQueryLevels: {
      std::vector<uint8_t> d;
      for (const RichmondChannel& c : m_state.channels) d.push_back(static_cast<uint8_t>(c.level & 0x7F));
      return {Reply(kCmdLevels, d)};
    }
    case kCmdQueryMutes:
    case kCmdQueryDelaysEnabled: {
      const bool anySolo = std::any_of(std::begin(m_state.channels), std::end(m_state.channels),
                                       [](const RichmondChannel& c) { return c.solo != 0; });
      std::vector<uint8_t> d;
      for (const RichmondChannel& c : m_state.channels) {
        // Bit 0 is the channel's own mute, bit 1 its solo, and bit 2 says that it is silenced by a
        // solo elsewhere. With one channel soloed, that one gives 2, an unmuted other 4 and a
        // muted other 5.
        if (command == kCmdQueryDelaysEnabled) d.push_back(c.delayEnabled);
        else d.push_back(static_cast<uint8_t>((c.mute ? 1 : 0) | (c.solo ? 2 : 0) | (anySolo && !c.solo ? 4 : 0)));
      }
      return {Reply(command == kCmdQueryMutes ? kCmdMutes : kCmdDelaysEnabled, d)};
    }
    case kCmdQueryDelays: {
      std::vector<std::vector<uint8_t>> answers;
      // Inputs and outputs go in separate messages, each opening with its side number and then
      // five time code bytes per channel.
      for (int side = 0; side < 2; ++side) {
        std::vector<uint8_t> d = {static_cast<uint8_t>(side)};
        for (int n = 0; n < kSideChannels; ++n) {
          const TimeCode& t = side == 0 ? m_state.Input(n).delay : m_state.Output(n).delay;
          d.insert(d.end(), t.bytes, t.bytes + 5);
        }
        answers.push_back(Reply(kCmdDelays, d));
      }
      return answers;
    }
    case kCmdQueryBand: {
      // The head, channel, band and 0xF7 make exactly 11 bytes.
      if (m.size() != 11) return {};
      const int minor = MinorOfWireChannel(m[8]);
      if (minor < 0 || m[9] >= kFilterSlots) return {};
      return {BandReply(minor, m[9])};
    }
    case kCmdQueryPresets: return {Reply(kCmdPresets, {8, 0, 8, 0, 8, 0})};
    default: return {};
  }
}

// Functions address channels in two ways. Levels, mutes and solos have one function for inputs and
// another for outputs, with a channel number within that side; delays and filter counts use a wire
// channel that covers both sides. A channel that does not exist changes nothing.
void RichmondUnit::ShowControl(const std::vector<uint8_t>& m) {
  if (m.size() < 10 || m[4] != 0x10 || m[5] != 0x06 || m[6] != 0x00) return;
  const uint8_t function = m[7], channel = m[8];
  const int minor = MinorOfWireChannel(channel);
  // Gives null for a number beyond the side, so the cases below test the pointer before they
  // write.
  auto side = [&](bool input) -> RichmondChannel* {
    if (channel >= kSideChannels) return nullptr;
    return input ? &m_state.Input(channel) : &m_state.Output(channel);
  };
  RichmondChannel* c = nullptr;
  auto said = [&](bool input, const std::string& what) {
    m_changes.Add(m_received, (input ? "input " : "output ") + std::to_string(channel + 1) + ": " + what);
  };
  switch (function) {
    case 0x00:
    case 0x03:
      if ((c = side(function == 0x00))) {
        c->level = m[9];
        said(function == 0x00, "level = " + std::to_string(m[9]));
      }
      break;
    case 0x07:
    case 0x08:
      if ((c = side(function == 0x07))) {
        c->mute = m[9] ? 1 : 0;
        said(function == 0x07, m[9] ? "muted" : "not muted");
      }
      break;
    case 0x09:
    case 0x0A:
      if ((c = side(function == 0x09))) {
        c->solo = m[9] ? 1 : 0;
        said(function == 0x09, std::string("solo ") + OnOff(m[9] != 0));
      }
      break;
    case 0x0B:
      if (minor >= 0) {
        m_state.channels[minor].delayEnabled = m[9] ? 1 : 0;
        m_changes.Add(m_received, ChannelName(minor) + ": delay " + OnOff(m[9] != 0));
      }
      break;
    case 0x0C:
      if (minor >= 0 && m[9] <= kMaxChannelFilters) {
        m_state.channels[minor].count = m[9];
        m_changes.Add(m_received, ChannelName(minor) + ": " + std::to_string(m[9]) + " filters");
      }
      break;
    case 0x10:
      // The time code sits in bytes 10 to 14, with 0xF7 as byte 15.
      if (minor >= 0 && m.size() == 16) {
        for (int i = 0; i < 5; ++i) m_state.channels[minor].delay.bytes[i] = m[10 + i];
        m_changes.Add(m_received, ChannelName(minor) + ": delay = " + std::to_string(TimeCodeToMs(m_state.channels[minor].delay)) + " ms");
      }
      break;
    default: break;
  }
}

void RichmondUnit::LoadBand(const std::vector<uint8_t>& m) {
  // The 39 bytes are 10 up to the band number, 20 of coefficients, the type, 3 of frequency, 2
  // each of width and gain, and 0xF7. The fixed size makes the indexing below stay inside the
  // message.
  if (m.size() != 39) return;
  const int minor = MinorOfWireChannel(m[8]), band = m[9];
  if (minor < 0 || band >= kFilterSlots) return;
  Coefficients& k = m_loaded[minor][band];
  // Coefficients and settings are stored side by side as sent; neither is worked out from the
  // other.
  for (int i = 0; i < 5; ++i) k.c[i] = Get28(&m[10 + 4 * i]);
  RichmondFilter& f = m_state.channels[minor].filters[band];
  f.type = m[30];
  f.frequency = static_cast<float>((m[31] | (m[32] << 7) | (m[33] << 14)) * 0.01);
  f.width = static_cast<float>(Get14(&m[34]) * 0.1);
  int gain = Get14(&m[36]);
  // Bit 13 is the sign: 0x3FE2 is 16354, less 16384 gives -30, which is -3 dB.
  if (gain & 0x2000) gain -= 0x4000;
  f.gain = static_cast<float>(gain * 0.1);
  m_changes.Add(m_received, ChannelName(minor) + " band " + std::to_string(band + 1) + ": " + TypeName(f.type) + ", " +
                                Hz(f.frequency) + ", " + Db(f.gain) + ", " + Octaves(WidthToOctaves(f.width)));
}

}  // namespace kaunits
