/*
 * Builds and reads the equalizer's MIDI messages without keeping any state. Decoding runs length,
 * then checksum, then table ranges, and hands over the program only when all of them pass.
 * Encoding lays out the same fields in the same order, so the byte offsets below must match the
 * sequence of PutPair calls in EncodeProgramReply.
 */
#include "varicurve_wire.h"

#include "value_tables.h"

namespace varicurve {

namespace {
// Byte offsets in a program reply: six filters of three pairs take bytes 7 to 42, the single pairs
// follow, and the checksum is byte 51.
constexpr size_t kGroups = 7, kOutputGain = 43, kPeakFix = 45, kAccess = 47, kChecksum = 51;

int Pair(const uint8_t* message, size_t at) { return message[at] + 16 * message[at + 1]; }

// Splits the low 8 bits of a value, low half first: 200 (0xC8) becomes 8, 12, which Pair reads
// back as 8 + 16 x 12.
void PutPair(std::vector<uint8_t>& message, int value) {
  message.push_back(static_cast<uint8_t>(value & 0x0F));
  message.push_back(static_cast<uint8_t>((value >> 4) & 0x0F));
}

// Sums bytes 7 to 50, so the program number in byte 6 is not covered.
unsigned Checksum(const uint8_t* message) {
  unsigned sum = 0;
  for (size_t i = kGroups; i < kChecksum; ++i) sum += message[i];
  return sum & 0x7F;
}
}  // namespace

bool HasBssHeader(const uint8_t* message, size_t size) {
  return size >= 4 && message[1] == 0x00 && message[2] == 0x20 && message[3] == 0x18;
}

std::array<uint8_t, kRequestSize> BuildRequest(uint8_t channel, uint8_t function, uint8_t argument) {
  return {0xF0, 0x00, 0x20, 0x18, static_cast<uint8_t>(channel & 0x0F), function, static_cast<uint8_t>(argument & 0x7F),
          0xF7};
}

// A wide value of 200 goes out as 1 in controller 6 and 72 in controller 38; a plain value of 68
// goes out as 68 and 0.
std::array<ControlChange, 4> NrpnWrite(int parameter, int value, bool wide) {
  return {{{98, static_cast<uint8_t>(parameter & 0x7F)},
           {99, static_cast<uint8_t>((parameter >> 7) & 0x01)},
           {6, static_cast<uint8_t>(wide ? (value >> 7) & 0x01 : value & 0x7F)},
           {38, static_cast<uint8_t>(wide ? value & 0x7F : 0)}}};
}

ProgramDecode DecodeProgramReply(const uint8_t* message, size_t size, ChannelProgram* program) {
  ProgramDecode result;
  if (size < kProgramReplyMin) return result;
  result.computed = Checksum(message);
  result.received = message[kChecksum];
  if (result.computed != result.received) {
    result.check = ProgramCheck::kBadChecksum;
    return result;
  }
  // Filled apart from the caller's program, which therefore stays unchanged when a later index is
  // refused.
  ChannelProgram taken;
  taken.program = message[6];
  for (int k = 0; k < 6; ++k) {
    const size_t at = kGroups + 6 * static_cast<size_t>(k);
    const int code = Pair(message, at), bandwidth = Pair(message, at + 2), gain = Pair(message, at + 4);
    // A unit's value outside the tables is not taken: every index is used to look a value up.
    if (code < 1 || code > kFreqSteps || bandwidth >= kBandwidthSteps || gain >= kGainSteps) {
      result.check = ProgramCheck::kOutOfRange;
      return result;
    }
    // Frequency codes start at 1 on the wire and at 0 in the tables, so code 1 becomes index 0;
    // this is also why code 0 is refused above.
    taken.freq[k] = static_cast<int16_t>(code - 1);
    taken.bandwidth[k] = static_cast<int16_t>(bandwidth);
    taken.gain[k] = static_cast<int16_t>(gain);
  }
  const int output = Pair(message, kOutputGain);
  if (output >= kOutputSteps) {
    result.check = ProgramCheck::kOutOfRange;
    return result;
  }
  taken.outputGain = static_cast<uint8_t>(output);
  taken.peakFix = message[kPeakFix] != 0 || message[kPeakFix + 1] != 0;
  const int access = Pair(message, kAccess);
  // Codes 0, 1 and 2 are kept as they are; any other code is taken as stereo, 3.
  taken.access = access == 0 ? 0 : access == 1 || access == 2 ? access : 3;
  *program = taken;
  result.check = ProgramCheck::kOk;
  return result;
}

std::vector<uint8_t> EncodeProgramReply(uint8_t channel, const ChannelProgram& program, int accessCode) {
  std::vector<uint8_t> message = {0xF0, 0x00, 0x20, 0x18, channel, kFunctionProgram, program.program};
  for (int k = 0; k < 6; ++k) {
    PutPair(message, program.freq[k] + 1);
    PutPair(message, program.bandwidth[k]);
    PutPair(message, program.gain[k]);
  }
  PutPair(message, program.outputGain);
  PutPair(message, program.peakFix ? 1 : 0);
  PutPair(message, accessCode);
  // This zero pair fills bytes 49 and 50, so that the checksum lands on byte 51.
  PutPair(message, 0);
  message.push_back(static_cast<uint8_t>(Checksum(message.data())));
  message.push_back(0xF7);
  return message;
}

}  // namespace varicurve
