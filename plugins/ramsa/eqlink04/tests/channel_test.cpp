// The image's defaults and tables, and the channels' filter values with the
// writes they queue.
#include <gtest/gtest.h>

#include <ramsa_channel.h>

#include <cstring>
#include <utility>
#include <vector>

using namespace ramsa;

namespace {

// Stands in for the device: it owns the image and only notes the writes, so a test can check both
// the stored byte and what would be sent. A pair is an offset and a length, except for the graphic
// cursor, where the second number is the cursor's value.
class RecordingEditor : public ImageEditor {
public:
  RecordingEditor() { image.SetDefaults(); }
  RamsaImage& EditImage() override { return image; }
  void QueueWrite(size_t offset, int length) override { writes.emplace_back(offset, length); }
  RamsaImage image;
  std::vector<std::pair<size_t, int>> writes;
};

// Channel numbers count the two inputs first, so output 1 is channel 2 and output 4 is channel 5.
constexpr int kInputA = 0, kOutput1 = 2;

}  // namespace

TEST(RamsaImageTables, DefaultsAndValueTables) {
  RamsaImage image;
  // Set to something other than zero so that surviving SetDefaults is visible.
  image[kConfiguration] = 4;
  image[kRouting] = 2;
  image[300] = 0x55;
  image.SetDefaults();
  EXPECT_EQ(image[kConfiguration], 4);  // kept
  EXPECT_EQ(image[kRouting], 2);
  const uint8_t text[] = {0x20, 0x57, 0x5A, 0x2D, 0x45, 0x4D, 0x33, 0x35};
  EXPECT_EQ(std::memcmp(image.bytes + kDeviceText, text, sizeof text), 0);
  const float parametric[] = {40, 80, 160, 315, 630, 1250, 2000, 4000, 8000, 16000};
  for (int j = 0; j < kParametricBands; ++j)
    EXPECT_FLOAT_EQ(FreqHz(image[ParametricBandAt(1, j) + kBandFreq]), parametric[j]) << j;
  const float output[] = {80, 160, 315, 630, 1250, 2000, 4000, 8000};
  for (int j = 0; j < kOutputBands; ++j)
    EXPECT_FLOAT_EQ(FreqHz(image[OutputBandAt(3, j) + kBandFreq]), output[j]) << j;
  EXPECT_EQ(image[OutputAt(3) + kLowPass], kHighOff);
  EXPECT_EQ(image[OutputAt(3) + kHighPassShape], 4);

  // 27 graphic bands a third of an octave apart, from 40 Hz to 16 kHz.
  EXPECT_FLOAT_EQ(FreqHz(GraphicBandIndex(0)), 40);
  EXPECT_FLOAT_EQ(FreqHz(GraphicBandIndex(26)), 16000);
  // Steps of half a dB around 115: (127 - 115) / 2 is 6 and (8 - 115) / 2 is -53.5. Index 1 breaks
  // the rule, which would give -57, so the bottom of the scale must not be computed that way.
  EXPECT_FLOAT_EQ(LevelDb(115), 0);
  EXPECT_FLOAT_EQ(LevelDb(127), 6);
  EXPECT_FLOAT_EQ(LevelDb(1), -60);
  EXPECT_FLOAT_EQ(LevelDb(8), -53.5);
  // One octave is sqrt(2) / (2 - 1), a Q of 1.414, and converting back must return the same width.
  EXPECT_NEAR(QToOctaves(OctavesToQ(1.0f)), 1.0f, 1e-5);
  EXPECT_NEAR(OctavesToQ(1.0f), 1.414f, 1e-3);

  // Filter bands per output for configurations 0 to 5; configuration 1 has none.
  const int bands[] = {2, 0, 8, 4, 8, 4};
  for (int c = 0; c < kConfigurations; ++c) {
    image[kConfiguration] = static_cast<uint8_t>(c);
    EXPECT_EQ(image.FilterCount(kOutput1), bands[c]) << c;
  }
  image[kConfiguration] = 9;  // from a damaged file
  // An unknown configuration must give no bands instead of reading past the table.
  EXPECT_EQ(image.FilterCount(kOutput1), 0);
  // Here the inputs are parametric although the input mode was not set, which is why the input
  // page hides its mode radios in this configuration.
  image[kConfiguration] = 2;
  EXPECT_EQ(image.FilterCount(kInputA), kParametricBands);
}

