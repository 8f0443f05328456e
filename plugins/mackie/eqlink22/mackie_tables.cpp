/*
 * Converts the one-byte indexes of the image to decibels, hertz, octaves, ratios and milliseconds,
 * and back. Each FromIndex function first holds its index to the scale, then looks the value up or
 * computes it. The ToIndex functions search that same scale for the nearest entry, so a change to
 * a scale carries over to both directions. Computed tables are built at first use and then kept.
 */
#include "mackie_tables.h"

#include <nearest_index.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace mackie {
namespace {

// The mixer's fader law, one decimal each; 0 is off.
constexpr std::array<float, 256> kLevels = {
    -120.0f, -87.3f, -84.6f, -81.8f, -79.1f, -76.4f, -73.6f, -70.9f, -68.2f, -65.5f, -62.7f, -60.0f, -59.3f, -58.6f,
    -57.9f,  -57.1f, -56.4f, -55.7f, -55.0f, -54.3f, -53.6f, -52.9f, -52.1f, -51.4f, -50.7f, -50.0f, -49.3f, -48.6f,
    -47.8f,  -47.1f, -46.4f, -45.7f, -45.0f, -44.3f, -43.6f, -42.9f, -42.1f, -41.4f, -40.7f, -40.0f, -39.7f, -39.3f,
    -39.0f,  -38.7f, -38.3f, -38.0f, -37.7f, -37.3f, -37.0f, -36.7f, -36.3f, -36.0f, -35.7f, -35.3f, -35.0f, -34.7f,
    -34.3f,  -34.0f, -33.7f, -33.3f, -33.0f, -32.7f, -32.3f, -32.0f, -31.7f, -31.3f, -31.0f, -30.7f, -30.3f, -30.0f,
    -29.7f,  -29.3f, -29.0f, -28.7f, -28.3f, -28.0f, -27.7f, -27.3f, -27.0f, -26.7f, -26.3f, -26.0f, -25.7f, -25.3f,
    -25.0f,  -24.7f, -24.3f, -24.0f, -23.7f, -23.3f, -23.0f, -22.7f, -22.3f, -22.0f, -21.7f, -21.3f, -21.0f, -20.7f,
    -20.3f,  -20.0f, -19.7f, -19.4f, -19.1f, -18.8f, -18.5f, -18.2f, -17.9f, -17.6f, -17.3f, -17.0f, -16.7f, -16.3f,
    -16.0f,  -15.8f, -15.5f, -15.2f, -14.9f, -14.6f, -14.2f, -13.9f, -13.6f, -13.3f, -13.0f, -12.7f, -12.4f, -12.1f,
    -11.8f,  -11.5f, -11.2f, -10.9f, -10.6f, -10.3f, -10.0f, -9.8f,  -9.6f,  -9.5f,  -9.3f,  -9.1f,  -8.9f,  -8.8f,
    -8.6f,   -8.4f,  -8.2f,  -8.0f,  -7.9f,  -7.7f,  -7.5f,  -7.3f,  -7.1f,  -7.0f,  -6.8f,  -6.6f,  -6.4f,  -6.3f,
    -6.1f,   -5.9f,  -5.7f,  -5.5f,  -5.4f,  -5.2f,  -5.0f,  -4.9f,  -4.7f,  -4.6f,  -4.4f,  -4.2f,  -4.1f,  -3.9f,
    -3.8f,   -3.6f,  -3.5f,  -3.3f,  -3.2f,  -3.0f,  -2.9f,  -2.7f,  -2.6f,  -2.4f,  -2.3f,  -2.1f,  -2.0f,  -1.8f,
    -1.7f,   -1.5f,  -1.4f,  -1.2f,  -1.1f,  -0.9f,  -0.8f,  -0.6f,  -0.5f,  -0.3f,  -0.2f,  0.0f,   0.2f,   0.3f,
    0.5f,    0.6f,   0.8f,   0.9f,   1.1f,   1.3f,   1.4f,   1.6f,   1.7f,   1.9f,   2.0f,   2.2f,   2.3f,   2.5f,
    2.7f,    2.8f,   3.0f,   3.1f,   3.3f,   3.4f,   3.6f,   3.8f,   3.9f,   4.1f,   4.2f,   4.4f,   4.5f,   4.7f,
    4.8f,    5.0f,   5.2f,   5.3f,   5.5f,   5.7f,   5.8f,   6.0f,   6.2f,   6.3f,   6.5f,   6.7f,   6.8f,   7.0f,
    7.2f,    7.3f,   7.5f,   7.7f,   7.8f,   8.0f,   8.2f,   8.3f,   8.5f,   8.7f,   8.8f,   9.0f,   9.2f,   9.3f,
    9.5f,    9.7f,   9.8f,   10.0f};

// Third-octave centres; the position in the list is the band number.
constexpr std::array<float, kGraphicBands> kGraphicCentres = {
    20,  25,  31.5f, 40,   50,   63,   80,   100,  125,  160,   200,   250,   315,   400,   500,  630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

// Makes any int a valid table index, so callers need no range check: -3 becomes 0, and 300 becomes
// top.
int Held(int index, int top) { return std::clamp(index, 0, top); }

// Halves go up, also below zero: -2.5 in steps of 1 gives -2.
double RoundTo(double value, double step) { return std::floor(value / step + 0.5) * step; }

// A scale computed once: entry i of a table built by make.
template <int N, class Make>
const std::array<float, N>& Computed(Make make) {
  // The table belongs to the template instance. Each lambda has a type of its own, so three
  // callers with N = 256 still get three tables; passing plain function pointers of one type would
  // make them share the first table built.
  static const std::array<float, N> table = [&] {
    std::array<float, N> t{};
    for (int i = 0; i < N; ++i) t[static_cast<size_t>(i)] = static_cast<float>(make(i));
    return t;
  }();
  return table;
}

// Q of a filter n octaves wide; one octave gives sqrt(2) / (2 - 1) = 1.414. n must not be 0, where
// the divisor vanishes.
double QOfOctaves(double n) { return std::sqrt(std::pow(2.0, n)) / (std::pow(2.0, n) - 1.0); }

// Steps are even in the logarithm of Q, not in octaves. The asinh formula is the inverse of
// QOfOctaves, so index 0 comes back as 0.1 octave and index 255 as 6, with the steps between
// rounded to hundredths.
const std::array<float, 256>& Bandwidths() {
  return Computed<256>([](int i) {
    const double qa = QOfOctaves(0.1), qb = QOfOctaves(6.0);
    const double q = qa * std::pow(qb / qa, i / 255.0);
    return RoundTo((2.0 / std::log(2.0)) * std::asinh(1.0 / (2.0 * q)), 0.01);
  });
}

// Runs from 20 Hz to 20 * 25 = 500 Hz, each step multiplying by the same factor before rounding to
// tenths.
const std::array<float, 256>& LowShelves() {
  return Computed<256>([](int i) { return RoundTo(20.0 * std::pow(25.0, i / 255.0), 0.1); });
}

// The same law from 500 Hz to 500 * 40 = 20000 Hz, so it begins where the low shelf scale ends.
const std::array<float, 256>& HighShelves() {
  return Computed<256>([](int i) { return RoundTo(500.0 * std::pow(40.0, i / 255.0), 0.1); });
}

// The long tail both time scales end with.
constexpr float kSlowTimes[] = {102, 105, 110, 115, 120, 125, 130, 135, 140, 145, 150, 160, 170, 180,
                                190, 200, 210, 220, 250, 280, 310, 360, 421, 523, 622, 843, 1250, 2500};

// Ascending and 173 entries long: 60 from 0.1 to 6.0 ms, 20 from 6.2 to 10.0, 40 from 11 to 50, 25
// from 52 to 100, then the 28 slow times. AttackFromIndex holds its index to kAttackTop, which
// must therefore not pass 172.
const std::vector<float>& Attacks() {
  static const std::vector<float> table = [] {
    std::vector<float> t;
    for (int i = 1; i <= 60; ++i) t.push_back(static_cast<float>(i / 10.0));
    for (int i = 0; i < 20; ++i) t.push_back(static_cast<float>((62 + 2 * i) / 10.0));
    for (int ms = 11; ms <= 50; ++ms) t.push_back(static_cast<float>(ms));
    // The even steps have one exception: 75 stands where 76 would fall.
    for (int ms = 52; ms <= 100; ms += 2) t.push_back(ms == 76 ? 75.0f : static_cast<float>(ms));
    t.insert(t.end(), std::begin(kSlowTimes), std::end(kSlowTimes));
    return t;
  }();
  return table;
}

// 91 entries from 10 to 100 ms and the 28 slow times make 119, so kReleaseTop must not pass 118.
const std::vector<float>& Releases() {
  static const std::vector<float> table = [] {
    std::vector<float> t;
    for (int ms = 10; ms <= 100; ++ms) t.push_back(static_cast<float>(ms));
    t.insert(t.end(), std::begin(kSlowTimes), std::end(kSlowTimes));
    return t;
  }();
  return table;
}

// Takes the last index from the table itself, so a search cannot leave it.
template <class Table>
int Nearest(const Table& table, float value) {
  return plugin::NearestIndex(value, 0, static_cast<int>(table.size()) - 1,
                              [&](int i) { return table[static_cast<size_t>(i)]; });
}

}  // namespace

// Index 0 gives -38250 / 255 = -150 tenths, or -15 dB. Integer division cuts toward zero, so 127
// (-150 / 255) and 128 (150 / 255) both read 0 dB; a trip through decibels and back can therefore
// change the index.
float GainFromIndex(int index) {
  // -15 + 30 i / 255 dB cut to tenths toward zero, in whole tenths so that no rounding creeps in.
  const int tenths = (300 * Held(index, kScaleTop) - 38250) / 255;
  return static_cast<float>(tenths / 10.0);
}

// Index 0 reads -120 here; showing it as off is left to the caller, as LevelText does.
float LevelFromIndex(int index) { return kLevels[static_cast<size_t>(Held(index, kScaleTop))]; }

// Even steps in the logarithm from 20 Hz to 20 kHz: index 85, a third of the way, gives 200 Hz.
// Unlike the shelf scales it is not rounded.
float ParametricFreqFromIndex(int index) {
  const double lo = std::log(20.0), hi = std::log(20000.0);
  return static_cast<float>(std::exp(lo + (hi - lo) * Held(index, kScaleTop) / 255.0));
}

float LowShelfFreqFromIndex(int index) { return LowShelves()[static_cast<size_t>(Held(index, kScaleTop))]; }
float HighShelfFreqFromIndex(int index) { return HighShelves()[static_cast<size_t>(Held(index, kScaleTop))]; }
float BandwidthFromIndex(int index) { return Bandwidths()[static_cast<size_t>(Held(index, kScaleTop))]; }

float ThresholdFromIndex(int index) {
  // Quarter decibels kept to tenths, half steps going up (-59.75 reads -59.7).
  return static_cast<float>(std::floor(-600.0 + 2.5 * Held(index, kThresholdTop) + 0.5) / 10.0);
}

// Three step sizes: tenths from 1.0 to 8.0 (index 0 to 70), halves from 8.5 to 13.0 (71 to 80),
// then whole numbers from 14 at index 81.
float RatioFromIndex(int index) {
  const int i = Held(index, kRatioTop);
  if (i <= 70) return static_cast<float>((10 + i) / 10.0);
  if (i <= 80) return static_cast<float>(8.5 + 0.5 * (i - 71));
  return static_cast<float>(14 + (i - 81));
}

float AttackFromIndex(int index) { return Attacks()[static_cast<size_t>(Held(index, kAttackTop))]; }
float ReleaseFromIndex(int index) { return Releases()[static_cast<size_t>(Held(index, kReleaseTop))]; }
float MakeupGainFromIndex(int index) { return static_cast<float>(Held(index, kMakeupTop) / 10.0); }
float GraphicBandFrequency(int band) { return kGraphicCentres[static_cast<size_t>(Held(band, kGraphicBands - 1))]; }

// Scales without a table are searched through their own FromIndex function, which keeps its
// rounding part of the comparison.
int GainToIndex(float db) { return plugin::NearestIndex(db, 0, kScaleTop, GainFromIndex); }
int LevelToIndex(float db) { return Nearest(kLevels, db); }
int ParametricFreqToIndex(float hz) { return plugin::NearestIndex(hz, 0, kScaleTop, ParametricFreqFromIndex); }
int LowShelfFreqToIndex(float hz) { return Nearest(LowShelves(), hz); }
int HighShelfFreqToIndex(float hz) { return Nearest(HighShelves(), hz); }
int BandwidthToIndex(float octaves) { return Nearest(Bandwidths(), octaves); }
int ThresholdToIndex(float db) { return plugin::NearestIndex(db, 0, kThresholdTop, ThresholdFromIndex); }
int AttackToIndex(float ms) { return Nearest(Attacks(), ms); }
int ReleaseToIndex(float ms) { return Nearest(Releases(), ms); }
int MakeupGainToIndex(float db) { return plugin::NearestIndex(db, 0, kMakeupTop, MakeupGainFromIndex); }

}  // namespace mackie
