// The value scales: nearest indexes, formulas and texts.
#include <gtest/gtest.h>

#include <sony_scales.h>

namespace {

using namespace sony;

// Values beyond a scale's ends stop at its last usable index. For frequencies that is 1 and 121,
// since 0 and 122 mean off, and a level of -200 gives 1 because 0 is kept for minus infinity.
// Gains step by 0.5 dB from -12, so 0.24 stays at index 24 (0 dB) and the halfway value 0.25 goes
// up to 25. Bandwidth indexes run the other way: the widest value has index 0.
TEST(SonyScales, ValuesGoToTheNearestIndex) {
  const struct {
    int (*convert)(double);
    double value;
    int index;
  } cases[] = {
      {FreqToIndex, 1000, 69},  {FreqToIndex, 1020, 69},   {FreqToIndex, 1030, 70},  {FreqToIndex, 5, 1},
      {FreqToIndex, 30000, 121}, {GainToIndex, -12.25, 0},  {GainToIndex, 11.8, 48},  {GainToIndex, 0.24, 24},
      {GainToIndex, 0.25, 25},  {LevelToIndex, 0, 181},     {LevelToIndex, -200, 1},  {LevelToIndex, 50, 205},
      {CompGainToIndex, 30, 241}, {LimiterToIndex, 6, 1},   {LimiterToIndex, -20, 53}, {ThresholdToIndex, -48, 96},
      {BandwidthToIndex, 0.33, 40}, {BandwidthToIndex, 5, 0}, {BandwidthToIndex, 0.01, 72},
      {AttackToIndex, 1, 24},   {ReleaseToIndex, 220, 28},  {ReleaseToIndex, 10000, 48},
  };
  for (const auto& c : cases) EXPECT_EQ(c.convert(c.value), c.index) << c.value;
}

TEST(SonyScales, IndexesReadAndShowAsTheUnitDoes) {
  EXPECT_DOUBLE_EQ(IndexToFreq(69), 1000);
  EXPECT_DOUBLE_EQ(IndexToFreq(0), -1000);
  EXPECT_DOUBLE_EQ(IndexToFreq(122), -1000);
  EXPECT_DOUBLE_EQ(IndexToBandwidth(200), 0.052);
  EXPECT_DOUBLE_EQ(IndexToAttack(60), 1000);
  EXPECT_DOUBLE_EQ(IndexToRelease(0), 1);
  EXPECT_EQ(FreqIndexToText(0), "Off");
  EXPECT_EQ(FreqIndexToText(69), "1000.0");
  // Off has an index at each end of the frequency scale, and the second argument decides which one
  // the text becomes.
  EXPECT_EQ(TextToFreqIndex("OFF", 32), 122);
  EXPECT_EQ(TextToFreqIndex("off", 31), 0);
  EXPECT_EQ(TextToFreqIndex("250", 31), 45);
  EXPECT_EQ(LevelIndexToText(0), "-Inf");
  EXPECT_EQ(LevelIndexToText(181), "0.0");
  EXPECT_EQ(TextToLevelIndex("-Inf"), 0);
  EXPECT_EQ(TextToLevelIndex("-inf"), 1);  // only the exact text is minus infinity
  EXPECT_EQ(LimiterIndexToText(0), "Off");
  EXPECT_EQ(TextToLimiterIndex("Off"), 0);
  EXPECT_EQ(RatioIndexToText(100), "Inf:1");
  EXPECT_EQ(RatioIndexToText(50), "2.00:1");
  EXPECT_EQ(DelayToSteps(1.0), 96u);
  // A millisecond is 96 steps, so 5000 ms would be 480000 and is held at 131071, the largest
  // 17-bit number.
  EXPECT_EQ(DelayToSteps(5000), 131071u);
  EXPECT_DOUBLE_EQ(StepsToDelay(97), 1.010);
}

}  // namespace
