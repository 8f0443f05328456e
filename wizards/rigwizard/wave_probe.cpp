/*
 * Finds a wave-in device's limits by asking waveInOpen with WAVE_FORMAT_QUERY. Both searches try
 * their candidates from high to low, so the first accepted one is the highest.
 */
#include "wave_probe.h"

#include <pcm_format.h>
#include <win32/mm.h>

#include <initializer_list>

namespace {
bool Accepts(UINT device, int rate, int bits) {
  AudioFormat format;
  makeWaveFormat(static_cast<uint32_t>(rate), 2, static_cast<uint16_t>(bits), &format);
  auto query = [&] {
    return waveInOpen(nullptr, device, reinterpret_cast<const WAVEFORMATEX*>(format.bytes), 0, 0,
                      WAVE_FORMAT_QUERY) == MMSYSERR_NOERROR;
  };
  if (query()) return true;
  // The lambda holds format by reference, so the second query asks with the converted format.
  toPlainPcmFormat(&format);
  return query();
}
}  // namespace

int MaxSampleRate(UINT device, int bits) {
  for (int rate : {48000, 44100, 32000, 22050, 16000})
    if (Accepts(device, rate, bits)) return rate;
  return 11025;
}

int MaxBitsPerSample(UINT device, int rate) {
  for (int bits : {24, 20, 18, 16})
    if (Accepts(device, rate, bits)) return bits;
  return 8;
}
