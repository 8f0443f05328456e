// The graphic equalizer's EQ program file: the common 104-byte header
// (device name "eqlink34"), the first 84 bytes of the settings image (both
// channel blocks and the 8 bytes after them) and the store kind (1 channel A,
// 2 channel B, 3 both); 190 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kt_image.h"

namespace kt {

constexpr size_t kFileSize = 190;
constexpr const char* kFileDeviceName = "eqlink34";
enum StoreKind { kStoreA = 1, kStoreB = 2, kStoreBoth = 3 };

struct ProgramFile {
  uint8_t settings[kSettingsSize] = {};
  int kind = kStoreBoth;
  std::string comment;
};

std::vector<uint8_t> EncodeProgramFile(const Image& image, const std::string& comment, int kind);
enum class FileCheck { kOk, kNotOurs, kOutOfRange };
// Checks magic, device name, size and that every channel value lies inside its table.
FileCheck DecodeProgramFile(const uint8_t* bytes, size_t size, ProgramFile* file);
// "%s, %s<%s>": device name, "Dual Channel, " / "Single Channel, " (kind at 188) or nothing, comment.
std::string PreviewProgramFile(const uint8_t* bytes, size_t size);

}  // namespace kt
