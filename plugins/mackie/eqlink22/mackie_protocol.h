// The DX8's serial frames: 0xA5, the unit ID (below 255 one byte, else
// floor(id / 255) bytes of 0xFF and id mod 255), the message id, then four
// data bytes for ids below 0x80, or a length byte and that many data bytes.
// No check and no terminator. This file builds the frames the plug-in
// writes, collects the frames the mixer answers, maps parameter addresses
// (data type, channel byte, parameter number) onto the image, applies a
// reply to the model, and decodes a frame for the log.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mackie_image.h"

namespace mackie {

constexpr uint8_t kSync = 0xA5;
constexpr uint8_t kSaveToFlash = 0x6C, kDataRequest = 0x6F, kSaveToPreset = 0x75, kPresetRecall = 0x77,
                  kParmEdit = 0x78, kReceiveString = 0x8B;
constexpr uint8_t kPresetNameType = 3;
constexpr int kMemories = 16;
constexpr size_t kNameSize = 32;
constexpr size_t kMaxFrame = 65535;

// Data types of parameter addresses.
enum DataType : uint8_t {
  kInputTone = 1, kGraphicEq = 2, kOutputTone = 3, kFader = 4, kOutputGain = 5, kParametricEq = 6,
  kCompressor = 7, kGlobal = 15
};

std::vector<uint8_t> EncodeUnitId(int unitId);
// The unit ID at bytes (after the sync byte) and how many bytes it took; none when the field does not end within count.
std::optional<int> DecodeUnitId(const uint8_t* bytes, size_t count, size_t* length);

// A whole frame: sync, unit ID, id and data (a length byte first for ids of 0x80 and above).
std::vector<uint8_t> BuildFrame(int unitId, uint8_t id, const std::vector<uint8_t>& data);
// The queue priority of a message id: Parm Edit 3; saves and strings 2; Preset Recall 1; the rest 0.
int PriorityOf(uint8_t id);

// Where a parameter lives in the image; none outside the addressing table.
// For a reply to Global on channel 0, parameter 3 is Output B's mute and any other Output A's.
std::optional<Field> AddressOf(uint8_t dataType, uint8_t channel, uint8_t parameter, bool reply = false);

// Collects bytes into frames: bytes before a sync are dropped; a frame is
// complete when its length is reached. A buffer that fills without
// completing a frame starts over.
class FrameAssembler {
public:
  // True when byte completed a frame (then in *frame).
  bool Take(uint8_t byte, std::vector<uint8_t>* frame);
  size_t Count() const { return m_bytes.size(); }
  void Reset() {
    m_bytes.clear();
    m_unitEnd = 0;
  }

private:
  std::vector<uint8_t> m_bytes;
  size_t m_unitEnd = 0;  // where the unit ID ends; 0 while it goes on
};
// The length a frame beginning with bytes must have; 0 while that is not yet known.
size_t ExpectedLength(const uint8_t* bytes, size_t count);

using MemoryNames = std::array<std::string, kMemories>;

enum class ReplyCheck { kApplied, kSync, kUnit, kLength };
// Checks a frame from the mixer and takes a Parm Edit into image or a preset
// name (string type 3, strings 1..16) into names; anything else changes nothing.
ReplyCheck ApplyReply(const uint8_t* frame, size_t count, int unitId, Image& image, MemoryNames& names);

// The log's reading of a frame, one line each.
std::vector<std::string> DecodeFrame(const uint8_t* frame, size_t count);

}  // namespace mackie
