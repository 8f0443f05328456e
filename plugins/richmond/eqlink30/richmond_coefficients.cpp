/*
 * Designs an EQ band as a second-order section, turns it into the fixed-point numbers the unit
 * takes, and estimates a band back from such numbers. ComputeCoefficients picks an analog
 * prototype, Parametric or Shelf, and Bilinear makes it digital or refuses it when a coefficient
 * is too large. The setters use that yes or no as the test of a binary search, so a parameter
 * stops where the design still fits. Nothing here keeps state: a setter changes only the band it
 * is given, and sending is left to the caller.
 */
#include "richmond_coefficients.h"

#include <algorithm>
#include <cmath>

namespace richmond {

namespace {

using Real = long double;
constexpr Real kK = 96000.0L;  // twice the sample rate: the bilinear transform's constant
constexpr Real kPi = 3.14159265358979323846264338327950288L;
constexpr Real kLimit = 2.0L;

// Bends the frequency in advance so that it lands in the right place after the bilinear transform.
// At 12000 Hz the angle is pi/4, its tangent 1 and the result kK. The tangent has its pole at
// 24000 Hz, so frequencies must stay below that.
Real Prewarp(Real hz) { return kK * std::tan(2.0L * kPi * hz / kK); }

// An analog section (s^2, s, 1) over (s^2, s, 1).
struct Analog {
  Real b2, b1, b0, a2, a1, a0;
};

// Puts kK(z - 1)/(z + 1) in place of s and divides by the leading denominator term, which is
// therefore not among the five. The order is three numerator terms, then two denominator terms.
// out is written only after all five have passed.
bool Bilinear(const Analog& h, Coefficients* out) {
  const Real k2 = kK * kK;
  const Real d0 = h.a2 * k2 + h.a1 * kK + h.a0;
  if (!(std::fabs(d0) > 0.0L)) return false;
  const Real c[5] = {(h.b2 * k2 + h.b1 * kK + h.b0) / d0, (2.0L * h.b0 - 2.0L * h.b2 * k2) / d0,
                     (h.b2 * k2 - h.b1 * kK + h.b0) / d0, (2.0L * h.a0 - 2.0L * h.a2 * k2) / d0,
                     (h.a2 * k2 - h.a1 * kK + h.a0) / d0};
  for (Real v : c)
    if (!(std::fabs(v) <= kLimit)) return false;  // also refuses NaN
  // The cast cuts toward zero. The largest magnitude, 2 * 8388607 = 16777214, fits an int32_t
  // easily.
  for (int i = 0; i < 5; ++i) out->c[i] = static_cast<int32_t>(c[i] * static_cast<Real>(kUnity));
  return true;
}

bool Parametric(Real f, Real w, Real g, Analog* h) {
  // The width is the distance to the lower band edge in percent of the centre: 50 at 1000 Hz puts
  // the edge at 500 Hz. Leaving the warping aside, q is then 0.5 / (1 - 0.25), about 0.67.
  const Real o0 = Prewarp(f), o1 = Prewarp(f * (1.0L - w / 100.0L));
  const Real q = o0 * o1 / (o0 * o0 - o1 * o1);
  // The gain is split evenly between numerator and denominator, so their ratio at the centre is g,
  // and a cut is the exact mirror of the equal boost.
  const Real root = std::sqrt(g);
  *h = {1.0L, root * o0 / q, o0 * o0, 1.0L, o0 / (root * q), o0 * o0};
  return std::isfinite(h->b1) && std::isfinite(h->a1);
}

bool Shelf(bool high, Real f, Real g, Analog* h) {
  // The shelf is always designed as a boost. For a cut, numerator and denominator change places at
  // the end, so +6 dB and -6 dB cancel each other.
  const Real a = g > 1.0L ? g : 1.0L / g;
  Real b = a / std::pow(2.0L, 0.08305647840531562L);
  // Keeps b at 1 or more, as the root of b * b - 1 below would otherwise not be real.
  if (b * b < 1.0L) b = 1.0L;
  const Real omega = Prewarp(f);
  const Real d = std::sqrt((a * a + b + std::sqrt((a * a - 1.0L) * (a * a - b * b))) / (2.0L * (b + 1.0L) * (b + 1.0L)));
  const Real e = std::sqrt((b * b - 1.0L) * d * d * omega * omega / ((2.0L * (b + 1.0L) * d * d - b) * b));
  const Real rb = std::sqrt(b);
  const Real p[3] = {high ? b : 1.0L, 2.0L * rb * e, high ? e * e : b * e * e};
  const Real r[3] = {1.0L, e / d, e * e};
  if (g >= 1.0L) *h = {p[0], p[1], p[2], r[0], r[1], r[2]};
  else *h = {r[0], r[1], r[2], p[0], p[1], p[2]};
  return std::isfinite(e) && std::isfinite(d);
}

}  // namespace

bool ComputeCoefficients(int type, double frequency, double width, double gain, Coefficients* out) {
  Coefficients result;
  // A shelf this close to 0 dB skips the design and becomes a plain pass-through: the first
  // coefficient is unity and the others are 0.
  if ((type == kLowShelf || type == kHighShelf) && gain >= -0.5 && gain <= 0.5) {
    result.c[0] = kUnity;
    *out = result;
    return true;
  }
  const Real g = std::pow(10.0L, static_cast<Real>(gain) / 20.0L);
  Real w = width;
  if (w < 0) w = 1;
  // A width of 100 would put the lower band edge at 0 Hz and make q zero, by which Parametric
  // divides.
  if (w > 99) w = 99;
  Analog h{};
  bool designed = false;
  if (type == kParametric) designed = Parametric(frequency, w, g, &h);
  else if (type == kLowShelf || type == kHighShelf) designed = Shelf(type == kHighShelf, frequency, g, &h);
  if (!designed || !Bilinear(h, &result)) return false;
  *out = result;
  return true;
}

namespace {

// The search on one parameter's whole-unit scale: test(v) tells whether value v is representable.
template <class Test>
int Search(int current, int target, Test test) {
  if (test(target)) return target;
  if (target == current) return current;
  const int dir = target > current ? 1 : -1;
  int lo = current, hi = target, v = target;
  // Bisects between a value taken as good (lo) and the farthest still possible (hi). From 0 toward
  // 10 with 6 as the limit, it tries 10, 5, 7 and 6 and returns 6. Adding dir rounds the middle
  // toward hi, so each turn makes progress. It assumes one border between good and bad values, and
  // the current value itself is not tested.
  for (int guard = 0; guard < 64; ++guard) {
    if (test(v)) {
      if (v == hi) return hi;
      lo = v;
    } else {
      hi = v - dir;
      if (hi == lo) return lo;
    }
    v = (lo + hi + dir) / 2;
  }
  return lo;
}

bool Representable(int type, double f, double w, double g) {
  Coefficients unused;
  return ComputeCoefficients(type, f, w, g, &unused);
}

}  // namespace

void SetFilterFreq(RichmondFilter* f, double hz, bool search) {
  int value = RoundFrequency(hz);
  if (search)
    value = Search(RoundFrequency(f->frequency), value,
                   [&](int v) { return Representable(f->type, v, f->width, f->gain); });
  f->frequency = static_cast<float>(value);
}

void SetFilterWidth(RichmondFilter* f, double width, bool search) {
  int value = RoundWidth(width);
  if (search)
    value = Search(RoundWidth(f->width), value, [&](int v) { return Representable(f->type, f->frequency, v, f->gain); });
  f->width = static_cast<float>(value);
}

void SetFilterGain(RichmondFilter* f, double db, bool search) {
  int value = RoundGainTenths(db);
  // The search runs on whole tenths of a dB, so 33 stands for 3.3 dB.
  if (search)
    value = Search(RoundGainTenths(f->gain), value,
                   [&](int v) { return Representable(f->type, f->frequency, f->width, v * 0.1); });
  f->gain = static_cast<float>(value * 0.1);
}

void SetFilterOctaves(RichmondFilter* f, double octaves, bool search) { SetFilterWidth(f, OctavesToWidth(octaves), search); }

void SetFilterType(RichmondFilter* f, int type, bool recheck) {
  f->type = static_cast<uint8_t>(type);
  if (!recheck) return;
  // Remembered before the gain may be set to 0, because it remains the target of the search that
  // follows.
  const double gain = f->gain;
  // A gain the new type cannot take is approached from 0 dB, which every type represents.
  if (!Representable(f->type, f->frequency, f->width, gain)) f->gain = 0.0f;
  SetFilterGain(f, gain, true);
}

// Undoes Bilinear and Parametric, so the result has meaning for parametric bands only.
// Coefficients that no such band could have give a guess of all zeros.
FilterGuess CoefficientsToFilter(const Coefficients& k) {
  FilterGuess guess;
  Real c[5];
  for (int i = 0; i < 5; ++i) c[i] = static_cast<Real>(k.c[i]) / kUnity;
  if (!(1.0L + c[4] != 0.0L) || !(1.0L - c[4] != 0.0L)) return guess;
  const Real r = c[3] / (1.0L + c[4]);
  if (!(r < 1.0L) || !(r > -1.0L)) return guess;
  // r depends on the centre frequency alone: r = 0 gives o0 = kK, which is 12000 Hz.
  const Real o0 = kK * std::sqrt((1.0L + r) / (1.0L - r));
  const Real g = (c[0] - c[2]) / (1.0L - c[4]);
  const Real d0 = 2.0L * (kK * kK + o0 * o0) / (1.0L + c[4]);
  const Real a1 = (1.0L - c[4]) * d0 / (2.0L * kK);
  if (!(g > 0.0L) || !(a1 > 0.0L)) return guess;
  const Real q = o0 / (std::sqrt(g) * a1);
  // The positive root of q = o0 * o1 / (o0 * o0 - o1 * o1), the relation Parametric uses, solved
  // for the lower edge.
  const Real o1 = (-o0 + std::sqrt(o0 * o0 + 4.0L * q * q * o0 * o0)) / (2.0L * q);
  const Real f0 = kK / (2.0L * kPi) * std::atan(o0 / kK);
  const Real f1 = kK / (2.0L * kPi) * std::atan(o1 / kK);
  guess.frequency = static_cast<double>(f0);
  guess.width = f0 > 0 ? static_cast<double>(100.0L * (1.0L - f1 / f0)) : 0.0;
  guess.gain = static_cast<double>(20.0L * std::log10(g));
  return guess;
}

}  // namespace richmond
