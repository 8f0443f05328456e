/*
 * Builds each line in one pass: the hex cells go straight to the result while the matching
 * characters collect in a side string that is appended last.
 */
#include "hex_dump.h"

#include <cstdio>

std::string FormatHexDump(const unsigned char* bytes, size_t length) {
  std::string out;
  char cell[24];
  for (size_t line = 0; line < length; line += 16) {
    snprintf(cell, sizeof cell, "%04zx ", line);
    out += cell;
    std::string text;
    for (size_t i = 0; i < 16; ++i) {
      if (i == 8) out += ' ';
      if (line + i < length) {
        unsigned char b = bytes[line + i];
        snprintf(cell, sizeof cell, " %02x", b);
        out += cell;
        text += (b >= 0x20 && b < 0x7f) ? static_cast<char>(b) : '.';
      } else {
        // Blank cells keep the text column aligned; 18 bytes leave 14 of them.
        out += "   ";
      }
    }
    out += "  ";
    out += text;
    out += '\n';
  }
  return out;
}
