// The DP2xx EQ program file: exactly 5620 bytes, little-endian: the common
// header with the tag "DP2xx", the eight channel records (88 bytes each),
// the unit's channel counts and current configuration, and the eight filter
// tables (30 records of 20 bytes each).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "channel_model.h"

namespace dp2xx {

constexpr size_t kProgramFileSize = 5620;
constexpr size_t kChannelRecordSize = 88, kFilterRecordSize = 20;
constexpr const char* kProgramTag = "DP2xx";

struct ProgramFile {
  Program program;
  int32_t inputs = 0, outputs = 0, configuration = 0;
  std::string comment;
};

std::vector<uint8_t> WriteProgramFile(const ProgramFile& file);
// True when bytes are a whole file of this plug-in that can be sent to a
// unit: exactly 5620 bytes, the magic and the tag, channel counts within 0..2
// and 0..6, filter counts within 0..30 and every value one the wire can carry. The
// input flag and number of each record follow its place in the file.
bool ReadProgramFile(const uint8_t* bytes, size_t size, ProgramFile* file);

// Before a program is stored: each channel's records beyond its filter
// count become copies of its last live filter with the gain word 150; a
// channel without a live filter keeps its records. A unit with fewer than
// two inputs gives its missing inputs the first input's record and filters.
void FillUnusedFilters(Program* program, int unitInputs);

// The byte images of one record (for the file and for comparisons).
void PackChannel(const ChannelRecord& record, uint8_t* out);
ChannelRecord UnpackChannel(const uint8_t* in);
void PackFilter(const FilterRecord& record, uint8_t* out);
FilterRecord UnpackFilter(const uint8_t* in);

}  // namespace dp2xx
