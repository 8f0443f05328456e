// Conversions between the host's values (Hz, dB, octaves, ms, dBu) and the
// White equalizer's own, the ISO centre frequencies of its graphic bands, its
// crossover shapes and the 1/24-octave frequency steps.
#pragma once

namespace white {

// Adds 0.5 and truncates toward zero.
int Round(double value);
// dB on the 0.1 dB grid.
double OnDbGrid(double db);

int ClampFreq(int hz);
double BandwidthToQ(double octaves);
double QToBandwidth(double q);
// The Q value (10 x Q, 1..1000) of a bandwidth, and back.
int BandwidthToQIndex(double octaves);
double QIndexToBandwidth(int qValue);
// A filter gain for kind (3, 4 shelves; 6 graphic; others stored as factor - 1).
float GainToDevice(double db, int kind);
double GainFromDevice(float value, int kind);
// Channel gains: 0..+24 dB for the inputs (and negative channels), -80..+24 dB otherwise.
float ChannelGainToLinear(double db, int channel);
double ChannelGainToDb(float factor, int channel);
int DelayMsToSamples(double ms);
double DelaySamplesToMs(int samples);
// Limiter thresholds: 1.0 is +22 dBu, -40 dBu at the lowest.
float ThresholdToLinear(double dbu);
double ThresholdToDbu(float factor);
// The first ISO centre of spacing (0 1/6, 1 1/3, 2 2/3, 3 one octave) at or above hz; 100000 when none.
int NextIsoCenter(int hz, int spacing);
// Crossover shapes: index 1..13 of the shape list for (order, family); 0 for none.
int CrossoverShapeToIndex(int order, int family);
void CrossoverShapeFromIndex(int index, int* order, int* family);
// One 1/24-octave frequency step (single hertz below 35 Hz), within 20..20000.
int StepFrequency(int hz, bool up);

}  // namespace white
