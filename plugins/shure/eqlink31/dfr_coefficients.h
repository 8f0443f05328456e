// The DFR11EQ's arithmetic: the unit runs its filters at 48 kHz and takes
// coefficients as 24-bit fixed-point fractions, not frequencies and gains.
// Each conversion goes both ways, model to unit and unit to model, with the
// unit's own rounding, so that what is read back is what the unit does.
#pragma once

#include <array>
#include <cstdint>

namespace dfr {

constexpr double kSampleRate = 48000.0;
constexpr double kPi = 3.141592653589793;

// One filter handed to or returned by a conversion.
struct CFilterSection {
  double frequency = 0;  // Hz
  double gain = 0;       // dB
  double bandwidth = 0;  // octaves
  int order = 0;
};

struct BellCoefficients {
  double k1 = 0, k2 = 0;
  double gain = 0;  // dB, sent as the gain byte
};

// One of the four first-order stages a parametric edge is built from.
struct ShelfStage {
  double gainFactor = 1.0;
  double coefficient = 0;
  double sign = -0.5;  // +n/2 boost, -n/2 cut; sent as trunc(2 x sign)
};
using ShelfStages = std::array<ShelfStage, 4>;

BellCoefficients ToBellCoefficients(double frequency, double gain, double bandwidth);
CFilterSection FromBellCoefficients(double k1, double k2, double gain);

// Graphic-mode roll-offs: one section with k1 = 0; the k2 returned.
double ToLowEdgeCoefficient(double frequency);
double ToHighEdgeCoefficient(double frequency);
CFilterSection FromLowEdgeCoefficient(double k2, double gain);
CFilterSection FromHighEdgeCoefficient(double k2, double gain);

// Parametric-mode edges: gain G in dB (a roll-off passes -18.1) and order n.
ShelfStages ToLowShelfStages(double frequency, double gain, int order);
ShelfStages ToHighShelfStages(double frequency, double gain, int order);
CFilterSection FromLowShelfStage(double gainFactor, double coefficient, double sign);
CFilterSection FromHighShelfStage(double gainFactor, double coefficient, double sign);

// 24-bit two's-complement fractions, most significant byte first.
void PutFixed24(double value, uint8_t* bytes);
double GetFixed24(const uint8_t* bytes);
// Unsigned 24-bit integers, most significant byte first.
void PutUnsigned24(uint32_t value, uint8_t* bytes);
uint32_t GetUnsigned24(const uint8_t* bytes);

// The gain byte: half decibels in 7 bits.
uint8_t GainByte(double db);
double GainFromByte(uint8_t byte);

// Output gain in dB and its coefficient.
double OutputGainCoefficient(double db);
double OutputGainFromCoefficient(double coefficient);

// Delay: samples at 48 kHz as sent (limited to 1300 ms on a model-7 unit, 100 ms otherwise),
// and the milliseconds the options dialog shows and takes.
uint32_t DelayToUnit(double samples, bool model7);
double DelaySamplesToMs(double samples);
double DelayMsToSamples(double ms);

// Limiter threshold in dBu and its coefficient.
double ThresholdCoefficient(double dbu);
double ThresholdFromCoefficient(double coefficient);
// Limiter attack (1..200 ms) and decay (50..1000 ms) as the unit's values.
uint32_t AttackToUnit(double ms);
uint32_t DecayToUnit(double ms);
double TimeFromUnit(uint32_t value);
// The nearest time on the unit's grid: 1.0 to 9.5 ms in halves, 10 to 99 ms, 100 to 990 ms in tens, else 1000.
double QuantizeTime(double ms);

}  // namespace dfr
