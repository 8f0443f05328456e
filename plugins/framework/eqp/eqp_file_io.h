// Whole EQ program files on disk: written in one piece with every result
// checked, read up to a size with the count of bytes that arrived.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plugin {

// False when the file cannot be created or not every byte was written and closed (a partial file is removed).
bool WriteEqpFile(const std::string& path, const std::vector<uint8_t>& bytes);
// At most max bytes of the file into bytes (resized to what arrived); false when it cannot be opened or read.
bool ReadEqpFile(const std::string& path, size_t max, std::vector<uint8_t>* bytes);

}  // namespace plugin
