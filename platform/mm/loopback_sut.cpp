// Delay line, gain, peaking filter and noise floor of the simulated system under test.
#include "loopback_sut.h"

#include <algorithm>
#include <cmath>

namespace w32mm {

SystemUnderTest::SystemUnderTest(const LoopbackSettings &s, uint32_t rate) {
  delay_ = s.delayMs * rate / 1000.0;
  SetUpDelay();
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

namespace {

// Taps of the interpolator: a fraction of a sample is a sinc shifted by it,
// under a Kaiser window; flat within a few hundredths of a dB to 0.92 of the
// Nyquist frequency (20 kHz at 44.1 kHz).
constexpr int kTaps = 96, kFewestTaps = 64;
constexpr double kKaiserBeta = 8.0;

// The modified Bessel function of order 0, by its series.
double BesselI0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 50 && term > 1e-12 * sum; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
  }
  return sum;
}

}  // namespace

// A delay of whole samples needs nothing but the history. A fraction is
// interpolated by taps centred on it, which read (taps / 2 - 1) samples later
// than the delay (fewer taps for a short delay, down to kFewestTaps); a delay
// shorter still takes a first-order all-pass (Thiran) for its fraction
// instead. Both keep the magnitude flat.
void SystemUnderTest::SetUpDelay() {
  const double fraction = delay_ - std::floor(delay_);
  const size_t whole = size_t(std::floor(delay_));
  const int taps = int(std::min<size_t>(kTaps, 2 * (whole + 1)));
  if (fraction < 1e-9) {
    whole_ = whole;
  } else if (taps >= kFewestTaps) {
    const size_t lead = size_t(taps / 2 - 1);
    whole_ = whole - lead;
    taps_.resize(size_t(taps));
    const double centre = double(lead) + fraction, half = taps / 2.0;
    double sum = 0;
    for (int k = 0; k < taps; ++k) {
      const double t = k - centre;
      const double sinc = std::fabs(t) < 1e-12 ? 1.0 : std::sin(M_PI * t) / (M_PI * t);
      const double r = t / half;
      const double window = std::fabs(r) >= 1 ? 0.0 : BesselI0(kKaiserBeta * std::sqrt(1 - r * r)) / BesselI0(kKaiserBeta);
      taps_[size_t(k)] = sinc * window;
      sum += taps_[size_t(k)];
    }
    for (double &tap : taps_) tap /= sum;
  } else {
    // The all-pass delays by d = 1 + fraction (or the fraction alone below one sample).
    const double d = whole >= 1 ? 1 + fraction : fraction;
    whole_ = whole >= 1 ? whole - 1 : 0;
    allpass_ = (1 - d) / (1 + d);
  }
  history_.assign(whole_ + std::max<size_t>(taps_.size(), 1) + 1, 0.0);
}

inline double SystemUnderTest::Delayed() {
  const size_t n = history_.size();
  const size_t newest = pos_ >= whole_ ? pos_ - whole_ : pos_ + n - whole_;
  if (!taps_.empty()) {
    // Tap k reads k samples before the newest: back to the start of the
    // history, then on from its end.
    const double *tap = taps_.data(), *h = history_.data();
    const size_t count = taps_.size(), before = std::min(count, newest + 1);
    double sum = 0;
    for (size_t k = 0; k < before; ++k) sum += tap[k] * h[newest - k];
    for (size_t k = before; k < count; ++k) sum += tap[k] * h[newest + n - k];
    return sum;
  }
  const double in = history_[newest];
  if (allpass_ == 0) return in;
  // H(z) = (a + z^-1) / (1 + a z^-1)
  const double out = allpass_ * in + allpassIn_ - allpass_ * allpassOut_;
  allpassIn_ = in;
  allpassOut_ = out;
  return out;
}

