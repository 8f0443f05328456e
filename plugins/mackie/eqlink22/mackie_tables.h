// The DX8's value scales: one-byte indices to dB, Hz, octaves, ratios and
// milliseconds, and values back to the nearest index (a value half-way
// between two entries takes the upper one). Below a scale reads as its first
// entry, past it as its last.
#pragma once

namespace mackie {

constexpr int kGraphicBands = 31;
constexpr int kParametricBands = 5;
constexpr int kScaleTop = 255;       // gain, level, frequencies, bandwidth
constexpr int kGainFlat = 128;       // 0 dB on the gain scale (127 reads 0 dB too)
constexpr int kGainMiddle = 127;     // the reset value of bands and shelves
constexpr int kLevelOff = 0, kLevelUnity = 193;
constexpr int kWidthDefault = 64;    // 0.33 octave
constexpr int kThresholdTop = 236, kRatioTop = 87, kAttackTop = 172, kReleaseTop = 118, kMakeupTop = 200;
constexpr float kGraphicBandwidth = 0.333f;
constexpr float kLevelOffDb = -120.0f;

float GainFromIndex(int index);
float LevelFromIndex(int index);
float ParametricFreqFromIndex(int index);
float LowShelfFreqFromIndex(int index);
float HighShelfFreqFromIndex(int index);
float BandwidthFromIndex(int index);
float ThresholdFromIndex(int index);
float RatioFromIndex(int index);
float AttackFromIndex(int index);
float ReleaseFromIndex(int index);
float MakeupGainFromIndex(int index);
// The ISO third-octave centre of graphic band 0 to 30 (20 Hz to 20 kHz).
float GraphicBandFrequency(int band);

int GainToIndex(float db);
int LevelToIndex(float db);
int ParametricFreqToIndex(float hz);
int LowShelfFreqToIndex(float hz);
int HighShelfFreqToIndex(float hz);
int BandwidthToIndex(float octaves);
int ThresholdToIndex(float db);
int AttackToIndex(float ms);
int ReleaseToIndex(float ms);
int MakeupGainToIndex(float db);

}  // namespace mackie
