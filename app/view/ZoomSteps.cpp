/*
 * Steps the two ends of an axis range in place through the caller's references, keeping no state
 * between calls. Frequency and time steps are a share of the current span, so they shrink as the
 * view narrows; level steps are mostly fixed amounts. A function that returns false has left the
 * range untouched, which lets the caller skip its redraw. Callers must pass lo below hi, and
 * positive frequencies for the logarithmic case.
 */
#include "ZoomSteps.h"

#include <cmath>

namespace zoom {

namespace {

// The decade step, held in single precision like the stored ranges.
float DecadeStep(float lo, float hi, double fraction) {
  // For 100 to 10000 Hz the span is 2 decades, so a fraction of 0.125 gives a step of 0.25 decade.
  return static_cast<float>((std::log10(static_cast<double>(hi)) - std::log10(static_cast<double>(lo))) * fraction);
}

float Pow10(double exponent) { return static_cast<float>(std::pow(10.0, exponent)); }

}  // namespace

bool FrequencyOut(float& lo, float& hi, bool linear) {
  // Refused only when both ends are at their limits; otherwise one end can stay clamped while the
  // other still widens.
  if (lo <= kMinFrequency && hi >= kMaxFrequency) return false;
  if (linear) {
    const float d = static_cast<float>((hi - lo) * 0.125);
    hi += d;
    lo -= d;
  } else {
    const double l = std::log10(static_cast<double>(lo)), h = std::log10(static_cast<double>(hi));
    const float d = DecadeStep(lo, hi, 0.125);
    // An exponent of 0 or less means 1 Hz or lower, so the limit is used directly. 100..10000 Hz
    // widens to about 56..17783 Hz.
    lo = l - d > 0 ? Pow10(l - d) : 1.0f;
    hi = Pow10(h + d);
  }
  if (lo < kMinFrequency) lo = static_cast<float>(kMinFrequency);
  if (hi > kMaxFrequency) hi = static_cast<float>(kMaxFrequency);
  return true;
}

bool FrequencyIn(float& lo, float& hi, bool linear) {
  // Tested before the step, so the result may be narrower than kMinSpan: a linear span of 11 Hz
  // becomes 8.8 Hz and then stays.
  if (hi - lo <= kMinSpan) return false;
  if (linear) {
    const float d = static_cast<float>((hi - lo) * 0.1);
    hi -= d;
    lo += d;
  } else {
    const double l = std::log10(static_cast<double>(lo)), h = std::log10(static_cast<double>(hi));
    const float d = DecadeStep(lo, hi, 0.1);
    lo = Pow10(l + d);
    hi = Pow10(h - d);
  }
  return true;
}

bool FrequencyDown(float& lo, float& hi, bool linear) {
  if (lo <= kMinFrequency) return false;
  if (linear) {
    const float d = static_cast<float>((hi - lo) * 0.05);
    lo -= d;
    hi -= d;
  } else {
    const double l = std::log10(static_cast<double>(lo)), h = std::log10(static_cast<double>(hi));
    const float d = DecadeStep(lo, hi, 0.05);
    lo = l - d > 0 ? Pow10(l - d) : 1.0f;
    hi = Pow10(h - d);
  }
  // Only lo is clamped, so the span shrinks on reaching the limit: linear 10..1010 Hz becomes
  // 1..960 Hz.
  if (lo < kMinFrequency) lo = static_cast<float>(kMinFrequency);
  return true;
}

bool FrequencyUp(float& lo, float& hi, bool linear) {
  if (hi >= kMaxFrequency) return false;
  if (linear) {
    const float d = static_cast<float>((hi - lo) * 0.05);
    lo += d;
    hi += d;
  } else {
    const double l = std::log10(static_cast<double>(lo)), h = std::log10(static_cast<double>(hi));
    const float d = DecadeStep(lo, hi, 0.05);
    lo = Pow10(l + d);
    hi = Pow10(h + d);
  }
  // As in FrequencyDown, clamping one end alone narrows the span at the limit.
  if (hi > kMaxFrequency) hi = static_cast<float>(kMaxFrequency);
  return true;
}

bool TimeOut(double& a, double& b, double t0, double t1) {
  if (a <= t0 && b >= t1) return false;
  const double s = b - a;
  a -= s * 0.125;
  b += s * 0.125;
  if (a < t0) a = t0;
  if (b > t1) b = t1;
  return true;
}

bool TimeIn(double& a, double& b) {
  const double s = b - a;
  if (s < 1.0) return false;
  a += s * 0.1;
  b -= s * 0.1;
  return true;
}

bool TimeDown(double& a, double& b, double t0) {
  if (a <= t0) return false;
  const double s = b - a;
  a -= s * 0.05;
  b -= s * 0.05;
  // The other end has already moved by the full step, so a clamp here shortens the range.
  if (a < t0) a = t0;
  return true;
}

bool TimeUp(double& a, double& b, double t1) {
  if (b >= t1) return false;
  const double s = b - a;
  a += s * 0.05;
  b += s * 0.05;
  if (b > t1) b = t1;
  return true;
}

bool LevelIn(float& lo, float& hi, float step) {
  // The strict test keeps the span above zero: with a step of 5, a span of 11 becomes 1 and a span
  // of 10 is refused.
  if (!(2 * step < hi - lo)) return false;
  hi -= step;
  lo += step;
  return true;
}

void LevelOut(float& lo, float& hi, float step) {
  hi += step;
  lo -= step;
}

bool LevelUp(float& lo, float& hi, float step, double ceiling) {
  // Strict, so hi never lands on the ceiling: with a step of 5 and a ceiling of 120, 115 is
  // refused.
  if (!(hi + step < ceiling)) return false;
  hi += step;
  lo += step;
  return true;
}

bool LevelDown(float& lo, float& hi, float step, double floor) {
  if (!(lo - step > floor)) return false;
  hi -= step;
  lo -= step;
  return true;
}

void LinearIn(int& lo, int& hi) {
  if (lo + 10 < hi) hi -= 10;
  // Uses hi as just lowered, so 10..30 becomes 10..20 rather than an empty range. A lo of 0 stays
  // at 0.
  if (lo > 0 && lo + 10 < hi) lo += 10;
}

void LinearOut(int& lo, int& hi) {
  if (hi < 250) hi += 10;
  if (lo > 0) lo -= 10;
}

void LinearUp(int& lo, int& hi) {
  if (hi >= 250) return;
  hi += 10;
  lo += 10;
}

void LinearDown(int& lo, int& hi) {
  if (lo <= 0) return;
  hi -= 10;
  lo -= 10;
}

void WrappedPhaseUp(float& lo, float& hi) {
  // Up lowers the limits, the reverse of LevelUp. -180..180 becomes -225..135, and from -360 the
  // window wraps to -45..315.
  lo -= 45;
  if (lo < -360) lo += 360;
  hi = lo + 360;
}

void WrappedPhaseDown(float& lo, float& hi) {
  hi += 45;
  if (hi > 360) hi -= 360;
  lo = hi - 360;
}

void PercentIn(double& lo, double& hi) {
  // The step comes from hi alone, on the footing that the range is symmetric about zero: -100..100
  // becomes -80..80.
  const double g = hi > 5 ? std::trunc(hi * 0.2) : 1.0;
  if (hi < g + 1) {
    lo = -1;
    hi = 1;
  } else {
    hi -= g;
    lo += g;
  }
}

void PercentOut(double& lo, double& hi) {
  const double g = hi > 4 ? std::trunc(hi * 0.25) : 1.0;
  // A step that would reach 100 snaps to the full range, so 80 with its step of 20 returns to
  // -100..100.
  if (100 - g > hi) {
    hi += g;
    lo -= g;
  } else {
    lo = -100;
    hi = 100;
  }
}

namespace {
double ImpulseStep(double span) {
  // Whole steps, but at least 1: a span of 200 gives 20, and a span of 8 would otherwise give 0
  // and never move.
  const double step = std::trunc(span * 0.1);
  return step == 0 ? 1.0 : step;
}
}  // namespace

void ImpulseUp(double& lo, double& hi, double cap) {
  const double s = hi - lo;
  // lo is derived from the capped hi, so the span survives the limit: -80..95 with a cap of 100
  // becomes -75..100.
  hi = std::fmin(hi + ImpulseStep(s), cap);
  lo = hi - s;
}

void ImpulseDown(double& lo, double& hi, double floor) {
  const double s = hi - lo;
  lo = std::fmax(lo - ImpulseStep(s), floor);
  hi = lo + s;
}

}  // namespace zoom
