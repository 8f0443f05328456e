/*
 * Converts between a program image and the bytes of an EQ program file; the header layout is left
 * to the shared eqp functions, and the image is copied unchanged behind it.
 */
#include "ramsa_file.h"

#include <eqp_header.h>

#include <cstring>

namespace ramsa {

std::vector<uint8_t> WriteRamsaFile(const RamsaImage& image, const std::string& comment) {
  std::vector<uint8_t> file(kFileSize, 0);
  plugin::WriteEqpHeader(file.data(), kFileTag, comment);
  std::memcpy(file.data() + plugin::kEqpHeaderSize, image.bytes, kImageSize);
  return file;
}

FileCheck ReadRamsaFile(const uint8_t* bytes, size_t size, RamsaImage* image, std::string* comment) {
  // The size test stands before EqpTag so that the tag is read only from a complete header.
  if (!plugin::HasEqpMagic(bytes, size) || size < plugin::kEqpHeaderSize || plugin::EqpTag(bytes) != kFileTag)
    return FileCheck::kNotThisDevice;
  // Longer input passes, and bytes after the first 534 are ignored.
  if (size < kFileSize) return FileCheck::kTooShort;
  std::memcpy(image->bytes, bytes + plugin::kEqpHeaderSize, kImageSize);
  *comment = plugin::EqpComment(bytes);
  return FileCheck::kOk;
}

}  // namespace ramsa
