#include "hex_rows.h"

#include <tqlog.h>

#include <cstdio>
#include <string>

namespace plugin {

void LogHexRows(const uint8_t* bytes, size_t count) {
  std::string line;
  char hex[4];
  for (size_t i = 0; i < count; ++i) {
    std::snprintf(hex, sizeof hex, "%02X ", bytes[i]);
    line += hex;
    if (i % 16 == 15 || i + 1 == count) {
      _log(128, "\t%s\n", line.c_str());
      line.clear();
    }
  }
}

}  // namespace plugin
