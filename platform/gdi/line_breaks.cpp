// Line-break opportunities between the characters of East Asian scripts, which separate words with no blanks.
#include "line_breaks.h"

#include <cstdint>

namespace gdi {
namespace {

// The code point at byte i and the number of bytes it takes.
uint32_t CodePointAt(const std::string& s, size_t i, size_t* bytes) {
  // Bytes past the end of the string read as 0, so a character cut off at the end still decodes
  // without reading outside it, though the length reported may exceed what is left.
  auto b = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
  unsigned char lead = static_cast<unsigned char>(s[i]);
  if (lead < 0x80) return *bytes = 1, lead;
  if ((lead & 0xE0) == 0xC0) return *bytes = 2, ((lead & 0x1Fu) << 6) | (b(i + 1) & 0x3Fu);
  if ((lead & 0xF0) == 0xE0) return *bytes = 3, ((lead & 0x0Fu) << 12) | ((b(i + 1) & 0x3Fu) << 6) | (b(i + 2) & 0x3Fu);
  if ((lead & 0xF8) == 0xF0)
    return *bytes = 4, ((lead & 0x07u) << 18) | ((b(i + 1) & 0x3Fu) << 12) | ((b(i + 2) & 0x3Fu) << 6) | (b(i + 3) & 0x3Fu);
  // A stray continuation byte (0x80 to 0xBF) or a lead from 0xF8 up counts as a character of one
  // byte, so the caller's index moves on for malformed text too.
  return *bytes = 1, lead;
}

bool IsWide(uint32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool IsClosing(uint32_t c) {
  switch (c) {
    case 0x3001: case 0x3002: case 0x3009: case 0x300B: case 0x300D: case 0x300F: case 0x3011: case 0x3015:
    case 0xFF01: case 0xFF09: case 0xFF0C: case 0xFF0E: case 0xFF1A: case 0xFF1B: case 0xFF1F: case 0xFF3D:
    case 0xFF5D: case 0x30FC: case 0x3005:
      return true;
  }
  // Latin closing marks after an ideograph stay with it too.
  return c == ')' || c == ']' || c == '}' || c == ',' || c == '.' || c == ':' || c == ';' || c == '!' || c == '?';
}

bool IsOpening(uint32_t c) {
  switch (c) {
    case 0x3008: case 0x300A: case 0x300C: case 0x300E: case 0x3010: case 0x3014: case 0xFF08: case 0xFF3B:
    case 0xFF5B:
      return true;
  }
  return c == '(' || c == '[' || c == '{';
}

}  // namespace

std::vector<std::string> BreakablePieces(const std::string& word) {
  std::vector<std::string> pieces;
  std::string cur;
  uint32_t previous = 0;
  for (size_t i = 0; i < word.size();) {
    size_t n = 1;
    uint32_t c = CodePointAt(word, i, &n);
    // One wide neighbour on either side is enough for a break, unless a mark forbids it: "ab漢字。"
    // gives "ab", "漢" and "字。", the full stop staying with the ideograph before it.
    bool breakHere = !cur.empty() && (IsWide(c) || IsWide(previous)) && !IsClosing(c) && !IsOpening(previous);
    if (breakHere) pieces.push_back(std::move(cur)), cur.clear();
    // append stops at the end of the string, so a truncated last character adds just the bytes
    // present; i then passes the size and the loop ends.
    cur.append(word, i, n);
    previous = c;
    i += n;
  }
  // An empty word yields one empty piece, so the result has at least one element.
  if (!cur.empty() || pieces.empty()) pieces.push_back(cur);
  return pieces;
}

}  // namespace gdi
