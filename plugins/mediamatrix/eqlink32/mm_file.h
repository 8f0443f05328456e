// The MediaMatrix EQ program file (436 bytes, little-endian): "TEQP", the
// device name "MediaMatrix" in 20 bytes, the version (1) at 24, the comment
// (79 characters and a zero) at 26, then the 330-byte model image at 106.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mm_model.h"

namespace mm {

constexpr size_t kFileSize = 436;
constexpr size_t kVersionOffset = 24;
constexpr size_t kCommentOffset = 26;
constexpr size_t kCommentField = 80;
constexpr size_t kImageOffset = 106;
constexpr uint16_t kFileVersion = 1;
constexpr const char* kDeviceName = "MediaMatrix";

std::vector<uint8_t> EncodeProgramFile(const ModelImage& model, const std::string& comment);

enum class FileCheck { kOk, kForeign, kOtherType, kOtherVersion };
// Whether a whole file can be taken by a block of typeChar: another device's
// file or one shorter than 436 bytes is foreign.
FileCheck CheckProgramFile(const std::vector<uint8_t>& bytes, char typeChar);
uint16_t FileVersion(const std::vector<uint8_t>& bytes);
std::string FileComment(const std::vector<uint8_t>& bytes);
// The model image of a checked file.
ModelImage FileModel(const std::vector<uint8_t>& bytes);

// The open dialog's line: "name <comment> <type name>"; empty when the bytes are no EQ program file.
std::string PreviewLine(const uint8_t* bytes, size_t size);
std::string PreviewFile(const char* path);

}  // namespace mm
