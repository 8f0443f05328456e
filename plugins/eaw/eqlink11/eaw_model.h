// The EAW 8750 as the plug-in holds it: two inputs with six bands, eight
// outputs with crossover, five bands, delay, gain, polarity, mute, sources
// and limiter, and two global settings. Every value is the processor's own
// step number; the conversions turn them into Hz, dB, octaves and ms.
#pragma once

#include <cstdint>
#include <string>

namespace eaw {

constexpr int kInputs = 2;
constexpr int kOutputs = 8;
constexpr int kChannels = kInputs + kOutputs;  // 0, 1 inputs A, B; 2..9 outputs 1..8
constexpr int kInputBands = 6;
constexpr int kOutputBands = 5;
constexpr int kHighPass = 6;  // crossover handles of an output
constexpr int kLowPass = 7;

constexpr int kFreqMin = 11, kFreqMax = 254;
constexpr int kLowShelfFreqMax = 171;   // 2000 Hz
constexpr int kHighShelfFreqMin = 195;  // 4000 Hz
constexpr int kBandwidthMax = 78;
constexpr int kZeroGain = 8192;
constexpr int kBellGainMin = 7892, kShelfGainMin = 8042, kBandGainMax = 8342;
constexpr int kChannelGainMin = 7792, kChannelGainMax = 8312;
constexpr int kInputDelayMax = 14400, kOutputDelayMax = 961;
constexpr int kThresholdMin = 44, kThresholdMax = 84;
constexpr int kRatioMax = 125, kRatioStep = 14;
constexpr int kTimeFast = 42, kTimeMedium = 43, kTimeSlow = 86;
constexpr int kShapeMax = 7;
constexpr int kTypeMax = 4;

struct EawBand {
  uint16_t freq = 0;
  uint16_t bandwidth = 0;
  uint16_t gain = 0;
  uint8_t type = 0;  // 0 bell, 1/3 low shelf, 2/4 high shelf (6 or 12 dB)
  uint8_t pad = 0;
  bool operator==(const EawBand&) const = default;
};

struct EawInputChannel {
  uint32_t delay = 0;  // samples at 48 kHz
  EawBand bands[kInputBands];
  uint32_t eqActive = 1;
  uint16_t gain = kZeroGain;
  uint16_t pad = 0;
  uint32_t field2 = 0;  // sent to the processor, never read back
  uint16_t extraFreq1 = 0;
  uint16_t extraFreq2 = 0;
  bool operator==(const EawInputChannel&) const = default;
};

struct EawOutputChannel {
  uint8_t sources = 0;  // bit 0 input A, bit 1 input B
  uint8_t pad0[3] = {};
  uint32_t delay = 0;
  uint32_t polarity = 0;
  uint32_t mute = 0;
  uint16_t hpFreq = kFreqMin;
  uint8_t hpShape = kShapeMax;
  uint8_t pad1 = 0;
  uint16_t lpFreq = kFreqMax;
  uint8_t lpShape = kShapeMax;
  uint8_t pad2 = 0;
  EawBand bands[kOutputBands];
  uint32_t eqActive = 1;
  uint16_t threshold = kThresholdMax;
  uint16_t ratio = 127;
  uint16_t attack = kTimeFast;
  uint16_t release = kTimeMedium;
  uint32_t limiterActive = 0;
  uint16_t gain = kZeroGain;
  uint16_t pad3 = 0;
  bool operator==(const EawOutputChannel&) const = default;
};

struct EawModel {
  EawInputChannel inputs[kInputs];
  EawOutputChannel outputs[kOutputs];
  uint32_t limiterLink = 0;
  uint32_t secondGlobal = 0;
  bool operator==(const EawModel&) const = default;
};

// Record sizes as program files and reference images hold them.
constexpr size_t kBandSize = 8;
constexpr size_t kInputSize = 68;
constexpr size_t kOutputSize = 84;

void WriteInput(const EawInputChannel& input, uint8_t* bytes);
void ReadInput(const uint8_t* bytes, EawInputChannel* input);
void WriteOutput(const EawOutputChannel& output, uint8_t* bytes);
void ReadOutput(const uint8_t* bytes, EawOutputChannel* output);

void SetInputDefaults(EawInputChannel* input);
// output: 0..7 (outputs 1 to 4 take input A, 5 to 8 input B).
void SetOutputDefaults(EawOutputChannel* output, int index);
void SetDefaults(EawModel* model);
// Every field into the range the processor takes (values from files).
void ClampModel(EawModel* model);

bool IsInput(int channel);
bool IsOutput(int channel);
// 6 on an input, 5 on an output, 0 otherwise.
int FilterCount(int channel);
// "EQ %d", "High Pass", "Low Pass".
std::string FilterName(int handle);

// Conversions.
double IndexToFreq(int index);
double QOfIndex(int index);
double IndexToBandwidth(int index, double gainDb);
double IndexToGain(int index, int type);
double IndexToChannelGain(int index);
double DelaySamplesToMs(int samples, int channel);
int DelayMsToSamples(double ms, int channel);
int IndexToThreshold(int index);
std::string RatioText(int code);
std::string TimeText(int code);

// Ranges that depend on a band's type (handles 6 and 7 ignore it).
void FreqRange(int handle, int type, int* lo, int* hi);
int GainMin(int type);
int DelayMax(int channel);

// Nearest step to a physical value.
int FreqToIndex(double hz, int handle, int type);
int BandwidthToIndex(double octaves, double gainDb);
int GainToIndex(double db, int type);
int ChannelGainToIndex(double db);
int ThresholdToIndex(double db);

// What the setters keep of a code.
int ClampRatio(int code);
int ClampTime(int code);
// One step of an attack or release code: up is faster.
int StepTime(int code, bool up);
int StepRatio(int code, bool up);

// Crossover shape codes and the positions of the seven named shapes.
int ShapeToPosition(int code);
int PositionToShape(int position);
extern const char* const kShapeTexts[7];
extern const char* const kTypeTexts[5];

}  // namespace eaw
