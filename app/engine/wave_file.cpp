/*
 * Writes plain PCM wave files block by block and loads whole wave files into arrays of doubles.
 * For writing, the order is create, writeHeader, any number of writeBlockData calls, then
 * writeHeader again if the frame count was not known at the start, and close. For reading, open
 * does all the work through WaveReader, and the getters hand out what it stored. Both uses share
 * one object state, which close resets, so create and open each begin by dropping whatever the
 * object held.
 */
#include "wave_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine_log.h"
#include "wave_reader.h"

namespace {

void put16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
// Low byte first, as RIFF requires, whatever the byte order of the machine: 0x12345678 is stored
// as 78 56 34 12.
void put32(uint8_t* p, uint32_t v) {
  put16(p, v & 0xFFFF);
  put16(p + 2, v >> 16);
}

void showProgress(HWND statusBar, HWND window, const char* text) {
  for (HWND w : {statusBar, window}) {
    if (!w) continue;
    SetWindowTextA(w, text);
    // Repaints at once, because the loading loop handles no window messages that would otherwise
    // do it.
    UpdateWindow(w);
  }
}

}  // namespace

void buildWaveHeader(const AudioFormat& format, uint32_t frames, uint8_t header[kWaveHeaderBytes]) {
  AudioFormat plain = format;
  toPlainPcmFormat(&plain);
  // The header names the container, as every reader expects of a plain header.
  const uint16_t container = format.ContainerBits();
  const uint32_t dataBytes = frames * plain.BlockAlign();
  std::memcpy(header, "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes, so it is the remaining 36 header bytes plus
  // the data. 1000 frames of 4 bytes give 4000 for the data and 4036 here.
  put32(header + 4, 36 + dataBytes);
  std::memcpy(header + 8, "WAVEfmt ", 8);
  put32(header + 16, 16);
  put16(header + 20, kFormatTagPcm);
  put16(header + 22, plain.Channels());
  put32(header + 24, plain.SampleRate());
  put32(header + 28, plain.SampleRate() * plain.BlockAlign());
  put16(header + 32, plain.BlockAlign());
  put16(header + 34, container);
  std::memcpy(header + 36, "data", 4);
  put32(header + 40, dataBytes);
}

CWaveFile::CWaveFile() = default;

CWaveFile::~CWaveFile() { close(); }

int CWaveFile::create(const char* path) {
  close();
  // Replaces an existing file of that name, and the share mode of 0 keeps others from opening it
  // until close.
  m_out = CreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (m_out == INVALID_HANDLE_VALUE) {
    KA_LOG(kLogError, "CWaveFile::create, can't create %s\n", path);
    return 0;
  }
  m_dataWritten = 0;
  return 1;
}

// Must come before the first block: blocks go to the current file position, and this is the only
// place that moves it past the header. It can be called again later to store the final frame
// count, because it returns to the end of the data afterwards. A negative count is written as 0.
int CWaveFile::writeHeader(const AudioFormat* format, long frames) {
  if (m_out == INVALID_HANDLE_VALUE) {
    KA_LOG(kLogError, "CWaveFile::writeHeader, no file/n");
    return 0;
  }
  buildWaveHeader(*format, uint32_t(std::max(0L, frames)), m_header);
  DWORD written = 0;
  // SetFilePointer returns the new position, so anything but 0 means that the seek failed.
  if (SetFilePointer(m_out, 0, nullptr, FILE_BEGIN) != 0 ||
      !WriteFile(m_out, m_header, kWaveHeaderBytes, &written, nullptr) || written != kWaveHeaderBytes) {
    KA_LOG(kLogError, "CWaveFile::writeHeader, _hwrite error/n");
    return 0;
  }
  // Blocks go behind the data written so far.
  SetFilePointer(m_out, LONG(kWaveHeaderBytes + m_dataWritten), nullptr, FILE_BEGIN);
  return 1;
}

int CWaveFile::writeHeader(long rate, int bits, int channels, long frames) {
  AudioFormat format;
  makeWaveFormat(uint32_t(rate), uint16_t(channels), uint16_t(bits), &format);
  return writeHeader(&format, frames);
}

int CWaveFile::writeBlockData(const void* buffer, long bytes) {
  DWORD written = 0;
  // A file never grows past what its header and every reader can address.
  const bool fits = bytes >= 0 && bytes <= kWaveMaxDataBytes - m_dataWritten;
  if (m_out == INVALID_HANDLE_VALUE || !fits || !WriteFile(m_out, buffer, DWORD(bytes), &written, nullptr) ||
      long(written) != bytes) {
    // A partial write still counts, so that a later writeHeader seeks behind the bytes that did
    // reach the file. If the write was never attempted, written is still 0.
    m_dataWritten += long(written);
    KA_LOG(kLogError, "CWaveFile::writeBlockData, write data error\n");
    return 0;
  }
  m_dataWritten += bytes;
  return 1;
}

// Can be called repeatedly, also with no file open; the result is -1 only if closing the handle
// fails. Arrays handed out by getData are no longer valid afterwards. The format and file name are
// left as they were.
int CWaveFile::close() {
  int result = 0;
  if (m_out != INVALID_HANDLE_VALUE && !CloseHandle(m_out)) result = -1;
  m_out = INVALID_HANDLE_VALUE;
  m_dataWritten = 0;
  m_channel1 = {};
  m_channel2 = {};
  m_frames = 0;
  m_peak = 0;
  return result;
}

// Returns 0 on success, a code from waveStatusCode if the reader refuses the file, -5 for the
// wrong number of channels, -4 if memory runs out and -2 if the data ends early. requiredChannels
// of 0 accepts any number. After a failure the object holds no samples.
int CWaveFile::open(const char* path, int requiredChannels, HWND statusBar, HWND window) {
  close();
  WaveReader reader;
  int result = waveStatusCode(reader.open(path));
  if (result == 0 && requiredChannels != 0 && requiredChannels != reader.channels()) result = -5;
  if (result == 0) {
    m_format = reader.format();
    const int block = m_format.BlockAlign();
    const long total = reader.frames();
    const bool stereo = m_format.Channels() == 2;
    // Samples of a frame lie side by side, so the second channel starts one sample further into
    // the buffer.
    const int second = bytesPerSample(&m_format);
    std::vector<uint8_t> buffer;
    try {
      // The data is known to be in the file, so the arrays are no larger than it.
      buffer.resize(size_t(block) * m_format.SampleRate());
      m_channel1.assign(size_t(total), 0.0);
      if (stereo) m_channel2.assign(size_t(total), 0.0);
    } catch (const std::bad_alloc&) {
      result = -4;
    }
    // One second of audio per pass, which is what the buffer holds. At 48000 Hz, 100000 frames are
    // read as 48000, 48000 and 4000.
    const long blockFrames = m_format.SampleRate();
    char text[96];
    for (long done = 0; result == 0 && done < total; done += blockFrames) {
      std::snprintf(text, sizeof text, "Read %d of %d Samples...", int(done), int(total));
      showProgress(statusBar, window, text);
      const long n = std::min(blockFrames, total - done);
      if (reader.read(buffer.data(), n * block) != n * block) {
        result = -2;
        break;
      }
      pcmToDoubles(buffer.data(), buffer.data() + second, m_channel1.data() + done,
                   stereo ? m_channel2.data() + done : nullptr, int(n), &m_format);
    }
    if (result == 0) {
      m_frames = total;
      // The peak is the largest absolute value over both channels, not one per channel.
      double peak = 0;
      for (long i = 0; i < total; ++i) {
        if (i % 10000 == 0) {
          std::snprintf(text, sizeof text, "Finding Max (%d of %d Samples)...", int(i), int(total));
          showProgress(statusBar, window, text);
        }
        peak = std::max(peak, std::fabs(m_channel1[size_t(i)]));
        if (stereo) peak = std::max(peak, std::fabs(m_channel2[size_t(i)]));
      }
      m_peak = peak;
      showProgress(statusBar, window, "");
      m_fileName = path;
    }
  }
  if (result != 0) {
    KA_LOG(kLogError, "CWaveFile::open, error\n");
    close();
  }
  return result;
}

int CWaveFile::getFormat(AudioFormat* out) const {
  *out = m_format;
  return 1;
}

// The object keeps ownership of the arrays. The second pointer is null for a mono file, both are
// null when nothing is loaded, and a caller may pass null for results it doesn't need.
int CWaveFile::getData(const double** channel1, const double** channel2, long* frames) const {
  if (channel1) *channel1 = m_channel1.empty() ? nullptr : m_channel1.data();
  if (channel2) *channel2 = m_channel2.empty() ? nullptr : m_channel2.data();
  if (frames) *frames = m_frames;
  return 1;
}

int CWaveFile::getPeak(double* peak) const {
  *peak = m_peak;
  return 1;
}

// Puts either the description or the reason for the failure into text. The numeric results are set
// only on success, and each of their pointers may be null.
bool describeWaveFile(const char* path, char* text, size_t textSize, long* rate, int* bits, int* channels,
                      long* frames) {
  WaveReader reader;
  const WaveReadStatus status = reader.open(path);
  switch (status) {
    case WaveReadStatus::kOk: break;
    case WaveReadStatus::kCannotOpen: std::snprintf(text, textSize, "Failed to open file %s", path); return false;
    case WaveReadStatus::kNotWave: std::snprintf(text, textSize, "Not a wave file."); return false;
    case WaveReadStatus::kNoFormat: std::snprintf(text, textSize, "Invalid wave file."); return false;
    case WaveReadStatus::kUnsupported: std::snprintf(text, textSize, "Unsupported wave format."); return false;
    default: std::snprintf(text, textSize, "Corrupt wave file."); return false;
  }
  const AudioFormat& f = reader.format();
  if (rate) *rate = long(f.SampleRate());
  if (bits) *bits = f.ValidBits();
  if (channels) *channels = f.Channels();
  if (frames) *frames = reader.frames();
  // For example, two seconds of 16-bit stereo give "48000, 16-Bit, Stereo, 96000 samples (2.000
  // seconds)".
  std::snprintf(text, textSize, "%d, %hd-Bit, %s, %d samples (%.3f seconds)", int(f.SampleRate()),
                short(f.ValidBits()), f.Channels() == 1 ? "Mono" : "Stereo", int(reader.frames()),
                double(reader.frames()) / f.SampleRate());
  return true;
}
