// The WZ-DM35's EQ program file: the shared 104-byte header with the tag
// "RAMSA", then the 430-byte program image (534 bytes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ramsa_image.h"

namespace ramsa {

constexpr size_t kFileSize = 534;
constexpr const char* kFileTag = "RAMSA";

std::vector<uint8_t> WriteRamsaFile(const RamsaImage& image, const std::string& comment);

enum class FileCheck { kOk, kNotThisDevice, kTooShort };
// Magic and tag must match and the whole body be there (a short file would
// leave part of the program undefined); on kOk image and comment are filled.
FileCheck ReadRamsaFile(const uint8_t* bytes, size_t size, RamsaImage* image, std::string* comment);

}  // namespace ramsa
