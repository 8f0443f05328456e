// A, C and flat frequency weighting of levels.
#pragma once

enum WeightingCode { kWeightA = 0, kWeightC = 1, kWeightFlat = 2 };

// Linear amplitude factor of the weighting at f Hz, 1 at 1 kHz; any code other
// than A or C is flat.
double weightingGain(double f, int code);

// 10·log10 of the sum over bins 1 .. n-1 of (gain(i·binWidth)·mag[i])²; a zero
// sum gives the floor of safeLog10 (about -45 dB).
double weightedLevel(const double* mag, int code, double binWidth, int n);

// 10·log10 of the sum over n bands of (10^(level/20)·gain(freq))².
double weightedBandLevel(const double* levels, int code, const double* freqs, int n);
