// The body of this device's EQ program files after the shared 104-byte
// header: version 1 (byte 22) holds the filter count (32-bit little-endian)
// and the whole unlocked program image, 1276 bytes in all; version 0, read
// only, holds the count and the first 528 image bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "program_image.h"

namespace dms {

constexpr size_t kProgramFileSize = 1276;
constexpr size_t kOldProgramFileSize = 104 + 532;
constexpr int kOldMaxFilters = 20;

// The file for program (unlocked here) with tag and comment (empty: title).
std::vector<uint8_t> WriteProgramFile(Program program, const std::string& tag, const std::string& comment);

enum class ProgramFileCheck { kOk, kNotThisDevice, kDamaged };
// Checks the whole file before anything is taken: magic and tag, a body as
// long as its version needs, a filter count the image can hold.
ProgramFileCheck ReadProgramFile(const uint8_t* bytes, size_t size, const std::string& tag, Program* out);

}  // namespace dms
