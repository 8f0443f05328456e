/*
 * Checks the averaging of spectrum bins on small records whose results can be worked out by hand.
 * The tests pass frames with explicit clock times through averageBins, which replaces each value
 * by its average and keeps its history, sums and counts in the AverageState. They cover the
 * averaging types, elapsed time, masks, the instantaneous display, rounding and restarts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "average_state.h"
#include "safe_log.h"

namespace {

// Feeds a one-bin record frame by frame, 1000 ms apart, and returns the outputs.
std::vector<double> feed(int type, int depth, const std::vector<double>& frames, float tc = 1.0f) {
  AverageState s;
  EXPECT_TRUE(s.Allocate(1, depth));
  std::vector<double> out;
  uint32_t t = 5000;
  for (double x : frames) {
    double v = x;
    averageBins(&v, nullptr, nullptr, &s, 1, type, tc, AverageClock{t, false});
    out.push_back(v);
    t += 1000;
  }
  return out;
}

double db(double p) { return 10 * std::log10(p); }

}  // namespace

TEST(Averaging, StepResponseOfEachType) {
  // The old average keeps w = 0.368 and the new frame gets 0.632, so a step from 1 to 4 first
  // gives 0.368 + 2.528 = 2.896.
  const double w = std::exp(-1.0);  // tc 1 s, frames 1 s apart
  struct Case {
    const char* name;
    int type, depth;
    std::vector<double> in, out;
  };
  // A window of three divides by the frames it has so far: the third output is (1 + 1 + 4) / 3 =
  // 2, the fourth (1 + 4 + 4) / 3 = 3.
  const std::vector<double> step = {1, 1, 4, 4, 4};
  const Case cases[] = {
      {"moving 3 linear", kAvgMovingLinear, 3, step, {1, 1, 2, 3, 4}},
      {"moving 3 dB", kAvgMovingDb, 3, step, {db(1), db(1), db(2), db(3), db(4)}},
      {"exp linear", kAvgExpLinear, 1, {1, 4, 4}, {1, w * 1 + (1 - w) * 4, w * (w + (1 - w) * 4) + (1 - w) * 4}},
      {"exp dB", kAvgExpDb, 1, {1, 4}, {db(1), db(w + (1 - w) * 4)}},
      {"exp power of dB", kAvgExpPowerOfDb, 1, {60, 80}, {60, db(w * 1e6 + (1 - w) * 1e8)}},
      {"infinite linear", kAvgInfLinear, 1, {1, 2, 3}, {1, 1.5, 2}},
      {"infinite dB", kAvgInfDb, 1, {1, 2, 3}, {db(1), db(1.5), db(2)}},
      {"history only", kAvgHistoryOnly, 2, step, step},
      {"moving of one frame", kAvgMovingLinear, 1, step, step},
  };
  for (const Case& c : cases) {
    const std::vector<double> got = feed(c.type, c.depth, c.in);
    ASSERT_EQ(got.size(), c.out.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.out[i], 1e-9) << c.name << " frame " << i;
  }
}

TEST(Averaging, MovingAverageOfConstantPowerIsZeroDbFromTheFirstFrame) {
  // Dividing by the full depth of 4 from the start would give 1 / 4, or -6 dB, on the first frame.
  for (double v : feed(kAvgMovingDb, 4, {1, 1, 1, 1, 1, 1})) EXPECT_NEAR(v, 0.0, 1e-12);
}

TEST(Averaging, ExponentialWeightFollowsElapsedTimeNotFrames) {
  AverageState s;
  s.Allocate(1, 1);
  double v = 1.0;
  averageBins(&v, nullptr, nullptr, &s, 1, kAvgExpLinear, 0.125f, AverageClock{1000, false});
  // Two frames 125 ms apart give the same result as one frame 250 ms later.
  AverageState s2 = s;
  // Zero input leaves just the decay of the first value 1: 250 ms at a time constant of 125 ms is
  // e^-2 = 0.135, in one step or two.
  double a = 0.0, b = 0.0, c = 0.0;
  averageBins(&a, nullptr, nullptr, &s, 1, kAvgExpLinear, 0.125f, AverageClock{1125, false});
  averageBins(&b, nullptr, nullptr, &s, 1, kAvgExpLinear, 0.125f, AverageClock{1250, false});
  averageBins(&c, nullptr, nullptr, &s2, 1, kAvgExpLinear, 0.125f, AverageClock{1250, false});
  EXPECT_NEAR(b, std::exp(-2.0), 1e-12);
  EXPECT_NEAR(c, std::exp(-2.0), 1e-12);
}

TEST(Averaging, MaskKeepsTheLastAverageAndUnfedBinsPassThrough) {
  AverageState s;
  s.Allocate(2, 4);
  // kNoData in the mask shuts a bin out of this frame; 0.0 lets it in.
  const double mask[] = {0.0, kNoData};
  double v[] = {2.0, 7.0};
  averageBins(v, nullptr, mask, &s, 2, kAvgMovingLinear, 0, AverageClock{0, false});
  EXPECT_EQ(v[0], 2.0);
  EXPECT_EQ(v[1], 7.0);  // never fed: the value that came in
  EXPECT_EQ(s.counts[1], 0);
  double w[] = {4.0, 9.0};
  const double mask2[] = {kNoData, 0.0};
  averageBins(w, nullptr, mask2, &s, 2, kAvgMovingLinear, 0, AverageClock{0, false});
  EXPECT_EQ(w[0], 2.0);  // masked: keeps its average
  EXPECT_EQ(w[1], 9.0);
  // The masked frame was not counted either, so it will not dilute later averages.
  EXPECT_EQ(s.counts[0], 1);

  // Depth one with a mask: values pass, but the history is written.
  AverageState one;
  one.Allocate(1, 1);
  const double open[] = {0.0};
  double x = 3.0;
  averageBins(&x, nullptr, open, &one, 1, kAvgMovingDb, 0, AverageClock{0, false});
  EXPECT_EQ(one.counts[0], 1);
  // The history holds the power 3.0, while the value handed back is 4.77 dB.
  EXPECT_EQ(one.hist[0], 3.0);
  EXPECT_NEAR(x, db(3.0), 1e-12);
}

TEST(Averaging, InstantaneousDisplayShowsTheFrameWhileTheAverageRuns) {
  AverageState s;
  s.Allocate(1, 4);
  double inst = 0, v = 1.0;
  averageBins(&v, &inst, nullptr, &s, 1, kAvgMovingDb, 0, AverageClock{0, true});
  v = 100.0;
  averageBins(&v, &inst, nullptr, &s, 1, kAvgMovingDb, 0, AverageClock{0, true});
  // This is the frame's own 100 in dB; the average of 1 and 100 would read 17.03 dB.
  EXPECT_NEAR(v, 20.0, 1e-12);
  EXPECT_NEAR(inst, 20.0, 1e-12);
  v = 100.0;
  averageBins(&v, &inst, nullptr, &s, 1, kAvgMovingDb, 0, AverageClock{0, false});
  EXPECT_NEAR(v, db(201.0 / 3), 1e-12);  // the average kept running
}

TEST(Averaging, CancellationNeverMakesTheLevelUndefined) {
  // Large then tiny powers: the running sum may cancel below zero.
  std::vector<double> frames = {1e17, 1e-3, 0, 0, 0};
  // Doubles near 1e17 are 16 apart, so 1e-3 vanishes when added; taking both out again can leave
  // -1e-3, whose logarithm is NaN.
  for (double v : feed(kAvgMovingDb, 2, frames)) EXPECT_FALSE(std::isnan(v));
}

TEST(Averaging, ClearRestartsEveryBin) {
  AverageState s;
  s.Allocate(1, 3);
  double v = 5;
  averageBins(&v, nullptr, nullptr, &s, 1, kAvgMovingLinear, 0, AverageClock{0, false});
  ClearAverage(&s);
  EXPECT_EQ(s.counts[0], 0);
  EXPECT_EQ(s.accum[0], 0.0);
  EXPECT_EQ(s.resetFlag, 1);
  v = 1;
  averageBins(&v, nullptr, nullptr, &s, 1, kAvgMovingLinear, 0, AverageClock{0, false});
  // Had the 5 survived the clearing, the mean would be (5 + 1) / 2 = 3.
  EXPECT_EQ(v, 1.0);

  AverageState none;  // a record without memory averages nothing
  v = 8;
  averageBins(&v, nullptr, nullptr, &none, 1, kAvgExpLinear, 1, AverageClock{0, false});
  EXPECT_EQ(v, 8.0);
}
