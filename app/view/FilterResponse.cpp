// Filter and crossover-edge responses: a bell from its digital prototype at
// a high internal rate, shelves and edges from their analog prototypes in
// single precision, as the device's own graph shows them.
#include "FilterResponse.h"

#include <cmath>
#include <complex>

namespace filter_response {
namespace {

using Complex = std::complex<float>;

// One edge prototype: numerator over a polynomial in s, highest power first.
struct Prototype {
  float numerator;
  int order;
  float coefficients[9];
};

// Butterworth (shape 0x10000) by order; order 7 has none.
const Prototype kButterworth[] = {
    {1.0f, 1, {1, 1}},
    {1.0f, 2, {1, 1.414f, 1}},
    {1.0f, 3, {1, 2, 2, 1}},
    {1.0f, 4, {1, 2.6132f, 3.4144f, 2.6133f, 1}},
    {1.0f, 5, {1, 3.236f, 5.236f, 5.2361f, 3.2362f, 1}},
    {1.0f, 6, {1, 3.8636f, 7.4637f, 9.1409f, 7.4633f, 3.8632f, 1}},
    {0.0f, 0, {}},
    {1.0f, 8, {1, 5.1258f, 13.137f, 21.846f, 25.6881f, 21.846f, 13.137f, 5.1258f, 1}},
};

// Bessel (shape 0x20000) by order, up to 6.
const Prototype kBessel[] = {
    {1.0f, 1, {1, 1}},
    {1.6221f, 2, {1, 2.206f, 1.6221f}},
    {2.7992f, 3, {1, 3.4288f, 4.8985f, 2.7992f}},
    {5.1002f, 4, {1, 4.6946f, 9.9178f, 10.8641f, 5.1002f}},
    {11.3849f, 5, {1, 6.1983f, 17.9288f, 29.634f, 27.5519f, 11.3849f}},
    {26.8334f, 6, {1, 7.7778f, 28.8069f, 64.016f, 88.9126f, 72.4487f, 26.8334f}},
};

// The prototype of an edge code and whether it is squared (Linkwitz-Riley);
// null for a code without one.
const Prototype* EdgePrototype(int code, bool* squared) {
  const int shape = code & 0xF0000, order = code & 0xFFFF;
  *squared = false;
  if (shape == 0x10000 && order >= 1 && order <= 8 && kButterworth[order - 1].order) return &kButterworth[order - 1];
  if (shape == 0x20000 && order >= 1 && order <= 6) return &kBessel[order - 1];
  // Linkwitz-Riley: a squared Butterworth of half the order, up to order 8.
  if (shape == 0x40000 && order >= 2 && order <= 8 && order % 2 == 0) {
    *squared = true;
    return &kButterworth[order / 2 - 1];
  }
  return nullptr;
}

Complex Evaluate(const Prototype& p, Complex s) {
  Complex sum = 0;
  for (int k = 0; k <= p.order; ++k) sum = sum * s + p.coefficients[k];
  return p.numerator / sum;
}

void Bell(double fc, double gain, double bandwidth, const double* grid, int points, double* out) {
  const double fs = 960000.0, twoPi = 6.28318530718, pi = 3.14159265359;
  const double a = std::pow(10.0, 0.05 * gain);
  const double q = (a > 2 ? std::sqrt(0.5 * a) : 1.0) / bandwidth;
  double gb;
  if (a > 2) gb = a / std::sqrt(a * a - 2);
  else if (a > 0.5) gb = std::sqrt(a);
  else gb = a / std::sqrt(1 - 2 * a * a);
  const double t = std::tan(pi * fc / fs), b = 1 + t * t;
  const double u = std::tan((twoPi * fc / (4 * q)) * 2 / fs);
  const double alpha = u * b / gb, beta = alpha * a;
  for (int i = 0; i < points; ++i) {
    const double w = twoPi * grid[i] / fs;
    const double d = b * std::cos(w) - (1 - t * t);
    const double bs = beta * std::sin(w), as = alpha * std::sin(w);
    out[i] = 20 * std::log10(std::sqrt((d * d + bs * bs) / (d * d + as * as)));
  }
}

}  // namespace

bool Compute(double fc, double gain, double bandwidth, int code, const double* grid, int points, double* out) {
  // A plug-in's values are outside input: nothing finite, no curve (a bell
  // without a width would divide by zero and bring NaN into the composite).
  if (!std::isfinite(fc) || fc <= 0 || !std::isfinite(gain)) return false;
  if (code == kBell && !(std::isfinite(bandwidth) && bandwidth > 0)) return false;
  const int edgeBits = code & 0xF00000;
  const bool highPass = edgeBits == kHighPassEdge;
  const bool edge = highPass || edgeBits == kLowPassEdge;
  const Prototype* prototype = nullptr;
  bool squared = false;
  if (edgeBits && !edge) return false;
  if (edge) {
    prototype = EdgePrototype(code & 0xFFFFF, &squared);
    if (!prototype) return false;
  } else if (code == kBell) {
    if (gain != 0) {
      Bell(fc, gain, bandwidth, grid, points, out);
      return true;
    }
  } else if (code != kHighShelf + 1 && code != kHighShelf + 2 && code != kLowShelf + 1 && code != kLowShelf + 2) {
    return false;
  }
  const int order = code & 0xFFFF;
  const float k = static_cast<float>(std::pow(2.0, std::fabs(gain) / (order == 1 ? 6.0 : 12.0)));
  for (int i = 0; i < points; ++i) {
    const float f = static_cast<float>(grid[i]), c = static_cast<float>(fc);
    const Complex s = highPass ? Complex(0, -c / f) : Complex(0, f / c);
    Complex h = 1;
    if (prototype) {
      h = Evaluate(*prototype, s);
      if (squared) h *= h;
    } else if (code == kHighShelf + 1) {
      h = (s + 1.0f) / (k * s + 1.0f);
    } else if (code == kHighShelf + 2) {
      h = (s * s + 1.414f * s + 1.0f) / (k * k * s * s + 1.414f * k * s + 1.0f);
    } else if (code == kLowShelf + 1) {
      h = (s + 1.0f) / (s + k);
    } else if (code == kLowShelf + 2) {
      h = (s * s + 1.414f * s + 1.0f) / (s * s + 1.414f * k * s + k * k);
    }
    if (!prototype && code != kBell && gain > 0) h = 1.0f / h;
    out[i] = 20 * std::log10(static_cast<double>(std::abs(h))) + 0.00001;
  }
  return true;
}

}  // namespace filter_response
