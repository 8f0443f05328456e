/*
 * Packs the mixer's image behind the shared program file header and unpacks it again, copying byte
 * for byte at the same offset both ways.
 */
#include "mackie_file.h"

#include <eqp_header.h>

#include <algorithm>

namespace mackie {

static_assert(kFileSize == plugin::kEqpHeaderSize + kImageSize);

std::vector<uint8_t> WriteMackieFile(const Image& image, const std::string& comment) {
  std::vector<uint8_t> file(kFileSize, 0);
  plugin::WriteEqpHeader(file.data(), kFileTag, comment);
  std::copy(image.bytes.begin(), image.bytes.end(), file.begin() + plugin::kEqpHeaderSize);
  return file;
}

bool ReadMackieFile(const uint8_t* bytes, size_t size, Image* image, std::string* comment) {
  // The size is tested first, so the header is read from a complete file; bytes beyond kFileSize
  // are ignored.
  if (size < kFileSize || !plugin::HasEqpMagic(bytes, size) || plugin::EqpTag(bytes) != kFileTag) return false;
  std::copy_n(bytes + plugin::kEqpHeaderSize, kImageSize, image->bytes.begin());
  image->HoldToScales();
  *comment = plugin::EqpComment(bytes);
  return true;
}

}  // namespace mackie
