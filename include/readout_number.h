// Numbers as the program and its plug-ins show them: a value that rounds to zero at the digits shown
// reads as zero, without a sign ("0.0", never "-0.0").
#pragma once

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace readout {

// Whether `value` written with `decimals` decimals reads as zero.
inline bool RoundsToZero(double value, int decimals) {
  if (!(std::fabs(value) < 1.0)) return false;
  if (decimals < 0) decimals = 0;
  if (decimals > 340) decimals = 340;
  char text[400], zero[400];
  std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(value));
  std::snprintf(zero, sizeof zero, "%.*f", decimals, 0.0);
  return std::strcmp(text, zero) == 0;
}

// `value` written by `format`, a format of one floating-point conversion ("%.1f dB", "%+.2f"); a value
// that the format rounds to zero is written as zero is.
inline std::string Format(const char* format, double value) {
  char text[128], zero[128];
  std::snprintf(text, sizeof text, format, std::fabs(value));
  std::snprintf(zero, sizeof zero, format, 0.0);
  if (std::strcmp(text, zero) == 0) return zero;
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace readout
