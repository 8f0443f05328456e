// The value sequences of the special tick families, shared by the axis
// drawing and the axis labels so that labels stand where the ticks are.
#pragma once

#include <cstdint>

namespace tqchart {

// Tick family flags of an axis (AxisDesc::tickType).
enum TickFamily {
  kTickOctave = 2,
  kTickMonths = 4,
  kTickFixedSteps = 8,
  kTickDecades = 16,
  kTickDecimalGrid = 32,
  kTickNoMarks = 64,
  kTickPercent = 128,
  kTickAngle = 256,
  kTickFives = 512
};

// Bound of every walk over tick values.
constexpr int kMaxTickSteps = 100000;

// An axis bound as a whole number for the integer tick families (angles,
// fives, months); bounds far beyond any range those families are drawn for
// are clamped, so that the span between two of them cannot overflow.
inline int ClampTickBound(double v) {
  if (!(v == v)) return 0;
  if (v > 1e9) return 1000000000;
  if (v < -1e9) return -1000000000;
  return static_cast<int>(v);
}

// The nominal octave frequencies 8 Hz .. 32 kHz.
extern const double kOctaveFrequencies[13];

// Step of the angle (256) or the fives (512) family for a whole-number span.
int AngleStep(int span, bool angle);

// Month family: a major tick every `*major` values, a tick every `*step`.
void MonthSteps(int span, int* major, int* step);

// Fixed-step family (8): the step for a span, and the first value above
// `from` on that step.
int FixedStep(double span);
double FixedStepStart(double from, int step);

// Decimal-grid family (32): the grid step for a span (rounded to three
// decimals) and the first grid value at or below `from`.
double DecimalGridStep(double span);
double DecimalGridStart(double from, double step);

}  // namespace tqchart
