// The 280 processor's value tables: every value in its program image is an
// index into one of them; a value from the host takes the nearest index (a
// value half-way between two entries takes the upper one).
#pragma once

#include <fine_gain.h>

namespace jbl {

constexpr int kFreqHi = 200, kEdgeOut = 201;
constexpr int kGainHi = 60, kGainZero = 30;
constexpr int kBandwidthHi = 59;
using plugin::FineGainToIndex;
using plugin::IndexToFineGain;
using plugin::kFineGainHi;
using plugin::kFineGainZero;
constexpr int kLimiterOff = 131;
constexpr int kPhaseHi = 36;
// The slopes of a crossover edge in dB per octave, by the image's slope index.
inline constexpr const char* kEdgeSlopes[3] = {"12", "18", "24"};

float IndexToFreq(int index);      // 0..200; above 200 the edge's "Out", 17000 Hz
float IndexToGain(int index);      // (index - 30) x 0.5 dB
float IndexToBandwidth(int index); // (index + 1) x 0.05 octave
float IndexToLimiter(int index);   // index x 0.2 - 10 dBu
int FreqToIndex(float hz);
int GainToIndex(float db);
int BandwidthToIndex(float octaves);

// Delays: the image's 16-bit count of 10.416649 us steps, in ms (cut to 1 us).
double ImageToDelayMs(int high, int low);
// The wire word of a delay: 10 us counts up to 81.91 ms, above that 100 us counts with bit 13 set.
int DelayToWire(double ms);

}  // namespace jbl
