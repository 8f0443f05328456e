#include "DelayUnits.h"

#include <cstdio>
#include <cstdlib>

double DelayDistance(double ms, double speedOfSound, bool feet) {
  const double metres = speedOfSound * 0.001 * ms;
  return feet ? metres * 3.281 : metres;
}

std::string DelayDistanceText(double ms, double speedOfSound, bool feet) {
  char text[64];
  std::snprintf(text, sizeof text, feet ? "%.2f ms\n%.2f ft" : "%.2f ms\n%.2f m", ms,
                DelayDistance(ms, speedOfSound, feet));
  return text;
}

float RoundDelay(double ms) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", ms);
  return static_cast<float>(std::atof(text));
}
