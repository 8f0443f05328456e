// The loopback card's simulated system under test: what happens between its output and its input.
#pragma once

#include <cstdint>
#include <vector>

#include "loopback_settings.h"

namespace w32mm {

class SystemUnderTest {
 public:
  SystemUnderTest(const LoopbackSettings &settings, uint32_t rate);
  // One recorded frame from one played frame: the right input (the reference)
  // is the played right plus noise; the left input (the measured one) is the
  // played left delayed, amplified, equalised, plus noise. A program source is added to both played channels
  // first.
  void Process(double playedLeft, double playedRight, double *left, double *right);
  // The same for `frames` frames: played and recorded frames left and right
  // interleaved; nothing played (null) is silence. A recorded sample of noise
  // alone that is certainly smaller than `zeroBelow` may come as 0 (the
  // encoding of the samples makes both the same code); 0 for exact values.
  void ProcessBlock(const double *played, size_t frames, double *recorded, double zeroBelow = 0);
  // A frame nobody records: the played left moves through the delay line and
  // the filter as in Process, so that a recording started later hears what
  // was played before it; no noise is drawn.
  void Pass(double playedLeft);
  // `frames` silent frames nobody records: the same as as many Pass(0), but
  // once the system is at rest only the position in the history moves.
  void PassSilence(size_t frames);

 private:
  // Normal noise with unit RMS: each point drawn in the unit disc gives two
  // values (polar Box-Muller), the second kept for the next call.
  struct Gaussian {
    explicit Gaussian(uint64_t seed) : state(seed) {}
    double Next() { return Next(1.0); }
    // The next value, or 0 when the point's squared radius is above
    // `zeroAbove`: its value is then smaller than sqrt(-2 ln zeroAbove),
    // and the logarithm is not taken.
    double Next(double zeroAbove);
    uint64_t state;
    bool haveSpare = false;
    double u = 0, v = 0, s = 0;  // the point of the pair being given out
    double factor = 0;           // its scale to normal values, 0 until worked out
  };
  // The squared radius above which the noise `rms` times a unit value is
  // certainly smaller than `zeroBelow`; 1 (none) for zeroBelow 0.
  static double ZeroAbove(double rms, double zeroBelow);

  // The per-frame steps below are inline, within this system's own file: a
  // shared library's functions are otherwise called, not inlined, frame by frame.

  // The delayed played sample: a whole number of samples from the history,
  // the fraction by a windowed-sinc interpolator (an all-pass of first order
  // for delays too short to centre the interpolator on).
  double Delayed();
  // The played left delayed, amplified and equalised.
  double Measured(double playedLeft);
  // Silence has filled the delay line and the filters: a silent frame changes nothing.
  bool AtRest() const;
  // A silent frame at rest: only the position in the history moves.
  void PassAtRest() { pos_ = pos_ + 1 == history_.size() ? 0 : pos_ + 1; }
  void SetUpDelay();

  std::vector<double> history_;  // the played left channel, newest at pos_
  size_t pos_ = 0;
  size_t silent_ = 0;            // silent frames played in a row
  double delay_;                 // in samples (fractional)
  size_t whole_ = 0;             // samples read back before the taps (or the all-pass)
  std::vector<double> taps_;     // interpolator taps, empty for a whole delay or the all-pass
  double allpass_ = 0;           // first-order all-pass coefficient, 0 for none
  double allpassIn_ = 0, allpassOut_ = 0;
  double gain_;
  bool eq_ = false;
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
  double noise_;                 // RMS, 0 for none
  double source_;                // RMS of the program source, 0 for none
  Gaussian noiseLeft_{0x9E3779B97F4A7C15ull}, noiseRight_{0xD1B54A32D192ED03ull};
  Gaussian noiseSource_{0x94D049BB133111EBull};
};

}  // namespace w32mm
