#include "value_tables.h"

#include <bss_frequency_grid.h>
#include <nearest_index.h>

namespace dms {

float IndexToFreq(int index) {
  if (index < 1) return 15.0f;
  if (index <= 4) return static_cast<float>(14 + index);
  if (index > 200) return 16000.0f;
  return bss::GridFrequency(index);
}

float IndexToGain(int index) { return (index - kGainZero) * 0.5f; }
float IndexToBandwidth(int index) { return (index + 1) * 0.05f; }
float IndexToOutputGain(int index) { return (index - kOutputGainZero) * 0.5f; }

int FreqToIndex(float hz) { return plugin::NearestIndex(hz, kFreqLo, kFreqHi, IndexToFreq); }
int GainToIndex(float db) { return plugin::NearestIndex(db, kGainLo, kGainHi, IndexToGain); }
int BandwidthToIndex(float octaves) { return plugin::NearestIndex(octaves, kBandwidthLo, kBandwidthHi, IndexToBandwidth); }
int OutputGainToIndex(float db) { return plugin::NearestIndex(db, kOutputGainLo, kOutputGainHi, IndexToOutputGain); }

}  // namespace dms
