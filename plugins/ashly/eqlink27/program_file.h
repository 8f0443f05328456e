// The EQ program file of one channel: the common 104-byte header with the tag
// of the channel's model ("eqlink27" graphic, "eqlink27 Parametric"), then the
// channel's record: 143 bytes for a graphic channel, 171 for a parametric one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "channel_record.h"

namespace ashly {

const char* ProgramTag(int model);
// The model's name in the message refusing a file of the other model.
const char* ProgramKind(int model);
size_t ProgramFileSize(int model);

std::vector<uint8_t> WriteProgramFile(const Channel& channel, const std::string& comment);
// True when bytes hold a whole file of the channel's model (magic, exact tag,
// full record); the record then replaces the channel's, and comment gets the
// file's comment. A shorter file is refused.
bool ReadProgramFile(const uint8_t* bytes, size_t size, Channel* channel, std::string* comment);

}  // namespace ashly
