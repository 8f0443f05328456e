// The processor's steps and their physical values, the setters' ranges and the program file.
#include <cmath>
#include <gtest/gtest.h>

#include <eaw_file.h>
#include <eaw_model.h>
#include <eqp_header.h>

using namespace eaw;

TEST(EawConversions, StepsShowTheProcessorsValues) {
  EXPECT_DOUBLE_EQ(IndexToFreq(147), 1000.0);
  EXPECT_DOUBLE_EQ(IndexToFreq(11), 19.7);
  EXPECT_DOUBLE_EQ(IndexToFreq(254), 21983.0);
  EXPECT_DOUBLE_EQ(IndexToFreq(27), 31.3);
  EXPECT_DOUBLE_EQ(QOfIndex(0), 64.0);
  EXPECT_DOUBLE_EQ(QOfIndex(1), 57.02);
  EXPECT_DOUBLE_EQ(QOfIndex(19), 7.55);
  EXPECT_DOUBLE_EQ(QOfIndex(54), 1.0);
  EXPECT_DOUBLE_EQ(QOfIndex(78), 0.25);
  EXPECT_DOUBLE_EQ(IndexToBandwidth(42, 0.0), 0.5);
  EXPECT_NEAR(IndexToBandwidth(42, 12.0), 0.5 * std::sqrt(std::pow(10.0, 0.6) / 2.0), 1e-9);
  EXPECT_NEAR(IndexToGain(7892, 0), -30.0, 1e-9);
  EXPECT_NEAR(IndexToGain(7892, 1), -15.0, 1e-9);  // a shelf goes no lower
  EXPECT_DOUBLE_EQ(DelaySamplesToMs(0, 0), 1.46);
  EXPECT_DOUBLE_EQ(DelaySamplesToMs(240, 2), 5.0);
  EXPECT_DOUBLE_EQ(DelaySamplesToMs(961, 9), 20.02);
  EXPECT_EQ(IndexToThreshold(84), 20);
  EXPECT_EQ(RatioText(127), "INF:1");
  EXPECT_EQ(RatioText(98), "20:1");
  EXPECT_EQ(RatioText(0), "1.2:1");
  EXPECT_EQ(TimeText(42), "Fast");
  EXPECT_EQ(TimeText(85), "Medium");
  EXPECT_EQ(TimeText(86), "Slow");
}

TEST(EawConversions, NearestStepsWithinTheTypesRanges) {
  EXPECT_EQ(FreqToIndex(1000.0, 0, 0), 147);
  EXPECT_EQ(FreqToIndex(999.9, 0, 0), 147);
  EXPECT_EQ(FreqToIndex(5.0, 0, 0), 11);
  EXPECT_EQ(FreqToIndex(50000.0, kLowPass, 0), 254);
  EXPECT_EQ(FreqToIndex(5000.0, 0, 1), 171);  // low shelf: 2000 Hz at most
  EXPECT_EQ(FreqToIndex(100.0, 0, 4), 195);   // high shelf: 4000 Hz at least
  EXPECT_EQ(FreqToIndex(5000.0, kHighPass, 1), FreqToIndex(5000.0, 0, 0));  // edges ignore the type
  EXPECT_EQ(BandwidthToIndex(0.5, 0.0), 42);
  EXPECT_EQ(BandwidthToIndex(0.0, 0.0), 0);
  EXPECT_EQ(GainToIndex(-40.0, 1), 8042);
  EXPECT_EQ(GainToIndex(-40.0, 0), 7892);
  EXPECT_EQ(GainToIndex(0.05, 0), 8193);  // ties go up
  EXPECT_EQ(ChannelGainToIndex(20.0), 8312);
  EXPECT_EQ(ThresholdToIndex(25.0), 84);
  EXPECT_EQ(DelayMsToSamples(1.0, 0), 0);
  EXPECT_EQ(DelayMsToSamples(10.0, 2), 480);
  EXPECT_EQ(DelayMsToSamples(500.0, 2), 961);
  EXPECT_EQ(DelayMsToSamples(-5.0, 0), 0);
}

TEST(EawConversions, LimiterCodesStepThroughTheirSettings) {
  EXPECT_EQ(StepRatio(127, false), 98);
  EXPECT_EQ(StepRatio(127, true), 112);
  EXPECT_EQ(StepRatio(0, false), 0);
  EXPECT_EQ(ClampRatio(125), 112);
  int code = 42;
  code = StepTime(code, false);
  EXPECT_EQ(code, 43);
  code = StepTime(code, false);
  EXPECT_EQ(code, 86);
  EXPECT_EQ(StepTime(code, false), 86);
  code = StepTime(code, true);
  EXPECT_EQ(code, 43);
  code = StepTime(code, true);
  EXPECT_EQ(code, 42);
  EXPECT_EQ(StepTime(code, true), 42);
  EXPECT_EQ(ClampTime(60), 43);
  // Combo positions skip the unnamed shape 2.
  EXPECT_EQ(ShapeToPosition(2), 2);
  EXPECT_EQ(ShapeToPosition(7), 6);
  EXPECT_EQ(PositionToShape(6), 7);
  EXPECT_EQ(PositionToShape(2), 3);
}

