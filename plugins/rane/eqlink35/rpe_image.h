// The RPE 228's working program of one channel, as the unit reads and writes
// it whole: 34 bytes, the gains of the 28 bands (signed, half-dB steps), the
// input and output levels (signed dB), mute, the low and high cut (0 off,
// else a step of 10 Hz or 1 kHz) and bypass. The filter handles the host sees:
// the bands 0..27 and the two cuts as edges, 28 low and 29 high.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rpe {

constexpr int kBands = 28;
constexpr size_t kImageSize = 34;
constexpr int kInputLevel = 28, kOutputLevel = 29, kMute = 30, kLowCut = 31, kHighCut = 32, kBypass = 33;
constexpr int kLowCutHandle = 28, kHighCutHandle = 29;
constexpr int kGainMin = -20, kGainMax = 20;
constexpr int kLevelMin = -12, kLevelMax = 12;
constexpr int kCutMin = 1, kCutMax = 20;
constexpr int kMemories = 16;
// The gain and bandwidth the host is told for a cut: an edge, rolling off.
constexpr float kEdgeGain = -24.0f, kEdgeBandwidth = -1237.0f;
constexpr float kBandBandwidth = 0.33f;

using Image = std::array<uint8_t, kImageSize>;

// Every band and level at 0 dB, mute, both cuts and bypass off.
Image DefaultImage();
// Whether every byte lies in its range (gains, levels, cut indices).
bool ImageInRange(const uint8_t* bytes);

float BandFrequency(int band);
int SignedAt(const Image& image, int byte);
void SetSigned(Image& image, int byte, int value);
float GainOfIndex(int index);
float LowCutFrequency(int index);
float HighCutFrequency(int index);

// The nearest index of a value: half-way values go to the higher gain, level or frequency.
int GainToIndex(float db);
int LevelToIndex(float db);
int LowCutToIndex(float hz);
int HighCutToIndex(float hz);

bool IsHandle(int handle);
bool LowCutOn(const Image& image);
bool HighCutOn(const Image& image);
// The cuts that are on: low, then high.
std::vector<int16_t> Edges(const Image& image);
// The panel's order: the bands upwards, then the high cut and the low cut when on.
int NextHandle(const Image& image, int handle);
int PreviousHandle(const Image& image, int handle);

}  // namespace rpe
