// The whole program of one WZ-DM35 as the plug-in keeps it: the 430-byte
// image the unit reads and writes (header, two input blocks, four output
// blocks), its value tables, the six configurations and the defaults.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ramsa {

constexpr size_t kImageSize = 430;
constexpr int kChannels = 6;  // 0, 1 inputs A and B; 2..5 outputs 1..4
constexpr int kInputs = 2;
constexpr int kOutputs = 4;
constexpr int kGraphicBands = 27;
constexpr int kParametricBands = 10;
constexpr int kOutputBands = 8;
constexpr int kConfigurations = 6;
constexpr int kMemories = 16;

// Header.
constexpr size_t kConfiguration = 1, kRouting = 4, kDeviceText = 5, kDeviceTextSize = 8;
constexpr size_t kInputLink = 19, kOutputLink = 20, kInputMode = 21, kMonoMix = 22, kMute = 24, kGraphicCursor = 29;
// Input block (input c at InputAt(c)).
constexpr size_t kInputLevel = 0, kSendLevel = 1, kInputDelay = 5, kOutputDelays = 8, kInputHighPass = 20,
                 kGraphicGain = 21, kInputEqOn = 22, kGraphicQ = 23, kGraphicBand = 24, kParametricBand = 51,
                 kInputCompressor = 91;
// Output block (output k at OutputAt(k)).
constexpr size_t kOutputDelay = 0, kOutputCompressor = 3, kGateOn = 8, kGateLevel = 9, kGateRelease = 10,
                 kHighPass = 11, kLowPass = 12, kHighPassShape = 13, kLowPassShape = 14, kOutputLevel = 15,
                 kPhase = 16, kOutputEqOn = 17, kOutputBand = 18;
// Within a compressor: on, threshold, ratio, attack, release.
constexpr size_t kCompOn = 0, kCompThreshold = 1, kCompRatio = 2, kCompAttack = 3, kCompRelease = 4;
// Within a band record (parametric input bands leave the first byte unused).
constexpr size_t kBandType = 0, kBandFreq = 1, kBandGain = 2, kBandQ = 3;

// Frequency indexes.
constexpr int kFreqIndexes = 251;
constexpr int kLowOff = 1, kHighOff = 249;
constexpr int kGainIndexes = 61, kQIndexes = 31, kLevelIndexes = 128, kZeroLevel = 115;
constexpr uint32_t kMaxInputDelay = 48000, kMaxOutputDelay = 14400;

constexpr size_t InputAt(int input) { return 32 + 96 * static_cast<size_t>(input); }
constexpr size_t OutputAt(int output) { return 224 + 50 * static_cast<size_t>(output); }
constexpr size_t GraphicBandAt(int input, int band) { return InputAt(input) + kGraphicBand + band; }
constexpr size_t ParametricBandAt(int input, int band) { return InputAt(input) + kParametricBand + 4 * band; }
constexpr size_t OutputBandAt(int output, int band) { return OutputAt(output) + kOutputBand + 4 * band; }
constexpr int GraphicBandIndex(int band) { return 8 * band + 27; }

// Tables: frequency index to Hz, Q index to Q, and the rest.
float FreqHz(int index);
float GainDb(int index);
float QValue(int index);
float GraphicQ(int index);
float LevelDb(int index);
float ThresholdDb(int index);
float Ratio(int index);
float AttackMs(int index);
float ReleaseMs(int index);
const char* BandTypeName(int type);
const char* ShapeName(int shape);
constexpr int kBandTypes = 7, kHighPassShapes = 12, kLowPassShapes = 24;
constexpr int kRatios = 6, kAttacks = 10, kReleases = 6, kThresholds = 81;

// Bandwidth in octaves and Q.
float OctavesToQ(float octaves);
float QToOctaves(float q);

struct RamsaImage {
  uint8_t bytes[kImageSize] = {};

  uint8_t& operator[](size_t offset) { return bytes[offset]; }
  uint8_t operator[](size_t offset) const { return bytes[offset]; }
  bool operator==(const RamsaImage& other) const;
  // 24-bit big-endian sample counts of the delays.
  uint32_t U24(size_t offset) const;
  void SetU24(size_t offset, uint32_t value);

  int Configuration() const { return bytes[kConfiguration]; }
  // Parametric inputs: configuration 2 or the input mode byte set.
  bool ParametricInputs() const { return bytes[kConfiguration] == 2 || bytes[kInputMode] == 1; }
  // Configurations 0 to 2 give the outputs crossover edges.
  bool OutputEdges() const { return bytes[kConfiguration] <= 2; }
  // The band count of a host channel (inputs 10 or 27; outputs by configuration).
  int FilterCount(int channel) const;
  // Bytes 5 on cleared and set to their defaults; configuration and routing kept.
  void SetDefaults();
};

}  // namespace ramsa
