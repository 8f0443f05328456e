/*
 * Feeds synthetic frames with answers known in closed form through a SignalInput and compares the
 * spectra, transfer functions, phases, coherence and averages that come out. The fixture owns a
 * fake host and the input built on it: Open picks the mode and registers the averages, then frames
 * go in through Feed and are worked on by Process before results are read. Options are written
 * straight into host.settings, some of them before Open because it passes them on. Filters and
 * delays wrap around the frame, so a single frame is enough for an exact result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "data_window.h"
#include "fake_analysis_host.h"
#include "pcm_format.h"
#include "safe_log.h"

namespace {

constexpr uint32_t kRate = 48000;
constexpr int kSize = 4096;
constexpr int kBins = kSize / 2 + 1;

// The generator is seeded afresh on each call, so equal seeds give identical frames and different
// seeds give frames that are independent for the purposes of these tests.
std::vector<double> noise(unsigned seed, int n = kSize) {
  std::mt19937 gen(seed);
  std::normal_distribution<double> d(0.0, 1000.0);
  std::vector<double> v(n);
  for (double& x : v) x = d(gen);
  return v;
}

// Circular FIR filter, so that one frame holds the exact response.
std::vector<double> filter(const std::vector<double>& x, const std::vector<double>& taps) {
  // Kept as int so that the index below is computed signed. Adding n once is enough only while k
  // does not exceed i + n, so the taps must not be longer than the frame by more than one.
  const int n = int(x.size());
  std::vector<double> y(n, 0.0);
  for (int i = 0; i < n; ++i)
    for (size_t k = 0; k < taps.size(); ++k) y[i] += taps[k] * x[(i - int(k) + n) % n];
  return y;
}

// A single unit tap at index d turns the filter into y[i] = x[i - d], with the last d samples
// wrapping to the front. With n = 4096 and d = 960, y[0] is x[3136].
std::vector<double> delayed(const std::vector<double>& x, int d) {
  std::vector<double> taps(d + 1, 0.0);
  taps[d] = 1.0;
  return filter(x, taps);
}

struct InputFixture : ::testing::Test {
  InputFixture() : input(&host) {
    host.fft.figureMaxFftDb(16);
    host.settings.smoothingType = 0;
  }
  // Sets the mode before opening, and the codes before NewAverage receives their addresses. In a
  // transfer mode both slots share averageT and averageTypeT, so a test that wants another
  // averaging type must set it before calling this. A failed ASSERT leaves only this helper, not
  // the calling test.
  void Open(int mode, int averageCode) {
    input.SetMode(int16_t(mode));
    ASSERT_EQ(input.Open(kRate, kSize), 0);
    host.settings.averageT = averageCode;
    host.settings.average0 = host.settings.average1 = averageCode;
    if (mode == CKaInput::kModeSpectrum) {
      input.NewAverage(&host.settings.average0, 0, host.settings.expFactor0, 1);
      input.NewAverage(&host.settings.average1, 1, host.settings.expFactor1, 1);
    } else {
      input.NewAverage(&host.settings.averageT, 0, host.settings.expFactorT, host.settings.averageTypeT);
      input.NewAverage(&host.settings.averageT, 1, host.settings.expFactorT, host.settings.averageTypeT);
    }
  }
  // One transfer frame: channel 0 the measurement, channel 1 the reference.
  void Frame(const std::vector<double>& measured, const std::vector<double>& reference) {
    // The first argument is the numerator of the transfer function and the second the denominator;
    // the inverted mode swaps them.
    input.Feed(measured, reference);
    ASSERT_EQ(input.Process(), 1);
    host.ms += 100;
  }
  // Must stay declared ahead of input: the constructor hands its address to input, and members are
  // destroyed in reverse order, so the host outlives its user.
  FakeAnalysisHost host;
  SignalInput input;
};

}  // namespace

TEST_F(InputFixture, GeometryAndWindows) {
  Open(CKaInput::kModeSpectrum, 1);
  EXPECT_EQ(input.GetX()[0], 0.001);
  // The bin spacing is 48000 / 4096 = 11.71875 Hz, and bin 2048 lands on Nyquist at 24000 Hz. Bin
  // 0 reports 0.001 instead of 0.
  EXPECT_DOUBLE_EQ(input.GetX()[1], double(kRate) / kSize);
  EXPECT_DOUBLE_EQ(input.GetX()[kBins - 1], kRate / 2.0);
  EXPECT_FALSE(input.IsCalibrating());
  input.SetWindowType(kWindowHanning);
  EXPECT_EQ(input.GetDataWindow()[0], 0.0);
  EXPECT_EQ(host.tables.w4096.size(), 4096u);
  // Zero at the last sample as well as the first means the window is symmetric. A periodic Hann
  // window of 256 points would still be about 0.00015 here, far outside the tolerance.
  EXPECT_NEAR(host.tables.w256[255], 0.0, 1e-12);
  EXPECT_EQ(input.GetTimeWindow()[0], 1.0);
  EXPECT_EQ(input.setFFT(kRate, 0, 0), -1);
}

TEST_F(InputFixture, NothingNewChangesNothing) {
  Open(CKaInput::kModeSpectrum, 1);
  // A marker that no real level would produce: if Process recomputed the average without a new
  // frame, it would be overwritten.
  input.MagAvg(0)[5] = 1234.0;
  EXPECT_EQ(input.Process(), 0);
  EXPECT_EQ(input.MagAvg(0)[5], 1234.0);
  EXPECT_EQ(input.HasNewData(), 0);
}

TEST_F(InputFixture, FullScaleSineReadsZeroDecibels) {
  // A full-scale 16-bit sine exactly on a bin, no data window: 20·log10(F/2)
  // above the full-scale FFT level (84.08 dB), i.e. +0.21 dB, plus the
  // calibration offset.
  Open(CKaInput::kModeSpectrum, 1);
  // A whole number of periods fits the frame, so without a data window nothing leaks into other
  // bins. That is what lets the check three bins away demand a level 200 dB lower.
  const int bin = 100;
  std::vector<double> sine(kSize);
  for (int i = 0; i < kSize; ++i) sine[i] = fullScaleCode(16) * std::sin(2 * M_PI * bin * i / kSize);
  for (float eng : {0.0f, 94.0f}) {
    host.fft.engDb = eng;
    input.Feed(sine, sine);
    ASSERT_EQ(input.Process(), 1);
    // A sine of amplitude A reads A/2 in its bin once the FFT is scaled by its size: 32767 / 2 =
    // 16383.5, which is 84.29 dB. Subtracting the full-scale level of 84.08 dB leaves the 0.21 dB.
    const double expected = 20 * std::log10(32767.0 / 2) - host.fft.maxFftDb + eng;
    EXPECT_NEAR(input.MagAvg(0)[bin], expected, 1e-6);
    EXPECT_NEAR(expected - eng, 0.21, 0.01);
    EXPECT_LT(input.MagAvg(0)[bin + 3], expected - 200);
    // Average code 1 holds a single frame, so average and instantaneous values must agree exactly,
    // not just closely.
    for (int i = 0; i < kBins; ++i) ASSERT_EQ(input.MagAvg(0)[i], input.MagInst(0)[i]) << i;
  }
  EXPECT_EQ(host.timedFrames, 2);
}

TEST_F(InputFixture, SpectrumMovingAverageOfTwoFrames) {
  Open(CKaInput::kModeSpectrum, 2);
  std::vector<double> quiet(kSize), loud(kSize);
  for (int i = 0; i < kSize; ++i) {
    quiet[i] = 100 * std::cos(2 * M_PI * 50 * i / kSize);
    loud[i] = 10 * quiet[i];
  }
  input.Feed(quiet, quiet);
  input.Process();
  // Copied out now because the next Process updates the averaged values.
  const double q = input.MagAvg(1)[50];
  input.Feed(loud, loud);
  input.Process();
  EXPECT_NEAR(input.MagInst(1)[50], q + 20, 1e-9);
  // Ten times the amplitude is 100 times the power, so the mean is (1 + 100) / 2 = 50.5 times the
  // quiet power, or +17.03 dB. Averaging the decibel values would give only +10 dB.
  EXPECT_NEAR(input.MagAvg(1)[50], q + 10 * std::log10(101.0 / 2), 1e-9);  // power mean
}

TEST_F(InputFixture, SpectrumBinsWithoutDataStayWithoutData) {
  for (int code : {1, 4, 256, 512}) {
    Open(CKaInput::kModeSpectrum, code);
    input.blankBin = 77;
    const std::vector<double> x = noise(9);
    for (int f = 0; f < 3; ++f) {
      input.Feed(x, x);
      input.Process();
      host.ms += 100;
    }
    EXPECT_EQ(input.MagAvg(1)[77], kNoData) << code;
    EXPECT_EQ(input.MagInst(1)[77], kNoData) << code;
    // Both channels receive the same noise, so channel 0 supplies the expected level for the bin
    // next to the blanked one.
    EXPECT_NEAR(input.MagAvg(1)[78], input.MagAvg(0)[78], 1e-9) << code;
  }
}

TEST_F(InputFixture, KnownFilterMagnitudePhaseAndGroupDelay) {
  // y[n] = 0.5·x[n] + 0.5·x[n-1]: |H| = cos(ω/2), phase -ω/2, delay half a sample.
  host.settings.groupDelay = true;
  Open(CKaInput::kModeTransfer, 1);
  const std::vector<double> x = noise(1);
  // Measurement and reference come from the same noise, so its random spectrum cancels in the
  // ratio and only the filter is left.
  Frame(filter(x, {0.5, 0.5}), x);
  const double* mag = input.GetMagnitude(0, 0, 0);
  const double* phase = input.GetPhase(CKaInput::kPhaseRaw, 0);
  const double* gd = input.GetPhase(CKaInput::kPhaseGroupDelay, 0);
  // The list stops short of Nyquist, where cos(w/2) reaches zero and the level has no finite
  // value. At k = 1000 the expected values are about -2.85 dB and -43.9 degrees, and the delay is
  // 0.0104 ms at every k.
  for (int k : {1, 100, 1000, 2000}) {
    const double w = 2 * M_PI * k / kSize;
    EXPECT_NEAR(mag[k], 20 * std::log10(std::cos(w / 2)), 1e-6) << k;
    EXPECT_NEAR(phase[k], -w / 2 * 180 / M_PI, 1e-6) << k;
    EXPECT_NEAR(gd[k], 0.5 / kRate * 1000, 1e-6) << k;
  }
}

TEST_F(InputFixture, PureDelayAndInvertedInputs) {
  host.settings.groupDelay = true;
  host.settings.smoothingType = 2;
  Open(CKaInput::kModeTransfer, 1);
  const std::vector<double> x = noise(2);
  const int d = 48;  // 1 ms
  Frame(delayed(x, d), x);
  const double* gd = input.GetPhase(CKaInput::kPhaseGroupDelay, 0);
  const double* unwrapped = input.GetPhase(CKaInput::kPhaseUnwrapped, 0);
  for (int k = 5; k < kBins - 5; k += 97) {
    EXPECT_NEAR(gd[k], 1.0, 1e-6) << k;
    // A 1 ms delay turns the phase by 360 degrees per 1000 Hz. At bin 1000 (11718.75 Hz) that is
    // -4218.75 degrees, a value only an unwrapped phase can show.
    EXPECT_NEAR(unwrapped[k], -360.0 * input.GetX()[k] * 0.001, 1e-6) << k;
  }
  // Channel 1 over channel 0: the same delay reads as an advance.
  input.SetMode(CKaInput::kModeTransferInverted);
  // The input is not reopened after the mode change. With an average of one frame, the earlier
  // frame does not mix into this result.
  Frame(delayed(x, d), x);
  EXPECT_NEAR(input.GetPhase(CKaInput::kPhaseGroupDelay, 0)[500], -1.0, 1e-6);
}

TEST_F(InputFixture, CoherenceOfCorrelatedAndUncorrelatedNoise) {
  Open(CKaInput::kModeTransfer, 16);
  for (int f = 0; f < 16; ++f) {
    const std::vector<double> x = noise(100 + f);
    Frame(filter(x, {0.7, 0.2, 0.1}), x);
    if (f == 0) {
      // With one frame, |Sxy|² equals Sxx·Syy whatever the signals are, so coherence is 1 by
      // definition and says nothing yet.
      EXPECT_EQ(input.GetCoherence()[10], 1.0);  // one frame in the ring
    }
  }
  double lowest = 1.0;
  for (int k = 1; k < kBins; ++k) lowest = std::min(lowest, input.GetCoherence()[k]);
  EXPECT_GT(lowest, 0.999999);

  input.ResetAverages();
  // The two seed ranges do not overlap, so measurement and reference never share a frame.
  for (int f = 0; f < 16; ++f) Frame(noise(200 + f), noise(300 + f));
  double sum = 0;
  for (int k = 1; k < kBins; ++k) sum += input.GetCoherence()[k];
  // Unrelated signals do not average to zero coherence: n independent frames leave about 1/n, here
  // 0.0625.
  EXPECT_NEAR(sum / (kBins - 1), 1.0 / 16, 0.01);  // the bias of 16 independent frames

  // Infinite averaging of single-frame sums converges the same way.
  Open(CKaInput::kModeTransfer, 256);
  for (int f = 0; f < 32; ++f) Frame(noise(400 + f), noise(500 + f));
  sum = 0;
  for (int k = 1; k < kBins; ++k) sum += input.GetCoherence()[k];
  // Twice as many frames roughly halve that bias, to about 0.032.
  EXPECT_NEAR(sum / (kBins - 1), 1.0 / 31, 0.01);

  // The threshold blanks the incoherent bins of the display copies only.
  host.settings.coherenceThreshold = 0.5;
  // No frame is fed after the threshold changes, so it has to take effect when the copy is
  // requested. The second argument asks for the blanked copy; the first selects the smoothed one.
  const double* blanked = input.GetMagnitude(0, 1, 0);
  int kept = 0;
  for (int k = 1; k < kBins; ++k) kept += blanked[k] != kNoData;
  // The integer division allows fewer than 20 surviving bins. Independent noise over this many
  // frames practically never reaches a coherence of 0.5.
  EXPECT_LT(kept, kBins / 100);
  EXPECT_NE(input.GetMagnitude(0, 0, 0)[3], kNoData);
}

TEST_F(InputFixture, NoDataIsCarriedThroughEveryStep) {
  host.settings.groupDelay = true;
  host.settings.smoothingType = 0;
  host.timeWindowing = true;
  Open(CKaInput::kModeTransfer, 4);
  input.blankBin = 300;
  const std::vector<double> x = noise(3);
  // Two frames make the averaging combine values, so the blanked bin has to survive accumulation
  // and not just a single pass.
  Frame(delayed(x, 5), x);
  Frame(delayed(x, 5), x);
  EXPECT_EQ(input.Re(2)[300], kNoData);
  EXPECT_EQ(input.GetMagnitude(0, 0, 0)[300], kNoData);
  EXPECT_EQ(input.GetMagnitude(1, 0, 0)[300], kNoData);  // the smoothed copy
  for (int kind : {CKaInput::kPhaseRaw, CKaInput::kPhaseWrapped, CKaInput::kPhaseUnwrapped,
                   CKaInput::kPhaseGroupDelay})
    EXPECT_EQ(input.GetPhase(kind, 0)[300], kNoData) << kind;
  EXPECT_EQ(input.GetCoherence()[300], kNoData);
  EXPECT_EQ(input.MagTW(0)[300], kNoData);
  // Neighbours are unharmed.
  EXPECT_NEAR(input.GetMagnitude(0, 0, 0)[299], 0.0, 1e-6);
  // Group delay is the slope of phase across bins, so a marker value used as if it were a phase
  // would disturb this neighbour. Five samples are 0.104 ms.
  EXPECT_NEAR(input.GetPhase(CKaInput::kPhaseGroupDelay, 0)[301], 5.0 / kRate * 1000, 1e-6);
  for (int k = 0; k < kBins; ++k) ASSERT_FALSE(std::isnan(input.GetMagnitude(0, 0, 0)[k])) << k;
}

TEST_F(InputFixture, TimeWindowKeepsShortDelaysAndRejectsLongOnes) {
  host.timeWindowing = true;
  host.settings.timeWindowMs = 10;  // ± 5 ms of impulse response kept
  Open(CKaInput::kModeTransfer, 1);
  const std::vector<double> x = noise(4);
  Frame(delayed(x, 48), x);  // 1 ms: inside the window
  for (int k = 5; k < kBins; k += 211) EXPECT_NEAR(input.MagTW(0)[k], 0.0, 1e-6) << k;
  // The frame lasts 85.3 ms, so a 20 ms delay stays well outside the window and does not wrap back
  // into it.
  Frame(delayed(x, 960), x);  // 20 ms: outside
  for (int k = 5; k < kBins; k += 211) EXPECT_LT(input.MagTW(0)[k], -40.0) << k;
  EXPECT_NEAR(input.GetMagnitude(0, 0, 0)[5], 0.0, 1e-6);  // the plain transfer is untouched
}

TEST_F(InputFixture, ComplexAndMagnitudeAveragingDiffer) {
  // Two frames of H = 1 and H = -1: complex averaging cancels, magnitude averaging does not.
  for (int type : {1, 3}) {
    // Has to precede Open, which passes the type to NewAverage.
    host.settings.averageTypeT = type;
    Open(CKaInput::kModeTransfer, 2);
    const std::vector<double> x = noise(5);
    std::vector<double> neg(x);
    for (double& v : neg) v = -v;
    Frame(x, x);
    Frame(neg, x);
    const double m = input.GetMagnitude(0, 0, 0)[200];
    // Type 1 averages magnitudes, (1 + 1) / 2 = 1 or 0 dB. Type 3 averages complex values, where 1
    // and -1 sum to zero.
    if (type == 1)
      EXPECT_NEAR(m, 0.0, 1e-9);
    else
      EXPECT_LT(m, -40.0);
  }
}

TEST_F(InputFixture, InputThresholdMasksQuietReferenceBins) {
  host.settings.atPercent = 50;
  Open(CKaInput::kModeTransfer, 4);
  // Replaced after Open, with one threshold for each bin.
  input.Thresh().assign(kBins, 1000.0);  // nothing reaches it
  const std::vector<double> x = noise(6);
  Frame(x, x);
  EXPECT_TRUE(host.noDataAboveThreshold);
  EXPECT_EQ(input.GetMagnitude(0, 0, 0)[100], kNoData);
  input.Thresh().assign(kBins, -1000.0);  // everything does
  Frame(x, x);
  EXPECT_FALSE(host.noDataAboveThreshold);
  // The four-frame average has now seen a masked frame and a valid one. Reading 0 dB shows that
  // the masked frame was left out rather than averaged in as a level.
  EXPECT_NEAR(input.GetMagnitude(0, 0, 0)[100], 0.0, 1e-9);
}

TEST_F(InputFixture, LinearModeShowsTheImpedanceAgainstTheShunt) {
  host.settings.linearTransfer = true;
  host.settings.zShunt = 10.0;
  Open(CKaInput::kModeTransfer, 1);
  const std::vector<double> x = noise(7);
  Frame(filter(x, {0.5}), x);
  EXPECT_NEAR(host.impedanceRatio, 0.5, 1e-9);
  // A ratio of 0.5 against 10 ohms gives 10 · 0.5 / (1 - 0.5) = 10, as in a voltage divider. With
  // zTopoDiff set, the expected value is the plain product, 10 · 0.5 = 5.
  EXPECT_NEAR(input.GetMagnitude(0, 0, 0)[100], 10.0, 1e-9);
  host.settings.zTopoDiff = true;
  Frame(filter(x, {0.5}), x);
  EXPECT_NEAR(input.GetMagnitude(0, 0, 0)[100], 5.0, 1e-9);
}

TEST_F(InputFixture, SubtractingTheActiveReference) {
  SignalInput reference(&host);
  reference.SetMode(CKaInput::kModeTransfer);
  ASSERT_EQ(reference.Open(kRate, kSize), 0);
  const std::vector<double> x = noise(8);
  const std::vector<double> y = filter(x, {0.6, 0.3});
  reference.Feed(y, x);
  // The reference needs its result in place before subtraction is switched on, since the next
  // frame is compared with it.
  reference.Process();

  Open(CKaInput::kModeTransfer, 1);
  host.reference = &reference;
  host.subtract = true;
  Frame(y, x);
  for (int k = 1; k < kBins; k += 101) {
    EXPECT_NEAR(input.GetMagnitude(0, 0, 0)[k], 0.0, 1e-9) << k;
    EXPECT_NEAR(input.GetPhase(CKaInput::kPhaseRaw, 0)[k], 0.0, 1e-9) << k;
  }
  // A reference of another FFT size ends subtract mode with a message.
  ASSERT_EQ(reference.Open(kRate, kSize / 2), 0);
  Frame(y, x);
  EXPECT_FALSE(host.subtract);
  // Fatal on purpose: the next line indexes the first message, which must exist.
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "Current FFT size no longer matches active reference FFT size.\r\n\r\nLeaving subtract mode.");
  // Near Nyquist the taps 0.6 and 0.3 oppose each other, so the unsubtracted level is about -10.4
  // dB. Subtraction would have left it near 0 dB.
  EXPECT_LT(input.GetMagnitude(0, 0, 0)[2000], -6.0);  // not subtracted
}

TEST_F(InputFixture, AveragingRecordsFollowTheCodes) {
  Open(CKaInput::kModeTransfer, 200);  // exponential: depth 1
  // Code 200 keeps one frame in every record checked here, while code 8 below keeps eight.
  for (int n : {0, 1, 2, 3, 4, 6, 7}) EXPECT_EQ(input.GetAverageDepth(n), 1) << n;
  Open(CKaInput::kModeTransfer, 8);
  for (int n : {0, 1, 2, 3, 4, 6, 7}) EXPECT_EQ(input.GetAverageDepth(n), 8) << n;
  EXPECT_EQ(input.GetAverage(0).type, 1);  // histories are moving records
  // NewAverage was given the address of this setting; an accepted code must come back unchanged
  // and without a message.
  EXPECT_EQ(host.settings.averageT, 8);
  EXPECT_TRUE(host.messages.empty());
}
