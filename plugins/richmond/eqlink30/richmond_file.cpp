/*
 * Converts a RichmondModel to and from its file image: the header is followed by the channel array
 * copied byte for byte. Writing therefore follows the record layout in memory, while reading
 * checks each requested record and corrects some fields before any reaches the caller's model.
 */
#include "richmond_file.h"

#include <eqp_header.h>

#include <cstring>

namespace richmond {

std::vector<uint8_t> WriteProgramFile(const RichmondModel& model, const std::string& comment) {
  std::vector<uint8_t> bytes(kFileSize, 0);
  plugin::WriteEqpHeader(bytes.data(), kFileTag, comment);
  std::memcpy(bytes.data() + plugin::kEqpHeaderSize, model.channels, 2 * kHalfSize);
  return bytes;
}

FileCheck ReadProgramFile(const uint8_t* bytes, size_t size, bool inputs, bool outputs, RichmondModel* model,
                          std::string* comment) {
  if (!bytes || !plugin::HasEqpMagic(bytes, size) || size < plugin::kEqpHeaderSize ||
      plugin::EqpTag(bytes) != kFileTag)
    return FileCheck::kForeign;
  if (size < kFileSize) return FileCheck::kShort;
  // Records gather in a copy that is assigned back only after the loop, so a bad record halfway
  // leaves the caller's model whole.
  RichmondModel read = *model;
  for (int i = 0; i < kChannels; ++i) {
    const bool input = i < kSideChannels;
    // A half that was not asked for is not checked either.
    if (input ? !inputs : !outputs) continue;
    RichmondChannel c;
    std::memcpy(&c, bytes + plugin::kEqpHeaderSize + i * sizeof(RichmondChannel), sizeof c);
    if (c.count < 0 || c.count > kMaxChannelFilters || c.selected < -1 || c.selected >= c.count)
      return FileCheck::kBadRecord;
    c.kind = input ? 0 : 1;
    c.number = static_cast<int16_t>(i % kSideChannels);
    c.level &= 0x7F;
    read.channels[i] = c;
  }
  *model = read;
  if (comment) *comment = plugin::EqpComment(bytes);
  return FileCheck::kOk;
}

}  // namespace richmond
