// A delay time in ms as a distance: metres at the speed of sound (m/s), or
// feet when the locator's units are feet.
#pragma once

#include <string>

double DelayDistance(double ms, double speedOfSound, bool feet);
// Two lines: "%.2f ms" and the distance, "%.2f ft" or "%.2f m".
std::string DelayDistanceText(double ms, double speedOfSound, bool feet);
// A value set by a delay command: printed with two decimals and read back.
float RoundDelay(double ms);
