// The generator's test signals as arrays of sample values (codes of the
// output's bit depth, not yet limited or converted): periodic pink and red
// noise and logarithmic sweeps whose period is one analysis frame, a sine and
// the sum of two sines.
#pragma once

#include <cstdint>

// The peak amplitude of a level in dB relative to the magnitude of the most
// negative code of a bit depth (fullScaleDb).
double generatorAmplitude(double levelDb, int validBits);

// The periodic signals are built by one inverse FFT of `period` points, which
// must be a power of two of at least 4; any other period gives false and
// leaves x untouched. x receives period values whose largest magnitude is
// `amplitude`. Bins 0 and period/2 are empty; bin k has the magnitude 1/√k
// (pink), times √(1000 / (k + 1000)) for red.
//
// Noise: the phases 2πk/B (B = period/2 + 1) in an order shuffled by a
// generator seeded with `seed`.
bool buildPeriodicNoise(double* x, int period, bool pink, double amplitude, uint32_t seed);
// Sweep: phase π/2 at bin 0, then falling by 2π·ln k / ln B from bin to bin.
bool buildPeriodicSweep(double* x, int period, bool pink, double amplitude);

// frames values of amplitude · sin(2π f n / rate).
void buildTone(double* x, int frames, double rate, double frequency, double amplitude);
// frames values of a2 · sin(2π f2 n / rate) + a1 · sin(2π f1 n / rate).
void buildTwoTone(double* x, int frames, double rate, double f1, double a1, double f2, double a2);

// Whether n is a power of two of at least 4 (a length the periodic signals can have).
bool isPeriodicLength(long n);
