// The White equalizer's EQ program file: the common 104-byte header with the
// tag "White" and the settings image (5744 bytes in all).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "white_model.h"

namespace white {

constexpr const char* kFileTag = "White";
constexpr size_t kFileSize = 104 + kImageSize;

enum class FileCheck { kOk, kNotOurs, kTooShort, kDamaged };

std::vector<uint8_t> WriteWhiteFile(const WhiteImage& image, const std::string& comment);
// The image and comment of a file's bytes; anything but kOk leaves both untouched.
FileCheck ReadWhiteFile(const uint8_t* bytes, size_t size, WhiteImage* image, std::string* comment);
// Whether an image's channel lists, edges and objects agree with each other and hold values in range.
bool ImageIsConsistent(const WhiteImage& image);

}  // namespace white
