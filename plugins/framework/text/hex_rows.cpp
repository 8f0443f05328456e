/*
 * Turns bytes into hexadecimal text and logs them in rows of sixteen.
 */
#include "hex_rows.h"

#include <tqlog.h>

#include <cstdio>

namespace plugin {

std::string HexPairs(const uint8_t* bytes, size_t count) {
  std::string text;
  char hex[4];
  for (size_t i = 0; i < count; ++i) {
    std::snprintf(hex, sizeof hex, "%02X ", bytes[i]);
    text += hex;
  }
  return text;
}

void LogHexRows(const uint8_t* bytes, size_t count) {
  // A count of 20 gives rows of 16 and 4 bytes; 0 logs nothing.
  for (size_t row = 0; row < count; row += 16)
    _log(128, "\t%s\n", HexPairs(bytes + row, count - row < 16 ? count - row : 16).c_str());
}

}  // namespace plugin
