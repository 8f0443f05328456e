/*
 * Builds EQ program files in memory and takes them apart again: header, comment and model image at
 * fixed offsets. A reader should call CheckProgramFile before FileModel, since FileModel looks at
 * the size alone. The preview is more lenient and describes any file with the EQP magic, naming
 * the block type only for this device's own.
 */
#include "mm_file.h"

#include <eqp_file_io.h>
#include <eqp_header.h>

#include <algorithm>
#include <cstring>

namespace mm {

namespace {

std::string FieldText(const uint8_t* at, size_t field) {
  const char* text = reinterpret_cast<const char*>(at);
  return std::string(text, strnlen(text, field));
}

// The size must reach past the tag before the tag is compared.
bool IsOurs(const uint8_t* bytes, size_t size) {
  return plugin::HasEqpMagic(bytes, size) && size > plugin::kEqpTagOffset + plugin::kEqpTagSize &&
         FieldText(bytes + plugin::kEqpTagOffset, plugin::kEqpTagSize) == kDeviceName;
}

}  // namespace

std::vector<uint8_t> EncodeProgramFile(const ModelImage& model, const std::string& comment) {
  // The zero fill ends the tag and the comment and clears every byte not written below.
  std::vector<uint8_t> bytes(kFileSize, 0);
  std::memcpy(bytes.data(), "TEQP", 4);
  std::memcpy(bytes.data() + plugin::kEqpTagOffset, kDeviceName, std::strlen(kDeviceName));
  bytes[kVersionOffset] = static_cast<uint8_t>(kFileVersion & 0xFF);
  bytes[kVersionOffset + 1] = static_cast<uint8_t>(kFileVersion >> 8);
  // At most 79 characters are copied, so the field's last byte stays zero.
  std::memcpy(bytes.data() + kCommentOffset, comment.data(), std::min(comment.size(), kCommentField - 1));
  const auto image = model.Encode();
  std::copy(image.begin(), image.end(), bytes.begin() + kImageOffset);
  return bytes;
}

FileCheck CheckProgramFile(const std::vector<uint8_t>& bytes, char typeChar) {
  // The size is settled first, as the next tests read at fixed offsets. A file with both another
  // type and another version is reported as another type.
  if (bytes.size() < kFileSize || !IsOurs(bytes.data(), bytes.size())) return FileCheck::kForeign;
  if (static_cast<char>(bytes[kImageOffset]) != typeChar) return FileCheck::kOtherType;
  if (FileVersion(bytes) != kFileVersion) return FileCheck::kOtherVersion;
  return FileCheck::kOk;
}

uint16_t FileVersion(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < kVersionOffset + 2) return 0;
  return static_cast<uint16_t>(bytes[kVersionOffset] | (bytes[kVersionOffset + 1] << 8));
}

std::string FileComment(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < kCommentOffset + kCommentField) return {};
  return FieldText(bytes.data() + kCommentOffset, kCommentField - 1);
}

ModelImage FileModel(const std::vector<uint8_t>& bytes) {
  ModelImage model;
  // Too few bytes give a default model.
  if (bytes.size() >= kFileSize) model.Decode(bytes.data() + kImageOffset);
  return model;
}

std::string PreviewLine(const uint8_t* bytes, size_t size) {
  if (!bytes || size < kImageOffset || !plugin::HasEqpMagic(bytes, size)) return {};
  const std::string name = FieldText(bytes + plugin::kEqpTagOffset, plugin::kEqpTagSize - 1);
  std::string comment = FieldText(bytes + kCommentOffset, kCommentField - 1);
  if (comment.empty()) comment = "No Comment";
  std::string type;
  // The image begins with the type character, so the name starts one byte later.
  if (name == kDeviceName && size >= kFileSize) type = FieldText(bytes + kImageOffset + 1, kTypeNameField - 1);
  return name + " <" + comment + "> <" + type + ">";
}

std::string PreviewFile(const char* path) {
  std::vector<uint8_t> bytes;
  if (!path || !plugin::ReadEqpFile(path, kFileSize, &bytes)) return {};
  return PreviewLine(bytes.data(), bytes.size());
}

}  // namespace mm
