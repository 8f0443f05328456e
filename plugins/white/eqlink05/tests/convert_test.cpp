// The White equalizer's value conversions, ISO centres, crossover shapes,
// frequency steps and DSP capacity rule.
#include <gtest/gtest.h>

#include <white_convert.h>
#include <white_model.h>

using namespace white;

// Pins the conversions between the user's units and the values the device stores, with the limits
// applied on the way, then the ISO centre search, the crossover shape table, frequency steps and
// the DSP load sum. The conversions are called directly with literal values; only the load test
// builds a model. Several cases feed values beyond a limit, so the expected number shows where the
// limit lies.
TEST(WhiteConvert, BandwidthAndQValue) {
  EXPECT_NEAR(BandwidthToQ(1.0), 1.4142, 1e-4);
  EXPECT_EQ(BandwidthToQIndex(1.0), 14);
  // The index counts tenths of Q, so one octave (Q 1.4142) becomes 14, and Q 1.4 reads back as
  // 1.0098 octaves.
  EXPECT_NEAR(QIndexToBandwidth(14), 1.0098, 1e-4);
  // Out of range both ways.
  EXPECT_EQ(BandwidthToQIndex(0.0), 1000);
  EXPECT_EQ(BandwidthToQIndex(1000.0), 1);
  EXPECT_NEAR(QIndexToBandwidth(0), QIndexToBandwidth(1), 1e-12);
}

TEST(WhiteConvert, FilterGainsByKind) {
  // Parametric gains are stored as the linear ratio less one, so 12 dB is 3.981 - 1 and 0 dB is 0;
  // shelves and graphic bands store the ratio itself. Cuts stop at -70 dB, but at -12 dB for
  // shelves, which is why -20 gives 0.2512.
  struct Case {
    double db;
    int kind;
    float stored;
  } cases[] = {
      {12.0, kKindParametric, 2.9810717f}, {-80.0, kKindParametric, -0.9996838f}, {0.0, kKindParametric, 0.0f},
      {0.0, kKindLowShelf, 1.0f},          {-20.0, kKindHighShelf, 0.25118864f},  {-80.0, kKindGraphic, 0.00031622776f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(GainToDevice(c.db, c.kind), c.stored, 1e-6) << c.db << " dB kind " << c.kind;
  }
  EXPECT_NEAR(GainFromDevice(2.9810717f, kKindParametric), 12.0, 1e-9);
  EXPECT_NEAR(GainFromDevice(0.25118864f, kKindLowShelf), -12.0, 1e-9);
  EXPECT_NEAR(GainFromDevice(-0.9996838f, kKindParametric), -70.0, 1e-9);
}

TEST(WhiteConvert, ChannelGainDelayAndThreshold) {
  EXPECT_FLOAT_EQ(ChannelGainToLinear(-6.0, 0), 1.0f);  // inputs stop at 0 dB
  EXPECT_NEAR(ChannelGainToLinear(-6.0, 2), 0.501187, 1e-6);
  // 15.85 is +24 dB, the ceiling for an output's gain.
  EXPECT_NEAR(ChannelGainToLinear(30.0, 3), 15.848931, 1e-5);
  EXPECT_NEAR(ChannelGainToDb(0.0001f, 2), -80.0, 1e-9);
  EXPECT_EQ(DelayMsToSamples(10.0), 480);
  EXPECT_EQ(DelayMsToSamples(4600.0), 216000);
  EXPECT_DOUBLE_EQ(DelaySamplesToMs(480), 10.0);
  EXPECT_FLOAT_EQ(ThresholdToLinear(22.0), 1.0f);
  // Full scale is 22 dBu and the floor is -40, so -50 is stored as 62 dB below 1.0.
  EXPECT_NEAR(ThresholdToLinear(-50.0), 0.0007943282, 1e-9);
  EXPECT_NEAR(ThresholdToDbu(0.0007943282f), -40.0, 1e-9);
}

TEST(WhiteConvert, IsoCentresPlaceGraphicBands) {
  auto bands = [](int low, int high, int spacing) {
    std::vector<int> out;
    // Searching from f + 1 steps past the centre just found; from f itself the loop would never
    // advance.
    for (int f = NextIsoCenter(low, spacing); f <= high; f = NextIsoCenter(f + 1, spacing)) out.push_back(f);
    return out;
  };
  const std::vector<int> third = bands(20, 20000, 1);
  ASSERT_EQ(third.size(), 30u);
  EXPECT_EQ(third.front(), 20);
  EXPECT_EQ(third[1], 25);
  EXPECT_EQ(third.back(), 16000);
  EXPECT_EQ(bands(20, 20000, 3), (std::vector<int>{20, 32, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000}));
  EXPECT_EQ(bands(100, 20000, 3), (std::vector<int>{125, 250, 500, 1000, 2000, 4000, 8000, 16000}));
  EXPECT_TRUE(bands(1000, 500, 1).empty());
  // Past the last centre the search returns a value above the audio band, which ends the loop in
  // bands.
  EXPECT_EQ(NextIsoCenter(17000, 3), 100000);
}

TEST(WhiteConvert, CrossoverShapesAndFrequencySteps) {
  EXPECT_EQ(CrossoverShapeToIndex(2, 3), 5);   // Linkwitz-Riley 12
  EXPECT_EQ(CrossoverShapeToIndex(3, 3), 0);   // no Linkwitz-Riley 18
  EXPECT_EQ(CrossoverShapeToIndex(8, 2), 12);  // Bessel 48
  int order = -1, family = -1;
  CrossoverShapeFromIndex(13, &order, &family);
  EXPECT_EQ(order, 8);
  EXPECT_EQ(family, 3);
  // One past the last shape gives order 0 and family 0, replacing the 8 and 3 left by the call
  // before.
  CrossoverShapeFromIndex(14, &order, &family);
  EXPECT_EQ(order, 0);
  EXPECT_EQ(family, 0);

  EXPECT_EQ(StepFrequency(1000, true), 1017);
  // A step down is not the mirror of a step up: 12 Hz against 17 from 1000.
  EXPECT_EQ(StepFrequency(1000, false), 988);
  EXPECT_EQ(StepFrequency(34, true), 35);
  EXPECT_EQ(StepFrequency(20000, true), 20000);
  EXPECT_EQ(StepFrequency(20, false), 20);
  EXPECT_EQ(StepFrequency(19990, true), 20000);
}

TEST(WhiteConvert, DspUsageCountsObjectsLimiterAndOption) {
  WhiteModel model;
  ClearModel(model.image);
  EXPECT_EQ(DspUsage(model, 0.0), 0);
  for (int i = 0; i < 80; ++i) {
    model.image.objects[i].inUse = 1;
    model.image.objects[i].type = kParametric;
  }
  model.image.outputs[5].limiterOn = 1;
  // 80 parametric filters count one each and the limiter adds 34.
  EXPECT_EQ(DspUsage(model, 0.0), 114);
  model.channelCount = 2;  // the sixth output's limiter is not on this unit
  EXPECT_EQ(DspUsage(model, 0.0), 80);
  ClearModel(model.image);
  model.image.objects[0] = {1, 2, kCrossLowPass, 0, {1000, 8, 1}};
  model.image.objects[1] = {1, 2, kCrossHighPass, 0, {100, 3, 1}};
  // The sum of 8.45 is cut to a whole 8; the option below adds 12, and 20.45 becomes 20.
  EXPECT_EQ(DspUsage(model, 0.0), 8);  // 5.0 + 2.5 + 0.95
  model.deviceOption = 1;
  EXPECT_EQ(DspUsage(model, 0.0), 20);
}
