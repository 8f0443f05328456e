// The graphic equalizer's system-exclusive messages: F0 00 20 1E, the unit
// address (7F all units), the length from the function on, the function and
// its arguments, F7. Replies come from the selected unit with address 0: a
// full dump of the 102-byte settings image or a memory dump of its first 84
// bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kt_image.h"

namespace kt {

constexpr uint8_t kAllUnits = 0x7F;
constexpr uint8_t kRenumber = 0x00, kSelect = 0x01, kSetParameter = 0x02, kFaderBlock = 0x03, kRecallMemory = 0x05,
                  kSaveMemory = 0x06, kCopyInhibit = 0x0A, kBypassBits = 0x0C;
constexpr uint8_t kReplyRenumber = 0x00, kReplyMemoryDump = 0x04, kReplyFullDump = 0x0B;
constexpr int kMemories = 66;
constexpr size_t kMaxMessage = 39;

bool HasKtHeader(const uint8_t* message, size_t size);
// A message to address: the function and its arguments.
std::vector<uint8_t> BuildMessage(uint8_t address, uint8_t function, const std::vector<uint8_t>& arguments);
std::vector<uint8_t> FaderBlock(uint8_t address, const Image& image, int channel);
// Memory n saved under the name "MEMORY<n>", 8 bytes, zero-padded.
std::vector<uint8_t> SaveMemory(uint8_t address, int memory);

enum class DumpCheck { kOk, kTooShort, kOutOfRange };
// A dump of type kReplyFullDump (102 image bytes) or kReplyMemoryDump (84) into image; the bytes
// beyond must have arrived, and every channel value must lie inside its table.
DumpCheck TakeDump(const uint8_t* message, size_t size, Image* image);
// The dump a unit sends of its image.
std::vector<uint8_t> EncodeDump(uint8_t type, const Image& image);

}  // namespace kt
