// The decimation's values to the last bit: the whole run, its parts, the run
// with progress reports and frames sliding over one signal all give what the
// plain sum over each output's taps gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "cfft.h"
#include "fir_decimate.h"
#include "fppo_analysis.h"
#include "sliding_decimator.h"

namespace {

// Output m as the filter defines it: the taps inside src, summed from tap 0 up.
std::vector<double> plainDecimation(const std::vector<double>& src, int n, const DecimationFilter& f, int step) {
  std::vector<double> out(size_t(n / step));
  const int c = f.taps / 2 - 1;
  for (int m = 0; m < n / step; ++m) {
    double sum = 0.0;
    for (int k = 0; k < f.taps; ++k) {
      const int i = c + m * step - k;
      if (i >= 0 && i < n) sum += f.h[k] * src[size_t(i)];
    }
    out[size_t(m)] = sum;
  }
  return out;
}

// The first place where a and b differ in a bit; -1 when none.
int firstDifference(const double* a, const double* b, int n) {
  for (int i = 0; i < n; ++i)
    if (std::memcmp(a + i, b + i, sizeof(double)) != 0) return i;
  return -1;
}

std::vector<double> noise(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> x(static_cast<size_t>(n));
  for (double& v : x) v = u(gen);
  return x;
}

struct FilterCase {
  const DecimationFilter* filter;
  int step;
};

std::vector<FilterCase> everyFilter() {
  std::vector<FilterCase> cases;
  for (unsigned rate : {44100u, 48000u, 96000u}) {
    cases.push_back({&firstDecimator(rate), 4});
    cases.push_back({&secondDecimator(rate), 8});
  }
  cases.push_back({&firstDecimator(44100), 3});  // a step without its own loop
  return cases;
}

void recordProgress(void* context, int percent) { static_cast<std::vector<int>*>(context)->push_back(percent); }

}  // namespace

TEST(DecimationIdentity, WholeRunsPartsAndProgressRunsMatchThePlainSum) {
  // Odd lengths, lengths shorter than the filter, and a signal with a signed
  // zero, an infinity and a NaN, whose products must come out as the plain sum's.
  std::vector<double> odd = noise(9001, 3);
  odd[100] = -0.0;
  odd[4000] = std::numeric_limits<double>::infinity();
  odd[8000] = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::vector<double>> signals = {noise(32768, 1), noise(8191, 2), odd, noise(50, 4),
                                                    noise(7, 5)};
  for (const FilterCase& fc : everyFilter()) {
    for (const std::vector<double>& x : signals) {
      const int n = int(x.size());
      const std::vector<double> expected = plainDecimation(x, n, *fc.filter, fc.step);
      const int outputs = n / fc.step;
      std::vector<double> y(size_t(outputs) + 1, 7.0);
      ASSERT_EQ(firDecimate(x.data(), y.data(), n, *fc.filter, fc.step), outputs);
      EXPECT_EQ(firstDifference(y.data(), expected.data(), outputs), -1)
          << fc.filter->taps << " taps by " << fc.step << ", " << n << " samples";
      EXPECT_EQ(y[size_t(outputs)], 7.0) << "written past the outputs";

      // In three uneven parts.
      std::vector<double> parts(size_t(outputs), 7.0);
      const int a = outputs / 3, b = outputs - 5 > a ? outputs - 5 : a;
      firDecimateRange(x.data(), parts.data(), n, *fc.filter, fc.step, 0, a);
      firDecimateRange(x.data(), parts.data(), n, *fc.filter, fc.step, a, b);
      firDecimateRange(x.data(), parts.data(), n, *fc.filter, fc.step, b, outputs);
      EXPECT_EQ(firstDifference(parts.data(), expected.data(), outputs), -1) << n << " samples in parts";

      std::vector<double> z(static_cast<size_t>(outputs));
      std::vector<int> reports;
      ASSERT_EQ(firDecimateWithProgress(x.data(), z.data(), n, *fc.filter, fc.step, recordProgress, &reports),
                outputs);
      EXPECT_EQ(firstDifference(z.data(), expected.data(), outputs), -1) << n << " samples with progress";
      std::vector<int> expectedReports = {0};
      for (int m = 1024; m < outputs; m += 1024) expectedReports.push_back(int(int64_t(m) * 100 / outputs));
      EXPECT_EQ(reports, expectedReports) << n << " samples";
    }
  }
}

