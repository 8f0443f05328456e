// The GRAPHI-Q's serial protocol as pure functions: frames (STX, 21-bit
// device number, command, data, 7-bit check byte, end byte 0x80), the data
// each command carries, built from the model when it is sent, the checks of
// a received frame, the replies taken into a channel record, the receiver
// that cuts frames at their end byte, and the copying of one channel's
// fields to the other for a unit run as one channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sabine_channel.h"

namespace sabine {

enum Command : int {
  kWhoIsThere = 1, kIAmHere = 2, kSetFbx = 3, kSetFixedLocked = 4, kSetBypass = 5, kAck = 6,
  kSetDelay = 8, kSavePreset = 9, kLoadPreset = 10, kSetHighPass = 11, kSetLowPass = 12, kSetEq = 13,
  kSetLimiter = 14, kSetGlobal = 15, kSetPresetName = 16, kSetSliderRange = 17, kResetFilters = 18,
  kGetFbx = 19, kInfoFbx = 20, kNak = 21, kGetEq = 22, kInfoEq = 23, kGetGlobal = 26, kInfoGlobal = 27,
  kGetPresetName = 28, kInfoPreset = 29, kGetLastSave = 34, kLastSaveLoad = 35, kSetTurbo = 50,
};

constexpr int kMemories = 67;        // memory numbers 0..66
constexpr size_t kMemoryNameMax = 14;
constexpr size_t kMinFrame = 7;
constexpr size_t kHelloFrame = 17;
constexpr size_t kReceiveLimit = 65535;
constexpr uint8_t kStx = 0x02, kEnd = 0x80;

struct SabineCommand {
  SabineCommand(int code_ = 0, int channel_ = 0, std::string text_ = {})
      : code(code_), channel(channel_), text(std::move(text_)) {}
  int code = 0;
  int channel = 0;   // channel 0/1; the reset selector (18); the memory (9, 10, 16); the group (28)
  std::string text;  // the memory name (16)
  int retries = 0;
};

// 1 for settings, 0 for requests.
int PriorityOf(int code);
// Whether the plug-in builds frames for the code.
bool IsSent(int code);
// The log name of a code; "UNKNOWN (No Decode)" for one outside the table.
const char* CommandName(int code);

// A whole frame around data.
std::vector<uint8_t> BuildFrame(int code, uint32_t deviceNumber, const std::vector<uint8_t>& data);
// The data of a queued command from the model now; false for a code that is not sent.
bool CommandData(const SabineCommand& command, const SabineImage& image, int sliderRange, std::vector<uint8_t>* data);

enum class FrameCheck { kOk, kShort, kBadEnd, kBadStx, kBadChecksum };
FrameCheck CheckFrame(const uint8_t* frame, size_t size);
// 14- and 21-bit numbers as 7-bit groups, most significant first.
void Put14(std::vector<uint8_t>* data, uint32_t value);
void Put21(std::vector<uint8_t>* data, uint32_t value);
inline uint32_t Get21(const uint8_t* b) { return (uint32_t(b[0]) << 14) | (uint32_t(b[1]) << 7) | b[2]; }
inline uint32_t Get14(const uint8_t* b) { return (uint32_t(b[0]) << 7) | b[1]; }
// Device number and command code of a checked frame (at least 7 bytes).
inline uint32_t FrameDevice(const uint8_t* frame) { return Get21(frame + 1); }
inline int FrameCode(const uint8_t* frame) { return frame[4]; }
// The data bytes: from offset 5 up to the check byte.
inline size_t FrameDataSize(size_t size) { return size - 7; }

// The replies' values into a channel record; false (record untouched) when
// the data is too short. Values outside a field's range are limited to it.
bool TakeFbxInfo(const uint8_t* data, size_t size, SabineChannel* channel);
bool TakeEqInfo(const uint8_t* data, size_t size, SabineChannel* channel, uint8_t* sliderRange);
bool TakeGlobalInfo(const uint8_t* data, size_t size, SabineChannel* channel);
// Memory names of an "Info preset." reply for memories 20g..20g+19 up to 66,
// trailing blanks cut; false when the data is too short for them. group gets g.
bool TakePresetNames(const uint8_t* data, size_t size, char (*names)[kMemoryNameMax + 1], int* group);
// Unit and channel count of an "I am here." frame of exactly 17 bytes.
bool ReadHello(const uint8_t* frame, size_t size, uint32_t* unit, int* channels);

// For a unit run as one channel: copies what the command carries from one
// channel to the other; false for a command that is not mirrored.
bool MirrorFields(int code, const SabineChannel& from, SabineChannel* to);
// The mirrored command's channel (for 18 the same kind of reset on the other channel).
int MirroredChannel(int code, int channel);

// The diagnostic decoding of a frame, one line per field.
std::vector<std::string> DescribeFrame(const uint8_t* frame, size_t size, int sliderRange);

// Cuts frames out of the byte stream at each end byte 0x80.
class SabineReceiver {
public:
  // True when frame holds a complete frame.
  bool Take(uint8_t byte, std::vector<uint8_t>* frame);
  void Reset() { m_buffer.clear(); }
  size_t Collected() const { return m_buffer.size(); }

private:
  std::vector<uint8_t> m_buffer;
};

}  // namespace sabine
