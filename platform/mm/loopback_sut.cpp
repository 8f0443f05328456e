// Delay line, gain, peaking filter and noise floor of the simulated system under test.
#include "loopback_sut.h"

#include <algorithm>
#include <cmath>

namespace w32mm {

SystemUnderTest::SystemUnderTest(const LoopbackSettings &s, uint32_t rate) {
  delay_ = s.delayMs * rate / 1000.0;
  history_.assign(size_t(std::ceil(delay_)) + 2, 0.0);
  gain_ = std::pow(10.0, s.gainDb / 20.0);
  noise_ = s.noiseDb <= -200 ? 0.0 : std::pow(10.0, s.noiseDb / 20.0);
  source_ = s.sourceDb <= -200 ? 0.0 : std::pow(10.0, s.sourceDb / 20.0);
  if (s.eqDb != 0) {
    // Peaking filter with the usual bilinear design: gain eqDb at eqHz, width by Q.
    eq_ = true;
    const double f0 = std::min(s.eqHz, 0.45 * rate);
    const double a = std::pow(10.0, s.eqDb / 40.0);
    const double w0 = 2 * M_PI * f0 / rate;
    const double alpha = std::sin(w0) / (2 * s.eqQ);
    const double a0 = 1 + alpha / a;
    b0_ = (1 + alpha * a) / a0;
    b1_ = -2 * std::cos(w0) / a0;
    b2_ = (1 - alpha * a) / a0;
    a1_ = b1_;
    a2_ = (1 - alpha / a) / a0;
  }
}

double SystemUnderTest::Gaussian::Next() {
  if (haveSpare) {
    haveSpare = false;
    return spare;
  }
  // Two uniform numbers from xorshift64*, made normal (Box-Muller).
  auto next = [this] {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return double((state * 0x2545F4914F6CDD1Dull) >> 11) / 9007199254740992.0;
  };
  double u1 = std::max(next(), 1e-300);
  double u2 = next();
  const double r = std::sqrt(-2 * std::log(u1));
  spare = r * std::sin(2 * M_PI * u2);
  haveSpare = true;
  return r * std::cos(2 * M_PI * u2);
}

void SystemUnderTest::Process(double playedLeft, double playedRight, double *left, double *right) {
  if (source_ > 0) {
    const double s = source_ * noiseSource_.Next();
    playedLeft += s;
    playedRight += s;
  }
  const size_t n = history_.size();
  pos_ = (pos_ + 1) % n;
  history_[pos_] = playedLeft;
  const size_t whole = size_t(delay_);
  const double part = delay_ - double(whole);
  const double a = history_[(pos_ + n - whole) % n];
  const double b = history_[(pos_ + n - whole - 1) % n];
  double x = gain_ * (a * (1 - part) + b * part);
  if (eq_) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    x = y;
  }
  *left = x + (noise_ > 0 ? noise_ * noiseLeft_.Next() : 0.0);
  *right = playedRight + (noise_ > 0 ? noise_ * noiseRight_.Next() : 0.0);
}

}  // namespace w32mm
