// Linear-phase FIR low-pass filters and decimation for the banded analysis and
// the delay locator.
#pragma once

#include <vector>

struct DecimationFilter {
  int taps = 0;
  std::vector<double> h;  // symmetric coefficients, DC gain 1
};

// The two filters of a sample rate: first (by 4, at the full rate) and second
// (by 8, at a quarter of the rate). 48000 and 96000 have their own pair, any
// other rate takes the 44100 pair: 48/96, 64/112 and 128/192 taps.
const DecimationFilter& firstDecimator(unsigned rate);
const DecimationFilter& secondDecimator(unsigned rate);

// Decimates n samples by step: output m = sum over k of h[k]·src[T/2 - 1 + m·step - k],
// the filter's delay compensated; at the ends of src the sum keeps only the
// taps that stay inside it. Returns the n / step samples written.
int firDecimate(const double* src, double* dst, int n, const DecimationFilter& filter, int step);

// The outputs from .. to - 1 of firDecimate over the same src, n and step, into
// dst[from] .. dst[to - 1]; each sums its products in the same order, so that
// the values are those of a whole run to the last bit.
void firDecimateRange(const double* src, double* dst, int n, const DecimationFilter& filter, int step, int from,
                      int to);

// The same with progress reports: 0 at the start, then output index × 100 / (n / step).
typedef void (*DecimateProgress)(void* context, int percent);
int firDecimateWithProgress(const double* src, double* dst, int n, const DecimationFilter& filter, int step,
                            DecimateProgress progress, void* context);
