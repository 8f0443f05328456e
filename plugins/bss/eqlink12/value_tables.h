// The processor's value tables: every value in the program image is an index
// into one of them. Nearest index: the first table value above v decides; a
// value exactly half-way between two entries takes the upper index.
#pragma once

namespace dms {

constexpr int kFreqLo = 1, kFreqHi = 200;
constexpr int kGainLo = 0, kGainHi = 60, kGainZero = 30;
constexpr int kBandwidthLo = 0, kBandwidthHi = 59;
constexpr int kOutputGainLo = 0, kOutputGainHi = 58, kOutputGainZero = 50;
constexpr int kEdgeLowerOff = 0, kEdgeUpperOff = 201;

float IndexToFreq(int index);
float IndexToGain(int index);
float IndexToBandwidth(int index);
float IndexToOutputGain(int index);
int FreqToIndex(float hz);
int GainToIndex(float db);
int BandwidthToIndex(float octaves);
int OutputGainToIndex(float db);

}  // namespace dms
