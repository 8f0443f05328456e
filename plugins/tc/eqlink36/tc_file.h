// The TC 1128's EQ program file: the common 104-byte header with the tag
// "TC1128", the 32-byte program and a 32-bit 1 (140 bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tc_image.h"

namespace tc {

constexpr size_t kFileSize = 140;
constexpr size_t kFileImage = 104, kFileVersion = 136;
constexpr const char* kFileTag = "TC1128";

std::vector<uint8_t> EncodeProgramFile(const Image& image, const std::string& comment);
// False for anything but a whole file of this device (the tag compared exactly).
bool DecodeProgramFile(const std::vector<uint8_t>& bytes, Image* image, std::string* comment);

}  // namespace tc
