/*
 * Converts between the host's units and the numbers the equalizer stores, limiting values in both
 * directions. Decibels going out are made finite, clamped and put on the 0.1 dB grid before they
 * become a factor, which is then held to the range for its use. Coming back, the stored factor is
 * clamped first, so the logarithm gets a positive number, and the result returns to the same grid.
 * The rest picks graphic band centres, crossover shapes and the next frequency step from fixed
 * tables and ratios.
 */
#include "white_convert.h"

#include <algorithm>
#include <cmath>

namespace white {

int Round(double value) { return static_cast<int>(value + 0.5); }

// Round is only right for values that are not negative (Round(-2.0) gives -1), so the value is
// moved up by 100 first: -3.04 becomes 969.6, rounds to 970 and ends as -3.0.
double OnDbGrid(double db) { return Round((db + 100.0) * 10.0) / 10.0 - 100.0; }

namespace {

double Finite(double value, double otherwise) { return std::isfinite(value) ? value : otherwise; }

double GridDb(double db) { return OnDbGrid(std::clamp(Finite(db, 0.0), -100.0, 100.0)); }

struct Range {
  double low, high;
};

// As decibels, shelves span -12 to +12 and graphic bands -70 to +12. The last range is -70 to +12
// dB as well, but of a factor stored less 1.
Range FilterGainRange(int kind) {
  if (kind == 3 || kind == 4) return {0.25118864, 3.9810717};
  if (kind == 6) return {0.00031622776, 3.9810717};
  return {-0.9996838, 2.9810717};
}

Range ChannelGainRange(int channel) { return channel < 2 ? Range{1.0, 15.848931} : Range{0.0001, 15.848931}; }

constexpr double kThresholdLow = 0.0007943282;

constexpr int kIsoCenters[60] = {20,   22,   25,   28,   32,   36,   40,   45,   50,    56,    63,    71,
                                 80,   90,   100,  112,  125,  140,  160,  180,  200,   224,   250,   280,
                                 315,  355,  400,  450,  500,  560,  630,  710,  800,   900,   1000,  1120,
                                 1250, 1400, 1600, 1800, 2000, 2240, 2500, 2800, 3150,  3550,  4000,  4500,
                                 5000, 5600, 6300, 7100, 8000, 9000, 10000, 11200, 12500, 14000, 16000, 18000};

struct Shape {
  int order, family;
};
// Index 1..13 of the shape list.
constexpr Shape kShapes[14] = {{0, 0}, {1, 1}, {1, 2}, {2, 1}, {2, 2}, {2, 3}, {3, 1},
                               {3, 2}, {4, 1}, {4, 2}, {4, 3}, {8, 1}, {8, 2}, {8, 3}};

}  // namespace

int ClampFreq(int hz) { return std::clamp(hz, 20, 20000); }

double BandwidthToQ(double octaves) {
  const double p = std::pow(2.0, octaves);
  return std::sqrt(p) / (p - 1.0);
}

// Inverse of BandwidthToQ: a Q of 1.4142 gives a = 1.25, a root of 0.75 and log2(2) = 1 octave.
double QToBandwidth(double q) {
  const double a = 1.0 + 1.0 / (2.0 * q * q);
  return std::log2(a + std::sqrt(a * a - 1.0));
}

int BandwidthToQIndex(double octaves) {
  // The lower limit keeps p - 1 in BandwidthToQ above zero and the upper one keeps the power
  // finite. One octave gives Q 1.414, so the result is 14, which QIndexToBandwidth turns into
  // about 1.01 octaves.
  const double bw = std::clamp(Finite(octaves, 1.0), 0.0001, 1000.0);
  const double q10 = std::min(10.0 * BandwidthToQ(bw), 100000.0);
  return std::clamp(Round(q10), 1, 1000);
}

double QIndexToBandwidth(int qValue) { return QToBandwidth(std::clamp(qValue, 1, 1000) * 0.1); }

float GainToDevice(double db, int kind) {
  // At 0 dB a shelf or graphic band stores 1.0 and the other kinds store 0.0.
  const double g = std::pow(10.0, GridDb(db) / 20.0);
  const Range r = FilterGainRange(kind);
  if (kind == 3 || kind == 4 || kind == 6) return static_cast<float>(std::clamp(g, r.low, r.high));
  return static_cast<float>(std::clamp(g - 1.0, r.low, r.high));
}

double GainFromDevice(float value, int kind) {
  const Range r = FilterGainRange(kind);
  // A value that is not finite counts as unity gain, which is 1.0 or 0.0 depending on the kind.
  // The low limit stays above -1, so the factor below is positive.
  const double v = std::clamp(Finite(value, kind == 3 || kind == 4 || kind == 6 ? 1.0 : 0.0), r.low, r.high);
  const double factor = (kind == 3 || kind == 4 || kind == 6) ? v : v + 1.0;
  return OnDbGrid(20.0 * std::log10(factor));
}

float ChannelGainToLinear(double db, int channel) {
  const Range r = ChannelGainRange(channel);
  return static_cast<float>(std::clamp(std::pow(10.0, GridDb(db) / 20.0), r.low, r.high));
}

double ChannelGainToDb(float factor, int channel) {
  const Range r = ChannelGainRange(channel);
  return OnDbGrid(20.0 * std::log10(std::clamp(Finite(factor, 1.0), r.low, r.high)));
}

int DelayMsToSamples(double ms) {
  // The inner clamp bounds the product before it is converted to int; 10 ms gives 480 samples, and
  // anything above 4500 ms ends at 216000.
  return std::clamp(Round(std::clamp(Finite(ms, 0.0), 0.0, 5000.0) * 48.0), 0, 216000);
}

double DelaySamplesToMs(int samples) {
  const int s = std::clamp(samples, 0, 216000);
  // Truncates to whole microseconds, so 1 sample gives 0.020 ms. The constant lies slightly above
  // 1/48, which lets 48 samples reach 1000 microseconds instead of falling to 999.
  return static_cast<int>(s * 0.020833334 * 1000.0) * 0.001;
}

float ThresholdToLinear(double dbu) {
  return static_cast<float>(std::clamp(std::pow(10.0, (GridDb(dbu) - 22.0) / 20.0), kThresholdLow, 1.0));
}

double ThresholdToDbu(float factor) {
  return OnDbGrid(20.0 * std::log10(std::clamp(Finite(factor, 1.0), kThresholdLow, 1.0)) + 22.0);
}

int NextIsoCenter(int hz, int spacing) {
  if (hz <= 20) return 20;
  // The table advances by sixths of an octave, so start and step pick every first, second, fourth
  // or sixth entry. For 100 Hz at spacing 3 the search passes 32 and 63 and returns 125.
  int start = spacing, step = spacing;
  switch (spacing) {
    case 0: start = 1, step = 1; break;
    case 1: start = 2, step = 2; break;
    case 2: start = 6, step = 4; break;
    case 3: start = 4, step = 6; break;
    default: break;
  }
  if (step < 1) return 100000;
  for (int i = start; i >= 0 && i < 60; i += step)
    if (kIsoCenters[i] >= hz) return kIsoCenters[i];
  return 100000;
}

int CrossoverShapeToIndex(int order, int family) {
  for (int i = 1; i < 14; ++i)
    if (kShapes[i].order == order && kShapes[i].family == family) return i;
  return 0;
}

void CrossoverShapeFromIndex(int index, int* order, int* family) {
  const Shape s = (index >= 1 && index <= 13) ? kShapes[index] : kShapes[0];
  *order = s.order;
  *family = s.family;
}

int StepFrequency(int hz, bool up) {
  const int f = hz;
  if (up) {
    if (f >= 20000) return f;
    if (f < 35) return f + 1;
    // Walks a grid with the ratio 2^(1/24) and compares rounded values, so the result always
    // differs from f: from 35 it passes 34.65, which rounds to 35, and stops at 35.66, giving 36.
    double v = 28.30581;
    while (Round(v) <= f) v *= 1.0293022;
    return std::min(Round(v), 20000);
  }
  if (f <= 20) return f;
  if (f < 35) return f - 1;
  double v = 27358.34;
  while (Round(v) >= f) v *= 0.9715319;
  return Round(v);
}

}  // namespace white
