// Builds .bmp files byte by byte for the loading tests.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

struct BmpFields {
  int32_t width = 4, height = 2;
  uint16_t bitCount = 8;
  uint32_t colours = 3;          // colour-table entries written and declared
  int64_t bitsOffsetDelta = 0;   // added to the true offset of the pixel rows
  int64_t rowBytesDelta = 0;     // added to the pixel bytes written
};

inline std::vector<unsigned char> MakeBmp(const BmpFields& f, uint32_t fill = 0x01) {
  std::vector<unsigned char> b;
  auto u16 = [&](uint32_t v) { b.push_back(v & 0xFF); b.push_back((v >> 8) & 0xFF); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
  uint64_t stride = ((uint64_t(f.width > 0 ? f.width : 0) * f.bitCount + 31) / 32) * 4;
  uint64_t rows = uint64_t(f.height < 0 ? -int64_t(f.height) : f.height);
  uint64_t image = stride * rows;
  if (image > (1u << 20)) image = 64;  // a lie about the size: write little
  uint32_t written = f.colours <= 256 ? f.colours : 0;
  uint32_t offset = static_cast<uint32_t>(14 + 40 + written * 4 + f.bitsOffsetDelta);
  uint64_t pixelBytes = uint64_t(int64_t(image) + f.rowBytesDelta);
  b.push_back('B'); b.push_back('M');
  u32(static_cast<uint32_t>(offset + pixelBytes)); u32(0); u32(offset);
  u32(40); u32(static_cast<uint32_t>(f.width)); u32(static_cast<uint32_t>(f.height)); u16(1); u16(f.bitCount);
  u32(0); u32(static_cast<uint32_t>(image)); u32(2835); u32(2835); u32(f.colours); u32(0);
  for (uint32_t i = 0; i < written; ++i) { b.push_back(0x10 * i); b.push_back(0x20 * i); b.push_back(0x30 * i); b.push_back(0); }
  while (b.size() < offset) b.push_back(0);
  for (uint64_t i = 0; i < pixelBytes; ++i) b.push_back(static_cast<unsigned char>(fill));
  return b;
}

// A file written for one load, named for this process (each test alone and the whole suite
// shuffled may run at once); it goes with the object, at the end of the statement that loads it.
class TempBmp {
public:
  TempBmp(const std::string& name, const std::vector<unsigned char>& bytes)
      : m_path(::testing::TempDir() + std::to_string(getpid()) + "-" + name) {
    FILE* f = std::fopen(m_path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  ~TempBmp() { std::remove(m_path.c_str()); }
  TempBmp(const TempBmp&) = delete;
  TempBmp& operator=(const TempBmp&) = delete;
  const char* c_str() const { return m_path.c_str(); }

private:
  std::string m_path;
};

inline TempBmp WriteTemp(const std::string& name, const std::vector<unsigned char>& bytes) { return TempBmp(name, bytes); }
