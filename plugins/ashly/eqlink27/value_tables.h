// The values the record bytes stand for, and back: frequencies, gains,
// bandwidths, the channel gain, the limiter codes and the delay. Every
// value-to-index search takes the nearest index of its range, half-way
// between two entries the upper one.
#pragma once

#include <string>

#include "channel_record.h"

namespace ashly {

constexpr float kOff = -1234.0f;  // an edge switched off, a channel gain of -INF
constexpr int kGraphicGainZero = 64, kBellGainZero = 40, kShelfGainZero = 30;
constexpr int kPanelGainOff = 4, kPanelGainZero = 64, kPanelGainHi = 124;
constexpr int kHighPassLo = 5, kHighPassHi = 113, kLowPassLo = 13, kLowPassHi = 124;
constexpr int kEdgeGap = 9;  // edges stay three quarters of an octave apart
constexpr int kShelfFreqHi = 87, kBellFreqHi = 240, kBandwidthHi = 33;
constexpr int kGraphicGainLo = 4, kGraphicGainHi = 124, kParamGainHi = 60;

float EdgeFreq(int index);
float BellFreq(int index);
float LowShelfFreq(int index);
float HighShelfFreq(int index);
float BandFreq(int band);
float GraphicGain(int index);
float BellGain(int index);
float ShelfGain(int index);
float Bandwidth(int index);  // octaves; clamped to the table
float PanelGain(int index);  // dB, kOff at index 4 or below

// The frequency and gain of an element's index (Element::None gives 0).
float IndexToFreq(Element element, int index);
float IndexToGain(Element element, int index);
// Nearest indices; an edge's kOff gives 0.
int FreqToIndex(Element element, float hz);
int GainToIndex(Element element, float db);
int BandwidthToIndex(float octaves);
int PanelGainToIndex(float db);

// Limiter: ratio text of a code by model, attack and release times of a code, codes of typed times.
std::string RatioText(int model, int code);
float AttackCodeToMs(int code);
float ReleaseCodeToMs(int code);
int AttackMsToCode(float ms);
int ReleaseMsToCode(float ms);

// Delay: samples at 48 kHz of a time in ms (not clamped) and back.
long DelayMsToSamples(double ms);
double DelaySamplesToMs(int samples);

}  // namespace ashly
