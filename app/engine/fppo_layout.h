// The layout of the fixed-points-per-octave analysis: 241 points in ten groups
// of 24, each group averaging the bins of one short FFT at the full rate, a
// quarter of it or a 32nd of it.
#pragma once

#include <cstdint>

constexpr int kFppoPoints = 241;
constexpr int kFppoGroups = 10;
constexpr int kFppoFrameSamples = 32768;

struct FppoGroup {
  int32_t n = 0;           // points in the group: 24
  int32_t counts[24] = {};  // FFT bins averaged into each point
  int32_t start = 0;       // first FFT bin of the group
  int32_t index = 0;       // output index of the group's first point
  int32_t rate = 0;        // sample rate of the FFT
  int32_t fftSize = 0;     // 256, 512 or 1024
};

struct FppoLayout {
  FppoGroup groups[kFppoGroups];  // 0 lowest .. 9 highest
};

// Builds the ten groups and the 241 point frequencies of sample rate rate.
void buildFppoLayout(FppoLayout* layout, double* freqs, int rate);
