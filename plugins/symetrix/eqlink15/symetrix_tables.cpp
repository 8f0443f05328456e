/*
 * Converts between the indexes the device uses and the values people read, in both directions. The
 * FromIndex functions first hold an index to its range, so a stray one yields an end value instead
 * of a read outside a table. The ToIndex functions search the same values for the nearest, so a
 * shown value leads back to an index that has it. Nothing here keeps state.
 */
#include "symetrix_tables.h"

#include <nearest_index.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace symetrix {
namespace {

// Index 23 is 100 Hz and 86 is 8000 Hz, the ends of the split range. The values must stay
// ascending for the clamp in FrequencyToIndex to give the nearest allowed one.
const float kFrequencies[kFrequencyTop + 1] = {
    20,    21.5f, 23.2f, 25,    27,    29.2f, 31.5f, 33.4f, 35.5f, 37.7f, 40,    43.1f, 46.4f, 50,    54,
    58.3f, 63,    66.9f, 71,    75.4f, 80,    86.2f, 92.8f, 100,   108,   116,   125,   133,   141,   150,
    160,   172,   186,   200,   215,   232,   250,   270,   292,   315,   334,   355,   377,   400,   431,
    464,   500,   540,   583,   630,   669,   710,   754,   800,   862,   928,   1000,  1077,  1160,  1250,
    1330,  1414,  1504,  1600,  1724,  1857,  2000,  2154,  2321,  2500,  2649,  2806,  2973,  3150,  3411,
    3694,  4000,  4309,  4642,  5000,  5297,  5612,  5946,  6300,  6822,  7388,  8000,  8618,  9283,  10000,
    10772, 11604, 12500, 13296, 14142, 15042, 16000, 16918, 17889, 18915, 20000};

const float kGraphicCentres[kGraphicBands] = {20,   25,   31.5f, 40,   50,   63,   80,   100,  125,  160,  200,
                                               250,  315,  400,   500,  630,  800,  1000, 1250, 1600, 2000, 2500,
                                               3150, 4000, 5000,  6300, 8000, 10000, 12500, 16000, 20000};

const float kReleases[kReleaseTop - kReleaseLow + 1] = {150, 170, 180,  190,  200,  210,  220,  230,
                                                        240, 250, 350,  450,  550,  650,  750,  850,
                                                        950, 1050, 1300, 1550, 1800, 2050, 2300, 2550};

int Clamp(int index, int lo, int hi) { return std::clamp(index, lo, hi); }

}  // namespace

float GraphicGainFromIndex(int index) { return -15.0f + 0.5f * Clamp(index, 0, kGraphicGainTop); }
float LevelFromIndex(int index) { return -20.0f + 0.5f * Clamp(index, 0, kLevelTop); }

float ParametricGainFromIndex(int index) {
  index = Clamp(index, 0, kParametricGainTop);
  // Indexes 0 to 8 run from -49.5 to -45.5 dB, and 9 goes on at -44.0. 34 gives -31.5, while 35
  // and 36 both give -30.5.
  if (index <= 8) return -49.5f + 0.5f * index;
  if (index == 35) return -30.5f;
  return -48.5f + 0.5f * index;
}

float ThresholdFromIndex(int index) { return -100.0f + 0.5f * Clamp(index, kThresholdLow, kThresholdTop); }

float RatioFromIndex(int index) {
  index = Clamp(index, 0, kRatioTop);
  // Steps of 0.2 reach 6.0 at index 25, then whole ratios follow: 26 is 7 and 39 is 20.
  return index <= 25 ? 1.0f + 0.2f * index : static_cast<float>(index - 19);
}

float AttackFromIndex(int index) {
  index = Clamp(index, kAttackLow, kAttackTop);
  // Steps of 1 ms run from 1 at index 10 to 50 at 59, then steps of 10 ms from 60 at 60 to 200 at
  // 74.
  return index <= 59 ? static_cast<float>(index - 9) : 10.0f * (index - 54);
}

float ReleaseFromIndex(int index) { return kReleases[Clamp(index, kReleaseLow, kReleaseTop) - kReleaseLow]; }

