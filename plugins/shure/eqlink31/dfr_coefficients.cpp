/*
 * Turns filter, level, delay and limiter settings into the numbers the unit works with, and back
 * again. The functions keep no state, so they can be called in any order. A "To" function warps a
 * frequency with a tangent or cosine and packs it into a coefficient, and its "From" partner
 * solves the same formula backwards. A change to one side therefore has to be mirrored in the
 * other. The Put and Get functions at the end of the chain move those numbers in and out of three
 * bytes.
 */
#include "dfr_coefficients.h"

#include <algorithm>
#include <cmath>

namespace dfr {

namespace {

constexpr double kFullScale = 8388608.0;  // 2^23
// Two equal first-order stages in series are 3 dB down together where each is 1.5 dB down. These
// factors move the single-stage corner to that point, and they are reciprocals of each other.
const double kLowEdgeFactor = std::sqrt(std::sqrt(2.0) - 1.0);
const double kHighEdgeFactor = std::sqrt(std::sqrt(2.0) + 1.0);

// The callers add 5e-8 to the cosine, which can push it past 1 in size. Without the clamp acos
// would then return NaN.
double LimitedAcos(double x) { return std::acos(std::clamp(x, -1.0, 1.0)); }

// The bandwidth in octaves is kept finite and within what a filter can have, whatever the unit sent.
double SaneOctaves(double n) { return std::isfinite(n) ? std::clamp(n, 0.0, 20.0) : 0.0; }

// Decibels of a level coefficient (4 x coefficient = 1 is 0 dB), rounded to half decibels away from 0.
double RoundedLevel(double coefficient) {
  const double magnitude = std::fabs(coefficient);
  // Zero has no logarithm, so it takes the floor of -120 dB. A coefficient of 0.125 gives -6.02
  // dB, which rounds to -6.0.
  const double level = magnitude > 0 ? std::max(20.0 * std::log10(4.0 * magnitude), -120.0) : -120.0;
  return level >= 0 ? std::trunc(2.0 * level + 0.5) / 2.0 : std::trunc(2.0 * level - 0.5) / 2.0;
}

}  // namespace

BellCoefficients ToBellCoefficients(double frequency, double gain, double bandwidth) {
  BellCoefficients out;
  out.k1 = -std::cos(2.0 * kPi * frequency / kSampleRate);
  // The centre the unit realizes from k1 cut to 23 fraction bits; the band edges lie around it.
  const double q = std::trunc(out.k1 * kFullScale) / kFullScale;
  // k1 is minus the cosine of the centre's angle, so the arc cosine of -q gives the frequency
  // back.
  const double centre = LimitedAcos(5e-8 - q) * kSampleRate / (2.0 * kPi);
  const double edge = std::pow(2.0, bandwidth / 2.0);
  // Band edges stop at 20 Hz and 24000 Hz. This also keeps the tangent's argument below a quarter
  // turn. FromBellCoefficients has to undo the same limits.
  auto limit = [](double f) { return f <= 20.0 ? 20.0 : (f >= 24000.0 ? 24000.0 : f); };
  const double lower = limit(centre / edge), upper = limit(centre * edge);
  // At 1000 Hz and one octave the edges are about 707 and 1414 Hz, so m is about 0.0463 and k2
  // about 0.911.
  const double m = std::tan((upper - lower) * kPi / kSampleRate);
  out.k2 = m == -1.0 ? 2.0 : (1.0 - m) / (1.0 + m);
  out.gain = gain;
  return out;
}

CFilterSection FromBellCoefficients(double k1, double k2, double gain) {
  CFilterSection out;
  double f0 = LimitedAcos(-(k1 + 5e-8)) * kSampleRate / (2.0 * kPi);
  // The frequency is a divisor below, so zero is replaced first. The next line likewise keeps k2 =
  // -1 from dividing by zero.
  if (f0 == 0.0) f0 = 1000.0;
  if (k2 == -1.0) k2 = -1.0 / 3.0;
  const double b = std::atan((1.0 - k2) / (1.0 + k2)) * kSampleRate / kPi;
  const double l = b / f0;
  // Solves 2^(n/2) - 2^(-n/2) = l for n, where l is the width in Hz over the centre. For l =
  // 0.7071 the root is 2.1213, the quotient 1.4142, and n is 1 octave.
  double n = 2.0 * std::log2((l + std::sqrt(l * l + 4.0)) / 2.0);
  // If an edge would lie beyond a limit, ToBellCoefficients had cut it there and b is narrower
  // than the octaves asked for. The width is then worked out from the other edge alone, with the
  // cut edge taken as 24000 or 20 Hz.
  if (f0 > 12000.0) {
    if (std::pow(2.0, n / 2.0) * f0 > 24000.0) n = -2.0 * std::log2((24000.0 - b) / f0);
  } else if (std::pow(2.0, -n / 2.0) * f0 < 20.0) {
    n = 2.0 * std::log2((b + 20.0) / f0);
  }
  n = SaneOctaves(n);
  out.frequency = f0;
  // Rounds to steps of 0.025 octave: 0.66 becomes 26 steps, which is 0.65.
  out.bandwidth = std::trunc(40.0 * n + 0.5) * 0.025;
  out.gain = gain;
  return out;
}

double ToLowEdgeCoefficient(double frequency) {
  const double l = kLowEdgeFactor * std::tan(kPi * frequency / kSampleRate);
  return l == -1.0 ? 0.0 : (1.0 - l) / (1.0 + l);
}

double ToHighEdgeCoefficient(double frequency) {
  const double l = kHighEdgeFactor * std::tan(kPi * frequency / kSampleRate);
  return l == -1.0 ? 0.0 : -(1.0 - l) / (1.0 + l);
}

CFilterSection FromLowEdgeCoefficient(double k2, double gain) {
  // Swaps out the one value that would make the divisor 1 + x zero. The high edge has its sign
  // reversed, so there the value is 1.
  const double x = k2 == -1.0 ? 0.0 : k2;
  CFilterSection out;
  out.frequency = std::atan(((1.0 - x) / (1.0 + x)) / kLowEdgeFactor) * kSampleRate / kPi;
  out.gain = gain;
  out.order = 2;
  return out;
}

CFilterSection FromHighEdgeCoefficient(double k2, double gain) {
  const double x = k2 == 1.0 ? 0.0 : k2;
  CFilterSection out;
  out.frequency = std::atan((-(x + 1.0) / (x - 1.0)) / kHighEdgeFactor) * kSampleRate / kPi;
  out.gain = gain;
  out.order = 2;
  return out;
}

namespace {

// Splits the gain evenly over n equal first-order stages, g being the factor of one stage and d
// its share of 3 dB as a power ratio. At -12 dB and order 2, g is about 0.501 and d about 1.413.
ShelfStages ToShelfStages(double frequency, double gain, int order, bool low) {
  const int n = std::clamp(order, 1, 4);
  const double g = gain <= -18.1 ? 0.0 : std::pow(10.0, -std::fabs(gain) / (20.0 * n));
  const double d = std::pow(10.0, 3.0 / (10.0 * n));
  const double t = std::tan(kPi * frequency / kSampleRate);
  double w = 0, c = 0;
  if (low) {
    // Below -3 dB the frequency marks the point where the whole edge is 3 dB down. Only there is d
    // * g * g below 1, so the root is real. The other form divides by g, which is zero only for a
    // roll-off, and a roll-off takes the first form.
    w = gain < -3.0 ? t * std::sqrt(1.0 / (1.0 - d * g * g)) * std::sqrt(d - 1.0) : t * std::sqrt(1.0 / g);
    c = (1.0 - w) / (1.0 + w);
  } else {
    w = gain < -3.0 ? t * std::sqrt(1.0 - d * g * g) * std::sqrt(1.0 / (d - 1.0)) : t * std::sqrt(g);
    c = -(1.0 - w) / (1.0 + w);
  }
  const double sign = gain > 0 ? n / 2.0 : -n / 2.0;
  ShelfStages stages;
  // Stages beyond the order get a gain factor of 1, which is 0 dB, so all four slots are filled.
  for (int i = 0; i < 4; ++i)
    stages[i] = i < n ? ShelfStage{g, c, sign} : ShelfStage{1.0, low ? 0.8769 : 0.1989, -0.5};
  return stages;
}

// One stage is enough to recover the whole edge, because the stages in use are equal and the size
// of sign carries their number.
CFilterSection FromShelfStage(double gainFactor, double coefficient, double sign, bool low) {
  int n = static_cast<int>(std::trunc(2.0 * std::min(std::fabs(sign), 8.0)));
  if (n == 0) n = 2;
  n = std::clamp(n, 1, 4);
  const double x = std::fabs(gainFactor);
  double g = 18.1;
  // A factor of practically zero is a roll-off and keeps 18.1, which the negative sign turns into
  // the -18.1 that ToShelfStages takes.
  if (x > 1e-10) {
    g = std::fabs(20.0 * n * std::log10(x));
    g = std::trunc(2.0 * std::min(g, 1000.0) + 0.5) / 2.0;
  }
  if (sign < 0) g = -g;
  const double d = std::pow(10.0, 3.0 / (10.0 * n));
  const double scale = x == 0 ? 1.0 : x;
  double t = 0;
  if (low) {
    // Inverts the matching branch of ToShelfStages, chosen by the rounded gain. If d * x * x is
    // not below 1, as with a factor above 1 and a negative sign, t stays 0 and so does the
    // frequency.
    const double c = coefficient == -1.0 ? 0.0 : coefficient;
    const double w = (1.0 - c) / (1.0 + c);
    if (g >= -3.0) t = w / std::sqrt(1.0 / scale);
    else if (d * x * x < 1.0) t = w / (std::sqrt(1.0 / (1.0 - d * x * x)) * std::sqrt(d - 1.0));
  } else {
    const double c = coefficient == 1.0 ? 0.0 : coefficient;
    const double w = (c + 1.0) / (1.0 - c);
    if (g >= -3.0) t = w / std::sqrt(scale);
    else if (d * x * x < 1.0) t = w / (std::sqrt(1.0 - d * x * x) * std::sqrt(1.0 / (d - 1.0)));
  }
  CFilterSection out;
  out.frequency = std::atan(t) * kSampleRate / kPi;
  out.gain = g;
  out.order = n;
  return out;
}

}  // namespace

ShelfStages ToLowShelfStages(double frequency, double gain, int order) {
  return ToShelfStages(frequency, gain, order, true);
}
ShelfStages ToHighShelfStages(double frequency, double gain, int order) {
  return ToShelfStages(frequency, gain, order, false);
}
CFilterSection FromLowShelfStage(double gainFactor, double coefficient, double sign) {
  return FromShelfStage(gainFactor, coefficient, sign, true);
}
CFilterSection FromHighShelfStage(double gainFactor, double coefficient, double sign) {
  return FromShelfStage(gainFactor, coefficient, sign, false);
}

void PutFixed24(double value, uint8_t* bytes) {
  const bool negative = value < 0;
  double r = std::fabs(value);
  uint32_t word = 0;
  // Bit 22 is worth 1/2, bit 21 1/4 and so on. A magnitude of 1 or more sets all 23 bits, so it
  // saturates instead of wrapping.
  for (int bit = 22; bit >= 0; --bit) {
    const bool set = r >= 0.5;
    if (set) word |= 1u << bit;
    r = (set ? r - 0.5 : r) * 2.0;
  }
  // A negative value is stored as the complement of its magnitude's bits: -0.5 goes out as BF FF
  // FF.
  if (negative) word = (~word & 0x7FFFFFu) | 0x800000u;
  PutUnsigned24(word, bytes);
}

double GetFixed24(const uint8_t* bytes) {
  const uint32_t word = GetUnsigned24(bytes);
  const bool negative = (word & 0x800000u) != 0;
  double sum = 0;
  for (int bit = 22, k = 1; bit >= 0; --bit, ++k)
    if (((word >> bit) & 1u) != (negative ? 1u : 0u)) sum += std::ldexp(1.0, -k);
  // For a negative word the loop adds up the zero bits, and one more step of 2^-23 completes the
  // magnitude: C0 00 00 reads as -0.5.
  return negative ? -(std::ldexp(1.0, -23) + sum) : sum;
}

void PutUnsigned24(uint32_t value, uint8_t* bytes) {
  bytes[0] = static_cast<uint8_t>(value >> 16);
  bytes[1] = static_cast<uint8_t>(value >> 8);
  bytes[2] = static_cast<uint8_t>(value);
}

uint32_t GetUnsigned24(const uint8_t* bytes) {
  return (static_cast<uint32_t>(bytes[0]) << 16) | (static_cast<uint32_t>(bytes[1]) << 8) | bytes[2];
}

uint8_t GainByte(double db) {
  // The limits are -32 and 31.5 dB. -6 dB becomes -12 half steps, sent as 0x74, and GainFromByte
  // extends bit 6 as the sign to get -6 back.
  const double half = std::isfinite(db) ? std::clamp(2.0 * db, -64.0, 63.0) : 0.0;
  return static_cast<uint8_t>(static_cast<int>(half) & 0x7F);
}

double GainFromByte(uint8_t byte) {
  int v = byte & 0x7F;
  if (v & 0x40) v -= 128;
  return v / 2.0;
}

double OutputGainCoefficient(double db) { return 0.25 * std::pow(10.0, db / 20.0); }
double OutputGainFromCoefficient(double coefficient) { return RoundedLevel(coefficient); }

uint32_t DelayToUnit(double samples, bool model7) {
  const double most = model7 ? 62400.0 : 4800.0;
  const double value = std::isfinite(samples) ? std::clamp(std::trunc(samples), 0.0, most) : 0.0;
  return static_cast<uint32_t>(value);
}

double DelaySamplesToMs(double samples) { return std::trunc(samples / kSampleRate * 1e6 + 0.5) * 0.001; }
double DelayMsToSamples(double ms) { return std::trunc(ms * kSampleRate * 0.001 + 0.5); }

double ThresholdCoefficient(double dbu) {
  const double t = std::isfinite(dbu) ? std::clamp(dbu, -40.0, 20.0) : 20.0;
  // Counts half-decibel steps up from -40 dBu. 0 dBu is step 80 and gives 0.025, which
  // ThresholdFromCoefficient reads as -20 dB plus 20.
  const double a = std::trunc((t + 40.0) * 2.0 + 0.5);
  return 0.25 * std::pow(10.0, (a / 2.0 - 40.0 - 20.0) / 20.0);
}

double ThresholdFromCoefficient(double coefficient) { return RoundedLevel(coefficient) + 20.0; }

uint32_t AttackToUnit(double ms) {
  const double t = QuantizeTime(std::isfinite(ms) ? std::clamp(ms, 1.0, 200.0) : 1.0);
  // The unit's value falls as the time rises: 10 ms gives 17476, and TimeFromUnit gets 10.0002
  // from it, which the grid brings back to 10.
  return static_cast<uint32_t>(std::trunc(174762.1 / t));
}

uint32_t DecayToUnit(double ms) {
  const double t = QuantizeTime(std::isfinite(ms) ? std::clamp(ms, 50.0, 1000.0) : 50.0);
  return static_cast<uint32_t>(std::trunc(174762.1 / t));
}

double TimeFromUnit(uint32_t value) { return value == 0 ? 1000.0 : QuantizeTime(174762.0 / value); }

double QuantizeTime(double x) {
  // Each loop returns the first grid point less than half a step below x, so ties go up: 9.75
  // passes the first loop and becomes 10. Anything below 1 gives 1.0.
  for (int i = 2; i <= 19; ++i)
    if (x - 0.25 < i * 0.5) return i * 0.5;
  for (int i = 10; i <= 99; ++i)
    if (x - 0.5 < i) return i;
  for (int i = 10; i <= 99; ++i)
    if (x - 5.0 < 10.0 * i) return 10.0 * i;
  return 1000.0;
}

}  // namespace dfr
