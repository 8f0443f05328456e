/*
 * Converts between a program image and the bytes of an EQ program file, with the image placed
 * directly after the common header.
 */
#include "rpe_file.h"

#include <eqp_header.h>

#include <cstring>

namespace rpe {

std::vector<uint8_t> EncodeProgramFile(const Image& image, const std::string& comment) {
  std::vector<uint8_t> bytes(kFileSize, 0);
  plugin::WriteEqpHeader(bytes.data(), kFileDeviceName, comment);
  std::memcpy(bytes.data() + plugin::kEqpHeaderSize, image.data(), kImageSize);
  return bytes;
}

// All checks come before the first copy, so a refused file leaves *file untouched. Bytes beyond
// 138 are ignored.
FileCheck DecodeProgramFile(const uint8_t* bytes, size_t size, ProgramFile* file) {
  if (size < kFileSize || !plugin::HasEqpMagic(bytes, size) || plugin::EqpTag(bytes) != kFileDeviceName)
    return FileCheck::kNotOurs;
  const uint8_t* image = bytes + plugin::kEqpHeaderSize;
  if (!ImageInRange(image)) return FileCheck::kOutOfRange;
  std::memcpy(file->image.data(), image, kImageSize);
  file->comment = plugin::EqpComment(bytes);
  return FileCheck::kOk;
}

std::string PreviewProgramFile(const uint8_t* bytes, size_t size) { return plugin::EqpPreview(bytes, size, " "); }

}  // namespace rpe
