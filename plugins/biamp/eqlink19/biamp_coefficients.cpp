/*
 * Turns the three packed words of a filter into the five fixed-point biquad values that go with
 * it. ComputeBiquad unpacks the words into type, bandwidth, gain and frequency, DesignSection
 * picks the design for the type, and ToWire scales each result. SectionGainDb goes the other way
 * and works out the response of a finished section. The functions hold no state, so the same words
 * give the same values each time.
 */
#include "biamp_coefficients.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "biamp_model.h"

namespace biamp {
namespace {

constexpr double kPi = std::numbers::pi;

// One of the two cascaded sections of a Butterworth filter; s is +1 for low-pass and -1 for
// high-pass. Order 3 is a first-order section followed by a second-order one, and order 4 is the
// pairs k = 2 and k = 1. Orders 1 and 2 need only the first section, so their second is flat.
Section StagedButterworth(int order, bool firstSection, double f, int s) {
  if (order == 0) return FlatSection();
  if (firstSection) {
    if (order % 2 == 1) return FirstOrderSection(kSampleRate, f, s);
    if (order == 2) return ButterworthSection(kSampleRate, f, 2, 1, s);
    return ButterworthSection(kSampleRate, f, order, 2, s);
  }
  switch (order) {
    case 1:
    case 2: return FlatSection();
    case 3: return ButterworthSection(kSampleRate, f, 3, 1, s);
    case 4: return ButterworthSection(kSampleRate, f, 4, 1, s);
    default: return Section{};  // orders only a unit's reply can hold: left at 1.0
  }
}

// Both section codes of a crossover get this same section, because a Linkwitz-Riley filter is two
// equal Butterworth filters in series: order 4 is two of order 2, order 2 is two of order 1.
Section LinkwitzRiley(int order, double f, int s) {
  if (order == 4) return ButterworthSection(kSampleRate, f, 2, 1, s);
  return FirstOrderSection(kSampleRate, f, s);
}

}  // namespace

Section FlatSection() { return {1, 0, 0, 0, 0}; }

// A peaking filter with bandwidth N in octaves and peak gain g in dB. g must not be 0: G2 - 1
// would be 0 and the divisions by it break down, which is why DesignSection returns a flat section
// for that case.
Section BellSection(double N, double fs, double f, double g) {
  const double w0 = 2 * kPi * f / fs;
  const double G = std::pow(10.0, 0.05 * g);
  const double dw = 0.025 * (std::pow(2.0, N / 2) - std::pow(2.0, -N / 2)) * w0;
  const double e2 = 0.025 * 0.025;
  // The gain at the edges of the narrow band dw, very close to the peak: for 6 dB, G is 1.9953 and
  // GB is 1.9943.
  const double GB = std::sqrt((G * G + e2 * G) / (1 + e2 * G));
  const double G2 = G * G, GB2 = GB * GB, pi2 = kPi * kPi;
  const double q = (w0 * w0 - pi2) * (w0 * w0 - pi2);
  // The gain the analog bell still has at the Nyquist frequency. The digital filter is made to
  // meet it there, where a plain bilinear design would fall back to 1.
  const double G1 = std::sqrt((dw * dw * G2 * pi2 * (GB2 - 1) + q * (G2 - GB2)) /
                              (dw * dw * pi2 * (GB2 - 1) + q * (G2 - GB2)));
  const double G12 = G1 * G1;
  const double t = std::tan(w0 / 2);
  const double W2 = std::sqrt((G2 - G12) / (G2 - 1)) * t * t;
  const double DW = (1 + std::sqrt((GB2 - 1) / (GB2 - G12)) * W2) * std::tan(dw / 2);
  const double C = DW * DW * std::fabs(GB2 - G12) - 2 * W2 * (std::fabs(GB2 - G1) - std::sqrt((GB2 - 1) * (GB2 - G12)));
  const double D = 2 * W2 * (std::fabs(G2 - G1) - std::sqrt((G2 - G12) * (G2 - 1)));
  const double A = std::sqrt((C + D) / std::fabs(G2 - GB2));
  const double B = std::sqrt((C * G2 + D * GB2) / std::fabs(G2 - GB2));
  const double E = 1 + W2 + A;
  // At 0 Hz the sums reduce to 4 * W2 / (4 * W2) = 1, and at Nyquist to 4 * G1 / 4 = G1, which is
  // a quick test after any change to the formulas.
  return {(W2 + G1 + B) / E, -2 * (G1 - W2) / E, (W2 + G1 - B) / E, -2 * (1 - W2) / E, (1 + W2 - A) / E};
}

// A first-order shelf. The low shelf has gain G at 0 Hz and G1 at Nyquist; the high shelf has 1 at
// 0 Hz and G1 at Nyquist. g = 0 would divide 0 by 0, so the caller handles it.
Section ShelfSection(double g, double fs, double f, bool low) {
  const double G = std::pow(10.0, 0.05 * g);
  const double x = fs / (2 * f);
  Section s{};
  s.b2 = s.a2 = 0;
  if (low) {
    const double G1 = std::sqrt((G * G + G * x * x) / (1 + G * x * x));
    const double beta = std::tan(kPi * f / fs) * std::sqrt((G - G1 * G1) / (G * G - G));
    s.b0 = (G * beta + G1) / (beta + 1);
    s.b1 = (G * beta - G1) / (beta + 1);
    s.a1 = -(1 - beta) / (beta + 1);
  } else {
    const double G1 = std::sqrt((G * G * x * x + G) / (x * x + G));
    const double beta = (1 / std::tan(kPi * f / fs)) * std::sqrt((G - 1) / (G * G - G));
    s.b0 = (G1 * beta + 1) / (beta + 1);
    s.b1 = (1 - G1 * beta) / (beta + 1);
    s.a1 = (1 - beta) / (beta + 1);
  }
  return s;
}

// Section k of a Butterworth filter of order n. For high-pass (s = -1) K is the cotangent and the
// odd coefficients change sign. At 12 kHz with fs = 48 kHz, K is 1, so n = 2, k = 1 gives b0 =
// 0.2929, a1 = 0 and a2 = 0.1716.
Section ButterworthSection(double fs, double f, int n, int k, int s) {
  const double K = s > 0 ? std::tan(kPi * f / fs) : 1 / std::tan(kPi * f / fs);
  const double theta = (n + 2 * k - 1) * kPi / (2 * n);
  const double D = 1 - 2 * K * std::cos(theta) + K * K;
  Section r;
  r.b0 = K * K / D;
  r.b1 = 2 * s * r.b0;
  r.b2 = r.b0;
  r.a1 = 2 * s * (K * K - 1) / D;
  r.a2 = (1 + 2 * K * std::cos(theta) + K * K) / D;
  return r;
}

Section FirstOrderSection(double fs, double f, int s) {
  const double K = s > 0 ? std::tan(kPi * f / fs) : 1 / std::tan(kPi * f / fs);
  Section r;
  r.b0 = K / (K + 1);
  r.b1 = s * r.b0;
  r.a1 = s * (K - 1) / (K + 1);
  r.b2 = r.a2 = 0;
  return r;
}

Section DesignSection(int type, uint8_t shapeOrder, uint8_t sectionCode, double N, double g, double f) {
  const int shape = shapeOrder >> 4, order = shapeOrder & 15;
  switch (type) {
    case 0: return FlatSection();
    case kParametric:
    case kGraphicBand: return g == 0 ? FlatSection() : BellSection(N, kSampleRate, f, g);
    // The section code is the record index plus one, so kHighPass + 1 is the record kHighPass
    // itself, the first section; the record after it is the second.
    case kHighPassFilter: return StagedButterworth(order, sectionCode == kHighPass + 1, f, -1);
    case kLowPassFilter: return StagedButterworth(order, sectionCode == kLowPass + 1, f, +1);
    case kCrossoverHigh:
    case kCrossoverLow: {
      const int s = type == kCrossoverHigh ? -1 : +1;
      if (order == 0) return FlatSection();
      if (shape == kButterworth) return StagedButterworth(order, sectionCode == kCrossover + 1, f, s);
      return LinkwitzRiley(order, f, s);
    }
    case kLowShelf: return g == 0 ? FlatSection() : ShelfSection(g, kSampleRate, f, true);
    case kHighShelf: return g == 0 ? FlatSection() : ShelfSection(g, kSampleRate, f, false);
    case kCdHornFilter: {
      // The bandwidth grows with the boost: 10 dB gives 0.11576 * 10 + 0.07756 = 1.235 octaves.
      Section s = g == 0 ? FlatSection() : BellSection(0.11576 * g + 0.07756, kSampleRate, 20000, g);
      s.b0 *= 0.5, s.b1 *= 0.5, s.b2 *= 0.5, s.a1 *= 0.5, s.a2 *= 0.5;
      return s;
    }
    default: return Section{};
  }
}

// Rounds to the nearest step of 1/4194304, so -0.5 becomes -2097152. The finite test and the clamp
// come before the cast, because converting a NaN or an out-of-range double to an integer is
// undefined.
int32_t ToWire(double value) {
  // A design that broke down (values a unit's reply or a file put in a record) goes out as 0, not as garbage.
  const double scaled = std::floor(value * 4194304.0 + 0.5);
  if (!std::isfinite(scaled)) return 0;
  return static_cast<int32_t>(std::clamp(scaled, -2147483648.0, 2147483647.0));
}

WireCoefficients ComputeBiquad(uint32_t w1, uint32_t w2, uint32_t w3) {
  const int type = (w1 >> 16) & 0xFF;
  const auto shapeOrder = static_cast<uint8_t>((w1 >> 8) & 0xFF);
  const auto section = static_cast<uint8_t>(w1 & 0xFF);
  const double N = static_cast<int16_t>((w2 >> 8) & 0xFFFF) / 48.0;
  // The gain straddles two words: its high byte is the low byte of w2 and its low byte is the top
  // byte of w3. The 16-bit cast restores the sign; 0x0030 is 48 eighths, or 6 dB, and 0xFFF8 is -1
  // dB.
  const double g = static_cast<int16_t>(((w2 & 0xFF) << 8) | ((w3 >> 16) & 0xFF)) * 0.125;
  // The frequency counts 48ths of an octave above 15.625 Hz: 288 is six octaves up, or 1000 Hz.
  const double f = 15.625 * std::pow(2.0, static_cast<int16_t>(w3 & 0xFFFF) / 48.0);
  const Section s = DesignSection(type, shapeOrder, section, N, g, f);
  return {ToWire(s.a2), ToWire(s.a1), ToWire(s.b1), ToWire(s.b2), ToWire(s.b0)};
}

// Evaluates H(z) on the unit circle. Where the numerator is zero, as for a high-pass at 0 Hz, the
// result is minus infinity, so a caller that draws it must allow for that.
double SectionGainDb(const Section& s, double hz, double fs) {
  const std::complex<double> z1 = std::polar(1.0, -2 * kPi * hz / fs);
  const std::complex<double> h = (s.b0 + s.b1 * z1 + s.b2 * z1 * z1) / (1.0 + s.a1 * z1 + s.a2 * z1 * z1);
  return 20 * std::log10(std::abs(h));
}

}  // namespace biamp
