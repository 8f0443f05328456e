// The 280 processor's messages: BSS system-exclusive identification and
// whole-program dumps (each image byte as two nibbles, low first, with a
// 7-bit checksum), NRPN parameter writes as four control changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "program_image.h"

namespace jbl {

constexpr size_t kRequestSize = 8;
constexpr size_t kDumpSize = 553;
constexpr size_t kIdResponseMin = 11;
constexpr uint8_t kFunctionId = 0x06, kFunctionRequest = 0x02, kFunctionDump = 0x0A;
constexpr uint8_t kTypeXByte = 0x58, kTypePByte = 0x50;

// The header every message starts with: F0 00 20 18.
bool HasBssHeader(const uint8_t* message, size_t size);
// A program dump of image as program n on channel into message (kDumpSize bytes).
void EncodeDump(const Image& image, uint8_t channel, uint8_t program, uint8_t* message);

enum class DumpCheck { kOk, kTooShort, kBadChecksum };
struct DecodedDump {
  DumpCheck check = DumpCheck::kTooShort;
  unsigned computed = 0, received = 0;
};
// Checks a received dump and, when it holds, rebuilds its image into image.
DecodedDump DecodeDump(const uint8_t* message, size_t size, Image* image);

// An identification response: whether it names a 280-family unit.
enum class IdCheck { kOk, kTooShort, kNotResponse, kForeignUnit };
IdCheck CheckIdResponse(const uint8_t* message, size_t size);

// One parameter write: (controller, value) of its four control changes.
struct ControlChange {
  uint8_t controller, value;
  bool operator==(const ControlChange&) const = default;
};
std::vector<ControlChange> NrpnWrite(int number, int value, bool lowFirst);

}  // namespace jbl
