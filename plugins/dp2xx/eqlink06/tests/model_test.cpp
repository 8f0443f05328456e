// The DP2xx scales, their inverses and limits, and the unit types.
#include <gtest/gtest.h>

#include <channel_model.h>

#include <cmath>

using namespace dp2xx;

// Pins the integer index scales to real frequencies, bandwidths and gains, and checks the way back
// from a value to the nearest index inside given limits. Expected numbers are literals, so a
// changed step size or end point fails here. The tests share no state, but the edge test alters
// one channel record step by step, so its checks depend on the assignments before them.
TEST(Dp2xxScales, ValuesOfIndexes) {
  struct Case {
    float value, expected;
  } cases[] = {
      {IndexToFreq(136, 1), 1000.0f},  {IndexToFreq(252, kFineForm), 1000.0f}, {IndexToFreq(232, 1), 16000.0f},
      {IndexToFreq(396, kFineForm), 16000.0f}, {IndexToFreq(0, 1), 10.0f},     {IndexToFreq(241, 1), 22000.0f},
      {IndexToFreq(12, kFineForm), 5.0f},      {IndexToFreq(409, kFineForm), 22000.0f},
      {IndexToBandwidth(84), 1.0f},            {IndexToBandwidth(72), 0.5f},   {IndexToBandwidth(100), 2.5198421f},
      {IndexToGain(-250), -25.0f},             {IndexToGain(-255), -30.0f},    {IndexToGain(150), 15.0f},
      {IndexToOutputGain(150), 0.0f},          {IndexToOutputGain(551), -40.1f},
  };
  // The absolute part of the tolerance gives the 0 dB case some room. In form 1, indexes 136 to
  // 232 span four octaves, 24 steps each; in the fine form 252 to 396 gives 36. The ends leave
  // that spacing: 241 would come to about 20.7 kHz, yet must read 22000.
  for (const Case& c : cases) EXPECT_NEAR(c.value, c.expected, std::fabs(c.expected) * 1e-4f + 1e-4f);
}

TEST(Dp2xxScales, NearestIndexesWithinLimits) {
  EXPECT_EQ(FreqToIndex(1000.0f, 1, 1, 240), 136);
  EXPECT_EQ(FreqToIndex(1000.0f, kFineForm, 48, 408), 252);
  EXPECT_EQ(FreqToIndex(1.0f, 1, 1, 240), 1);
  EXPECT_EQ(FreqToIndex(30000.0f, kFineForm, 48, 408), 408);
  EXPECT_EQ(NearestScaleIndex(20.0f, kFineForm), 49);
  EXPECT_EQ(NearestScaleIndex(20000.0f, kFineForm), 408);
  // Ties go up: half-way between -25 dB (index -250) and -26 dB (-251).
  EXPECT_EQ(GainToIndex(-25.5f, kBellGainLow, kFilterGainHigh), -250);
  EXPECT_EQ(GainToIndex(-1235.0f, kShelfGainLow, kFilterGainHigh), kShelfGainLow);
  EXPECT_EQ(BandwidthToIndex(1.0f), 84);
  EXPECT_EQ(BandwidthToIndex(100.0f), 100);
  // Channel gain: index falls as the gain rises; ties go to the higher gain.
  EXPECT_EQ(OutputGainToIndex(0.0f, 0, 550), 150);
  EXPECT_EQ(OutputGainToIndex(0.05f, 0, 550), 149);
  EXPECT_EQ(OutputGainToIndex(-500.0f, 0, 551), 551);
  // Index 90 is (150 - 90) / 10 = 6 dB, the highest gain this range allows.
  EXPECT_EQ(OutputGainToIndex(99.0f, 90, 550), 90);
}

TEST(Dp2xxScales, EdgeLimitsFollowTheOtherEdge) {
  ChannelRecord channel = DefaultChannel(2);
  EXPECT_EQ(channel.highPass.freq, 49);
  EXPECT_EQ(channel.lowPass.freq, 408);
  channel.highPass.freq = 200;
  EXPECT_EQ(LowPassRange(channel).lo, 200);
  channel.highPass.freq = 10;
  // The low-pass limit stops following the high-pass edge at a floor of 78.
  EXPECT_EQ(LowPassRange(channel).lo, 78);
  channel.lowPass.freq = 300;
  EXPECT_EQ(HighPassRange(channel).hi, 300);
  // Both shelf limits are 1000 Hz: index 252 in the fine form, 136 in form 1.
  EXPECT_EQ(FilterFreqRange(kLowShelfQ, kFineForm).hi, 252);
  EXPECT_EQ(FilterFreqRange(kHighShelfQ, 1).lo, 136);
  EXPECT_EQ(InputGainRange(kTypeDP226).lo, 90);
  EXPECT_EQ(InputGainRange(kTypeDP200).lo, 150);
  EXPECT_EQ(OutputGainRange(kTypeMX8600).hi, 551);
  EXPECT_EQ(OutputGainRange(kTypeDP224).hi, 550);
}

TEST(Dp2xxTypes, TableAndShapeCodes) {
  EXPECT_STREQ(TypeOf(kTypeDP226).name, "DP226");
  EXPECT_EQ(TypeOf(kTypeDP226).outputs, 6);
  EXPECT_EQ(TypeOf(kTypeDP202).inputs, 0);
  EXPECT_EQ(TypeOf(kTypeDP202).controlTemplate, 356);
  EXPECT_STREQ(TypeOf(13).name, "Unknown Device");
  EXPECT_EQ(TypeCodeOf("MX8600"), kTypeMX8600);
  EXPECT_EQ(TypeCodeOf("MX86"), 0);
  EXPECT_EQ(HighPassTypeCode(0), 0x120002u);
  EXPECT_EQ(HighPassTypeCode(6), 0x140004u);
  EXPECT_EQ(LowPassTypeCode(3), 0x210003u);
  EXPECT_EQ(LowPassTypeCode(9), 0x220002u);
  EXPECT_EQ(ChannelByte(0), 0x41);
  // Inputs are lettered from 0x41; outputs are numbered from 1, so channel 7 is output 6.
  EXPECT_EQ(ChannelByte(7), 6);
}
