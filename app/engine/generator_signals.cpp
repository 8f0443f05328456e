/*
 * Builds test signals as arrays of doubles. The periodic ones share a path: the builder checks the
 * length and chooses a phase per bin, then synthesise joins these with the magnitudes, runs one
 * inverse FFT and scales the peak. Noise and sweep thus differ in phase alone, while tones are
 * computed directly, sample by sample.
 */
#include "generator_signals.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "cfft.h"
#include "pcm_format.h"

namespace {

// Bin magnitudes of the periodic signals: 1/√k, red falling further above 1000 bins.
double binMagnitude(int k, bool pink) {
  double m = 1.0 / std::sqrt(double(k));
  if (!pink) m *= std::sqrt(1000.0 / (k + 1000.0));
  return m;
}

// One period from the phases of bins 0 .. B-1, scaled to the amplitude.
void synthesise(double* x, int period, bool pink, double amplitude, const std::vector<double>& phase) {
  const int bins = period / 2 + 1;
  // re is a whole period long because the inverse FFT leaves the signal in it.
  std::vector<double> re(size_t(period), 0.0), im(size_t(bins), 0.0);
  for (int k = 1; k <= bins - 2; ++k) {
    const double m = binMagnitude(k, pink);
    re[size_t(k)] = m * std::cos(phase[size_t(k)]);
    im[size_t(k)] = m * std::sin(phase[size_t(k)]);
  }
  CFft fft;
  fft.Inverse(re.data(), im.data(), period);
  double peak = 0.0;
  for (double v : re) peak = std::max(peak, std::fabs(v));
  const double scale = peak > 0.0 ? amplitude / peak : 0.0;
  for (int i = 0; i < period; ++i) x[i] = re[size_t(i)] * scale;
}

}  // namespace

bool isPeriodicLength(long n) { return n >= 4 && (n & (n - 1)) == 0 && n <= (1L << 24); }

double generatorAmplitude(double levelDb, int validBits) {
  return std::pow(10.0, (fullScaleDb(validBits) + levelDb) / 20.0);
}

bool buildPeriodicNoise(double* x, int period, bool pink, double amplitude, uint32_t seed) {
  if (!isPeriodicLength(period)) return false;
  const int bins = period / 2 + 1;
  std::vector<double> phase(static_cast<size_t>(bins));
  for (int k = 0; k < bins; ++k) phase[size_t(k)] = 2.0 * M_PI * k / bins;
  // Each place takes a phase drawn evenly from the places not yet filled.
  std::minstd_rand rng(seed);
  for (int i = 0; i < bins; ++i) {
    const int span = bins - i;
    // The + 1.0 keeps the fraction below 1, so j stays among the unfilled places: with 5 bins, i =
    // 3 and a fraction of 0.7, j = 3 + int(1.4) = 4.
    const int j = i + int(double(rng() - rng.min()) / (double(rng.max() - rng.min()) + 1.0) * span);
    std::swap(phase[size_t(i)], phase[size_t(j)]);
  }
  synthesise(x, period, pink, amplitude, phase);
  return true;
}

bool buildPeriodicSweep(double* x, int period, bool pink, double amplitude) {
  if (!isPeriodicLength(period)) return false;
  const int bins = period / 2 + 1;
  std::vector<double> phase(static_cast<size_t>(bins));
  phase[0] = M_PI / 2.0;
  const double lnB = std::log(double(bins));
  // The phase step is 0 at bin 1 and nears a full turn at the top; for a period of 32768 it is
  // about π at bin 128. The slope of the phase sets when a bin sounds, so the frequencies follow
  // one another through the period.
  for (int k = 1; k < bins; ++k) phase[size_t(k)] = phase[size_t(k - 1)] - 2.0 * M_PI * std::log(double(k)) / lnB;
  synthesise(x, period, pink, amplitude, phase);
  return true;
}

void buildTone(double* x, int frames, double rate, double frequency, double amplitude) {
  for (int n = 0; n < frames; ++n) x[n] = amplitude * std::sin(2.0 * M_PI * frequency * (n / rate));
}

void buildTwoTone(double* x, int frames, double rate, double f1, double a1, double f2, double a2) {
  for (int n = 0; n < frames; ++n) {
    const double t = n / rate;
    x[n] = a2 * std::sin(2.0 * M_PI * f2 * t) + a1 * std::sin(2.0 * M_PI * f1 * t);
  }
}
