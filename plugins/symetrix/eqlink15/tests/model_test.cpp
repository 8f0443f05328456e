// The 9022's value tables, settings image, routing, stereo link, frames and
// program file, without a device object.
#include <gtest/gtest.h>

#include <eqp_header.h>
#include <symetrix_file.h>
#include <symetrix_model.h>
#include <symetrix_protocol.h>
#include <symetrix_tables.h>

#include <cmath>

namespace {

using namespace symetrix;

Model Defaults() {
  Model m;
  m.Reset();
  return m;
}

TEST(SymetrixTables, ValuesAndNearestIndexes) {
  EXPECT_EQ(GraphicGainToIndex(0.3f), 31);   // closer to 0.5 than to 0
  EXPECT_EQ(GraphicGainToIndex(0.25f), 31);  // ties go up
  EXPECT_EQ(GraphicGainToIndex(-40.0f), 0);
  EXPECT_EQ(GraphicGainToIndex(40.0f), 60);
  EXPECT_FLOAT_EQ(ParametricGainFromIndex(23), -37.0f);
  EXPECT_FLOAT_EQ(ParametricGainFromIndex(35), -30.5f);
  EXPECT_FLOAT_EQ(ParametricGainFromIndex(36), -30.5f);
  EXPECT_FLOAT_EQ(ParametricGainFromIndex(8), -45.5f);
  EXPECT_FLOAT_EQ(ParametricGainFromIndex(9), -44.0f);
  EXPECT_EQ(ParametricGainToIndex(0.0f), kParametricGainFlat);
  EXPECT_EQ(ParametricGainToIndex(-45.0f), 8);  // no -45.0: -45.5 is nearer than -44.0
  EXPECT_EQ(ParametricGainToIndex(-44.75f), 9);  // half-way goes up
  EXPECT_FLOAT_EQ(FrequencyFromIndex(56), 1000.0f);
  EXPECT_FLOAT_EQ(FrequencyFromIndex(5, true), 100.0f);  // held to the band-split range
  EXPECT_EQ(FrequencyToIndex(19000.0f, true), kSplitTop);
  EXPECT_EQ(FrequencyToIndex(1000.0f), 56);
  EXPECT_FLOAT_EQ(ReleaseFromIndex(60), 170.0f);
  EXPECT_EQ(ReleaseToIndex(160.0f), 60);  // no 160: the tie goes up
  EXPECT_FLOAT_EQ(AttackFromIndex(60), 60.0f);
  EXPECT_FLOAT_EQ(AttackFromIndex(0), 1.0f);
  EXPECT_FLOAT_EQ(BandwidthFromIndex(5), 0.075f);
  EXPECT_FLOAT_EQ(BandwidthFromIndex(19), 1.0f);
  EXPECT_FLOAT_EQ(ThresholdFromIndex(200), 0.0f);
  EXPECT_EQ(FormatRatio(25), "6.0:1");
  EXPECT_EQ(FormatRatio(26), "7.0:1");
  EXPECT_EQ(FormatRatio(99), "20.0:1");
  EXPECT_EQ(FormatKnee(-1), "Hard");
  EXPECT_EQ(FormatKnee(1), "Medium");
  EXPECT_EQ(FormatKnee(7), "Soft");
  EXPECT_EQ(FormatSlope(0), "12");
  EXPECT_EQ(FormatSlope(1), "24");
  // A graphic band's bandwidth of one octave is Q 1.414, below the lowest Q.
  EXPECT_NEAR(QOfOctaves(1.0f), 1.4142f, 1e-3);
  EXPECT_EQ(GraphicQToIndex(QOfOctaves(1.0f)), kQLow);
  EXPECT_NEAR(OctavesOfQ(4.0f), 0.36f, 0.01f);
}

TEST(SymetrixTables, DelayConversions) {
  EXPECT_EQ(DelayMsToSamples(1000.0), 48000u);
  EXPECT_EQ(DelayMsToSamples(2000.0), 65536u);
  EXPECT_EQ(DelayMsToSamples(3.0), 144u);
  EXPECT_EQ(DelayMsToSamples(-5.0), 0u);
  EXPECT_NEAR(DelayMsFromSamples(65536), 1365.33, 1e-9);
  EXPECT_NEAR(DelayMsFromSamples(144), 3.00, 1e-9);
  EXPECT_NEAR(DelayMsFromSamples(1), 0.02, 1e-9);
  EXPECT_NEAR(DelayMsFromSamples(1u << 23), 1365.33, 1e-9);  // a device value beyond the range is held
}

TEST(SymetrixModel, ImageCarriesEveryFieldInItsWireForm) {
  Model m = Defaults();
  std::vector<uint8_t> image = m.EncodeImage();
  ASSERT_EQ(image.size(), kImageSize);
  EXPECT_EQ(image[0], 0);         // graphic goes out as 0
  EXPECT_EQ(image[55], 97);       // parametric gain, band in
  EXPECT_EQ(image[142], 192);     // 0 dB input gain: index 40 + 152
  EXPECT_EQ(image[191], 192);
  EXPECT_EQ(image[156], 56);      // split band at 1000 Hz
  EXPECT_EQ(image[131], 100);     // low-pass A at 20 kHz
  EXPECT_EQ(image[160], 200);     // low band threshold sits at its own parameter
  EXPECT_EQ(image[157], 10);      // and the attack before it

  image[65] = 1;                   // B parametric
  image[55 + 65 + 2] = 0x97;       // band 3 of B: index 23, out
  image[143] = 0x98;               // index 0 (-20 dB)
  image[175] = 0x80 | 40;          // compressor B full range at index 40
  image[149] = 0x01, image[150] = 0x02, image[151] = 0x03;
  ASSERT_TRUE(m.DecodeImage(image.data(), image.size()));
  EXPECT_EQ(m.eq[1].graphic, 0);
  EXPECT_EQ(m.eq[1].gain[2], 23);
  EXPECT_EQ(m.eq[1].out[2], 1);
  EXPECT_EQ(m.inputGain[1], 0);
  EXPECT_EQ(m.comp[1].split, 0);
  EXPECT_EQ(m.comp[1].splitFreq, 40);
  EXPECT_EQ(m.delay[1].samples, 0x010203u);
  EXPECT_EQ(m.EncodeImage(), image);
  EXPECT_FALSE(m.DecodeImage(image.data(), kImageSize - 1));
}

TEST(SymetrixModel, RoutingFollowsEachOutputsChain) {
  Model m = Defaults();
  m.chainStart[0] = 3;             // EQ A -> high-pass A -> delay A -> end
  m.eq[0].flags = 15;
  m.highPass[0].flags = 5;
  m.delay[0].flags = 0;
  m.chainStart[1] = 0;
  m.ComputeRouting();
  EXPECT_EQ(m.eq[0].route, 1);
  EXPECT_EQ(m.highPass[0].route, 1);
  EXPECT_EQ(m.delay[0].route, 1);
  EXPECT_EQ(m.lowPass[0].route, 0);
  EXPECT_EQ(m.eq[1].route, 0);
  EXPECT_EQ(m.comp[0].route, 0);
  // A chain that loops ends after ten blocks.
  m.chainStart[1] = 4;
  m.eq[1].flags = 4;
  m.ComputeRouting();
  EXPECT_EQ(m.eq[1].route, 2);
}

TEST(SymetrixModel, LinkedGroupsCopyTheWrittenSideIntoTheTwin) {
  Model m = Defaults();
  m.eq[0].flags = kMasterBit | kBypassBit | 15;
  m.eq[1].flags = 16;
  m.eq[0].graphicGain[6] = 44;
  m.eq[0].graphic = 0;
  const auto twin = m.ApplyLink(10);  // band 7 of A
  ASSERT_TRUE(twin);
  EXPECT_EQ(*twin, 75);
  EXPECT_EQ(m.eq[1].graphicGain[6], 44);
  EXPECT_EQ(m.eq[1].graphic, 0);
  EXPECT_EQ(m.eq[1].flags, kBypassBit | 16);  // the bypass follows; master bit and next code stay
  EXPECT_EQ(m.eq[0].flags, kMasterBit | kBypassBit | 15);

  m.delay[1].flags = kMasterBit;  // B's master bit links the pair too
  m.delay[1].samples = 480;
  EXPECT_EQ(m.ApplyLink(149), 145);
  EXPECT_EQ(m.delay[0].samples, 480u);

  struct Unlinked {
    int parameter;
  };
  for (Unlinked u : {Unlinked{142}, Unlinked{134}, Unlinked{160}, Unlinked{190}, Unlinked{200}})
    EXPECT_FALSE(m.ApplyLink(u.parameter)) << u.parameter;
}

TEST(SymetrixModel, SingleWritesTakeTheirValuesFromTheModel) {
  Model m = Defaults();
  m.eq[0].gain[0] = 20;
  m.eq[0].out[0] = 1;
  m.delay[0].samples = 48000;
  EXPECT_EQ(*m.ParameterBytes(55), (std::vector<uint8_t>{0x94}));
  EXPECT_EQ(*m.ParameterBytes(145), (std::vector<uint8_t>{0x00, 0xBB, 0x80}));
  EXPECT_EQ(m.ParameterBytes(kWholeImage)->size(), kImageSize);
  for (int p : {2, 67, 146, 153, 159, 166, 190, 192, 194, 254, 300}) EXPECT_FALSE(m.ParameterBytes(p)) << p;
}

TEST(SymetrixFrames, RequestsAreCheckedAndEscaped) {
  const Model m = Defaults();
  EXPECT_EQ(*BuildRequest(1, kStatusRequest, 0, "", m), (std::vector<uint8_t>{0xFB, 0x01, 0x00, 0x02, 0x12, 0xEC}));
  EXPECT_EQ(*BuildRequest(1, kBlockRead, 0, "", m),
            (std::vector<uint8_t>{0xFB, 0x01, 0x00, 0x05, 0x20, 0x00, 0x00, 0xC3, 0x18}));
  EXPECT_EQ(*BuildRequest(1, kBlockRead, 3, "", m),
            (std::vector<uint8_t>{0xFB, 0x01, 0x00, 0x05, 0x20, 0x03, 0xDA, 0x20, 0xDE}));
  EXPECT_FALSE(BuildRequest(1, kBlockRead, 9, "", m));
  EXPECT_FALSE(BuildRequest(1, 0x55, 0, "", m));
  EXPECT_FALSE(BuildRequest(1, kParameterWrite, 2, "", m));
  EXPECT_EQ(BuildRequest(1, kParameterWrite, kWholeImage, "", m)->size(), 4u + 198u);
  const auto name = *BuildRequest(1, kParameterWrite, kNameParameter, "Front of house", m);
  ASSERT_EQ(name.size(), 4u + 36u);
  EXPECT_EQ(std::string(name.begin() + 7, name.begin() + 21), "Front of house");
  EXPECT_EQ(name[21], 0);

  // Unit 0xFB: the byte goes out twice, the check is that of the single byte.
  Model bypassed = Defaults();
  bypassed.bypass[1] = 1;
  const auto frame = *BuildRequest(0xFB, kOutputBypass, 0, "", bypassed);
  EXPECT_EQ(frame, (std::vector<uint8_t>{0xFB, 0xFB, 0x00, 0x03, 0x96, 0x02, 0x65}));
  EXPECT_EQ(EscapeFrame(frame), (std::vector<uint8_t>{0xFB, 0xFB, 0xFB, 0x00, 0x03, 0x96, 0x02, 0x65}));
  // A check byte of 0xFB is doubled too.
  const std::vector<uint8_t> withCheck = {0xFB, 0x01, 0x00, 0x03, 0x02, 0xFB};
  EXPECT_EQ(EscapeFrame(withCheck), (std::vector<uint8_t>{0xFB, 0x01, 0x00, 0x03, 0x02, 0xFB, 0xFB}));
}

TEST(SymetrixFrames, RepliesAreFoundBehindStrayBytesAndChecked) {
  ReplyAssembler assembler;
  const std::vector<uint8_t> line = {0xFB, 0x07, 0x01, 0x22, 0x38, 0x00, 0x02, 0x55};
  std::vector<uint8_t> reply;
  int complete = 0;
  for (uint8_t b : line)
    if (assembler.Take(b, &reply)) ++complete;
  ASSERT_EQ(complete, 1);
  EXPECT_EQ(reply, (std::vector<uint8_t>{0x01, 0x22, 0x38, 0x00, 0x02, 0x55}));
  EXPECT_EQ(CheckReply(reply.data(), reply.size(), 1), ReplyCheck::kOk);
  EXPECT_EQ(CheckReply(reply.data(), reply.size(), 2), ReplyCheck::kUnit);
  EXPECT_EQ(CheckReply(reply.data(), reply.size(), 257), ReplyCheck::kUnit);  // the whole number is compared
  EXPECT_EQ(CheckReply(reply.data(), reply.size() - 1, 1), ReplyCheck::kLength);
  EXPECT_EQ(CheckReply(reply.data(), 4, 1), ReplyCheck::kUnit);
  std::vector<uint8_t> other = reply;
  other[1] = 0x23;
  EXPECT_EQ(CheckReply(other.data(), other.size(), 1), ReplyCheck::kDeviceType);
  other = reply;
  other[2] = 0x39;
  EXPECT_EQ(CheckReply(other.data(), other.size(), 1), ReplyCheck::kMaker);

  // A corrupted length that can never complete does not stop the listening for good.
  for (uint8_t b : {0x01, 0x22, 0x38, 0xFF, 0xFF}) assembler.Take(b, &reply);
  for (size_t i = 5; i < kMaxReply; ++i) assembler.Take(0, &reply);
  EXPECT_TRUE(assembler.Full());
  complete = 0;
  for (uint8_t b : {0x01, 0x22, 0x38, 0x00, 0x02, 0x00})
    if (assembler.Take(b, &reply)) ++complete;
  EXPECT_EQ(complete, 1);
}

TEST(SymetrixFile, WritesAndReadsTheWholeModel) {
  Model m = Defaults();
  m.eq[1].graphic = 0;
  m.eq[1].freq[3] = 77;
  m.eq[1].out[3] = 1;
  m.delay[0].samples = 48000;
  m.comp[1].band[1][kRelease] = 70;
  m.chainStart[1] = 4;
  m.bypass[0] = 1;
  m.outputGain[1] = 12;
  const std::vector<uint8_t> file = WriteSymetrixFile(m, "Main hang");
  ASSERT_EQ(file.size(), kFileSize);
  EXPECT_EQ(plugin::EqpTag(file.data()), "Symetrix");
  EXPECT_EQ(file[104 + 76 + 3], 0);         // B's mode flag
  EXPECT_EQ(file[276], 0x80);               // delay A, little-endian
  EXPECT_EQ(file[277], 0xBB);
  EXPECT_EQ(file[335 + 2], 12);             // output 2 gain
  EXPECT_EQ(file[332 + 1], 1);              // output 1 bypass

  Model back = Defaults();
  std::string comment;
  ASSERT_EQ(ReadSymetrixFile(file.data(), file.size(), &back, &comment), FileCheck::kOk);
  EXPECT_EQ(comment, "Main hang");
  EXPECT_TRUE(back == m);
}

TEST(SymetrixFile, RefusesOtherFilesAndHoldsValuesToTheTables) {
  const Model m = Defaults();
  std::vector<uint8_t> file = WriteSymetrixFile(m, "");
  Model back = Defaults();
  std::string comment;
  EXPECT_EQ(ReadSymetrixFile(file.data(), kFileSize - 1, &back, &comment), FileCheck::kNotThisDevice);
  std::vector<uint8_t> sony = file;
  plugin::WriteEqpHeader(sony.data(), "Sony", "");
  EXPECT_EQ(ReadSymetrixFile(sony.data(), sony.size(), &back, &comment), FileCheck::kNotThisDevice);
  std::vector<uint8_t> longer = file;
  plugin::WriteEqpHeader(longer.data(), "SymetrixX", "");
  EXPECT_EQ(ReadSymetrixFile(longer.data(), longer.size(), &back, &comment), FileCheck::kNotThisDevice);

  file[104 + 4] = 200;                        // graphic gain of band 1 beyond 60
  file[276] = 0xFF, file[277] = 0xFF, file[278] = 0xFF, file[279] = 0xFF;
  file[288 + 7] = 0;                          // threshold below its table
  ASSERT_EQ(ReadSymetrixFile(file.data(), file.size(), &back, &comment), FileCheck::kOk);
  EXPECT_EQ(back.eq[0].graphicGain[0], kGraphicGainTop);
  EXPECT_EQ(back.delay[0].samples, kMaxDelaySamples);
  EXPECT_EQ(back.comp[0].band[0][kThreshold], kThresholdLow);
  EXPECT_EQ(comment, "");
}

}  // namespace