TEST(RamsaChannelFreq, SetAndStepWithinLimitsAndOffPositions) {
  RecordingEditor e;
  CRamsaChannel out(e, kOutput1);
  const size_t hp = OutputAt(0) + kHighPass, lp = OutputAt(0) + kLowPass;
  // 1000 Hz on the high-pass: odd indexes from 3; 1000 Hz itself sits at index 140.
  ASSERT_EQ(out.SetFreq(kHighPassHandle, "1000"), 0);
  EXPECT_EQ(e.image[hp] % 2, 1);
  // The tolerance allows for landing one index to the side, as only odd positions can be stored.
  EXPECT_NEAR(FreqHz(e.image[hp]), 1000, 60);
  EXPECT_EQ(e.writes.back(), (std::pair<size_t, int>{hp, 1}));
  ASSERT_EQ(out.SetFreq(kHighPassHandle, "off"), 0);
  // Off is an index of its own at the outer end of each range: 1 for the high-pass, 249 for the
  // low-pass.
  EXPECT_EQ(e.image[hp], 1);
  ASSERT_EQ(out.SetFreq(kLowPassHandle, "OFF"), 0);
  EXPECT_EQ(e.image[lp], 249);
  std::string text = out.FreqText(kLowPassHandle);
  EXPECT_EQ(text, "OFF");

  // 239 is the low-pass's last real frequency. A step up jumps straight to 249 and a step down
  // comes straight back, so the indexes between are not used.
  e.image[lp] = 239;
  ASSERT_EQ(out.StepFreq(kLowPassHandle, true), 0);
  EXPECT_EQ(e.image[lp], 249);
  EXPECT_NE(out.StepFreq(kLowPassHandle, true), 0);  // nothing beyond off
  ASSERT_EQ(out.StepFreq(kLowPassHandle, false), 0);
  EXPECT_EQ(e.image[lp], 239);

  // The high-pass cannot pass the low-pass.
  e.image[lp] = 101;
  ASSERT_EQ(out.SetFreq(kHighPassHandle, "20000"), 0);
  // The request stops at the low-pass's own index; meeting it is allowed.
  EXPECT_EQ(e.image[hp], 101);

  // A peaking band has no off position: "OFF" changes nothing.
  const size_t band = OutputBandAt(0, 0) + kBandFreq;
  const uint8_t before = e.image[band];
  EXPECT_NE(out.SetFreq(0, "OFF"), 0);
  EXPECT_EQ(e.image[band], before);
  // Ties go to the higher index: 20.25 Hz lies between 20 and 20.5.
  e.image[OutputBandAt(0, 0) + kBandType] = 5;  // a 6 dB high-pass band, step 2 from 3
  ASSERT_EQ(out.SetFreq(0, "21.5"), 0);
  EXPECT_EQ(e.image[band], 5);  // 21 Hz: index 5 (3, 5, 7, ...)
}

