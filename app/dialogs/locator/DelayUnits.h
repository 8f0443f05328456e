// A delay time in ms as a distance: metres at the speed of sound (m/s), or
// feet when the locator's units are feet.
#pragma once

#include <string>

double DelayDistance(double ms, double speedOfSound, bool feet);
// Two lines: "%.2f ms" and the distance, "%.2f ft" or "%.2f m"; a value that
// rounds to zero reads "0.00", without a sign.
std::string DelayDistanceText(double ms, double speedOfSound, bool feet);
// A value set by a delay command: printed with two decimals and read back; a
// value that rounds to zero is +0.
float RoundDelay(double ms);