inline double SystemUnderTest::Gaussian::Next(double zeroAbove) {
  // The point in the unit disc: two uniform numbers from xorshift64*. It
  // makes two normal values, u and v times one factor (the polar form of
  // Box-Muller: one logarithm, no sine or cosine).
  double w;
  if (haveSpare) {
    haveSpare = false;
    w = v;
  } else {
    auto next = [this] {
      state ^= state >> 12;
      state ^= state << 25;
      state ^= state >> 27;
      return double((state * 0x2545F4914F6CDD1Dull) >> 11) / 9007199254740992.0;
    };
    do {
      u = 2 * next() - 1;
      v = 2 * next() - 1;
      s = u * u + v * v;
    } while (s >= 1 || s == 0);
    factor = 0;
    haveSpare = true;
    w = u;
  }
  // |u| and |v| are at most sqrt(s): a value is at most sqrt(-2 ln s).
  if (s > zeroAbove) return 0.0;
  if (factor == 0) factor = std::sqrt(-2 * std::log(s) / s);
  return w * factor;
}

double SystemUnderTest::ZeroAbove(double rms, double zeroBelow) {
  if (zeroBelow <= 0 || rms <= 0) return 1.0;
  // rms * sqrt(-2 ln s) < zeroBelow where s > exp(-(zeroBelow / rms)^2 / 2),
  // with a margin far above the rounding of the values and of exp.
  const double t = zeroBelow / rms * (1 - 1e-9);
  return std::min(1.0, std::exp(-t * t / 2) * (1 + 1e-9));
}

inline double SystemUnderTest::Measured(double playedLeft) {
  silent_ = playedLeft == 0 ? silent_ + 1 : 0;
  pos_ = pos_ + 1 == history_.size() ? 0 : pos_ + 1;
  history_[pos_] = playedLeft;
  double x = gain_ * Delayed();
  if (eq_) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    x = y;
  }
  return x;
}

inline bool SystemUnderTest::AtRest() const {
  return silent_ >= history_.size() && x1_ == 0 && x2_ == 0 && y1_ == 0 && y2_ == 0 && allpassIn_ == 0 &&
         allpassOut_ == 0;
}

void SystemUnderTest::Pass(double playedLeft) {
  if (playedLeft == 0 && AtRest()) {
    PassAtRest();
    return;
  }
  Measured(playedLeft);
}

void SystemUnderTest::PassSilence(size_t frames) {
  for (; frames > 0 && !AtRest(); --frames) Measured(0);
  pos_ = (pos_ + frames % history_.size()) % history_.size();
}

void SystemUnderTest::Process(double playedLeft, double playedRight, double *left, double *right) {
  const double played[2] = {playedLeft, playedRight};
  double recorded[2];
  ProcessBlock(played, 1, recorded);
  *left = recorded[0];
  *right = recorded[1];
}

void SystemUnderTest::ProcessBlock(const double *played, size_t frames, double *recorded, double zeroBelow) {
  // At rest the measured signal of a silent frame is a zero (of either sign,
  // which the noise added to it, never -0, makes +0 or the noise alike), so
  // the delay line and the filters need not run for it.
  // Copies: the samples written below could alias the members.
  const double noise = noise_, source = source_;
  const double zeroAbove = noise > 0 ? ZeroAbove(noise, zeroBelow) : 1.0;
  bool resting = false;
  for (size_t i = 0; i < frames; ++i) {
    double playedLeft = played ? played[2 * i] : 0.0, playedRight = played ? played[2 * i + 1] : 0.0;
    if (source > 0) {
      const double s = source * noiseSource_.Next();
      playedLeft += s;
      playedRight += s;
    }
    double x = 0.0;
    if (playedLeft == 0 && (resting || (resting = AtRest()))) {
      PassAtRest();
    } else {
      resting = false;
      x = Measured(playedLeft);
    }
    // Noise added to a zero may be given as 0 where it is certainly too small to count.
    recorded[2 * i] = x + (noise > 0 ? noise * noiseLeft_.Next(x == 0 ? zeroAbove : 1.0) : 0.0);
    recorded[2 * i + 1] = playedRight + (noise > 0 ? noise * noiseRight_.Next(playedRight == 0 ? zeroAbove : 1.0) : 0.0);
  }
}

}  // namespace w32mm