TEST(DecimationIdentity, SlidingFramesMatchAWholeRunAndReuseTheOverlap) {
  const int n = 32768;
  const std::vector<double> signal = noise(6 * n, 11);
  struct Move {
    int offset;      // where the frame starts in the signal
    int granule;     // what the caller says frames move by
    int changed;     // a sample that differs from the signal; -1: none
    bool reuse;      // the overlap is expected to be taken over
  };
  // Moves by one and by several buffers, a move that is no multiple of the
  // buffer, a frame that did not move, one going back, a changed sample (the
  // outputs that meet it are summed again, in this frame and the next), changed
  // first samples (as where a decimated stream's first outputs met fewer taps),
  // a jump beyond the last frame, and no granule.
  const Move moves[] = {{0, 2048, -1, false},     {2048, 2048, -1, true},      {10240, 2048, -1, true},
                        {10340, 2048, -1, false}, {10340, 2048, -1, false},    {4096, 2048, -1, false},
                        {6144, 2048, 3 * n / 4, true}, {8192, 2048, -1, true}, {10240, 2048, 5, true},
                        {100000, 2048, -1, false}, {108192, 0, -1, false},     {116384, 8192, -1, true}};
  for (const FilterCase& fc : everyFilter()) {
    if (2048 % fc.step != 0) continue;
    SlidingDecimator sliding;
    sliding.Allocate(n, fc.step);
    for (const Move& move : moves) {
      double* frame = sliding.Input();
      std::copy(signal.begin() + move.offset, signal.begin() + move.offset + n, frame);
      if (move.changed >= 0) frame[move.changed] += 1e-9;
      std::vector<double> expected(size_t(n / fc.step));
      firDecimate(frame, expected.data(), n, *fc.filter, fc.step);
      ASSERT_EQ(sliding.Decimate(*fc.filter, move.granule), n / fc.step);
      EXPECT_EQ(firstDifference(sliding.Output(), expected.data(), n / fc.step), -1)
          << fc.filter->taps << " taps by " << fc.step << ", frame at " << move.offset;
      const bool reused = sliding.Summed() < n / fc.step / 2;
      EXPECT_EQ(reused, move.reuse) << fc.filter->taps << " taps by " << fc.step << ", frame at " << move.offset
                                    << ": " << sliding.Summed() << " outputs summed";
    }
  }
}

TEST(DecimationIdentity, SlidingFramesOfSilenceOrThroughAnotherFilter) {
  const int n = 8192;
  const std::vector<double> signal = noise(2 * n, 12);
  SlidingDecimator sliding;
  sliding.Allocate(n, 4);
  std::vector<double> expected(size_t(n / 4));
  auto decimate = [&](const double* frame, const DecimationFilter& filter) {
    std::copy(frame, frame + n, sliding.Input());
    sliding.Decimate(filter, 512);
    firDecimate(frame, expected.data(), n, filter, 4);
    return firstDifference(sliding.Output(), expected.data(), n / 4);
  };
  // Silence repeats under every shift: the first is taken.
  const std::vector<double> quiet(size_t(n), 0.0);
  EXPECT_EQ(decimate(quiet.data(), firstDecimator(48000)), -1);
  EXPECT_EQ(decimate(quiet.data(), firstDecimator(48000)), -1);
  EXPECT_LT(sliding.Summed(), n / 4 / 2);
  // A filter of the same length with other taps: the moved frame is summed whole.
  EXPECT_EQ(decimate(signal.data(), firstDecimator(48000)), -1);
  DecimationFilter other = firstDecimator(48000);
  other.h[10] *= 1.5;
  EXPECT_EQ(decimate(signal.data() + 512, other), -1);
  EXPECT_EQ(sliding.Summed(), n / 4);
  EXPECT_EQ(decimate(signal.data() + 1024, other), -1);
  EXPECT_LT(sliding.Summed(), n / 4 / 2);
}

TEST(DecimationIdentity, BandedAnalysisOfSlidingFramesMatchesAFreshOne) {
  // Two channels of different signals through one analysis, frames moving by
  // four buffers of 2048 samples as in transfer mode: each point to the last
  // bit as an analysis that never saw a previous frame.
  FppoLayout layout;
  std::vector<double> freqs(kFppoPoints);
  buildFppoLayout(&layout, freqs.data(), 48000);
  FppoParams p;
  p.layout = &layout;
  p.first = &firstDecimator(48000);
  p.second = &secondDecimator(48000);
  const std::vector<double> channel[2] = {noise(5 * kFppoFrameSamples, 21), noise(5 * kFppoFrameSamples, 22)};
  CFft fft;
  CFppoAnalysis sliding, fresh;
  sliding.Allocate();
  fresh.Allocate();
  for (int frame = 0; frame < 6; ++frame) {
    for (int c = 0; c < 2; ++c) {
      const double* start = channel[c].data() + frame * 8192;
      std::vector<double> re[2], im[2];
      for (int which = 0; which < 2; ++which) {
        CFppoAnalysis& analysis = which == 0 ? sliding : fresh;
        re[which].assign(kFppoPoints, 0.0);
        im[which].assign(kFppoPoints, 0.0);
        std::copy(start, start + kFppoFrameSamples, analysis.Samples(c));
        analysis.fppoChannel(fft, p, false, false, re[which].data(), im[which].data(), nullptr, c,
                             which == 0 ? 2048 : 0);
      }
      EXPECT_EQ(firstDifference(re[0].data(), re[1].data(), kFppoPoints), -1) << "frame " << frame << " channel " << c;
      EXPECT_EQ(firstDifference(im[0].data(), im[1].data(), kFppoPoints), -1) << "frame " << frame << " channel " << c;
    }
  }
}