TEST(RamsaChannelGain, GraphicGainMovesTheCursorAndQIsCommon) {
  RecordingEditor e;
  CRamsaChannel in(e, kInputA);
  ASSERT_EQ(in.SetGain(4, "7.3"), 0);
  // Gains are half-dB steps around 30, so 7.3 dB goes to the nearest step, 7.5 dB, which is 30 +
  // 15.
  EXPECT_EQ(e.image[GraphicBandAt(0, 4)], 45);
  // One gain change queues two writes in this order: the band's gain, then the cursor moved to
  // that band.
  ASSERT_EQ(e.writes.size(), 2u);
  EXPECT_EQ(e.writes[0], (std::pair<size_t, int>{GraphicBandAt(0, 4), 1}));
  EXPECT_EQ(e.writes[1], (std::pair<size_t, int>{kGraphicCursor, GraphicBandIndex(4)}));
  EXPECT_EQ(e.image[kGraphicCursor], GraphicBandIndex(4));

  // Any graphic band sets the input's one graphic Q.
  ASSERT_EQ(in.SetBandwidth(9, "0.14"), 0);  // Q about 10
  EXPECT_EQ(e.image[InputAt(0) + kGraphicQ], 2);
  float q = 0;
  // Set through band 9 and read through band 20, which proves the value is shared.
  ASSERT_EQ(in.GetQ(20, &q), 0);
  EXPECT_FLOAT_EQ(q, 10);
  EXPECT_NE(in.StepBandwidth(3, false), 0);  // already the narrowest

  // Graphic frequencies are fixed; limits and end steps.
  EXPECT_NE(in.SetFreq(3, "1000"), 0);
  float hz = 0;
  ASSERT_EQ(in.GetFreq(3, &hz), 0);
  // Band 3 lies three thirds of an octave above 40 Hz.
  EXPECT_FLOAT_EQ(hz, 80);
  e.writes.clear();
  ASSERT_EQ(in.SetGain(0, "99"), 0);
  // The ends are 60 for +15 dB and 0 for -15 dB; values beyond them are limited, not refused.
  EXPECT_EQ(e.image[GraphicBandAt(0, 0)], 60);
  EXPECT_NE(in.StepGain(0, true), 0);
  // Both writes come from SetGain; the refused step queued nothing.
  EXPECT_EQ(e.writes.size(), 2u);
  ASSERT_EQ(in.SetGain(0, "-99"), 0);
  EXPECT_EQ(e.image[GraphicBandAt(0, 0)], 0);
  EXPECT_NE(in.GetGain(kHighPassHandle, &hz), 0);
}

TEST(RamsaChannelType, BandTypesFollowTheirPlaceAndEdgesTheirShapes) {
  RecordingEditor e;
  e.image[kConfiguration] = 3;  // four bands per output, no edges
  CRamsaChannel out(e, kOutput1);
  struct Case {
    int band, type, stored;
  } cases[] = {{2, 5, 2}, {0, 3, 0}, {0, 5, 5}, {3, 4, 4}, {3, 6, 0}, {1, -3, 0}};
  // The band's place decides what is kept: type 5 stays on band 0 but becomes 2 on band 2, and
  // type 4 stays on band 3. Type 3 on band 0 and the out-of-range 6 and -3 fall back to 0. The
  // call reports success even when it stores another type.
  for (const Case& c : cases) {
    ASSERT_EQ(out.SetFilterType(c.band, c.type), 0);
    EXPECT_EQ(e.image[OutputBandAt(0, c.band) + kBandType], c.stored) << c.band << " " << c.type;
  }
  // An edge that the configuration lacks is refused, unlike an unsuitable band type.
  EXPECT_NE(out.SetFilterType(kHighPassHandle, 3), 0);
  unsigned code = 0;
  // Relies on the loop above, which leaves band 0 at type 5 and band 1 at type 0.
  ASSERT_EQ(out.FilterTypeCode(0, &code), 0);
  EXPECT_EQ(code, 0u);  // a band used as a high-pass
  ASSERT_EQ(out.FilterTypeCode(1, &code), 0);
  EXPECT_EQ(code, 0x10000u);
  // A band that becomes a shelf moves into the shelf's limits.
  e.image[OutputBandAt(0, 1) + kBandFreq] = 30;
  ASSERT_EQ(out.SetFilterType(1, 2), 0);
  EXPECT_EQ(e.image[OutputBandAt(0, 1) + kBandFreq], 107);

  // Back to a configuration whose outputs have edges.
  e.image[kConfiguration] = 0;
  ASSERT_EQ(out.SetFilterType(kLowPassHandle, 30), 0);
  // Too high a shape number is limited to the last low-pass shape, 23.
  EXPECT_EQ(e.image[OutputAt(0) + kLowPassShape], 23);
  ASSERT_EQ(out.SetFilterType(kHighPassHandle, 6), 0);
  ASSERT_EQ(out.FilterTypeCode(kHighPassHandle, &code), 0);
  EXPECT_EQ(code, 0x140002u);
  ASSERT_EQ(out.FilterTypeCode(kLowPassHandle, &code), 0);
  EXPECT_EQ(code, 0u);  // an "EQ" shape
  e.image[OutputAt(0) + kLowPassShape] = 9;
  ASSERT_EQ(out.FilterTypeCode(kLowPassHandle, &code), 0);
  EXPECT_EQ(code, 0x210004u);
}

