/*
 * Simulates a four-channel equalizer that is driven by MIDI bytes and keeps its settings in
 * memory. Handle stores every incoming message, finds the addressed EQ by its MIDI channel and
 * changes that EQ's entry in m_channels, or copies between it and m_programs. For edits it
 * compares a copy taken beforehand with the new state, so that m_changes receives readable lines
 * about what the message did. The serial class below cuts the byte stream into whole messages,
 * hands each to Handle and sends back the answers.
 */
#include <kaunits/ashly_unit.h>

#include <ashly_wire.h>
#include <value_tables.h>

#include <algorithm>
#include <string>

namespace kaunits {

using namespace ashly;

namespace {

// The kOff result is tested before formatting, so it reads "off" and is never printed as a
// frequency.
std::string EdgeText(Element element, int index) {
  const float hz = IndexToFreq(element, index);
  return hz == kOff ? "off" : Hz(hz);
}

// Every value of an EQ that differs between was and now, as the EQ window and System Control show it.
std::vector<std::string> Differences(const ashly::Channel& was, const ashly::Channel& now, int eq) {
  std::vector<std::string> lines;
  const std::string name = "EQ " + std::to_string(eq + 1) + ": ";
  // Both snapshots are read through the layout of now's model, so was has to belong to the same
  // model.
  const int model = now.model;
  if (model == kModelGraphic) {
    for (int b = 0; b < kBands; ++b)
      if (was.graphic[b] != now.graphic[b])
        lines.push_back(name + "band " + std::to_string(b + 1) + " (" + Hz(BandFreq(b)) + ") " +
                        IndexText("gain", now.graphic[b], Db(GraphicGain(now.graphic[b]))));
  } else {
    // Bells come first (h below kBells), then the two shelves, with kLowShelf as the last index.
    // An element gets one line with all its values even if just one of them changed; bandwidth is
    // compared and shown for bells only.
    for (int h = 0; h <= kLowShelf; ++h) {
      const bool bell = h < kBells;
      if (was.FreqIndex(h) == now.FreqIndex(h) && was.GainIndex(h) == now.GainIndex(h) &&
          was.ElementIn(h) == now.ElementIn(h) && (!bell || was.BandwidthIndex(h) == now.BandwidthIndex(h)))
        continue;
      const Element element = ElementOf(model, h);
      std::string line = name + (bell ? "bell " + std::to_string(h + 1) : h == kHighShelf ? "high shelf" : "low shelf") +
                         ": " + Hz(IndexToFreq(element, now.FreqIndex(h))) + ", " +
                         Db(IndexToGain(element, now.GainIndex(h)));
      if (bell) line += ", " + Octaves(Bandwidth(now.BandwidthIndex(h)));
      lines.push_back(line + (now.ElementIn(h) ? ", in" : ", out"));
    }
  }
  // The layout gives the record offset of each value for this model, so the comparisons below
  // serve both models.
  const Layout& l = LayoutOf(model);
  const auto differs = [&](int offset) { return was.At(offset) != now.At(offset); };
  if (differs(l.panelGain)) {
    const float db = PanelGain(now.At(l.panelGain));
    lines.push_back(name + IndexText("gain", now.At(l.panelGain), db == kOff ? "-INF" : Db(db)));
  }
  if (differs(l.highPass)) lines.push_back(name + "high-pass " + EdgeText(Element::HighPass, now.At(l.highPass)));
  if (differs(l.lowPass)) lines.push_back(name + "low-pass " + EdgeText(Element::LowPass, now.At(l.lowPass)));
  if (differs(l.threshold)) lines.push_back(name + "limiter threshold = " + std::to_string(now.At(l.threshold)));
  if (differs(l.ratio)) lines.push_back(name + "limiter ratio = " + RatioText(model, now.At(l.ratio)));
  if (differs(l.attack)) lines.push_back(name + "limiter attack = " + Ms(AttackCodeToMs(now.At(l.attack))));
  if (differs(l.release)) lines.push_back(name + "limiter release = " + Ms(ReleaseCodeToMs(now.At(l.release))));
  const std::pair<uint8_t, const char*> switches[] = {
      {kEqIn, "EQ"}, {kLimiterIn, "limiter"}, {kFiltersIn, "filters"}, {kDelayIn, "delay"}, {kPreEqOff, "pre-EQ off"}};
  for (const auto& [bit, what] : switches)
    if (was.Switch(bit) != now.Switch(bit)) lines.push_back(name + what + " " + OnOff(now.Switch(bit)));
  if (was.Delay() != now.Delay()) lines.push_back(name + "delay = " + Ms(DelaySamplesToMs(now.Delay())));
  if (was.mute != now.mute) lines.push_back(name + (now.mute ? "muted" : "not muted"));
  return lines;
}

}  // namespace

// Every program slot starts as a copy of the initial channel, so recalling a slot that was never
// stored brings back the defaults with EQ and filters switched in.
AshlyUnit::AshlyUnit(int model, std::array<uint8_t, 4> midiChannels) : m_model(model), m_midi(midiChannels) {
  for (int eq = 0; eq < 4; ++eq) {
    m_channels[eq].SetDefaults();
    m_channels[eq].model = model;
    m_channels[eq].SetSwitch(kEqIn | kFiltersIn, true);
    m_programs[eq].assign(kPrograms, m_channels[eq]);
  }
}

// Channels are compared as the zero-based number on the wire: status B2 matches an entry of 2,
// which is MIDI channel 3. If two EQs share a channel, the lower one is found. Callers take -1 as
// "not for this unit".
int AshlyUnit::EqOf(uint8_t midiChannel) const {
  for (int eq = 0; eq < 4; ++eq)
    if (m_midi[eq] == midiChannel) return eq;
  return -1;
}

std::vector<uint8_t> AshlyUnit::Dump(int eq) const {
  const ashly::Channel& c = m_channels[eq];
  std::vector<uint8_t> reply;
  reply.reserve(kReplyRecordOffset + c.Size() + 2);  // the head, the record and the end
  reply = {0xF0, 0x00, 0x01, 0x2A, static_cast<uint8_t>(m_model), 0x06, m_midi[eq], 0x00,
           static_cast<uint8_t>(c.mute ? 1 : 0)};
  // The head above is nine bytes long; zeros fill the gap up to where the record begins.
  reply.resize(kReplyRecordOffset, 0);
  reply.insert(reply.end(), c.Record(), c.Record() + c.Size());
  // The graphic model's reply carries record bytes 37 and 38 in exchanged order. Only the reply is
  // changed, not the stored channel, and the 0x11 write in Handle copies its record without such
  // an exchange.
  if (m_model == kModelGraphic) std::swap(reply[kReplyRecordOffset + 37], reply[kReplyRecordOffset + 38]);
  reply.push_back(0x00);
  reply.push_back(0xF7);
  return reply;
}

void AshlyUnit::Control(ashly::Channel& c, int controller, int value) {
  const Controllers& cc = ControllersOf(m_model);
  const Layout& layout = LayoutOf(m_model);
  // Switch controllers follow the MIDI convention: 63 is off, 64 is on.
  const bool on = value >= 64;
  const std::pair<uint8_t, int> bytes[] = {{cc.panelGain, layout.panelGain}, {cc.threshold, layout.threshold},
                                           {cc.ratio, layout.ratio},         {cc.attack, layout.attack},
                                           {cc.release, layout.release},     {cc.highPass, layout.highPass},
                                           {cc.lowPass, layout.lowPass}};
  for (const auto& [number, offset] : bytes)
    if (controller == number) c.At(offset) = static_cast<uint8_t>(value);
  const std::pair<uint8_t, uint8_t> switches[] = {{cc.eqIn, kEqIn},         {cc.limiterIn, kLimiterIn},
                                                  {cc.filtersIn, kFiltersIn}, {cc.delayIn, kDelayIn},
                                                  {cc.preEqOff, kPreEqOff}};
  for (const auto& [number, bit] : switches)
    if (controller == number) c.SetSwitch(bit, on);
  if (controller == cc.mute) c.mute = on;
  // On the graphic model the controller numbers below kBands are the band gains themselves. The
  // return keeps the parametric controllers further down from being applied to it.
  if (m_model == kModelGraphic) {
    if (controller < kBands) c.graphic[controller] = static_cast<uint8_t>(value);
    return;
  }
  switch (controller) {
  case kCcLowShelfFreq: c.SetFreqIndex(kLowShelf, value); break;
  case kCcLowShelfGain: c.SetGainIndex(kLowShelf, value); break;
  case kCcHighShelfFreq: c.SetFreqIndex(kHighShelf, value); break;
  case kCcHighShelfGain: c.SetGainIndex(kHighShelf, value); break;
  case kCcLowShelfSteep: c.SetShelfSteep(kLowShelf, on); break;
  case kCcHighShelfSteep: c.SetShelfSteep(kHighShelf, on); break;
  default: break;
  }
  // Maps the controller to an element index: kCcFirstBellIn + 2 gives bell index 2, and -1 means
  // it is not an in/out controller.
  const int element = controller >= kCcFirstBellIn && controller < kCcFirstBellIn + kBells ? controller - kCcFirstBellIn
                      : controller == kCcLowShelfIn                                      ? kLowShelf
                      : controller == kCcHighShelfIn                                     ? kHighShelf
                                                                                         : -1;
  // The state is changed by a toggle, so it is compared first; otherwise a repeated "on" would
  // switch the element out.
  if (element >= 0 && c.ElementIn(element) != on) c.ToggleElementIn(element);
}

std::vector<std::vector<uint8_t>> AshlyUnit::Handle(const uint8_t* bytes, size_t count) {
  // Stored before any check, so ignored and empty messages are kept too, and m_changes.Add below
  // already finds the current message in the list.
  m_received.emplace_back(bytes, bytes + count);
  std::vector<std::vector<uint8_t>> answers;
  if (count == 0) return answers;
  const uint8_t status = bytes[0];
  if ((status & 0xF0) == kControlChange && count >= 3) {
    const int eq = EqOf(status & 0x0F);
    if (eq >= 0) {
      // This must be a copy, because Control edits the channel in place.
      const ashly::Channel was = m_channels[eq];
      Control(m_channels[eq], bytes[1], bytes[2]);
      AddDifferences(was, eq);
    }
    return answers;
  }
  if ((status & 0xF0) == kProgramChange && count >= 2) {
    const int eq = EqOf(status & 0x0F);
    // Programs count from 0 on the wire and from 1 in the log: byte 0 is "program 1". Numbers from
    // kPrograms up are ignored.
    if (eq >= 0 && bytes[1] < kPrograms) {
      m_channels[eq] = m_programs[eq][bytes[1]];
      m_changes.Add(m_received, "EQ " + std::to_string(eq + 1) + ": program " + std::to_string(bytes[1] + 1) + " recalled");
    }
    return answers;
  }
  // Byte 4 is the model, byte 5 the command, byte 6 the MIDI channel and byte 7 the first data
  // byte. The minimum of eight bytes makes all of these readable for every command below.
  if (status != 0xF0 || count < 8 || bytes[1] != 0x00 || bytes[2] != 0x01 || bytes[3] != 0x2A) return answers;
  const int eq = EqOf(bytes[6]);
  if (eq < 0 || bytes[4] != m_model) return answers;
  ashly::Channel& c = m_channels[eq];
  const ashly::Channel was = c;
  switch (bytes[5]) {
  case 0x00:
    // Requests are counted even while the unit is silent and sends no dump.
    ++m_dumpRequests;
    if (!m_silent) answers.push_back(Dump(eq));
    break;
  case 0x11:
    // Seven bytes of head, the whole record and at least one closing byte must be there before the
    // copy.
    if (count >= 7 + c.Size() + 1) {
      std::copy_n(bytes + 7, c.Size(), c.Record());
      AddDifferences(was, eq);
    }
    break;
  case 0x03:
    if (bytes[7] < kPrograms) {
      m_programs[eq][bytes[7]] = c;
      m_changes.Add(m_received, "EQ " + std::to_string(eq + 1) + ": stored as program " + std::to_string(bytes[7] + 1));
    }
    break;
  case 0x26:
    if (count >= kFilterSize && m_model == kModelParametric && bytes[7] < kBells)
    {
      // Byte 7 picks the bell and bytes 8 to 11 are its four stored bytes; bell index 3 lands at
      // offset 12.
      std::copy_n(bytes + 8, 4, c.parametric.data() + 4 * bytes[7]);
      AddDifferences(was, eq);
    }
    break;
  default: break;
  }
  return answers;
}

void AshlyUnit::AddDifferences(const ashly::Channel& was, int eq) {
  const std::vector<std::string> lines = Differences(was, m_channels[eq], eq);
  for (const std::string& line : lines) m_changes.Add(m_received, line);
  // An edit that changes nothing still leaves a line, so the log shows that it arrived.
  if (lines.empty()) m_changes.Add(m_received, "EQ " + std::to_string(eq + 1) + ": no value changed");
}

// Returns the number of answers sent, not of messages received.
int AshlySerialUnit::Pump(int waitMs) {
  int answers = 0;
  for (uint8_t byte : m_pty.ReceiveAvailable(waitMs)) Feed(byte, &answers);
  return answers;
}

// System-exclusive messages run from F0 to F7; a short message is its status
// and two data bytes (one for a program change), followed on this line by a 0.
void AshlySerialUnit::Feed(uint8_t byte, int* answers) {
  auto handle = [&] {
    for (const auto& answer : m_unit.Handle(m_message.data(), m_message.size())) {
      m_pty.Send(answer);
      ++*answers;
    }
    m_message.clear();
    m_shortLength = 0;
  };
  // F0 drops whatever was collected and starts afresh. A short length of 0 marks a message that
  // ends at F7 instead of at a fixed size.
  if (byte == 0xF0) {
    m_message.assign(1, byte);
    m_shortLength = 0;
    return;
  }
  // Any other status byte also abandons an unfinished message. The length includes the status
  // itself: 2 for a program change, 3 for the rest.
  if (byte >= 0x80 && byte != 0xF7) {
    m_message.assign(1, byte);
    m_shortLength = (byte & 0xF0) == kProgramChange ? 2 : 3;
    return;
  }
  // Data outside a message is dropped. In B0 07 40 00 the message is handled at 40, which empties
  // the buffer, so the padding 0 ends here.
  if (m_message.empty()) return;
  m_message.push_back(byte);
  if ((m_shortLength == 0 && byte == 0xF7) || (m_shortLength != 0 && m_message.size() == m_shortLength)) handle();
}

}  // namespace kaunits
