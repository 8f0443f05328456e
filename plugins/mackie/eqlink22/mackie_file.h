// The DX8's EQ program file: the shared 104-byte header with the tag
// "Mackie", then the 280-byte image byte for byte (384 bytes in all).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mackie_image.h"

namespace mackie {

constexpr size_t kFileSize = 384;
constexpr const char* kFileTag = "Mackie";

std::vector<uint8_t> WriteMackieFile(const Image& image, const std::string& comment);
// Magic, the exact tag and the whole body must be there (a short file is
// refused like another device's); then image (held to its scales) and
// comment are filled.
bool ReadMackieFile(const uint8_t* bytes, size_t size, Image* image, std::string* comment);

}  // namespace mackie
