/*
 * Divides by multiplying with the divisor's conjugate, replacing a divisor too small to use.
 */
#include "divide_complex.h"

namespace {
bool vanishes(double e) { return e > -1e-6 && e < 1e-6; }
}  // namespace

void divideComplex(double aRe, double aIm, double bRe, double bIm, double cRe, double cIm,
                   double dRe, double dIm, double* outRe, double* outIm) {
  double e = bRe * bRe + bIm * bIm;
  if (vanishes(e)) {
    // Real and imaginary parts are averaged separately, so opposite neighbours cancel and lead to
    // the fixed result.
    bRe = (cRe + dRe) / 2;
    bIm = (cIm + dIm) / 2;
    e = bRe * bRe + bIm * bIm;
    if (vanishes(e)) {
      *outRe = 1.0;
      *outIm = 0.0;
      return;
    }
  }
  *outRe = (aRe * bRe + aIm * bIm) / e;
  *outIm = (aIm * bRe - aRe * bIm) / e;
}
