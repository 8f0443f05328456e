/*
 * Turns a block image into the bytes of a program file and back. Writing puts the common header in
 * front of a raw copy of the image; reading checks header, size and block records in that order,
 * and copies into the caller's image only after the last check has passed.
 */
#include "dbx_program_file.h"

#include <eqp_header.h>

#include <cstring>

namespace dbx {

std::vector<uint8_t> WriteProgramFile(const ProgramImage& image, const std::string& tag, const std::string& comment) {
  std::vector<uint8_t> bytes(kProgramFileSize, 0);
  plugin::WriteEqpHeader(bytes.data(), tag, comment);
  std::memcpy(bytes.data() + plugin::kEqpHeaderSize, image.Bytes(), kImageSize);
  return bytes;
}

FileCheck ReadProgramFile(const uint8_t* bytes, size_t size, const std::string& tag, ProgramImage* image,
                          std::string* comment) {
  // The size test comes first because the magic and the tag are read from the header bytes.
  if (size < plugin::kEqpHeaderSize || !plugin::HasEqpMagic(bytes, size) || plugin::EqpTag(bytes) != tag)
    return FileCheck::kNotThisDevice;
  if (size != kProgramFileSize) return FileCheck::kDamaged;
  const uint8_t* body = bytes + plugin::kEqpHeaderSize;
  for (int b = 0; b < kBlocks; ++b) {
    const uint8_t* record = body + b * kBlockSize;
    // Byte 0 of a record is its type and byte 6 its word count; unused blocks may hold any count.
    if (record[0] != kUnusedType && record[6] > kMaxWords) return FileCheck::kDamaged;
  }
  std::memcpy(image->Bytes(), body, kImageSize);
  *comment = plugin::EqpComment(bytes);
  return FileCheck::kOk;
}

}  // namespace dbx
