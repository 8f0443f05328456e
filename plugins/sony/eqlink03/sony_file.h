// The SRP-F300's EQ program file: the shared 104-byte header with the tag
// "Sony", then the 660-byte image as the plug-in holds it (764 bytes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sony_image.h"

namespace sony {

constexpr size_t kFileSize = 764;
constexpr const char* kFileTag = "Sony";

std::vector<uint8_t> WriteSonyFile(const SonyImage& image, const std::string& comment);

enum class FileCheck { kOk, kNotThisDevice };
// Magic, tag and the whole body must be there (a short file is refused like
// another device's); on kOk image and comment are filled.
FileCheck ReadSonyFile(const uint8_t* bytes, size_t size, SonyImage* image, std::string* comment);

}  // namespace sony
