/*
 * Translates between stored indices and the frequencies or decibels they stand for. Frequencies
 * are looked up in fixed tables, gains are computed from a linear formula, and the reverse
 * functions choose a nearby index. Indices start at 1, so the table lookups subtract 1; a
 * frequency index out of range gives 0. The two edge tables run downwards and have their own
 * search, while the other conversions use NearestIndex over the forward functions.
 */
#include "kt_tables.h"

#include <nearest_index.h>

namespace kt {

namespace {

constexpr float kBands[kFaders] = {25,   31.5f, 40,   50,   63,   80,   100,  125,   160,   200,
                                   250,  315,   400,  500,  630,  800,  1000, 1250,  1600,  2000,
                                   2500, 3150,  4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
constexpr float kHighPass[kEdgeSteps] = {400, 315, 250, 200, 160, 125, 100, 80, 63, 50, 40, 31.5f, 25, 20};
constexpr float kLowPass[kEdgeSteps] = {31500, 25000, 20000, 16000, 12500, 10000, 8000,
                                        6300,  5000,  4000,  3150,  2500,  2000,  1600};
constexpr float kNotch[kNotchSteps] = {
    25,    26,    28,    30,    31,    33,    35,    37,    40,    42,    44,    47,    50,    53,    56,
    60,    63,    67,    71,    75,    80,    84,    89,    95,    100,   106,   111,   118,   125,   132,
    141,   150,   160,   168,   178,   189,   200,   212,   224,   238,   250,   267,   283,   300,   315,
    336,   356,   378,   400,   424,   449,   476,   500,   534,   566,   600,   630,   673,   713,   755,
    800,   848,   898,   951,   1000,  1060,  1110,  1180,  1250,  1320,  1410,  1500,  1600,  1680,  1780,
    1890,  2000,  2120,  2240,  2380,  2500,  2670,  2830,  3000,  3150,  3360,  3560,  3780,  4000,  4240,
    4490,  4760,  5000,  5340,  5660,  6000,  6300,  6730,  7130,  7550,  8000,  8480,  8980,  9510,  10000,
    10600, 11100, 11800, 12500, 13200, 14100, 15000, 16000, 16800, 17800, 18900, 20000};

// A table running from high to low frequency (index 1 the highest): the index nearest hz, ties to the
// higher frequency.
int DescendingToIndex(const float* table, float hz) {
  // Searching from the low-frequency end finds the closest entry above hz, and the answer is that
  // index or the next one.
  int above = 0;  // the highest index whose frequency is above hz
  for (int i = kEdgeSteps; i >= 1; --i)
    if (table[i - 1] > hz) {
      above = i;
      break;
    }
  // No entry lies above hz, so it is at or beyond the top frequency, which is index 1.
  if (above == 0) return 1;
  // Even the lowest frequency lies above hz; stopping here also keeps table[above] inside the
  // array.
  if (above == kEdgeSteps) return kEdgeSteps;
  // For a high-pass at 90 Hz, above is 7 (100 Hz) and the next entry is 80 Hz: 10 <= 10 keeps 7.
  // At exactly 100 Hz, above is 6 (125 Hz), and 25 <= 0 fails, giving 7.
  return table[above - 1] - hz <= hz - table[above] ? above : above + 1;
}

}  // namespace

float BandFreq(int fader) { return fader >= 0 && fader < kFaders ? kBands[fader] : 0.0f; }
float HighPassFreq(int index) { return index >= 1 && index <= kEdgeSteps ? kHighPass[index - 1] : 0.0f; }
float LowPassFreq(int index) { return index >= 1 && index <= kEdgeSteps ? kLowPass[index - 1] : 0.0f; }
float NotchFreq(int index) { return index >= 1 && index <= kNotchSteps ? kNotch[index - 1] : 0.0f; }
// The index is not checked here: 1 gives -12 dB, 25 gives 0 and 49 gives +12.
float FaderGain(int index) { return static_cast<float>((index - 1) * 0.5 - 12.0); }
float NotchDepth(int index) { return static_cast<float>(1 - index); }
float OutputGain(int index) { return index == 0 ? kMuteValue : static_cast<float>((index - 1) * 0.5 - 18.0); }

int HighPassToIndex(float hz) { return DescendingToIndex(kHighPass, hz); }
int LowPassToIndex(float hz) { return DescendingToIndex(kLowPass, hz); }
int NotchToIndex(float hz) { return plugin::NearestIndex(hz, 1, kNotchSteps, NotchFreq); }
int FaderToIndex(float db) { return plugin::NearestIndex(db, 1, kFaderSteps, FaderGain); }
// Depths fall with the index: searched on their negatives, ties go to the deeper index.
int DepthToIndex(float db) {
  // Negating both sides makes the values rise with the index: -3 dB is searched as 3 and found at
  // index 4.
  return plugin::NearestIndex(-db, 1, kDepthSteps, [](int i) { return -NotchDepth(i); });
}
int OutputGainToIndex(float db) {
  // Anything below -18 dB becomes mute, so kMuteValue converts back to index 0, while exactly -18
  // stays at index 1.
  return db < OutputGain(1) ? 0 : plugin::NearestIndex(db, 1, kOutputSteps, OutputGain);
}

}  // namespace kt
