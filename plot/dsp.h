// The transforms behind the exported signal-processing helpers.
#pragma once

namespace tqchart {

// Whether n is a power of two of at least `least`.
bool IsPowerOfTwo(int n, int least);
// In-place transform of n complex values (n a power of two): forward
// X[k] = sum x[m] e^(+j 2 pi k m / n) unscaled, inverse with 1/n and the
// opposite sign. False when scratch memory cannot be had.
bool ComplexTransform(double* re, double* im, int n, bool inverse);

}  // namespace tqchart
