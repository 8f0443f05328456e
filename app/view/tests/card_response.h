// The response of the loopback card's simulated system: gain, a delay of d
// samples and a peaking filter (eqDb at eqHz, width q), at frequency f.
#pragma once

#include <cmath>
#include <complex>

inline std::complex<double> CardResponse(double f, double rate, double gainDb, double d, double eqHz, double eqDb,
                                         double q) {
  const double w = 2 * M_PI * f / rate;
  std::complex<double> h = std::pow(10.0, gainDb / 20) * std::polar(1.0, -w * d);
  if (eqDb != 0) {
    const double a = std::pow(10.0, eqDb / 40), w0 = 2 * M_PI * eqHz / rate, alpha = std::sin(w0) / (2 * q);
    const std::complex<double> z1 = std::polar(1.0, -w), z2 = z1 * z1;
    h *= (1.0 + alpha * a - 2 * std::cos(w0) * z1 + (1.0 - alpha * a) * z2) /
         (1.0 + alpha / a - 2 * std::cos(w0) * z1 + (1.0 - alpha / a) * z2);
  }
  return h;
}
