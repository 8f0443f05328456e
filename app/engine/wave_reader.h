// The one reader of wave files: finds the RIFF/WAVE form, its "fmt " and
// "data" chunks and checks every field a file can lie about before a single
// sample is read. The player, the wave-file object, the description of the
// file dialog and the delay locator all open their files through it.
#pragma once

#include <win32/mm.h>

#include <cstdint>

#include "pcm_format.h"

enum class WaveReadStatus {
  kOk,
  kCannotOpen,        // the file cannot be opened
  kNoFirstChunk,      // not even one chunk header
  kNotWave,           // the first chunk is not "RIFF" of form "WAVE"
  kNoFormat,          // no "fmt " chunk
  kFormatTooSmall,    // a "fmt " chunk under 16 bytes (40 for the extensible form)
  kFormatUnreadable,  // the format bytes cannot be read, or the chunk cannot be left
  kUnsupported,       // not PCM: mu-law, A-law, floating point, compressed ...
  kCorruptFormat,     // channels, rate, bits or block align that do not make a PCM stream
  kNoData,            // no "data" chunk
  kDataBeyondEnd,     // the "data" chunk claims more bytes than the file holds
};

// The result code of CWaveFile::open for a status (0, -1, -2 or -3).
int waveStatusCode(WaveReadStatus status);

// Limits of what the program reads: one or two channels, rates the analyzer
// could ever run at.
constexpr uint32_t kWaveMaxRate = 384000;

class WaveReader {
 public:
  WaveReader() = default;
  ~WaveReader();
  WaveReader(const WaveReader&) = delete;
  WaveReader& operator=(const WaveReader&) = delete;

  // Opens and checks the file; on kOk the position is the first data byte.
  WaveReadStatus open(const char* path);
  void close();

  // The format in the extensible form (a plain PCM header rebuilt), the tag
  // the file gave, and the data chunk.
  const AudioFormat& format() const { return m_format; }
  uint16_t fileTag() const { return m_fileTag; }
  long dataOffset() const { return m_dataOffset; }
  long dataBytes() const { return m_dataBytes; }
  long frames() const { return m_dataBytes / m_format.BlockAlign(); }
  int channels() const { return m_format.Channels(); }
  int validBits() const { return m_format.ValidBits(); }

  // Reads up to count bytes at the position: the bytes read, -1 on error.
  long read(void* buffer, long count);
  // Moves to a byte of the data chunk; false outside it.
  bool seekData(long byteInData);

 private:
  HMMIO m_file = nullptr;
  AudioFormat m_format{};
  uint16_t m_fileTag = 0;
  long m_dataOffset = 0;
  long m_dataBytes = 0;
};

// Whether a PCM format is self-consistent: 1 or 2 channels, a rate up to
// kWaveMaxRate, 8, 16, 18, 20, 24 or 32 valid bits in the container the
// program uses for them, and a block of exactly the channels' containers.
bool isSoundPcmLayout(const AudioFormat& format);
