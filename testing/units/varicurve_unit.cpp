/*
 * Plays the MIDI side of an equalizer. Handle takes one message at a time, answers system
 * exclusive requests from the settings, and turns program and control changes into edits of them.
 * Controller values gather in m_cc until a parameter is complete, and Apply then writes it to
 * m_active, the settings in use, or copies these to m_stored. Each edit also adds a readable line
 * to m_changes next to the messages in m_received.
 */
#include <kaunits/varicurve_unit.h>

#include "value_tables.h"

#include <string>

namespace kaunits {

using namespace varicurve;

// Active and stored settings start at different frequency indexes, 100 and 50, so a recall shows
// in the values even before anything was stored.
VaricurveUnit::VaricurveUnit(uint8_t type, uint8_t channel) : m_type(type), m_channel(channel) {
  m_active = MakeSettings(100, 31, 3);
  for (VaricurveSettings& stored : m_stored) stored = MakeSettings(50, 31, 3);
}

VaricurveSettings VaricurveUnit::MakeSettings(int freqIndex, int gainIndex, int access) {
  VaricurveSettings settings;
  settings.access = access;
  for (ChannelProgram& half : settings.channel)
    for (int k = 0; k < 6; ++k) {
      half.freq[k] = static_cast<int16_t>(freqIndex);
      half.bandwidth[k] = 4;
      half.gain[k] = static_cast<int16_t>(gainIndex);
    }
  return settings;
}

// Works on a copy of the half, so stamping the requested number into it leaves the settings as
// they are.
std::vector<uint8_t> VaricurveUnit::Reply(const VaricurveSettings& settings, int half, uint8_t number) const {
  ChannelProgram program = settings.channel[half];
  program.program = number;
  std::vector<uint8_t> reply = EncodeProgramReply(m_channel, program, settings.access);
  // The mask keeps the altered byte a valid MIDI data byte: 0x7F wraps to 0.
  if (m_badChecksum) reply[51] = static_cast<uint8_t>((reply[51] + 1) & 0x7F);
  return reply;
}

void VaricurveUnit::Apply(int parameter, int cc6, int cc38) {
  m_nrpns.push_back({parameter, cc6, cc38});
  // Numbers 0 to 35 are 2 channels of 6 filters with 3 values each. Parameter 22 gives handle 7,
  // so half 1 and k 1, with remainder 1: the bandwidth of channel 2, filter 2.
  if (parameter < 36) {
    const int handle = parameter / 3, half = handle / 6, k = handle % 6;
    ChannelProgram& program = m_active.channel[half];
    const std::string filter = "channel " + std::to_string(half + 1) + " filter " + std::to_string(k + 1) + ": ";
    switch (parameter % 3) {
      case 0:
        // Frequency arrives as two 7-bit parts and one above its index: cc6 1 with cc38 0 is 128,
        // index 127.
        program.freq[k] = static_cast<int16_t>(cc6 * 128 + cc38 - 1);
        m_changes.Add(m_received, filter + IndexText("frequency", program.freq[k], Hz(FreqOf(program.freq[k]))));
        break;
      case 1:
        program.bandwidth[k] = static_cast<int16_t>(cc6);
        m_changes.Add(m_received, filter + IndexText("bandwidth", cc6, Octaves(BandwidthOf(cc6))));
        break;
      default:
        program.gain[k] = static_cast<int16_t>(cc6);
        m_changes.Add(m_received, filter + IndexText("gain", cc6, GainOf(cc6) == kNotchValue ? "notch" : Db(GainOf(cc6))));
        break;
    }
    return;
  }
  const auto outputGain = [&](int channel) {
    m_active.channel[channel].outputGain = static_cast<uint8_t>(cc6);
    m_changes.Add(m_received, "channel " + std::to_string(channel + 1) + ": " +
                                  IndexText("output gain", cc6, cc6 == 0 ? "muted" : Db(OutputGainOf(cc6))));
  };
  const auto peakFix = [&](int channel) {
    m_active.channel[channel].peakFix = cc6 != 0;
    m_changes.Add(m_received, "channel " + std::to_string(channel + 1) + ": peak fix " + OnOff(cc6 != 0));
  };
  switch (parameter) {
    case kParamEqInOut:
      m_active.eqOut = cc6 == kEqOut;
      m_changes.Add(m_received, std::string("EQ ") + (m_active.eqOut ? "out" : "in"));
      break;
    case kParamOutputGain1: outputGain(0); break;
    case kParamOutputGain2: outputGain(1); break;
    case kParamPeakFix1: peakFix(0); break;
    case kParamPeakFix2: peakFix(1); break;
    case kParamAccess:
      m_active.access = cc6 == kAccessMono ? 0 : 3;
      m_changes.Add(m_received, m_active.access == 0 ? "access: mono" : "access: stereo");
      break;
    case kParamStore:
      // The slot counts from 0, while the text counts from 1. A slot out of range changes nothing,
      // but its parameter is already in m_nrpns.
      if (cc6 < kStoredPrograms) {
        m_stored[cc6] = m_active;
        m_changes.Add(m_received, "stored as program " + std::to_string(cc6 + 1));
      }
      break;
    default: m_changes.Add(m_received, "parameter " + std::to_string(parameter) + " = " + std::to_string(cc6)); break;
  }
}

std::vector<std::vector<uint8_t>> VaricurveUnit::Handle(const uint8_t* bytes, size_t count) {
  // Recorded before it is examined, so a change line is added when m_received already ends with
  // the message that caused it. Empty messages and those for other channels are kept too.
  m_received.emplace_back(bytes, bytes + count);
  std::vector<std::vector<uint8_t>> answers;
  if (count == 0) return answers;
  const uint8_t status = bytes[0];
  if (status == 0xF0) {
    // Eight bytes at least make the reads of bytes 4 to 6 valid. A silent unit drops requests here
    // but still follows program and control changes, which get no answer anyway.
    if (count < 8 || !HasBssHeader(bytes, count) || bytes[4] != m_channel || m_silent) return answers;
    if (bytes[5] == kFunctionId && bytes[6] == kIdRequestArgument) {
      ++m_idRequests;
      answers.push_back({0xF0, 0x00, 0x20, 0x18, m_channel, kFunctionId, kIdReplyMessage, kFamilyVaricurve, m_type,
                         m_version, 0xF7});
    } else if (bytes[5] == kFunctionProgramRequest) {
      const uint8_t n = bytes[6];
      if (n == kActiveChannel1) answers.push_back(Reply(m_active, 0, n));
      else if (n == kActiveChannel2) answers.push_back(Reply(m_active, 1, n));
      else if (n >= 1 && n <= kStoredPrograms) answers.push_back(Reply(m_stored[n - 1], 0, n));
    }
    return answers;
  }
  if ((status & 0x0F) != m_channel) return answers;
  if ((status & 0xF0) == 0xC0 && count >= 2 && bytes[1] < kStoredPrograms) {
    // A recall replaces all settings except the EQ in/out state, which is carried over from
    // before.
    const bool eqOut = m_active.eqOut;
    m_active = m_stored[bytes[1]];
    m_active.eqOut = eqOut;
    m_changes.Add(m_received, "program " + std::to_string(bytes[1] + 1) + " recalled");
  } else if ((status & 0xF0) == 0xB0 && count >= 3) {
    const int slot = bytes[1] == 98 ? 0 : bytes[1] == 99 ? 1 : bytes[1] == 6 ? 2 : bytes[1] == 38 ? 3 : -1;
    if (slot >= 0) m_cc[slot] = bytes[2];
    // Controller 38 completes a parameter, so it must come last. 99 = 0, 98 = 1, 6 = 12, 38 = 0
    // sets parameter 1, a bandwidth, to 12. The slots keep their values, so a further 6 and 38
    // address the same parameter.
    if (slot == 3) Apply(m_cc[0] | (m_cc[1] << 7), m_cc[2], m_cc[3]);
  }
  return answers;
}

}  // namespace kaunits
