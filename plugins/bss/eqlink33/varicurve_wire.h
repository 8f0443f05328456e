// The equalizer's MIDI messages: the 8-byte system-exclusive requests
// (identification, program read), their replies (values as 4-bit halves,
// low half first, with a 7-bit checksum over the program bytes), and the
// NRPN parameter writes as four control changes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace varicurve {

constexpr size_t kRequestSize = 8;
constexpr size_t kIdReplyMin = 11;
constexpr size_t kProgramReplyMin = 53;
constexpr uint8_t kFunctionId = 0x06, kFunctionProgramRequest = 0x02, kFunctionProgram = 0x03;
constexpr uint8_t kIdReplyMessage = 0x02, kIdRequestArgument = 0x01;
constexpr uint8_t kFamilyVaricurve = 9;
constexpr uint8_t kTypeFcs920 = 20, kTypeFcs926 = 26;
// Program numbers of a read: the active settings of channel 1 (first half in Mono) and channel 2.
constexpr uint8_t kActiveChannel1 = 0, kActiveChannel2 = 58;
constexpr int kStoredPrograms = 50;

// NRPN parameters.
constexpr int kParamEqInOut = 37, kEqIn = 0, kEqOut = 68;
constexpr int kParamOutputGain1 = 38, kParamOutputGain2 = 39;
constexpr int kParamPeakFix1 = 40, kParamPeakFix2 = 41, kPeakFixOn = 64;
constexpr int kParamAccess = 42, kAccessStereo = 3, kAccessMono = 0;
constexpr int kParamStore = 43;
inline int FreqParameter(int handle) { return 3 * handle; }

bool HasBssHeader(const uint8_t* message, size_t size);
std::array<uint8_t, kRequestSize> BuildRequest(uint8_t channel, uint8_t function, uint8_t argument);

struct ControlChange {
  uint8_t controller, value;
  bool operator==(const ControlChange&) const = default;
};
// Controllers 98, 99, 6, 38: the value in controller 6, or in the wide form (frequency codes, which
// reach 210) bit 7 in controller 6 and bits 0-6 in controller 38.
std::array<ControlChange, 4> NrpnWrite(int parameter, int value, bool wide);

// One channel's part of a program reply (indices as the plug-in keeps them).
struct ChannelProgram {
  uint8_t program = 0;
  int16_t freq[6] = {}, bandwidth[6] = {}, gain[6] = {};
  uint8_t outputGain = 25;
  bool peakFix = false;
  int access = 3;  // 0 mono, 1 and 2 single channel, 3 stereo
};

enum class ProgramCheck { kOk, kTooShort, kBadChecksum, kOutOfRange };
struct ProgramDecode {
  ProgramCheck check = ProgramCheck::kTooShort;
  unsigned computed = 0, received = 0;
};
// Checks a program reply (size, checksum, every index inside its table) and takes it into program.
ProgramDecode DecodeProgramReply(const uint8_t* message, size_t size, ChannelProgram* program);
// The reply a unit on channel sends for program (accessCode as the unit reports it).
std::vector<uint8_t> EncodeProgramReply(uint8_t channel, const ChannelProgram& program, int accessCode);

}  // namespace varicurve
