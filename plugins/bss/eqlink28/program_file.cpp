/*
 * Converts between a program image and the bytes of its file, leaving disk access to the caller.
 */
#include "program_file.h"

#include <eqp_header.h>

#include <cstring>

namespace jbl {

std::vector<uint8_t> WriteProgramFile(const Image& image, const std::string& tag, const std::string& comment) {
  std::vector<uint8_t> file(kProgramFileSize, 0);
  plugin::WriteEqpHeader(file.data(), tag, comment);
  std::memcpy(file.data() + plugin::kEqpHeaderSize, image.bytes, kImageSize);
  return file;
}

bool ReadProgramFile(const uint8_t* bytes, size_t size, const std::string& tag, Image* image) {
  // The size is tested first so that the tag and image reads stay inside bytes; a longer file
  // passes and its tail is ignored.
  if (size < kProgramFileSize || !plugin::HasEqpMagic(bytes, size) || plugin::EqpTag(bytes) != tag) return false;
  std::memcpy(image->bytes, bytes + plugin::kEqpHeaderSize, kImageSize);
  return true;
}

}  // namespace jbl
