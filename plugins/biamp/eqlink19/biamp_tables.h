// The Advantage MSP's value codes and their readings: filter frequency,
// bandwidth and gain, the graphic bands, input and output gain, dynamics
// thresholds, matrix gain and delay. A value becomes the code of the nearest
// reading (exactly half-way takes the code further along the table);
// codes outside a range read as the nearest end.
#pragma once

#include <cstdint>

namespace biamp {

constexpr int kFreqLow = 16, kFreqTop = 496;
constexpr int kBandwidthLow = 1, kBandwidthTop = 192;
constexpr int kGainLow = -216;
constexpr int kDelayTop = 65215;
constexpr int kThresholdLow = 6, kThresholdTop = 84;
constexpr int kInputGainTop = 20, kOutputGainTop = 31;
constexpr int kMatrixTop = 40, kMatrixOff = 127;

float FrequencyOfCode(int code);
int FrequencyToCode(float hz);
float BandwidthOfCode(int code);
int BandwidthToCode(float octaves);
float GainOfCode(int code);
// The largest and smallest gain code of a filter type (graphic bands go higher, the CD horn only boosts).
int GainTop(int type);
int GainBottom(int type);
int GainToCode(float db, int type);
// ISO centre of graphic band 0..27.
float GraphicBandCentre(int band);

float InputGainOfCode(int code);
int InputGainToCode(float db);
float OutputGainOfCode(int code);
int OutputGainToCode(float db);
float ThresholdOfCode(int code);
int ThresholdToCode(float dbu);
float MatrixGainOfCode(int code);
int MatrixGainToCode(float db);
double DelayOfCode(int code);
int DelayToCode(double ms);

}  // namespace biamp
