/*
 * Walks a wave file chunk by chunk through mmio and stops at the first check that fails, closing
 * the file and returning the status for that step. After a successful open the file stays open,
 * and the stored data offset and size are what seekData works from. read then continues from
 * wherever the last open, seek or read left the position.
 */
#include "wave_reader.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool isValidDepth(int bits) {
  return bits == 8 || bits == 16 || bits == 18 || bits == 20 || bits == 24 || bits == 32;
}

}  // namespace

// Statuses without a case of their own share -2, and so would a newly added one.
int waveStatusCode(WaveReadStatus status) {
  switch (status) {
    case WaveReadStatus::kOk: return 0;
    case WaveReadStatus::kCannotOpen: return -1;
    case WaveReadStatus::kFormatUnreadable: return -3;
    default: return -2;
  }
}

bool isSoundPcmLayout(const AudioFormat& f) {
  const bool extensible = f.FormatTag() == kFormatTagExtensible;
  const int bits = extensible ? f.ValidBits() : f.ContainerBits();
  // Rounds the valid bits up to whole bytes: 20 bits need a 24-bit container, so a stereo block
  // must be 6 bytes.
  const int container = (bits + 7) / 8 * 8;
  if (f.Channels() < 1 || f.Channels() > 2) return false;
  if (f.SampleRate() == 0 || f.SampleRate() > kWaveMaxRate) return false;
  if (!isValidDepth(bits)) return false;
  // An extensible header with 24 valid bits in a 32-bit container is turned down here.
  if (extensible && f.ContainerBits() != container) return false;
  return f.BlockAlign() == f.Channels() * (container / 8);
}

WaveReader::~WaveReader() { close(); }

void WaveReader::close() {
  if (m_file) mmioClose(m_file, 0);
  m_file = nullptr;
}

WaveReadStatus WaveReader::open(const char* path) {
  // Lets one reader be used for several files in turn.
  close();
  std::memset(m_format.bytes, 0, sizeof m_format.bytes);
  m_fileTag = 0;
  m_dataOffset = m_dataBytes = 0;
  // mmioOpen takes a writable name, hence the copy.
  std::string name = path ? path : "";
  m_file = mmioOpen(name.data(), nullptr, MMIO_READ);
  if (!m_file) return WaveReadStatus::kCannotOpen;
  auto fail = [this](WaveReadStatus status) {
    close();
    return status;
  };

  MMCKINFO riff{};
  if (mmioDescend(m_file, &riff, nullptr, 0) != MMSYSERR_NOERROR) return fail(WaveReadStatus::kNoFirstChunk);
  if (riff.ckid != FOURCC_RIFF || riff.fccType != mmioFOURCC('W', 'A', 'V', 'E'))
    return fail(WaveReadStatus::kNotWave);

  MMCKINFO chunk{};
  chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
  if (mmioDescend(m_file, &chunk, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return fail(WaveReadStatus::kNoFormat);
  if (chunk.cksize < 16) return fail(WaveReadStatus::kFormatTooSmall);
  if (mmioRead(m_file, reinterpret_cast<HPSTR>(m_format.bytes), 16) != 16)
    return fail(WaveReadStatus::kFormatUnreadable);
  // The tag is kept before refreshWaveFormat rebuilds the header.
  m_fileTag = m_format.FormatTag();
  if (m_fileTag == kFormatTagExtensible) {
    // The sub-format says what the samples are: the whole record is needed.
    if (chunk.cksize < 40) return fail(WaveReadStatus::kFormatTooSmall);
    // The remaining 24 bytes follow the 16 already read, which makes up the 40-byte record.
    if (mmioRead(m_file, reinterpret_cast<HPSTR>(m_format.bytes + 16), 24) != 24)
      return fail(WaveReadStatus::kFormatUnreadable);
  }
  // Tested before the layout, so a compressed file is reported as unsupported and not as corrupt.
  if (!isPcmFormat(m_format)) return fail(WaveReadStatus::kUnsupported);
  if (!isSoundPcmLayout(m_format)) return fail(WaveReadStatus::kCorruptFormat);
  refreshWaveFormat(&m_format);
  // Leaves the format chunk whatever its size, since the search for the data chunk starts at the
  // current position.
  if (mmioAscend(m_file, &chunk, 0) != MMSYSERR_NOERROR) return fail(WaveReadStatus::kFormatUnreadable);

  MMCKINFO data{};
  data.ckid = mmioFOURCC('d', 'a', 't', 'a');
  if (mmioDescend(m_file, &data, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return fail(WaveReadStatus::kNoData);
  // The data must be in the file: a size field that promises more is a cut
  // file (or a lie) and nothing is sized from it.
  const LONG end = mmioSeek(m_file, 0, SEEK_END);
  // The sum is made in 64 bits: offset 44 plus a claimed size of 4294967295 would wrap to 43 in 32
  // bits and pass.
  if (end < 0 || int64_t(data.dwDataOffset) + int64_t(data.cksize) > int64_t(end))
    return fail(WaveReadStatus::kDataBeyondEnd);
  m_dataOffset = long(data.dwDataOffset);
  m_dataBytes = long(data.cksize);
  // Finding the file size moved the position to the end, so it goes back to the first sample.
  if (mmioSeek(m_file, LONG(m_dataOffset), SEEK_SET) != LONG(m_dataOffset)) return fail(WaveReadStatus::kNoData);
  return WaveReadStatus::kOk;
}

long WaveReader::read(void* buffer, long count) {
  if (!m_file || count < 0) return -1;
  return mmioRead(m_file, static_cast<HPSTR>(buffer), LONG(count));
}

// A position equal to the data size is accepted: it is the end of the data, where nothing is left
// to read.
bool WaveReader::seekData(long byteInData) {
  if (!m_file || byteInData < 0 || byteInData > m_dataBytes) return false;
  return mmioSeek(m_file, LONG(m_dataOffset + byteInData), SEEK_SET) == LONG(m_dataOffset + byteInData);
}
