// The equalizer's value tables: each filter frequency, bandwidth and gain
// and each output gain is an index into one of them. A value becomes the
// index of the nearest entry (half-way goes up); on the two gain tables
// anything below the lowest real step is the notch or the mute.
#pragma once

namespace varicurve {

constexpr int kFreqSteps = 210;      // 20.67 Hz to 20016 Hz
constexpr int kBandwidthSteps = 20;  // 0.1 to 2.0 octaves
constexpr int kGainSteps = 62;       // notch, then -15 to +15 dB
constexpr int kOutputSteps = 50;     // mute, then -12 to +12 dB
constexpr int kZeroGain = 31;
constexpr int kZeroOutput = 25;
constexpr float kNotchValue = -1235.0f;
constexpr float kMuteValue = -1234.0f;

float FreqOf(int index);
float BandwidthOf(int index);
float GainOf(int index);
float OutputGainOf(int index);

int FreqToIndex(float hz);
int BandwidthToIndex(float octaves);
int GainToIndex(float db);
int OutputGainToIndex(float db);

}  // namespace varicurve
