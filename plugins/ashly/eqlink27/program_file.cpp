/*
 * Packs a channel's record behind the common header and unpacks it again. Mute is not part of the
 * record, so a file neither holds nor changes it.
 */
#include "program_file.h"

#include <eqp_header.h>

#include <algorithm>

namespace ashly {

const char* ProgramTag(int model) { return model == kModelGraphic ? "eqlink27" : "eqlink27 Parametric"; }
const char* ProgramKind(int model) { return model == kModelGraphic ? "eqlink27 Graphic" : "eqlink27 Parametric"; }
size_t ProgramFileSize(int model) { return plugin::kEqpHeaderSize + RecordSize(model); }

std::vector<uint8_t> WriteProgramFile(const Channel& channel, const std::string& comment) {
  std::vector<uint8_t> file(ProgramFileSize(channel.model), 0);
  plugin::WriteEqpHeader(file.data(), ProgramTag(channel.model), comment);
  std::copy_n(channel.Record(), channel.Size(), file.data() + plugin::kEqpHeaderSize);
  return file;
}

bool ReadProgramFile(const uint8_t* bytes, size_t size, Channel* channel, std::string* comment) {
  // The size and tag helpers treat an unknown model as parametric, so it has to be refused first.
  if (channel->model != kModelGraphic && channel->model != kModelParametric) return false;
  // The length is tested before the header is read. Bytes beyond the record are ignored.
  if (size < ProgramFileSize(channel->model) || !plugin::HasEqpMagic(bytes, size) ||
      plugin::EqpTag(bytes) != ProgramTag(channel->model))
    return false;
  // Reached only after every check, so a refused file leaves channel and comment untouched.
  std::copy_n(bytes + plugin::kEqpHeaderSize, channel->Size(), channel->Record());
  *comment = plugin::EqpComment(bytes);
  return true;
}

}  // namespace ashly
