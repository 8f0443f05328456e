// The graphic equalizer's value tables: fader gains, high-pass and low-pass
// frequencies (listed from high to low frequency), notch frequencies and
// depths, output gains. Every value is kept as its index; a value becomes the
// index of the nearest table entry.
#pragma once

namespace kt {

constexpr int kFaders = 30;
constexpr int kFaderSteps = 49;   // indices 1..49, -12 to +12 dB
constexpr int kEdgeSteps = 14;    // indices 1..14
constexpr int kNotchSteps = 117;  // indices 1..117
constexpr int kDepthSteps = 13;   // indices 1..13, 0 to -12 dB
constexpr int kOutputSteps = 49;  // indices 1..49, -18 to +6 dB; 0 mute
constexpr int kZeroFader = 25;
constexpr float kMuteValue = -1234.0f;

float BandFreq(int fader);  // fader 0..29
float HighPassFreq(int index);
float LowPassFreq(int index);
float NotchFreq(int index);
float FaderGain(int index);
float NotchDepth(int index);
float OutputGain(int index);  // 0: mute

int HighPassToIndex(float hz);
int LowPassToIndex(float hz);
int NotchToIndex(float hz);
int FaderToIndex(float db);
int DepthToIndex(float db);
int OutputGainToIndex(float db);

}  // namespace kt
