// The value sequences of the special tick families.
#include "tick_families.h"

#include <cmath>
#include <cstdio>

namespace tqchart {

const double kOctaveFrequencies[13] = {8, 16, 31.5, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000, 32000};

int AngleStep(int span, bool angle) {
  if (angle) return span <= 360 ? 45 : span <= 720 ? 90 : span <= 1440 ? 180 : 360;
  return span <= 40 ? 5 : span <= 80 ? 10 : span <= 160 ? 20 : 40;
}

void MonthSteps(int span, int* major, int* step) {
  *major = span <= 6 ? 1 : span <= 12 ? 3 : span <= 48 ? 6 : 12;
  *step = span <= 48 ? 1 : 2;
}

int FixedStep(double span) { return span < 200 ? 10 : span < 2000 ? 100 : 1000; }

// The remainders below are taken in double: a bound far beyond any integer
// type stays defined (and a bound that is not finite starts no walk).
double FixedStepStart(double from, int step) { return step + from - std::fmod(std::trunc(from), step); }

double DecimalGridStep(double span) {
  double a = 0.01, g = 0.001;
  while (2 * a < span && g < 1000) {
    a *= 10;
    g *= 10;
  }
  // Rounded through its text form, as the grid was always laid out.
  char text[64];
  snprintf(text, sizeof text, "%.3f", g);
  sscanf(text, "%lf", &g);
  return g;
}

double DecimalGridStart(double from, double step) {
  if (step < 1) return std::trunc(from) - (from < 0 ? 1 : 0);
  const double whole = std::trunc(step);
  if (from >= 0) return std::trunc(from) + step - std::fmod(std::trunc(from), whole);
  return std::trunc(from) - (step - std::fmod(std::trunc(-from), whole));
}

}  // namespace tqchart
