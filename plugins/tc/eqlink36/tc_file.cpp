/*
 * Packs a program image into the fixed 140-byte file layout and unpacks it again after checking
 * size, magic and tag; the gain bytes are copied as they stand, so the caller has to limit them.
 */
#include "tc_file.h"

#include <eqp_header.h>

#include <algorithm>

namespace tc {

std::vector<uint8_t> EncodeProgramFile(const Image& image, const std::string& comment) {
  std::vector<uint8_t> file(kFileSize, 0);
  plugin::WriteEqpHeader(file.data(), kFileTag, comment);
  std::copy(image.bytes, image.bytes + kImageSize, file.begin() + kFileImage);
  file[kFileVersion] = 1;  // 32-bit little-endian 1
  return file;
}

bool DecodeProgramFile(const std::vector<uint8_t>& bytes, Image* image, std::string* comment) {
  // Extra bytes after the first 140 do not refuse a file.
  if (bytes.size() < kFileSize || !plugin::HasEqpMagic(bytes.data(), bytes.size())) return false;
  if (plugin::EqpTag(bytes.data()) != kFileTag) return false;
  std::copy(bytes.begin() + kFileImage, bytes.begin() + kFileImage + kImageSize, image->bytes);
  *comment = plugin::EqpComment(bytes.data());
  return true;
}

}  // namespace tc