float BandwidthFromIndex(int index) {
  index = Clamp(index, 0, kBandwidthTop);
  // Steps of 0.005 octave reach 0.1 at index 10, then tenths run from 0.2 at 11 to 3.0 at 39.
  return index <= 10 ? 0.05f + 0.005f * index : 0.1f * (index - 9);
}

float GraphicQFromIndex(int index) { return 4.0f + 0.5f * (Clamp(index, kQLow, kQTop) - kQLow); }

float FrequencyFromIndex(int index, bool splitBand) {
  return splitBand ? kFrequencies[Clamp(index, kSplitLow, kSplitTop)] : kFrequencies[Clamp(index, 0, kFrequencyTop)];
}

float GraphicBandFrequency(int band) { return kGraphicCentres[Clamp(band, 0, kGraphicBands - 1)]; }

double DelayMsFromSamples(uint32_t samples) {
  const uint64_t s = std::min<uint32_t>(samples, kMaxDelaySamples);
  // Counts hundredths of a millisecond at 48 samples per millisecond; adding one before halving
  // rounds to the nearest. One sample gives 200 / 48 = 4, then 5 / 2 = 2, so 0.02 ms.
  return static_cast<double>((200 * s / 48 + 1) / 2) * 0.01;
}

int GraphicGainToIndex(float dB) { return plugin::NearestIndex(dB, 0, kGraphicGainTop, GraphicGainFromIndex); }
int LevelToIndex(float dB) { return plugin::NearestIndex(dB, 0, kLevelTop, LevelFromIndex); }
int ParametricGainToIndex(float dB) {
  return plugin::NearestIndex(dB, 0, kParametricGainTop, ParametricGainFromIndex);
}
int ThresholdToIndex(float dB) { return plugin::NearestIndex(dB, kThresholdLow, kThresholdTop, ThresholdFromIndex); }
int AttackToIndex(float ms) { return plugin::NearestIndex(ms, kAttackLow, kAttackTop, AttackFromIndex); }
int ReleaseToIndex(float ms) { return plugin::NearestIndex(ms, kReleaseLow, kReleaseTop, ReleaseFromIndex); }
int BandwidthToIndex(float octaves) { return plugin::NearestIndex(octaves, 0, kBandwidthTop, BandwidthFromIndex); }
int GraphicQToIndex(float q) { return plugin::NearestIndex(q, kQLow, kQTop, GraphicQFromIndex); }

int FrequencyToIndex(float hz, bool splitBand) {
  const int index = plugin::NearestIndex(hz, 0, kFrequencyTop, [](int i) { return kFrequencies[i]; });
  // The search covers the whole table before the clamp: 50 Hz finds index 13, which becomes 23, or
  // 100 Hz.
  return splitBand ? Clamp(index, kSplitLow, kSplitTop) : index;
}

uint32_t DelayMsToSamples(double ms) {
  // Limiting first keeps negative and huge numbers away from the cast. 2000 ms is still 96000
  // samples, hence the second limit.
  ms = std::clamp(ms, 0.0, 2000.0);
  return std::min<uint32_t>(static_cast<uint32_t>(std::floor(48.0 * ms + 0.5)), kMaxDelaySamples);
}

// q must not be 0, as its square divides. A q of 4 gives about 0.36 octave, which QOfOctaves turns
// back into 4.
float OctavesOfQ(float q) {
  const double x = 1.0 + 1.0 / (2.0 * q * q);
  return static_cast<float>(std::log2(x + std::sqrt(x * x - 1.0)));
}

// octaves must be above 0, as p - 1 divides; one octave gives about 1.41.
float QOfOctaves(float octaves) {
  const double p = std::pow(2.0, octaves);
  return static_cast<float>(std::sqrt(p) / (p - 1.0));
}

std::string FormatRatio(int index) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f:1", RatioFromIndex(index));
  return text;
}

std::string FormatKnee(int knee) { return knee <= 0 ? "Hard" : knee == 1 ? "Medium" : "Soft"; }
std::string FormatSlope(int slope) { return slope != 0 ? "24" : "12"; }

}  // namespace symetrix
