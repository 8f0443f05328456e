/*
 * Base-10 logarithm that stays finite when its argument is zero.
 */
#include "safe_log.h"

#include <cmath>

double safeLog10(double x) {
  if (x == 0.0) x = double(0.0000316f);
  return std::log10(x);
}
