/*
 * Decides whether a program file fits the model and builds its one-line preview. Both read the raw
 * image in place, so each checks size and tag before it touches the mode field.
 */
#include "dfr_file.h"

#include <eqp_file_io.h>
#include <eqp_header.h>

#include <cstring>

#include "dfr_model.h"

namespace dfr {

namespace {

bool IsOurs(const uint8_t* bytes, size_t size) {
  return plugin::HasEqpMagic(bytes, size) && plugin::EqpTag(bytes) == kDeviceTag;
}

int32_t ModeField(const uint8_t* bytes) {
  int32_t mode = 0;
  std::memcpy(&mode, bytes + kModeOffset, sizeof mode);
  return mode;
}

}  // namespace

FileCheck CheckProgramFile(const std::vector<uint8_t>& bytes, bool graphic) {
  // The size comes first because ModeField reads at a fixed offset without a check of its own.
  if (bytes.size() < kImageSizeWithoutLimiter) return FileCheck::kTooShort;
  if (!IsOurs(bytes.data(), bytes.size())) return FileCheck::kForeign;
  if ((ModeField(bytes.data()) != 0) != graphic) return FileCheck::kOtherMode;
  return FileCheck::kOk;
}

std::string PreviewLine(const uint8_t* bytes, size_t size) {
  if (!bytes || !plugin::HasEqpMagic(bytes, size)) return {};
  std::string mode;
  // The mode is added only for this device's files that are long enough to hold it.
  if (IsOurs(bytes, size) && size >= kModeOffset + 4) mode = ModeField(bytes) ? ", Graphic" : ", Parametric";
  return plugin::EqpPreview(bytes, size, (mode + ", ").c_str());
}

std::string PreviewFile(const char* path) {
  std::vector<uint8_t> bytes;
  if (!path || !plugin::ReadEqpFile(path, kImageSizeWithoutLimiter, &bytes)) return {};
  return PreviewLine(bytes.data(), bytes.size());
}

}  // namespace dfr
