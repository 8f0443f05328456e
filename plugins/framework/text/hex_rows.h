// Bytes written to the protocol log as hexadecimal pairs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plugin {

// count bytes as "0A 1B ... " (each pair followed by a blank).
std::string HexPairs(const uint8_t* bytes, size_t count);

// Logs count bytes (level 128) sixteen to a row: "\t0A 1B ... \n".
void LogHexRows(const uint8_t* bytes, size_t count);

}  // namespace plugin
