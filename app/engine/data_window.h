// Data windows and the time window of the transfer function.
#pragma once

enum WindowType {
  kWindowNone = 0,
  kWindowHamming = 1,
  kWindowHanning = 2,
  kWindowBlackman = 3,
  kWindowBlackmanHarris = 4,
  kWindowParzen = 5,
  kWindowWelch = 6,
  kWindowMaxFlatTop = 7,
  kWindowTaper = 8,  // internal: the taper of the time window
};

// Fills n values of a window of the given type; unknown types give all ones.
void set1WindowValues(double* array, int n, int type);

// Time-window length in samples: rate × half length in ms × 0.002, truncated, at
// most fftSize.
int timeWindowSamples(unsigned rate, double halfLengthMs, int fftSize);

// Builds the time window of fftSize values from a taper of c samples: 1 at time 0,
// falling to 0 at +c/2, 0 in the middle, rising again over the last c/2 samples.
// scratch holds fftSize values.
void buildTimeWindow(double* timeWindow, double* scratch, int fftSize, int c);
