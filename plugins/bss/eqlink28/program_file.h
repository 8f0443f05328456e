// The 280 processor's EQ program file: the common 104-byte header (magic,
// device tag, comment), then the 272-byte program image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "program_image.h"

namespace jbl {

constexpr size_t kProgramFileSize = 376;

std::vector<uint8_t> WriteProgramFile(const Image& image, const std::string& tag, const std::string& comment);
// True when bytes are a whole file of tag (a shorter file is refused); image then holds its program.
bool ReadProgramFile(const uint8_t* bytes, size_t size, const std::string& tag, Image* image);

}  // namespace jbl
