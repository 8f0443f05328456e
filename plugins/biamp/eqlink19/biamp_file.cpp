/*
 * Converts between the two-channel model and the bytes of an EQ program file. The layout is the
 * shared header followed by the channel records, 104 + 2 * 712 = 1528 bytes.
 */
#include "biamp_file.h"

#include <eqp_header.h>

namespace biamp {

std::vector<uint8_t> WriteBiampFile(const Model& model, const std::string& comment) {
  std::vector<uint8_t> file(kFileSize, 0);
  plugin::WriteEqpHeader(file.data(), kFileTag, comment);
  for (int c = 0; c < kChannels; ++c)
    EncodeChannel(model.channel[c], file.data() + plugin::kEqpHeaderSize + kChannelRecordSize * c);
  return file;
}

bool ReadBiampFile(const uint8_t* bytes, size_t size, int unitType, Model* model, std::string* comment) {
  if (size < kFileSize || !plugin::HasEqpMagic(bytes, size) || plugin::EqpTag(bytes) != kFileTag) return false;
  // Decoded into a local model first, so a file refused at the second channel leaves the caller's
  // model and comment untouched.
  Model m;
  for (int c = 0; c < kChannels; ++c) {
    m.channel[c] = DecodeChannel(bytes + plugin::kEqpHeaderSize + kChannelRecordSize * c);
    if (m.channel[c].filterCount > static_cast<uint32_t>(MaxFilters(unitType))) return false;
    m.channel[c].channel = static_cast<uint32_t>(c);
  }
  *model = m;
  *comment = plugin::EqpComment(bytes);
  return true;
}

}  // namespace biamp
