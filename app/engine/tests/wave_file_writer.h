// Writes small RIFF/WAVE files of 16-bit samples for tests, or with a given
// "fmt " body to make damaged files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

inline bool WriteWaveFile(const std::string& path, int channels, int rate, const std::vector<int16_t>& samples,
                          const std::vector<uint8_t>* fmtBody = nullptr) {
  auto put16 = [](std::vector<uint8_t>& v, size_t at, uint32_t x) {
    v[at] = uint8_t(x);
    v[at + 1] = uint8_t(x >> 8);
  };
  auto put32 = [&](std::vector<uint8_t>& v, size_t at, uint32_t x) {
    put16(v, at, x & 0xFFFF);
    put16(v, at + 2, x >> 16);
  };
  std::vector<uint8_t> fmt(16);
  put16(fmt, 0, 1);
  put16(fmt, 2, uint32_t(channels));
  put32(fmt, 4, uint32_t(rate));
  put32(fmt, 8, uint32_t(rate * channels * 2));
  put16(fmt, 12, uint32_t(channels * 2));
  put16(fmt, 14, 16);
  if (fmtBody) fmt = *fmtBody;
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  std::vector<uint8_t> file(12 + 8 + fmt.size() + 8 + dataBytes);
  std::memcpy(&file[0], "RIFF", 4);
  put32(file, 4, uint32_t(file.size() - 8));
  std::memcpy(&file[8], "WAVEfmt ", 8);
  put32(file, 16, uint32_t(fmt.size()));
  std::memcpy(&file[20], fmt.data(), fmt.size());
  const size_t at = 20 + fmt.size();
  std::memcpy(&file[at], "data", 4);
  put32(file, at + 4, dataBytes);
  for (size_t i = 0; i < samples.size(); ++i) put16(file, at + 8 + 2 * i, uint16_t(samples[i]));
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  return std::fclose(f) == 0 && ok;
}
