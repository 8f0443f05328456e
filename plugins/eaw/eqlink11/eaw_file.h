// The processor's EQ program file: the shared 104-byte header with the tag
// "EAW", the two input records, the eight output records and the two global
// settings as the plug-in holds them (920 bytes, little-endian).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "eaw_model.h"

namespace eaw {

constexpr size_t kFileSize = 920;
constexpr const char* kFileTag = "EAW";

std::vector<uint8_t> WriteEawFile(const EawModel& model, const std::string& comment);

enum class FileCheck { kOk, kNotThisDevice };
// Magic, tag and the whole body must be there; on kOk model (every value
// within the processor's ranges) and comment are filled.
FileCheck ReadEawFile(const uint8_t* bytes, size_t size, EawModel* model, std::string* comment);

}  // namespace eaw
