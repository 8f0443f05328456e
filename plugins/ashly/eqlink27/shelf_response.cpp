/*
 * Evaluates a shelf's transfer function at each frequency and converts its magnitude to dB. The
 * formulas describe a cut of the gain's absolute value; a boost is the reciprocal.
 */
#include "shelf_response.h"

#include <complex_value.h>

#include <cmath>

namespace ashly {

bool ShelfResponse(double f0, double gainDb, uint32_t type, long count, const double* hz, double* out) {
  if (type != kHighShelf6 && type != kHighShelf12 && type != kLowShelf6 && type != kLowShelf12) return false;
  if (!(f0 > 0.0)) return false;
  const bool secondOrder = type == kHighShelf12 || type == kLowShelf12;
  const bool high = type == kHighShelf6 || type == kHighShelf12;
  const double a = std::fabs(gainDb);
  float k, f = 1.0f;
  if (secondOrder) {
    const double e = std::pow(2.0, a / 12.0);
    f = static_cast<float>(e);
    // f is the square root of k, which scales the numerator's corner by f. For 12 dB, f is 2 and k
    // is 4.
    k = static_cast<float>(e * f);
  } else {
    k = static_cast<float>(std::pow(2.0, a / 6.0));
  }
  constexpr float c = 1.414f;
  const CComplex one(1.0f, 0.0f);
  for (long i = 0; i < count; ++i) {
    // Frequency relative to the corner, on the imaginary axis: at f0, s is j.
    const CComplex s(0.0f, static_cast<float>(hz[i] / f0));
    CComplex h;
    if (!secondOrder) {
      const CComplex numerator = high ? s + k : s * k + 1.0f;
      const CComplex denominator = (s + 1.0f) * k;
      h = numerator / denominator;
    } else {
      const CComplex s2 = s * s;
      const float cf = c * f;
      const CComplex numerator = high ? s2 + s * cf + k : s2 * k + s * cf + 1.0f;
      const CComplex denominator = (s2 + s * c + 1.0f) * k;
      h = numerator / denominator;
    }
    // A +6 dB high shelf has k = 2: far above f0 h nears 1/2, and inverted 2, about +6 dB.
    if (gainDb > 0.0) h = one / h;
    out[i] = 20.0 * std::log10(static_cast<double>(h.Magnitude()));
  }
  return true;
}

}  // namespace ashly
