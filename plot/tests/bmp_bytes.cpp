/*
 * Builds small bitmap files in memory for tests and writes byte vectors to disk. BmpFile sizes the
 * buffer first, then fills in header fields through Put16 and Put32, and lastly copies the pixels.
 * The two Put functions grow the vector when a field lies past its end, so they can also extend a
 * file's bytes.
 */
#include "bmp_bytes.h"

#include <algorithm>
#include <fstream>

namespace charttest {

void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  if (bytes.size() < at + 2) bytes.resize(at + 2);
  bytes[at] = value & 0xFF;
  bytes[at + 1] = value >> 8;
}

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  if (bytes.size() < at + 4) bytes.resize(at + 4);
  for (int i = 0; i < 4; ++i) bytes[at + i] = (value >> (8 * i)) & 0xFF;
}

std::vector<uint8_t> BmpFile(const std::vector<std::vector<uint32_t>>& rows, bool palette) {
  // There must be at least one row, and the first sets the width for all, so the others must be as
  // long.
  const uint32_t height = static_cast<uint32_t>(rows.size()), width = static_cast<uint32_t>(rows[0].size());
  std::vector<uint32_t> colours;
  if (palette)
    for (const auto& row : rows)
      for (uint32_t c : row)
        if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
  const uint32_t bits = palette ? 8 : 24;
  // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, which gives 12 bytes.
  const uint32_t stride = (width * bits + 31) / 32 * 4;
  const uint32_t offset = 54 + static_cast<uint32_t>(colours.size()) * 4;
  std::vector<uint8_t> f(offset + stride * height, 0);
  f[0] = 'B';
  f[1] = 'M';
  Put32(f, 2, static_cast<uint32_t>(f.size()));
  Put32(f, 10, offset);
  Put32(f, 14, 40);
  Put32(f, 18, width);
  Put32(f, 22, height);
  Put16(f, 26, 1);
  Put16(f, 28, static_cast<uint16_t>(bits));
  Put32(f, 34, stride * height);
  Put32(f, 46, static_cast<uint32_t>(colours.size()));
  // Written low byte first, 0x00RRGGBB becomes blue, green, red, zero, the order of a colour table
  // entry.
  for (size_t i = 0; i < colours.size(); ++i) Put32(f, 54 + 4 * i, colours[i]);
  for (uint32_t y = 0; y < height; ++y) {
    const auto& row = rows[height - 1 - y];  // stored bottom row first
    uint8_t* line = f.data() + offset + y * stride;
    for (uint32_t x = 0; x < width; ++x) {
      if (palette) {
        // The index is one byte, so a palette file can hold at most 256 different colours.
        line[x] = static_cast<uint8_t>(std::find(colours.begin(), colours.end(), row[x]) - colours.begin());
      } else {
        line[3 * x] = row[x] & 0xFF;
        line[3 * x + 1] = (row[x] >> 8) & 0xFF;
        line[3 * x + 2] = (row[x] >> 16) & 0xFF;
      }
    }
  }
  return f;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace charttest
