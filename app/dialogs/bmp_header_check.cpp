/*
 * Checks whether a BMP file's headers agree with each other and with the file's length. It reads
 * the first 54 bytes, notes the file size and closes the file before judging any field. Short
 * reads and failed seeks count as a negative answer.
 */
#include "bmp_header_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <win32/crt.h>

namespace {
constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;

// The top byte is widened to unsigned first, because shifting an int left by 24 could run into its
// sign bit.
uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24); }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

bool BmpFileHeadersSound(const char* path) {
  if (!path) return false;
  FILE* f = w32_fopen_regular(path);  // a program path ("...\\Backgrounds\\x.bmp")
  if (!f) return false;
  unsigned char h[kFileHeader + kInfoHeader];
  bool read = std::fread(h, 1, sizeof h, f) == sizeof h;
  long fileSize = -1;
  if (read && std::fseek(f, 0, SEEK_END) == 0) fileSize = std::ftell(f);
  std::fclose(f);
  if (!read || fileSize < 0 || h[0] != 'B' || h[1] != 'M') return false;

  uint32_t bitsOffset = Le32(h + 10);
  uint32_t infoSize = Le32(h + 14);
  int32_t width = static_cast<int32_t>(Le32(h + 18));
  int32_t height = static_cast<int32_t>(Le32(h + 22));
  uint16_t planes = Le16(h + 26);
  uint16_t bitCount = Le16(h + 28);
  uint32_t colours = Le32(h + 46);
  if (infoSize < kInfoHeader || planes != 1) return false;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) return false;
  if (colours > 256 || (bitCount <= 8 && colours > (1u << bitCount))) return false;
  // A negative height marks rows stored top down and is accepted; INT32_MIN is refused because it
  // has no positive 32-bit counterpart.
  if (width <= 0 || height == 0 || height == INT32_MIN) return false;

  // A colour count of 0 means a full table up to 8 bits per pixel, so 256 entries at 8 bits; at 24
  // bits it means no table.
  uint64_t tableEntries = bitCount <= 8 ? (colours ? colours : (1u << bitCount)) : colours;
  uint64_t tableEnd = kFileHeader + uint64_t{infoSize} + tableEntries * 4;
  // Rows are padded to 4 bytes: 10 pixels at 24 bits are 240 bits, which take 32 bytes.
  uint64_t stride = ((uint64_t(width) * bitCount + 31) / 32) * 4;
  uint64_t image = stride * static_cast<uint64_t>(std::llabs(height));
  if (bitsOffset < tableEnd) return false;
  // The sum is formed in 64 bits, so the largest width and height cannot wrap round to a small
  // size.
  return uint64_t{bitsOffset} + image <= static_cast<uint64_t>(fileSize);
}
