// Bytes written to the protocol log as rows of hexadecimal pairs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plugin {

// Logs count bytes (level 128) sixteen to a row: "\t0A 1B ... \n".
void LogHexRows(const uint8_t* bytes, size_t count);

}  // namespace plugin
