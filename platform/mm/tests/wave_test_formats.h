// Building wave format records for the tests.
#pragma once

#include <win32/mm.h>

#include <cstring>

namespace mmtest {

// The 40-byte extensible record: `bits` valid bits in a container rounded up to bytes.
inline WAVEFORMATEXTENSIBLE Extensible(DWORD rate, WORD channels, WORD bits, bool isFloat = false) {
  WAVEFORMATEXTENSIBLE f;
  std::memset(&f, 0, sizeof f);
  f.Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
  f.Format.nChannels = channels;
  f.Format.nSamplesPerSec = rate;
  f.Format.wBitsPerSample = WORD((bits + 7) / 8 * 8);
  f.Format.nBlockAlign = WORD(channels * f.Format.wBitsPerSample / 8);
  f.Format.nAvgBytesPerSec = rate * f.Format.nBlockAlign;
  f.Format.cbSize = 22;
  f.Samples.wValidBitsPerSample = bits;
  f.dwChannelMask = channels >= 2 ? 3 : 1;
  f.SubFormat = isFloat ? KSDATAFORMAT_SUBTYPE_IEEE_FLOAT : KSDATAFORMAT_SUBTYPE_PCM;
  return f;
}

// The classic 16-byte PCM record.
inline PCMWAVEFORMAT Pcm(DWORD rate, WORD channels, WORD bits) {
  PCMWAVEFORMAT f;
  f.wf.wFormatTag = WAVE_FORMAT_PCM;
  f.wf.nChannels = channels;
  f.wf.nSamplesPerSec = rate;
  f.wf.nBlockAlign = WORD(channels * ((bits + 7) / 8));
  f.wf.nAvgBytesPerSec = rate * f.wf.nBlockAlign;
  f.wBitsPerSample = bits;
  return f;
}

inline LPCWAVEFORMATEX AsEx(const void *record) { return static_cast<LPCWAVEFORMATEX>(record); }

}  // namespace mmtest
