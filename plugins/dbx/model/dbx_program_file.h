// EQ program files of the dbx plug-ins: the common 104-byte header and the
// whole block image, 5006 bytes in all. A file is taken only whole: short
// files, other devices' tags and blocks with impossible word counts are
// refused before anything changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dbx_image.h"

namespace dbx {

constexpr size_t kProgramFileSize = 104 + kImageSize;

std::vector<uint8_t> WriteProgramFile(const ProgramImage& image, const std::string& tag, const std::string& comment);

enum class FileCheck { kOk, kNotThisDevice, kDamaged };
// Checks bytes as a file of the device tagged tag; on kOk fills image and comment.
FileCheck ReadProgramFile(const uint8_t* bytes, size_t size, const std::string& tag, ProgramImage* image,
                          std::string* comment);

}  // namespace dbx
