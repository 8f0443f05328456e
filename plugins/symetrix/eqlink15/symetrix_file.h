// The 9022's EQ program file: the shared 104-byte header with the tag
// "Symetrix", then the model's blocks in 236 bytes (340 bytes, numbers
// little-endian).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "symetrix_model.h"

namespace symetrix {

constexpr size_t kFileSize = 340;
constexpr const char* kFileTag = "Symetrix";

std::vector<uint8_t> WriteSymetrixFile(const Model& model, const std::string& comment);

enum class FileCheck { kOk, kNotThisDevice };
// Magic, tag and the whole body must be there (a short file is refused like
// another device's); on kOk model and comment are filled, the model's
// values held to their tables.
FileCheck ReadSymetrixFile(const uint8_t* bytes, size_t size, Model* model, std::string* comment);

}  // namespace symetrix