TEST(RamsaChannelBandwidth, TextsAndNearestQ) {
  RecordingEditor e;
  // Parametric mode, so the band has a Q of its own in place of the common graphic one.
  e.image[kInputMode] = 1;
  CRamsaChannel in(e, kInputA);
  ASSERT_EQ(in.SetBandwidth(0, "1"), 0);  // Q 1.414: between 1.4 and 1.6
  EXPECT_EQ(e.image[ParametricBandAt(0, 0) + kBandQ], 10);
  EXPECT_EQ(in.BandwidthText(0), "1.0");
  e.image[ParametricBandAt(0, 0) + kBandQ] = 30;  // Q 30
  // A Q of 30 is about 0.048 octaves, shown with two decimals; the one-octave text above has one.
  EXPECT_EQ(in.BandwidthText(0), "0.05");
  ASSERT_EQ(in.StepBandwidth(0, true), 0);  // wider
  // In this table a smaller index is a wider band.
  EXPECT_EQ(e.image[ParametricBandAt(0, 0) + kBandQ], 29);

  // An output band has a bandwidth only while it is peaking.
  CRamsaChannel out(e, kOutput1);
  EXPECT_FALSE(out.BandwidthText(1).empty());
  e.image[OutputBandAt(0, 1) + kBandType] = 1;
  // An empty text is how a channel says that it has no such value.
  EXPECT_TRUE(out.BandwidthText(1).empty());
  EXPECT_NE(out.SetBandwidth(1, "1"), 0);
}

