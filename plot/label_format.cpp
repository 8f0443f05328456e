// The text of one axis label: the thousands suffix, the number of decimals
// (fixed, or chosen per value with GetPrec) and the number format.
#include "label_internal.h"

#include <cmath>

namespace tqchart {

std::string FormatLabelValue(double value, bool thousands, const LabelNumberStyle& style) {
  const char* suffix = "";
  // The lower bound is the single-precision neighbour of -999.999 the
  // labels always compared against.
  if (thousands && (value >= 1000.0 || value < -999.9990234375)) {
    value /= 1000.0;
    suffix = "K";
  }
  int decimals = style.fixedPrecision ? style.precision : GetPrec(value, style.maxPrecision);
  std::string text = ftoa(value, decimals, style.format);
  return text + suffix;
}

}  // namespace tqchart

int GetPrec(double step, int maxPrecision) {
  double v = std::fabs(step);
  if (!std::isfinite(v)) return 0;
  int n = 0;
  for (; n < maxPrecision; ++n) {
    if (std::fabs(std::floor(v * 1.000001) - v) <= v * 1e-6) break;
    v *= 10.0;
  }
  return n;
}
