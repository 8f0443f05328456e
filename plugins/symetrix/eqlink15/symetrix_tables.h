// The 9022's value tables: device indexes to Hz, dB, octaves, milliseconds
// and back (the nearest index, ties going up), and the texts of slopes,
// knees and ratios.
#pragma once

#include <cstdint>
#include <string>

namespace symetrix {

constexpr int kGraphicBands = 31;
constexpr int kParametricBands = 10;
constexpr int kGraphicGainTop = 60, kGraphicGainFlat = 30;
constexpr int kLevelTop = 80, kLevelFlat = 40;
constexpr int kParametricGainTop = 121, kParametricGainFlat = 97;
constexpr int kThresholdLow = 100, kThresholdTop = 200;
constexpr int kRatioTop = 39;
constexpr int kAttackLow = 10, kAttackTop = 74;
constexpr int kReleaseLow = 59, kReleaseTop = 82;
constexpr int kBandwidthTop = 39;
constexpr int kQLow = 6, kQTop = 12;
constexpr int kFrequencyTop = 100;
constexpr int kSplitLow = 23, kSplitTop = 86;
constexpr uint32_t kMaxDelaySamples = 65536;

float GraphicGainFromIndex(int index);
float LevelFromIndex(int index);
float ParametricGainFromIndex(int index);
float ThresholdFromIndex(int index);
float RatioFromIndex(int index);
float AttackFromIndex(int index);
float ReleaseFromIndex(int index);
float BandwidthFromIndex(int index);
float GraphicQFromIndex(int index);
// The frequency table; with the split-band flag the index is held to the band-split range.
float FrequencyFromIndex(int index, bool splitBand = false);
// The centre of graphic band 0 to 30.
float GraphicBandFrequency(int band);
double DelayMsFromSamples(uint32_t samples);

int GraphicGainToIndex(float dB);
int LevelToIndex(float dB);
int ParametricGainToIndex(float dB);
int ThresholdToIndex(float dB);
int AttackToIndex(float ms);
int ReleaseToIndex(float ms);
int BandwidthToIndex(float octaves);
int GraphicQToIndex(float q);
int FrequencyToIndex(float hz, bool splitBand = false);
uint32_t DelayMsToSamples(double ms);

// The bandwidth in octaves of a graphic band of quality q, and the quality of a bandwidth.
float OctavesOfQ(float q);
float QOfOctaves(float octaves);

std::string FormatRatio(int index);
std::string FormatKnee(int knee);
std::string FormatSlope(int slope);

}  // namespace symetrix
