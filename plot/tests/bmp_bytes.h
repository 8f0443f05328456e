// Test support: the bytes of small Windows bitmap files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace charttest {

// A bottom-up bitmap file of `rows` (given top row first) of 0x00RRGGBB
// pixels: 24 bits per pixel, or 8 bits with a colour table of the colours
// used when `palette` is set.
std::vector<uint8_t> BmpFile(const std::vector<std::vector<uint32_t>>& rows, bool palette = false);
// Little-endian fields written into a file's bytes.
void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t value);
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value);
// Writes bytes to a file; true on success.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace charttest
