#pragma once

// A single-precision complex value for filter responses drawn on the graphs.
// Arithmetic runs in extended precision and is stored back as float.
class CComplex {
 public:
  CComplex(float re = 0.0f, float im = 0.0f) : re(re), im(im) {}
  virtual ~CComplex() = default;

  CComplex operator+(const CComplex& other) const;
  CComplex operator+(float x) const;
  CComplex operator*(const CComplex& other) const;
  CComplex operator*(float x) const;
  // No guard against a zero divisor, as for the built-in types.
  CComplex operator/(const CComplex& other) const;
  float Magnitude() const;

  float re;
  float im;
};
