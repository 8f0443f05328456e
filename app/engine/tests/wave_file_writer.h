// Writes small RIFF/WAVE files for tests: 16-bit samples, or a given "fmt "
// body and data bytes to make damaged and foreign files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

inline void PutLe(std::vector<uint8_t>& v, size_t at, uint32_t x, int bytes) {
  for (int i = 0; i < bytes; ++i) v[at + size_t(i)] = uint8_t(x >> (8 * i));
}

// The "fmt " body of a plain PCM format.
inline std::vector<uint8_t> PcmFormatBody(int channels, int rate, int bits, int tag = 1) {
  std::vector<uint8_t> fmt(16);
  const int block = channels * ((bits + 7) / 8);
  PutLe(fmt, 0, uint32_t(tag), 2);
  PutLe(fmt, 2, uint32_t(channels), 2);
  PutLe(fmt, 4, uint32_t(rate), 4);
  PutLe(fmt, 8, uint32_t(rate * block), 4);
  PutLe(fmt, 12, uint32_t(block), 2);
  PutLe(fmt, 14, uint32_t(bits), 2);
  return fmt;
}

// A whole file: "RIFF", "WAVE", the "fmt " chunk and a "data" chunk whose size
// field says dataSize (the length of data when negative).
inline std::vector<uint8_t> WaveFileBytes(const std::vector<uint8_t>& fmt, const std::vector<uint8_t>& data,
                                          long long dataSize = -1) {
  std::vector<uint8_t> file(12 + 8 + fmt.size() + 8 + data.size());
  std::memcpy(&file[0], "RIFF", 4);
  PutLe(file, 4, uint32_t(file.size() - 8), 4);
  std::memcpy(&file[8], "WAVEfmt ", 8);
  PutLe(file, 16, uint32_t(fmt.size()), 4);
  std::memcpy(&file[20], fmt.data(), fmt.size());
  const size_t at = 20 + fmt.size();
  std::memcpy(&file[at], "data", 4);
  PutLe(file, at + 4, uint32_t(dataSize < 0 ? data.size() : size_t(dataSize)), 4);
  if (!data.empty()) std::memcpy(&file[at + 8], data.data(), data.size());
  return file;
}

inline bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

inline bool WriteWaveFile(const std::string& path, int channels, int rate, const std::vector<int16_t>& samples,
                          const std::vector<uint8_t>* fmtBody = nullptr) {
  std::vector<uint8_t> data(samples.size() * 2);
  for (size_t i = 0; i < samples.size(); ++i) PutLe(data, 2 * i, uint16_t(samples[i]), 2);
  return WriteBytes(path, WaveFileBytes(fmtBody ? *fmtBody : PcmFormatBody(channels, rate, 16), data));
}
