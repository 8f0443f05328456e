#pragma once

// (aRe + j·aIm) / (bRe + j·bIm). When |b|² is below 1e-6 the divisor becomes the
// mean of the neighbouring bins c and d; when that is also below 1e-6 the result
// is 1 + 0j.
void divideComplex(double aRe, double aIm, double bRe, double bIm, double cRe, double cIm,
                   double dRe, double dIm, double* outRe, double* outIm);
