/*
 * Plays the part of a two-channel equalizer on a message line. Handle takes one whole message at a
 * time, keeps a copy, checks framing and address, and then reads or changes m_image, which starts
 * with one parameter block per channel. Changes are put into words for m_changes, and memories are
 * copies of the image. Answers are returned to the caller; nothing is sent from here.
 */
#include <kaunits/kt_unit.h>

#include <cstring>

#include "kt_tables.h"

#include <kaunits/change_log.h>

namespace kaunits {

using namespace kt;

namespace {
// A parameter of a channel block (0 to 37) and its value as the EQ window shows it.
std::string ParameterText(int parameter, uint8_t value) {
  if (parameter < kFaders)
    return "fader " + std::to_string(parameter + 1) + " (" + Hz(BandFreq(parameter)) + ") = " + std::to_string(value) +
           " (" + Db(FaderGain(value)) + ")";
  switch (parameter) {
    case kHighPass: return IndexText("high-pass", value, value ? Hz(HighPassFreq(value)) : "out");
    case kLowPass: return IndexText("low-pass", value, value ? Hz(LowPassFreq(value)) : "out");
    case kNotch1Depth: return IndexText("notch 1 depth", value, Db(NotchDepth(value)));
    case kNotch1Freq: return IndexText("notch 1 frequency", value, Hz(NotchFreq(value)));
    case kNotch2Depth: return IndexText("notch 2 depth", value, Db(NotchDepth(value)));
    case kNotch2Freq: return IndexText("notch 2 frequency", value, Hz(NotchFreq(value)));
    case kOutputGain: return IndexText("output gain", value, value ? Db(OutputGain(value)) : "muted");
    default:
      return "status = " + HexByte(value) + " (Q360 " + OnOff(value & kStatusQ360) + ", More EQ " +
             ((value & kStatusMoreEqOut) ? "out" : "in") + ", linked " + OnOff(value & kStatusLinked) + ")";
  }
}
const char* ChannelName(int channel) { return channel == 0 ? "channel A" : "channel B"; }
}  // namespace

KtUnit::KtUnit(uint8_t address) : m_address(address) {
  m_image = DefaultImage();
  m_image[BlockOf(0) + kOutputGain] = m_image[BlockOf(1) + kOutputGain] = 37;  // 0 dB
  std::memcpy(m_image.data() + kUnitText1, "GRAPHIC ", 8);
  std::memcpy(m_image.data() + kUnitText2, "V1.00  ", 7);
  // Copied last, so that each memory starts with the gains and texts set above.
  for (kt::Image& memory : m_memories) memory = m_image;
}

std::vector<std::vector<uint8_t>> KtUnit::Handle(const uint8_t* bytes, size_t count) {
  m_received.emplace_back(bytes, bytes + count);
  std::vector<std::vector<uint8_t>> answers;
  if (m_silent) return answers;  // a cable pulled: what was sent is seen, nothing is taken
  // The length test comes first because the address and function bytes, at 4 and 6, are read below
  // without another test.
  if (count < 8 || bytes[0] != 0xF0 || !HasKtHeader(bytes, count) || bytes[count - 1] != 0xF7) return answers;
  const uint8_t address = bytes[4], function = bytes[6];
  if (address == kAllUnits) {
    if (function == kRenumber) answers.push_back(BuildMessage(0, kReplyRenumber, {0}));
    return answers;
  }
  if (address != m_address) return answers;
  switch (function) {
    case kSelect:
      ++m_selections;
      m_changes.Add(m_received, "selected: settings read");
      answers.push_back(EncodeDump(kReplyFullDump, m_image));
      break;
    case kSetParameter:
      // One offset covers both channels: kBlockSize + 2 gives quotient 1 and remainder 2, which is
      // channel B, fader 3. Ten bytes leave room for the offset, the value and the closing 0xF7.
      if (count >= 10 && bytes[7] < 2 * kBlockSize) {
        m_image[bytes[7]] = bytes[8];
        m_changes.Add(m_received, std::string(ChannelName(bytes[7] / kBlockSize)) + ": " +
                                      ParameterText(bytes[7] % kBlockSize, bytes[8]));
      }
      break;
    case kFaderBlock:
      // Only the start of a block is accepted, so the copied faders stay within one channel.
      if (count >= 39 && (bytes[7] == 0 || bytes[7] == kBlockSize))
      {
        std::memcpy(m_image.data() + bytes[7], bytes + 8, kFaders);
        for (int f = 0; f < kFaders; ++f)
          m_changes.Add(m_received, std::string(ChannelName(bytes[7] / kBlockSize)) + ": " + ParameterText(f, bytes[8 + f]));
      }
      break;
    case kBypassBits:
      if (count >= 9) {
        // Bit 0 is channel A and bit 1 channel B, so 3 bypasses both; the higher bits are dropped.
        m_image[kBypass] = bytes[7] & 0x03;
        m_changes.Add(m_received, std::string("EQ bypass: channel A ") + OnOff(bytes[7] & 1) + ", channel B " +
                                      OnOff(bytes[7] & 2));
      }
      break;
    case kSaveMemory:
      // Memories count from 1 in messages and from 0 in the arrays. The name takes bytes 8 to 15,
      // which with 0xF7 makes 17.
      if (count >= 17 && bytes[7] >= 1 && bytes[7] <= kMemories) {
        m_memories[bytes[7] - 1] = m_image;
        m_names[bytes[7] - 1].assign(reinterpret_cast<const char*>(bytes + 8), 8);
        m_changes.Add(m_received, "stored as " + MemoryText(bytes[7], m_names[bytes[7] - 1]));
      }
      break;
    case kRecallMemory:
      if (count >= 9 && bytes[7] >= 1 && bytes[7] <= kMemories) {
        // Saving copies the whole image, but a recall brings back just its first kSettingsSize
        // bytes and leaves the rest as it was. The dump is built afterwards, so it carries the
        // recalled settings.
        std::memcpy(m_image.data(), m_memories[bytes[7] - 1].data(), kSettingsSize);
        m_changes.Add(m_received, MemoryText(bytes[7], m_names[bytes[7] - 1]) + " recalled");
        answers.push_back(EncodeDump(kReplyMemoryDump, m_image));
      }
      break;
    default: break;
  }
  return answers;
}

}  // namespace kaunits
