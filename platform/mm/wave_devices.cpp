// The device lists of both directions.
#include "wave_device.h"

#include <mutex>

namespace w32mm {
namespace {

// Keeps one device list per direction (index 1 for input, 0 for output) and works out which
// standard formats a device supports. A list is built on first use or on refresh, under one lock
// shared by both directions.
std::mutex listLock;
std::vector<std::shared_ptr<WaveDevice>> lists[2];
bool listed[2] = {false, false};

}  // namespace

std::vector<std::shared_ptr<WaveDevice>> WaveDevices(bool input, bool refresh) {
  std::lock_guard<std::mutex> lock(listLock);
  auto &list = lists[input ? 1 : 0];
  bool &done = listed[input ? 1 : 0];
  if (!done || refresh) {
    // Built aside and swapped in when complete, so an exception from a backend leaves the old list
    // in place.
    std::vector<std::shared_ptr<WaveDevice>> fresh;
    fresh.push_back(LoopbackDevice(input));
    AddAlsaWaveDevices(input, fresh);
    AddQueryDevices(input, fresh);
    list.swap(fresh);
    done = true;
  }
  // Returns a copy: a caller's list and its devices stay valid through a later refresh.
  return list;
}

DWORD StandardFormatsOf(const WaveDevice &device) {
  struct Entry {
    uint32_t rate;
    DWORD m08, s08, m16, s16;
  };
  static const Entry entries[] = {
      {11025, WAVE_FORMAT_1M08, WAVE_FORMAT_1S08, WAVE_FORMAT_1M16, WAVE_FORMAT_1S16},
      {22050, WAVE_FORMAT_2M08, WAVE_FORMAT_2S08, WAVE_FORMAT_2M16, WAVE_FORMAT_2S16},
      {44100, WAVE_FORMAT_4M08, WAVE_FORMAT_4S08, WAVE_FORMAT_4M16, WAVE_FORMAT_4S16},
      {48000, WAVE_FORMAT_48M08, WAVE_FORMAT_48S08, WAVE_FORMAT_48M16, WAVE_FORMAT_48S16},
      {96000, WAVE_FORMAT_96M08, WAVE_FORMAT_96S08, WAVE_FORMAT_96M16, WAVE_FORMAT_96S16},
  };
  DWORD bits = 0;
  // Asks the device about 5 rates x 2 channel counts x 2 sample sizes, 20 formats, and sets one
  // bit for each it accepts.
  for (const Entry &e : entries) {
    for (int channels = 1; channels <= 2; ++channels) {
      for (int sampleBits = 8; sampleBits <= 16; sampleBits += 8) {
        PcmFormat f;
        f.rate = e.rate;
        f.channels = uint16_t(channels);
        f.containerBits = f.validBits = uint16_t(sampleBits);
        f.blockAlign = uint16_t(channels * sampleBits / 8);
        if (device.Supports(f) != MMSYSERR_NOERROR) continue;
        bits |= sampleBits == 8 ? (channels == 1 ? e.m08 : e.s08) : (channels == 1 ? e.m16 : e.s16);
      }
    }
  }
  return bits;
}

}  // namespace w32mm
