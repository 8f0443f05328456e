/*
 * Plays a TC 1128 on MIDI. Handle takes one whole message a call, records it, and answers ID and
 * program requests; program writes, recalls and stores change the current program or the 99 stored
 * ones without an answer. What was understood goes to m_changes as text, and Count lets a caller
 * ask how often a kind of message came.
 */
#include <kaunits/tc1128_unit.h>

#include <tc_wire.h>

#include <algorithm>
#include <string>

namespace kaunits {

namespace {
// Every value of a program as the EQ window shows it: the bands, the gains and the switches.
void AddProgram(ChangeLog& changes, const std::vector<std::vector<uint8_t>>& received, const tc::Image& p) {
  // Read first because a band's gain index means a different level in each range.
  const int range = p[tc::kRange];
  for (int band = 0; band < tc::kBands; ++band)
    changes.Add(received, "band " + std::to_string(band + 1) + " (" + Hz(tc::BandFrequency(band)) + "): gain = " +
                              std::to_string(p[band]) + " (" + Db(tc::IndexToGain(p[band], range)) + ")");
  changes.Add(received, IndexText("output gain", p[tc::kOutGain], Db(tc::IndexToOutputGain(p[tc::kOutGain]))));
  changes.Add(received, IndexText("range", range, range == tc::kRange6 ? "+/-6 dB" : "+/-12 dB"));
  changes.Add(received, IndexText("gain", p[tc::kGain], Db(tc::IndexToOutputGain(p[tc::kGain]))));
  changes.Add(received, std::string("EQ in: ") + OnOff(p[tc::kEqIn] != 0));
}
}  // namespace

Tc1128Unit::Tc1128Unit(uint8_t device) : m_device(device) {
  m_program.SetDefaults();
  for (tc::Image& p : m_stored) p.SetDefaults();
}

// Matches the message type or, for a command, its code in the next byte, so Count(0x0B) gives the
// recalls. Messages for other devices and those met with silence count too.
int Tc1128Unit::Count(uint8_t type) const {
  return static_cast<int>(std::count_if(m_received.begin(), m_received.end(), [type](const std::vector<uint8_t>& m) {
    return m.size() > 4 && (m[3] == type || (m[3] == tc::kCommand && m[4] == type));
  }));
}

std::vector<std::vector<uint8_t>> Tc1128Unit::Handle(const uint8_t* bytes, size_t count) {
  m_received.emplace_back(bytes, bytes + count);
  std::vector<std::vector<uint8_t>> answers;
  // The length test comes before the bytes are read.
  if (m_silent || count < 5 || bytes[0] != 0xF0 || bytes[1] != tc::kMaker || bytes[2] != m_device) return answers;
  switch (bytes[3]) {
    case tc::kIdRequest:
      answers.push_back({0xF0, tc::kMaker, m_device, tc::kIdReply, m_version[0], m_version[1], 0xF7});
      break;
    case tc::kProgramRequest:
      m_changes.Add(m_received, "program read");
      answers.push_back(tc::ProgramWrite(m_device, m_program)); break;
    case tc::kProgram:
      if (count >= tc::kProgramSize) {
        std::copy(bytes + 4, bytes + 4 + tc::kImageSize, m_program.bytes);
        m_changes.Add(m_received, "program taken:");
        AddProgram(m_changes, m_received, m_program);
      }
      break;
    case tc::kCommand:
      if (count >= tc::kCommandSize && bytes[6] >= 1 && bytes[6] <= 99) {
        // Programs are numbered from 1 on the wire and from 0 in m_stored. 0x0B copies a stored
        // program into the current one, 0x0D the other way.
        if (bytes[4] == 0x0B) m_program = m_stored[bytes[6] - 1];
        if (bytes[4] == 0x0D) m_stored[bytes[6] - 1] = m_program;
        if (bytes[4] == 0x0B || bytes[4] == 0x0D)
          m_changes.Add(m_received, std::string(bytes[4] == 0x0B ? "program " : "stored as program ") +
                                        std::to_string(bytes[6]) + (bytes[4] == 0x0B ? " recalled" : ""));
      } else if (count == tc::kRangeSize && bytes[4] == 0x0F) {
        // Only counted: the current program's range stays as it is.
        ++m_rangeFollowUps;
        m_changes.Add(m_received, "range change taken");
      }
      break;
    default: break;
  }
  return answers;
}

}  // namespace kaunits