TEST(RamsaChannelParams, TextsSetsAndStepsByConfiguration) {
  RecordingEditor e;
  e.image[kConfiguration] = 5;
  CRamsaChannel inB(e, 1), out1(e, kOutput1), out4(e, 5);
  // Worked scales: send level -6 dB is 115 - 12 = 103, threshold -16 dB is (24 + 16) * 2 = 80, and
  // gate level -70 dB is 91 - 70 = 21. Delays count 48 per millisecond, so 1.5 ms is 72 and the
  // 300 ms limit is 14400. Output 4 lies 3 bytes into the send levels but 9 into the delays, whose
  // entries take three bytes.
  struct Case {
    CRamsaChannel* channel;
    Param param;
    const char* set;
    size_t offset;
    uint32_t stored;
    const char* shown;
  } cases[] = {
      {&out1, Param::kLevel, "off", OutputAt(0) + kOutputLevel, 0, "OFF"},
      {&out1, Param::kLevel, "-53.7", OutputAt(0) + kOutputLevel, 8, "-53.5"},  // ties go up
      {&out1, Param::kLevel, "100", OutputAt(0) + kOutputLevel, 127, "6.0"},
      {&out4, Param::kSendLevelB, "-6", InputAt(1) + kSendLevel + 3, 103, "-6.0"},
      {&inB, Param::kDelay, "1000.4", InputAt(1) + kInputDelay, 48000, "1000"},
      {&inB, Param::kDelay, "2000", InputAt(1) + kInputDelay, 48000, "1000"},
      {&out4, Param::kDelay, "1.5", InputAt(0) + kOutputDelays + 9, 72, "1.50"},  // Delay A lives with input A
      {&out4, Param::kDelayB, "999", InputAt(1) + kOutputDelays + 9, 14400, "300.00"},
      {&inB, Param::kThreshold, "-16", InputAt(1) + kInputCompressor + kCompThreshold, 80, "-16.0"},
      {&inB, Param::kAttack, "0.3", InputAt(1) + kInputCompressor + kCompAttack, 1, "0.25"},
      {&inB, Param::kRelease, "600", InputAt(1) + kInputCompressor + kCompRelease, 4, "800"},  // ties go up
      {&out1, Param::kGateLevel, "-70", OutputAt(0) + kGateLevel, 21, "-70"},
      {&out1, Param::kGateLevel, "-20", OutputAt(0) + kGateLevel, 51, "-40"},
      {&inB, Param::kGraphicGain, "-14", InputAt(1) + kGraphicGain, 6, "-12.0"},
      {&out1, Param::kMute, "1", kMute, 1, "1"},
  };
  // The cases share one image, so their order matters: the 2000 ms delay finds 48000 already
  // stored by the case before it and must queue nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.set) + " at " + std::to_string(c.offset));
    e.writes.clear();
    const bool delay = c.param == Param::kDelay || c.param == Param::kDelayB;
    // Taken before the set, as it decides whether a write is expected. A delay has to be read as
    // three bytes, or a change in its other bytes would be missed.
    const uint32_t before = delay ? e.image.U24(c.offset) : e.image[c.offset];
    ASSERT_EQ(c.channel->SetParam(c.param, c.set), 0);
    EXPECT_EQ(delay ? e.image.U24(c.offset) : e.image[c.offset], c.stored);
    EXPECT_EQ(c.channel->ParamText(c.param), c.shown);
    if (before == c.stored) {
      EXPECT_TRUE(e.writes.empty());  // nothing changed, nothing sent
      continue;
    }
    ASSERT_EQ(e.writes.size(), 1u);
    // The length must span the whole value, so a delay goes out as one write of three bytes.
    EXPECT_EQ(e.writes[0], (std::pair<size_t, int>{c.offset, delay ? 3 : 1}));
  }

  // Outside its configuration a setting is not there and not changed.
  EXPECT_FALSE(out1.HasParam(Param::kCompOn));  // configuration 5: compressors on the inputs
  EXPECT_NE(out1.SetParam(Param::kThreshold, "0"), 0);
  // In configuration 4 the inputs have no delay and the outputs have a single one, so only the
  // last of these three texts is filled.
  e.image[kConfiguration] = 4;
  EXPECT_TRUE(inB.ParamText(Param::kDelay).empty());
  EXPECT_TRUE(out1.ParamText(Param::kDelayB).empty());
  EXPECT_EQ(out1.ParamText(Param::kDelay), "0.00");

  // The ratio only steps, through 1.4:1 to Inf:1; an unchanged value or the end of a range queues nothing.
  e.image[kConfiguration] = 0;
  CRamsaChannel inA(e, kInputA);
  // Even a ratio from the list is refused as text.
  EXPECT_NE(inA.SetParam(Param::kRatio, "4"), 0);
  e.image[InputAt(0) + kInputCompressor + kCompRatio] = 0;
  // Collects the starting text first; the loop then ends only because a step past the last ratio
  // fails.
  std::vector<std::string> ratios{inA.ParamText(Param::kRatio)};
  while (inA.StepParam(Param::kRatio, true) == 0) ratios.push_back(inA.ParamText(Param::kRatio));
  EXPECT_EQ(ratios, (std::vector<std::string>{"1.4:1", "2:1", "4:1", "6:1", "10:1", "Inf:1"}));
  e.writes.clear();
  // Setting the value already stored counts as success, though no write follows.
  EXPECT_EQ(inA.SetParam(Param::kLevel, "0"), 0);
  EXPECT_TRUE(e.writes.empty());
  // The index runs against the value: up means a smaller index, so at 0 there is nowhere to go,
  // and one step down gives index 1, 23.5 dB.
  ASSERT_EQ(inA.StepParam(Param::kThreshold, true), -1);  // index 0 is the top, +24 dB
  ASSERT_EQ(inA.StepParam(Param::kThreshold, false), 0);
  EXPECT_EQ(inA.ParamText(Param::kThreshold), "23.5");
  ASSERT_EQ(inA.StepParam(Param::kDelay, true), 0);
  // An input delay steps by a whole millisecond and is shown without decimals.
  EXPECT_EQ(inA.ParamText(Param::kDelay), "1");
  // Written straight into the image, because SetParam would limit it to the range.
  e.image[OutputAt(0) + kGateLevel] = 0;  // a value no unit sends
  EXPECT_TRUE(out1.ParamText(Param::kGateLevel).empty());
}
