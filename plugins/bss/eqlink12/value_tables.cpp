/*
 * Converts frequencies, bandwidths and gains to table indexes and back. The index-to-value
 * functions define the frequency and bandwidth scales, and the reverse functions search those same
 * functions, so changing a formula moves both directions together. Gains are left to the scales in
 * kDmsLayout.
 */
#include "value_tables.h"

#include <bss_frequency_grid.h>
#include <nearest_index.h>

namespace dms {

float IndexToFreq(int index, int top) {
  if (index < 1) return 15.0f;
  if (index <= 4) return static_cast<float>(14 + index);
  if (index <= 200) return bss::GridFrequency(index);
  // With the default top of 200, index 201 (kEdgeUpperOff) also reads as 16000 Hz.
  if (top <= 200) return 16000.0f;
  // Above 16 kHz: the first five steps of the next octave, then 20 kHz.
  if (index <= 205) return bss::GridFrequency(index - 40) * 1000.0f / 256.0f;
  return 20000.0f;
}

int FreqToIndex(float hz, int top) {
  return plugin::NearestIndex(hz, kFreqLo, top, [top](int i) { return IndexToFreq(i, top); });
}

float IndexToBandwidth(int index) { return (index + 1) * 0.05f; }
int BandwidthToIndex(float octaves) { return plugin::NearestIndex(octaves, kBandwidthLo, kBandwidthHi, IndexToBandwidth); }

float IndexToGain(int index) { return kDmsLayout.gain.Value(index); }
float IndexToOutputGain(int index) { return kDmsLayout.outputGain.Value(index); }
int GainToIndex(float db) { return kDmsLayout.gain.Index(db); }
int OutputGainToIndex(float db) { return kDmsLayout.outputGain.Index(db); }

}  // namespace dms
