// The processors' value tables: every value in the program image is an index
// into one of them. Nearest index: the first table value above v decides; a
// value exactly half-way between two entries takes the upper index. The
// gain scales are each layout's; the names below are the DMS 1's.
#pragma once

#include "program_layout.h"

namespace dms {

constexpr int kFreqLo = 1, kFreqHi = 200;
constexpr int kGainLo = 0, kGainHi = 60, kGainZero = 30;
constexpr int kBandwidthLo = 0, kBandwidthHi = 59;
constexpr int kOutputGainLo = 0, kOutputGainHi = 58, kOutputGainZero = 50;
constexpr int kEdgeLowerOff = 0, kEdgeUpperOff = 201;

// Frequencies of indexes 1 to top (200, or 206 where the scale goes on to 20 kHz).
float IndexToFreq(int index, int top = kFreqHi);
int FreqToIndex(float hz, int top = kFreqHi);
float IndexToBandwidth(int index);
int BandwidthToIndex(float octaves);
float IndexToGain(int index);
float IndexToOutputGain(int index);
int GainToIndex(float db);
int OutputGainToIndex(float db);

}  // namespace dms
