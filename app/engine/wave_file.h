// CWaveFile: writes a wave file block by block behind the program's one
// 44-byte header, and reads a whole file into one array of doubles per
// channel. describeWaveFile gives the one-line description of the file dialog.
#pragma once

#include <win32/windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pcm_format.h"

constexpr int kWaveHeaderBytes = 44;
// The most data bytes a file of the program holds: its RIFF size and every
// position in it stay below 2 GB.
constexpr long kWaveMaxDataBytes = 0x7FFFFFFFL - kWaveHeaderBytes;

// The header of a plain PCM file of the format's rate, channels, container and
// frames: "RIFF", 36 + data size, "WAVE", "fmt " of 16 bytes, "data", data size.
void buildWaveHeader(const AudioFormat& format, uint32_t frames, uint8_t header[kWaveHeaderBytes]);

class CWaveFile {
 public:
  CWaveFile();
  ~CWaveFile();
  CWaveFile(const CWaveFile&) = delete;
  CWaveFile& operator=(const CWaveFile&) = delete;

  // Writing: 1 on success, 0 on failure (logged).
  int create(const char* path);
  int writeHeader(const AudioFormat* format, long frames);
  int writeHeader(long rate, int bits, int channels, long frames);
  int writeBlockData(const void* buffer, long bytes);
  // Closes both files and frees the samples: 0, or -1 when the output file
  // did not close cleanly.
  int close();
  bool isWriting() const { return m_out != INVALID_HANDLE_VALUE; }
  // Data bytes written behind the header so far (a failed write counts what it wrote).
  long dataWritten() const { return m_dataWritten; }

  // Reads a whole file: 0, -1 cannot be opened, -2 not a usable wave file
  // (no RIFF/WAVE form, no or a short "fmt " chunk, a format that is not PCM
  // or not consistent, no "data" chunk, or data beyond the file's end), -3 the
  // format cannot be read, -4 out of memory, -5 a required channel count (not
  // 0) that the file does not have. Progress texts go to the status bar and
  // the window when given.
  int open(const char* path, int requiredChannels, HWND statusBar, HWND window);
  int getFormat(AudioFormat* out) const;
  int getData(const double** channel1, const double** channel2, long* frames) const;
  int getPeak(double* peak) const;
  const uint8_t* header() const { return m_header; }
  const char* fileName() const { return m_fileName.c_str(); }

 private:
  uint8_t m_header[kWaveHeaderBytes] = {};
  HANDLE m_out = INVALID_HANDLE_VALUE;
  long m_dataWritten = 0;
  std::vector<double> m_channel1, m_channel2;
  long m_frames = 0;
  AudioFormat m_format{};
  std::string m_fileName;
  double m_peak = 0;
};

// One line on a wave file: "48000, 16-Bit, Mono, 96000 samples (2.000 seconds)";
// on failure the reason ("Failed to open file ...", "Not a wave file.",
// "Invalid wave file.", "Unsupported wave format.", "Corrupt wave file.").
// Outputs may be null.
bool describeWaveFile(const char* path, char* text, size_t textSize, long* rate, int* bits, int* channels,
                      long* frames);
