/*
 * Converts between a settings image and the bytes of a program file. Encoding fills a zeroed
 * 190-byte buffer in three layers: the common header, 84 settings bytes at offset 104, and the
 * kind in the last two. Decoding runs its checks before it writes, so a rejected file leaves the
 * caller's ProgramFile as it was. The preview asks for less and still describes a file of another
 * device.
 */
#include "kt_file.h"

#include <eqp_header.h>

#include <cstring>

namespace kt {

namespace {
constexpr size_t kSettings = 104, kKind = 188;
// Low byte first, then read as signed 16 bits: bytes 03 00 give 3, FF FF give -1.
int KindAt(const uint8_t* bytes) { return static_cast<int16_t>(bytes[kKind] | (bytes[kKind + 1] << 8)); }
}  // namespace

std::vector<uint8_t> EncodeProgramFile(const Image& image, const std::string& comment, int kind) {
  std::vector<uint8_t> bytes(kFileSize, 0);
  plugin::WriteEqpHeader(bytes.data(), kFileDeviceName, comment);
  std::memcpy(bytes.data() + kSettings, image.data(), kSettingsSize);
  bytes[kKind] = static_cast<uint8_t>(kind & 0xFF);
  bytes[kKind + 1] = static_cast<uint8_t>((kind >> 8) & 0xFF);
  return bytes;
}

FileCheck DecodeProgramFile(const uint8_t* bytes, size_t size, ProgramFile* file) {
  if (size < kFileSize || !plugin::HasEqpMagic(bytes, size) || plugin::EqpTag(bytes) != kFileDeviceName)
    return FileCheck::kNotOurs;
  if (!ImageInRange(bytes + kSettings)) return FileCheck::kOutOfRange;
  std::memcpy(file->settings, bytes + kSettings, kSettingsSize);
  file->kind = KindAt(bytes);
  file->comment = plugin::EqpComment(bytes);
  return FileCheck::kOk;
}

std::string PreviewProgramFile(const uint8_t* bytes, size_t size) {
  if (size < plugin::kEqpHeaderSize || !plugin::HasEqpMagic(bytes, size)) return {};
  std::string kind;
  if (size >= kFileSize && plugin::EqpTag(bytes) == kFileDeviceName)
    kind = KindAt(bytes) == kStoreBoth ? "Dual Channel, " : "Single Channel, ";
  const std::string comment = plugin::EqpComment(bytes);
  return plugin::EqpTag(bytes) + ", " + kind + "<" + (comment.empty() ? "No Comment" : comment) + ">";
}

}  // namespace kt
