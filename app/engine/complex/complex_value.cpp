/*
 * Does each operation in long double and rounds to float once per component, so intermediate
 * products lose little.
 */
#include "complex_value.h"

#include <cmath>

using ext = long double;

CComplex CComplex::operator+(const CComplex& o) const {
  return CComplex(float(ext(re) + o.re), float(ext(im) + o.im));
}

CComplex CComplex::operator+(float x) const { return CComplex(float(ext(re) + x), im); }

CComplex CComplex::operator*(const CComplex& o) const {
  return CComplex(float(ext(re) * o.re - ext(im) * o.im), float(ext(re) * o.im + ext(im) * o.re));
}

CComplex CComplex::operator*(float x) const { return CComplex(float(ext(x) * re), float(ext(x) * im)); }

CComplex CComplex::operator/(const CComplex& o) const {
  // The squared divisor is formed in the wide type: parts near 1e-30 would square to zero in
  // float.
  const ext e = ext(o.re) * o.re + ext(o.im) * o.im;
  return CComplex(float((ext(re) * o.re + ext(im) * o.im) / e),
                  float((ext(im) * o.re - ext(re) * o.im) / e));
}

// Likewise, parts near 1e30 square without overflowing.
float CComplex::Magnitude() const { return float(std::sqrt(ext(re) * re + ext(im) * im)); }
