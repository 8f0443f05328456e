// CWaveOut: a wave file played through a few buffers, refilled from the file
// as they come back when the whole file does not fit.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine_log.h"
#include "wave_out.h"
#include "wave_reader.h"

int CWaveOut::open(HWND window, const char* path, long framesPerBuffer, int count, int expand) {
  KA_LOG(kLogTrace, "CWaveOut::open, max=%ld first=%u count=%u\n", framesPerBuffer, unsigned(expand),
         unsigned(count));
  if (framesPerBuffer < 2048) framesPerBuffer = 2048;
  if (!window || !path) return 0;
  freeBuffers();
  m_moreThanFits = 0;
  m_expand = 0;

  auto fail = [&]() {
    KA_LOG(kLogError, "CWaveOut::open, error\n");
    freeBuffers();
    m_window = nullptr;
    return 0;
  };

  WaveReader reader;
  if (reader.open(path) != WaveReadStatus::kOk) return fail();
  AudioFormat format = reader.format();
  const int frameBytes = format.BlockAlign();
  if (expand && format.Channels() == 1) {
    // Both channels get the file's samples as they are.
    m_expand = 1;
    makeWaveFormat(format.SampleRate(), 2, format.ValidBits(), &format);
  }
  const long frames = reader.frames();
  const long dataOffset = reader.dataOffset();
  reader.close();

  // A buffer holds at most 2 GB, expanded to stereo included.
  const long long bufferBytes = (long long)framesPerBuffer * frameBytes * (m_expand ? 2 : 1);
  if (bufferBytes > 0x7FFFFFFFLL || count <= 0 || frames <= 0) return fail();
  m_format = format;
  m_fileFrameBytes = frameBytes;
  m_bytesPerBuffer = framesPerBuffer * frameBytes;
  m_bytesPerPass = m_bytesLeft = frames * frameBytes;
  m_position = 0;
  m_lastFrame = frames - 1;
  m_dataOffset = dataOffset;
  m_path = path;

  m_buffersOnQueue = std::max(2L, long(format.SampleRate()) / (framesPerBuffer * 4));
  m_buffersOnQueue = int(std::min<long>(m_buffersOnQueue, count));
  m_bufferCount = count;

  const bool allFit = m_bytesPerPass <= long(count) * m_bytesPerBuffer;
  for (int i = 0; i < count && m_bytesLeft > 0; ++i) {
    WaveOutBuffer* b = allocBuffer(DWORD((m_expand ? 2 : 1) * m_bytesPerBuffer));
    if (!b) {
      KA_LOG(kLogError, "CWaveOut::open, out of memory\n");
      return fail();
    }
    append(b);
    if (allFit || i < m_buffersOnQueue) {
      if (!fb(b)) return fail();
    }
    KA_LOG(kLogTrace, "CWaveOut::open: Buf = %lx, Len = %ld levelL=%d levelR=%d\n", (unsigned long)(uintptr_t)b->data,
           long(b->length), b->peakLeft, b->peakRight);
  }
  m_moreThanFits = m_bytesLeft > 0;
  // A file that fits is played from all its buffers, each queued at once;
  // they come back and go out again in turn.
  if (allFit) m_buffersOnQueue = bufferCount();
  m_type = kTypeFile;
  m_window = window;
  return 1;
}

// Fills a buffer with the next bytes of the file from the current position.
int CWaveOut::fb(WaveOutBuffer* buffer) {
  std::string name = m_path;
  HMMIO file = mmioOpen(name.data(), nullptr, MMIO_READ);
  const long f = m_fileFrameBytes;
  if (!file || f <= 0 || mmioSeek(file, m_dataOffset + m_position * f, SEEK_SET) < 0) {
    if (file) mmioClose(file, 0);
    KA_LOG(kLogError, "CWaveOut::fb, error\n");
    return 0;
  }
  const long n = std::min(m_bytesLeft, m_bytesPerBuffer);
  const long inData = std::min(n, (m_lastFrame - m_position + 1) * f);
  const LONG got = inData > 0 ? mmioRead(file, reinterpret_cast<HPSTR>(buffer->data), inData) : 0;
  mmioClose(file, 0);
  if (got < 0) {
    KA_LOG(kLogError, "CWaveOut::fb, error\n");
    return 0;
  }
  // Whatever the file does not hold (its data chunk claims more) is silence.
  if (got < n) std::memset(buffer->data + got, 0, size_t(n - got));
  if (m_expand) {
    // Mono to both channels, from the end backwards so that no sample is
    // overwritten before it is copied.
    for (long i = n / f - 1; i >= 0; --i) {
      std::memmove(buffer->data + (2 * i + 1) * f, buffer->data + i * f, size_t(f));
      std::memmove(buffer->data + 2 * i * f, buffer->data + i * f, size_t(f));
    }
  }
  const long length = (m_expand ? 2 : 1) * n;
  const int32_t noOffset[2] = {0, 0};
  pcmPeaks(buffer->data, &buffer->peakLeft, &buffer->peakRight, int(length / m_format.BlockAlign()), &m_format,
           noOffset);
  buffer->length = DWORD(length);
  m_bytesLeft -= n;
  buffer->endOfPass = m_bytesLeft == 0;
  m_position += n / f;
  return 1;
}
