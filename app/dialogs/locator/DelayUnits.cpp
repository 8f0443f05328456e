#include "DelayUnits.h"

#include <readout_number.h>

#include <cstdlib>

double DelayDistance(double ms, double speedOfSound, bool feet) {
  const double metres = speedOfSound * 0.001 * ms;
  return feet ? metres * 3.281 : metres;
}

std::string DelayDistanceText(double ms, double speedOfSound, bool feet) {
  return readout::Format("%.2f ms", ms) + "\n" +
         readout::Format(feet ? "%.2f ft" : "%.2f m", DelayDistance(ms, speedOfSound, feet));
}

float RoundDelay(double ms) {
  // Read back from the text shown: a delay that shows as zero is zero, never below it.
  return static_cast<float>(std::atof(readout::Format("%.2f", ms).c_str()));
}
