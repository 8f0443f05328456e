// The GRAPHI-Q's conversions at the ends of their ranges and the value texts.
#include <gtest/gtest.h>

#include <sabine_channel.h>
#include <sabine_scales.h>

namespace {

using namespace sabine;

// Band values are centred on 64 with 63 steps to full range: +6 dB of 12 is 31.5 steps, 95.5,
// rounded to 96. Filter depths have 0 dB at 84 and 1 dB a step, so +15 is held at +12, which is
// 96.
TEST(SabineScales, ValuesToDeviceRoundAndClamp) {
  struct Case { int got, want; const char* what; };
  const Case cases[] = {
      {BandToDevice(6, 0), 96, "+6 dB on the 12 dB range"},
      {BandToDevice(20, 0), 127, "+20 dB on the 12 dB range"},
      {BandToDevice(6, 1), 127, "+6 dB on the 6 dB range"},
      {BandToDevice(-30, 1), 0, "far below the range"},
      {DepthToDevice(15, 'P', 0), 96, "parametric boost above +12"},
      {DepthToDevice(-70, 'F', 30), 34, "fixed filter below the maximum depth"},
      {DepthToDevice(3, 'F', 30), 84, "fixed filter never boosts"},
      {DepthToDevice(-1235, 'D', 10), 14, "the deepest dynamic cut"},
      {FreqToDevice(5000, kLowCut), 1000, "Low Cut top"},
      {FreqToDevice(100, kHighCut), 3000, "High Cut bottom"},
      {FreqToDevice(10, 5), 20, "FBX filter bottom"},
      {FreqToDevice(1e12, 5), 20000, "a huge frequency"},
      {DelayToDevice(10), 431, "10 ms"},
      {DelayToDevice(1000), 49929, "1000 ms"},
      {OutputLevelToDevice(-100), 40, "level bottom"},
      {ThresholdToDevice(-10), 40, "threshold -10 dB"},
      {ReleaseToDevice(5000), 100, "release 5 s"},
      {ReleaseToDevice(10), 1, "release below a step"},
      {WidthToDevice(0.1), 10, "a tenth of an octave"},
  };
  // The conversions have already run when the table was built, so the label is what tells which
  // case failed.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(SabineScales, ValuesFromDevice) {
  EXPECT_NEAR(BandFromDevice(127, 0), 12.0, 1e-4);
  EXPECT_NEAR(BandFromDevice(1, 1), -6.0, 1e-4);
  // Zero still means 1.38 ms, so 10 ms is 8.62 ms above it, or 431 steps of about 0.02 ms.
  EXPECT_NEAR(DelayFromDevice(0), 1.38, 1e-9);
  EXPECT_DOUBLE_EQ(OutputLevelFromDevice(64), 0.0);
  EXPECT_FLOAT_EQ(GraphicBandFrequency(17), 1000.0f);
  EXPECT_FLOAT_EQ(GraphicBandFrequency(2), 31.5f);
  // An index outside the bands, on either side, gives the top frequency instead of reading past
  // the table.
  EXPECT_FLOAT_EQ(GraphicBandFrequency(-1), 20000.0f);
  EXPECT_FLOAT_EQ(GraphicBandFrequency(31), 20000.0f);
}

TEST(SabineScales, TextsWithOffAndUnityPositions) {
  EXPECT_EQ(CutText(0), "Off");
  EXPECT_EQ(CutText(80), "80");
  EXPECT_EQ(ReadCutText("OFF", kLowCut), 0);
  EXPECT_EQ(ReadCutText("2000", kLowCut), 1000);
  EXPECT_EQ(ReadCutText("99.6", kLowCut), 100);
  EXPECT_EQ(LevelText(64), "Unity");
  // Half a dB a step from unity at 64: (70 - 64) / 2 = 3.0.
  EXPECT_EQ(LevelText(70), "3.0");
  EXPECT_EQ(ReadLevelText("uNiTy"), 64);
  EXPECT_EQ(ReadLevelText("0"), 64);
  EXPECT_EQ(ThresholdText(124), "Off");
  EXPECT_EQ(ReadThresholdText("off"), 124);
  // Thresholds count half dB steps up from -30 dB, so -10 is 20 * 2 = 40; 124 is kept for Off.
  EXPECT_EQ(ReadThresholdText("-10"), 40);
  EXPECT_EQ(RatioText(0), "1:1");
  // The value is a position in a list of ratios, not the ratio itself; at 7 the two happen to
  // agree.
  EXPECT_EQ(RatioText(1), "1.4:1");
  EXPECT_EQ(RatioText(7), "7:1");
  EXPECT_EQ(RatioText(12), "32:1");
  EXPECT_EQ(RatioText(13), "infinity:1");
}

}  // namespace
