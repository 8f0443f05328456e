/*
 * Converts between the program image's integer indexes and real units. The ToIndex functions
 * search the matching forward function, so changing a forward formula also moves its inverse.
 */
#include "value_tables.h"

#include <bss_frequency_grid.h>
#include <nearest_index.h>

namespace jbl {

float IndexToFreq(int index) {
  if (index < 0) index = 0;
  if (index <= 4) return static_cast<float>(14 + index);
  if (index > kFreqHi) return 17000.0f;
  return bss::GridFrequency(index);
}

float IndexToGain(int index) { return (index - kGainZero) * 0.5f; }
float IndexToBandwidth(int index) { return (index + 1) * 0.05f; }
float IndexToLimiter(int index) { return static_cast<float>(index * 0.2 - 10.0); }

int FreqToIndex(float hz) { return plugin::NearestIndex(hz, 0, kFreqHi, IndexToFreq); }
int GainToIndex(float db) { return plugin::NearestIndex(db, 0, kGainHi, IndexToGain); }
int BandwidthToIndex(float octaves) { return plugin::NearestIndex(octaves, 0, kBandwidthHi, IndexToBandwidth); }

// The cast drops the part below 1 us: count 57600 is 599998.98 us and gives 599.998 ms.
double ImageToDelayMs(int high, int low) {
  return static_cast<int>((high * 256 + low) * 0.010416649 * 1000) * 0.001;
}

// 100 ms makes 10000 counts, above 0x1FFF, so it goes out as 1000 | 0x2000 = 9192.
int DelayToWire(double ms) {
  const int v = static_cast<int>(ms * 100 + 0.5);
  if ((v & 0xFFFF) <= 0x1FFF) return v;
  return (static_cast<int>(ms * 0.1 * 100 + 0.5) & 0x1FFF) | 0x2000;
}

}  // namespace jbl
