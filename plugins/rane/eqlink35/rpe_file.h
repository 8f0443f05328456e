// The RPE 228's EQ program file: the common 104-byte header (device name
// "Rane RPE") and one channel's 34-byte program image; 138 bytes. Files
// carry no channel: one saved from either channel loads into either.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rpe_image.h"

namespace rpe {

constexpr size_t kFileSize = 138;
constexpr const char* kFileDeviceName = "Rane RPE";

struct ProgramFile {
  Image image{};
  std::string comment;
};

std::vector<uint8_t> EncodeProgramFile(const Image& image, const std::string& comment);
enum class FileCheck { kOk, kNotOurs, kOutOfRange };
// Checks size, magic, device name and that every value of the image lies in its range.
FileCheck DecodeProgramFile(const uint8_t* bytes, size_t size, ProgramFile* file);
// "%s <%s>": device name and comment ("No Comment" when empty); empty for a file without the magic.
std::string PreviewProgramFile(const uint8_t* bytes, size_t size);

}  // namespace rpe
