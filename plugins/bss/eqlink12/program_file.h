// The body of a processor's EQ program files after the shared 104-byte
// header: version 1 (byte 22) holds the filter count (32-bit little-endian)
// and the whole unlocked program image (the DMS 1's file is 1276 bytes);
// version 0, read only where the processor had one, holds the count and the
// image of the header and 20 filter records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "program_image.h"

namespace dms {

constexpr int kOldMaxFilters = 20;
inline size_t ProgramFileSize(const Layout& layout) { return 108 + layout.imageSize; }
inline size_t OldProgramFileSize(const Layout& layout) { return 108 + layout.filterBase + 16 * kOldMaxFilters; }
constexpr size_t kProgramFileSize = 108 + 1168;  // the DMS 1's

// The file for program (unlocked here) with tag and comment (empty: title).
std::vector<uint8_t> WriteProgramFile(Program program, const std::string& tag, const std::string& comment);

enum class ProgramFileCheck { kOk, kNotThisDevice, kDamaged };
// Checks the whole file against out's layout before anything is taken:
// magic and tag, a body as long as its version needs, a filter count and a
// configuration the processor can have.
ProgramFileCheck ReadProgramFile(const uint8_t* bytes, size_t size, const std::string& tag, Program* out);

}  // namespace dms
