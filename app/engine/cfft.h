// The FFT object: the forward real FFT unpacked into separate real and imaginary
// arrays, its inverse, and the conversion of bins to magnitude, level and power.
#pragma once

class CFft {
 public:
  CFft();

  // Forward real FFT of n samples in place: samples[k] and im[k] receive the real
  // and imaginary parts of bin k for k = 0 .. n/2. Unscaled: a sine of amplitude
  // A on bin k gives magnitude A·n/2. Returns 1.
  int Forward(double* samples, double* im, int n);
  // Inverse of Forward: re[0 .. n-1] receives the time signal, so that Inverse of
  // Forward(x) is x. im is used as scratch input only. Returns 1.
  int Inverse(double* re, double* im, int n);

  // Per bin P = re² + im². Unscaled: mag √P, dB 10·log10 P, power P. Scaled (the
  // FFT size is 2n - 2): levels relative to the full-scale FFT level plus the
  // calibration offset. Any of mag, dB, power may be null.
  void fftToMagnitudeDBAndPower(const double* re, const double* im, double* mag, double* dB,
                                double* power, int n, int scaled, int log);

  // Full-scale FFT level in dB for a bit depth; 0 when the work arrays cannot be had.
  float figureMaxFftDb(int bits);

  // The kit's packed in-place transforms and table releases for callers that use
  // the packed layout directly. The kit keeps the tables of every size it has
  // transformed until they are released.
  static void ForwardPacked(double* x, int order);
  static void InversePacked(double* x, int order);
  static void ReleaseForward(int order);
  static void ReleaseInverse(int order);
  // The complex transform in place on separate real and imaginary arrays of
  // 2^order values; the inverse returns the signal at the input's scale.
  static void ForwardComplex(double* re, double* im, int order);
  static void InverseComplex(double* re, double* im, int order);
  static void ReleaseComplex(int order);

  float maxFftDb;  // full-scale FFT level in dB
  float engDb;     // level offset of the amplitude calibration
};

// order = floor(log2 n).
int fftOrder(int n);
