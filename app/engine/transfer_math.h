// Per-bin computations of the transfer function: complex quotient, phase and its
// smoothing, unwrapping and group delay, magnitude smoothing, coherence blanking.
// Every function carries the no-data marker through: a no-data input bin gives a
// no-data output bin and never enters a sum.
#pragma once

// H = N / D per bin. A no-data N or D real part gives no-data H; a zero |D|²
// divides by 0.00001; a zero quotient becomes 1 + 0j.
void ComputeTransfer(const double* nRe, const double* nIm, const double* dRe, const double* dIm,
                     double* hRe, double* hIm, int n);

// atan2(im, re) in degrees.
void ComputePhase(const double* re, const double* im, double* phaseOut, int n);

// Span in bins of a smoothing type: 1 -> 3, 2 -> 5, 3 -> 7, 4 -> 9, other -> 0 (copy).
int smoothingSpan(int smoothingType);

// dst[k] for k = first .. last: mean of the valid src bins k - span/2 .. k + span/2
// that lie between 2 and maxIndex; no data when none qualifies.
void smoothSpan(const double* src, double* dst, int first, int last, int maxIndex, int span);
// Smoothing of n bins by the smoothing type (a copy for type 0 or unknown types).
void Smooth(const double* src, double* dst, int n, int smoothingType);
// Phase smoothing: cos and sin smoothed separately and recombined (degrees).
void SmoothPhase(const double* phaseIn, double* phaseOut, int n, int smoothingType);

// Unwraps a wrapped phase in degrees across valid bins.
void UnwrapPhase(const double* phaseIn, double* phaseOut, int n);

// Group delay in ms from the unwrapped phase in degrees over the bin frequencies
// x in Hz. A phase falling with frequency (a delayed measurement) gives a
// positive delay.
void ComputeGroupDelay(const double* x, const double* unwrapped, double* gdOut, int n);

// Bins whose coherence is no data or below the threshold become no data.
void BlankByCoherence(double* array, const double* coherence, double threshold, int n);

// Linear ratio u to the impedance of a device measured against a shunt of R ohms:
// R·u in the differential topology, else R·u / (1 - u). R below 0 counts as 0.
void ConvertToImpedance(double* values, int n, double shunt, bool differential);
