// Widening an axis range to whole multiples of a tick step that leaves room
// for the labels.
#include "chart_internal.h"

#include <cmath>

using namespace tqchart;

namespace {
// Integer quotient truncated toward zero, on whole numbers held in doubles
// (the ranges of an axis may exceed any integer type).
double Quot(double a, double b) { return std::trunc(a / b); }
}  // namespace

void RoundAxis(int mode, int pixels, double* min, double* max, double* step, int denser) {
  double span = *max - *min;
  if (!(span > 0.0) || !std::isfinite(span)) return;  // nothing sensible to round
  const double inMin = *min, inMax = *max;
  double L = std::log10(span);
  int n = static_cast<int>(L > 0 ? std::trunc(L + 0.99999) : std::trunc(L + 0.5));
  double P = std::pow(10.0, n);
  double lo = *min, hi = *max;
  int sign = 0;
  if (*min < 0 && 0 <= *max) {
    lo += P;
    hi += P;
    sign = 1;
  } else if (*min < 0 && *max < 0) {
    lo = -*max;
    hi = -*min;
    sign = 2;
  }
  double U = std::pow(10.0, n - 2);
  double hiU = std::trunc(hi / U) + 1, loU = std::trunc(lo / U);
  if (mode == 2) {
    double t = Quot(hiU - loU, 25);
    hiU = hiU + t + 1;
    loU = loU - 1 - Quot(hiU - loU, 25);
  }
  double k = hiU - loU > 40 ? 10 : hiU - loU > 25 ? 5 : 2;
  auto roundToStep = [&] {
    hiU = (Quot(hiU - 1, k) + 1) * k;
    loU = Quot(loU, k) * k;
    hi = hiU * U;
    lo = loU * U;
  };
  roundToStep();
  double q = std::trunc(k * U * pixels / (hi - lo));
  int f = g_top ? g_top->ct.wPoints : 0;
  if (f == 0) f = 10;
  int widen = 0;
  if (!denser) {
    if (q < (5 * f) / 4) widen = 2;
    else if (q < (5 * f) / 2) widen = 1;
  } else {
    int h = f / 2;
    if (q < 4 * h) widen = 2;
    else if (q < 9 * h) widen = 1;
  }
  if (widen) {
    if (k == 2) k = widen == 1 ? 5 : 10;
    else if (k == 5) k = widen == 1 ? 10 : 20;
    else k = widen == 1 ? 20 : 50;
    roundToStep();
  }
  if (sign == 1) {
    lo -= P;
    hi -= P;
  } else if (sign == 2) {
    double newLo = -hi;
    hi = -lo;
    lo = newLo;
  }
  *step = k * U;
  if (mode == 1) {
    if (inMin >= 0 && lo < 0) lo = 0;
    if (inMax <= 0 && hi > 0) hi = 0;
  }
  *min = lo;
  *max = hi;
}
