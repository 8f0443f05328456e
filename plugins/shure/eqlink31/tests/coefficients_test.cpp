// The DFR11EQ's fixed-point values and the conversions of filters, output,
// delay and limiter between the model and the unit.
#include <gtest/gtest.h>

#include <dfr_coefficients.h>

#include <array>
#include <cmath>

namespace {

using namespace dfr;

// One value with the three bytes it must become, high byte first: 0.5 times 2^23 is 0x400000.
struct FixedCase {
  double value;
  std::array<uint8_t, 3> bytes;
  // Kept apart from value because the trip is not exact: -0.5 comes back one step lower and 1.2
  // just under 1.
  double readBack;
};

TEST(DfrFixed24, WritesAndReadsTheUnitsFractions) {
  const FixedCase cases[] = {
      {0.5, {0x40, 0x00, 0x00}, 0.5},
      {-0.5, {0xBF, 0xFF, 0xFF}, -0.5 - std::ldexp(1.0, -23)},  // one step below, as the unit takes it
      {1.2, {0x7F, 0xFF, 0xFF}, 1.0 - std::ldexp(1.0, -23)},     // saturates
      {0.0, {0x00, 0x00, 0x00}, 0.0},
      {0.25 + std::ldexp(1.0, -23), {0x20, 0x00, 0x01}, 0.25 + std::ldexp(1.0, -23)},
  };
  for (const FixedCase& c : cases) {
    uint8_t bytes[3] = {};
    PutFixed24(c.value, bytes);
    EXPECT_EQ(bytes[0], c.bytes[0]) << c.value;
    EXPECT_EQ(bytes[1], c.bytes[1]) << c.value;
    EXPECT_EQ(bytes[2], c.bytes[2]) << c.value;
    EXPECT_DOUBLE_EQ(GetFixed24(bytes), c.readBack) << c.value;
  }
  // Gain bytes count half decibels in seven bits: 18.5 gives 37, and -0.5 gives 128 - 1 = 0x7F.
  EXPECT_DOUBLE_EQ(GainFromByte(0x7F), -0.5);
  EXPECT_EQ(GainByte(-0.5), 0x7F);
  EXPECT_EQ(GainByte(18.5), 37);
}

TEST(DfrCoefficients, BellsGoToTheUnitAndBackWithTheUnitsRounding) {
  const BellCoefficients k = ToBellCoefficients(1000, 3, 0.65);
  // k1 agrees with -cos(2 pi f / 48000): 1000 Hz is 7.5 degrees per sample, and -cos(7.5 degrees)
  // is -0.99144486.
  EXPECT_NEAR(k.k1, -0.99144486, 1e-8);
  uint8_t bytes[6];
  PutFixed24(k.k1, bytes);
  PutFixed24(k.k2, bytes + 3);
  // Both coefficients have been cut to 24 bits, so the frequency needs a tolerance. The bandwidth
  // still comes back exact because it is rounded to fortieths of an octave, and 0.65 is 26 of
  // them.
  const CFilterSection back = FromBellCoefficients(GetFixed24(bytes), GetFixed24(bytes + 3), k.gain);
  EXPECT_NEAR(back.frequency, 1000, 0.5);
  EXPECT_DOUBLE_EQ(back.bandwidth, 0.65);
  EXPECT_DOUBLE_EQ(back.gain, 3);
  // The lower band edge would fall below 20 Hz: 20 Hz is taken, and reading back uses 20 Hz + B.
  const BellCoefficients low = ToBellCoefficients(25, 0, 2);
  const CFilterSection lowBack = FromBellCoefficients(low.k1, low.k2, 0);
  EXPECT_NEAR(lowBack.frequency, 25, 0.2);
  EXPECT_NEAR(lowBack.bandwidth, 2.0, 0.025);  // 2 x log2((B + 20) / f0) with B = 50 - 20
  EXPECT_DOUBLE_EQ(std::fmod(lowBack.bandwidth * 40, 1.0), 0.0);  // whole fortieths of an octave
  // Values no unit sends still give a finite filter.
  const CFilterSection wild = FromBellCoefficients(-1.0, 1.0, 0);
  EXPECT_TRUE(std::isfinite(wild.frequency) && std::isfinite(wild.bandwidth));
}

TEST(DfrCoefficients, GraphicRollOffsRoundTrip) {
  EXPECT_GT(ToLowEdgeCoefficient(25), 0.99);
  const double high = ToHighEdgeCoefficient(20000);
  EXPECT_GT(high, 0);
  EXPECT_NEAR(FromLowEdgeCoefficient(ToLowEdgeCoefficient(125), 0).frequency, 125, 0.01);
  EXPECT_NEAR(FromHighEdgeCoefficient(high, 18.5).frequency, 20000, 0.5);
  EXPECT_EQ(FromHighEdgeCoefficient(high, 18.5).order, 2);
}

TEST(DfrCoefficients, ParametricEdgesAreFourStages) {
  const ShelfStages shelf = ToLowShelfStages(100, 6, 1);
  // The first stage carries the shelf, with its gain inverted: +6 dB becomes 10^(-6/20), about
  // 0.501. The other three keep a factor of 1.
  EXPECT_NEAR(shelf[0].gainFactor, std::pow(10.0, -0.3), 1e-12);
  EXPECT_DOUBLE_EQ(shelf[0].sign, 0.5);
  for (int i = 1; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(shelf[i].gainFactor, 1.0);
    EXPECT_DOUBLE_EQ(shelf[i].coefficient, 0.8769);
    EXPECT_DOUBLE_EQ(shelf[i].sign, -0.5);
  }
  const CFilterSection shelfBack = FromLowShelfStage(shelf[0].gainFactor, shelf[0].coefficient, shelf[0].sign);
  EXPECT_NEAR(shelfBack.frequency, 100, 0.01);
  EXPECT_DOUBLE_EQ(shelfBack.gain, 6);

  // A roll-off of 18 dB per octave: three closed stages and a pass stage; it reads back as order 3.
  const ShelfStages rollOff = ToHighShelfStages(8000, -18.1, 3);
  EXPECT_DOUBLE_EQ(rollOff[2].gainFactor, 0);
  EXPECT_DOUBLE_EQ(rollOff[2].sign, -1.5);
  EXPECT_DOUBLE_EQ(rollOff[3].coefficient, 0.1989);
  // Neither the slope nor the order is passed in, so both must come back from the stage's values.
  // The sign -1.5 is three times the -0.5 of an idle stage, in line with order 3.
  const CFilterSection back = FromHighShelfStage(rollOff[0].gainFactor, rollOff[0].coefficient, -1.5);
  EXPECT_DOUBLE_EQ(back.gain, -18.1);
  EXPECT_EQ(back.order, 3);
  EXPECT_NEAR(back.frequency, 8000, 1);
  const ShelfStages cut = ToHighShelfStages(5000, -9, 1);
  EXPECT_NEAR(FromHighShelfStage(cut[0].gainFactor, cut[0].coefficient, cut[0].sign).frequency, 5000, 1);
  EXPECT_DOUBLE_EQ(FromHighShelfStage(cut[0].gainFactor, cut[0].coefficient, cut[0].sign).gain, -9);
}

TEST(DfrCoefficients, OutputDelayAndLimiterValues) {
  // Fits a quarter scale, which keeps the largest boost below 1: 10^(12/20) is 3.981, and a
  // quarter of that is 0.9953.
  EXPECT_NEAR(OutputGainCoefficient(12), 0.995, 0.001);
  EXPECT_DOUBLE_EQ(OutputGainFromCoefficient(OutputGainCoefficient(-7.5)), -7.5);
  // A factor of 0 has no finite decibel value, so it reads as -120.
  EXPECT_DOUBLE_EQ(OutputGainFromCoefficient(0), -120);
  // The flag picks the longest delay: at 48 samples per millisecond, 62400 samples are 1300 ms and
  // 4800 are 100 ms. A negative delay becomes 0.
  EXPECT_EQ(DelayToUnit(70000, true), 62400u);
  EXPECT_EQ(DelayToUnit(70000, false), 4800u);
  EXPECT_EQ(DelayToUnit(-5, true), 0u);
  EXPECT_DOUBLE_EQ(DelayMsToSamples(12.5), 600);
  EXPECT_NEAR(DelaySamplesToMs(600), 12.5, 1e-9);
  EXPECT_DOUBLE_EQ(ThresholdFromCoefficient(ThresholdCoefficient(-12.5)), -12.5);
  EXPECT_DOUBLE_EQ(ThresholdFromCoefficient(ThresholdCoefficient(35)), 20);
  // The time is put on the grid before it is encoded, so 3.3 reads back as 3.5; 5000 is held at
  // 1000.
  EXPECT_EQ(AttackToUnit(3.3), 49932u);
  EXPECT_DOUBLE_EQ(TimeFromUnit(49932), 3.5);
  EXPECT_DOUBLE_EQ(TimeFromUnit(DecayToUnit(5000)), 1000);
  // The grid gets coarser as times grow: 3.3 goes to the nearest half, 42.4 to the nearest whole
  // number and 147 to the nearest ten. The short 0.2 is raised to 1.
  const std::pair<double, double> grid[] = {{0.2, 1.0}, {3.3, 3.5}, {9.8, 10}, {42.4, 42}, {147, 150}, {996, 1000}};
  for (const auto& [in, out] : grid) EXPECT_DOUBLE_EQ(QuantizeTime(in), out) << in;
}

}  // namespace