TEST(EawModel, DefaultsAndHandles) {
  EawModel model;
  SetDefaults(&model);
  EXPECT_EQ(model.inputs[0].bands[5].freq, 147);
  EXPECT_EQ(model.inputs[0].bands[5].bandwidth, 42);
  EXPECT_EQ(model.inputs[1].extraFreq1, FreqToIndex(30.0, 0, 0));
  EXPECT_EQ(model.outputs[0].sources, 1);
  EXPECT_EQ(model.outputs[4].sources, 2);
  EXPECT_EQ(model.outputs[7].hpFreq, 11);
  EXPECT_EQ(model.outputs[7].lpFreq, 254);
  EXPECT_EQ(FilterCount(0), 6);
  EXPECT_EQ(FilterCount(9), 5);
  EXPECT_EQ(FilterCount(10), 0);
  EXPECT_EQ(FilterName(6), "High Pass");
  EXPECT_EQ(FilterName(7), "Low Pass");
  EXPECT_EQ(FilterName(2), "EQ 3");
}

TEST(EawProgramFile, StoresEveryRecordAtItsOffsetAndReadsItBack) {
  EawModel model;
  SetDefaults(&model);
  model.inputs[1].delay = 14400;
  model.outputs[7].gain = 7792;
  model.outputs[2].bands[4].type = 3;
  model.limiterLink = 1;
  model.secondGlobal = 5;
  const std::vector<uint8_t> file = WriteEawFile(model, "Hall");
  ASSERT_EQ(file.size(), kFileSize);
  EXPECT_EQ(plugin::EqpTag(file.data()), "EAW");
  EXPECT_EQ(plugin::EqpComment(file.data()), "Hall");
  EXPECT_EQ(file[172] | (file[173] << 8), 14400);            // input B's delay
  EXPECT_EQ(file[240 + 7 * 84 + 80] | (file[240 + 7 * 84 + 81] << 8), 7792);  // output 8's gain
  EXPECT_EQ(file[240 + 2 * 84 + 24 + 4 * 8 + 6], 3);         // output 3, band 5's type
  EXPECT_EQ(file[912], 1);
  EXPECT_EQ(file[916], 5);

  EawModel back;
  std::string comment;
  ASSERT_EQ(ReadEawFile(file.data(), file.size(), &back, &comment), FileCheck::kOk);
  EXPECT_EQ(back, model);
  EXPECT_EQ(comment, "Hall");
}

TEST(EawProgramFile, RefusesOtherDevicesAndShortFilesAndClampsWildValues) {
  EawModel model;
  SetDefaults(&model);
  std::vector<uint8_t> file = WriteEawFile(model, "");
  EawModel back;
  std::string comment;
  EXPECT_EQ(ReadEawFile(file.data(), file.size() - 1, &back, &comment), FileCheck::kNotThisDevice);
  std::vector<uint8_t> other = file;
  other[4] = 'X';
  EXPECT_EQ(ReadEawFile(other.data(), other.size(), &back, &comment), FileCheck::kNotThisDevice);
  other = file;
  other[0] = 'X';
  EXPECT_EQ(ReadEawFile(other.data(), other.size(), &back, &comment), FileCheck::kNotThisDevice);

  // A corrupt body: every value that goes to the processor stays in its range.
  for (size_t i = 104; i < file.size(); ++i) file[i] = 0xFF;
  ASSERT_EQ(ReadEawFile(file.data(), file.size(), &back, &comment), FileCheck::kOk);
  EXPECT_EQ(back.inputs[0].delay, 14400u);
  EXPECT_EQ(back.inputs[0].bands[0].type, 4);
  EXPECT_EQ(back.inputs[0].bands[0].freq, 254);
  EXPECT_EQ(back.inputs[0].bands[0].bandwidth, 78);
  EXPECT_EQ(back.outputs[0].delay, 961u);
  EXPECT_EQ(back.outputs[0].hpShape, 7);
  EXPECT_EQ(back.outputs[0].attack, 86);
  EXPECT_EQ(back.outputs[0].sources, 3);
  EXPECT_EQ(back.outputs[0].mute, 1u);
  EXPECT_EQ(back.limiterLink, 1u);
}
