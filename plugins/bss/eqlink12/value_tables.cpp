#include "value_tables.h"

#include <cmath>

namespace dms {

namespace {

// 16000 x 2^((i - 39) / 20), rounded, for i = 0 to 39, with the processor's own 9188.
const int* BaseTable() {
  static int table[40];
  static bool made = false;
  if (!made) {
    for (int i = 0; i < 40; ++i) table[i] = static_cast<int>(std::lround(16000.0 * std::pow(2.0, (i - 39) / 20.0)));
    table[23] = 9188;
    made = true;
  }
  return table;
}

template <class Value>
int Nearest(float v, int lo, int hi, Value value) {
  int i = lo;
  while (i <= hi && !(value(i) > v)) ++i;
  if (i == lo) return lo;
  if (i > hi) return hi;
  return (v - value(i - 1) >= value(i) - v) ? i : i - 1;
}

}  // namespace

float IndexToFreq(int index) {
  if (index < 1) return 15.0f;
  if (index <= 4) return static_cast<float>(14 + index);
  if (index > 200) return 16000.0f;
  const int* t = BaseTable();
  if (index <= 40) return t[index - 1] / 256.0f;
  if (index <= 80) return t[index - 41] / 64.0f;
  if (index <= 120) return t[index - 81] / 16.0f;
  if (index <= 160) return t[index - 121] / 4.0f;
  return static_cast<float>(t[index - 161]);
}

float IndexToGain(int index) { return (index - kGainZero) * 0.5f; }
float IndexToBandwidth(int index) { return (index + 1) * 0.05f; }
float IndexToOutputGain(int index) { return (index - kOutputGainZero) * 0.5f; }

int FreqToIndex(float hz) { return Nearest(hz, kFreqLo, kFreqHi, IndexToFreq); }
int GainToIndex(float db) { return Nearest(db, kGainLo, kGainHi, IndexToGain); }
int BandwidthToIndex(float octaves) { return Nearest(octaves, kBandwidthLo, kBandwidthHi, IndexToBandwidth); }
int OutputGainToIndex(float db) { return Nearest(db, kOutputGainLo, kOutputGainHi, IndexToOutputGain); }

}  // namespace dms
