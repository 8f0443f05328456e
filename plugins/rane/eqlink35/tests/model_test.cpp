// The RPE 228's program image, serial frames and EQ program files, without a unit.
#include <gtest/gtest.h>

#include <eqp_header.h>
#include <rpe_file.h>
#include <rpe_image.h>
#include <rpe_wire.h>

#include <vector>

using namespace rpe;

namespace {

// Gains step by half a decibel, levels by one, low cuts by 10 Hz. Values past either end take the
// last index there: a gain of -1235 dB gives -20.
TEST(RpeValues, NearestIndicesTieTowardsTheHigherValue) {
  struct Case {
    int (*toIndex)(float);
    float value;
    int index;
  };
  // A tie goes to the higher value, which need not be the higher index. -2.25 dB lies halfway
  // between indices -5 and -4 and gives -4, but high cut indices fall as the frequency rises, so
  // 7500 Hz gives 13 rather than 14.
  const Case cases[] = {
      {GainToIndex, 10.3f, 20},    {GainToIndex, -10.25f, -20}, {GainToIndex, -10.3f, -20},
      {GainToIndex, -2.25f, -4},   {GainToIndex, -1235.0f, -20}, {LevelToIndex, -1234.0f, -12},
      {LevelToIndex, 2.5f, 3},     {LevelToIndex, 40.0f, 12},    {LowCutToIndex, 15.0f, 2},
      {LowCutToIndex, 5.0f, 1},    {LowCutToIndex, 200.0f, 20},  {LowCutToIndex, 143.0f, 14},
      {HighCutToIndex, 7300.0f, 14}, {HighCutToIndex, 7500.0f, 13}, {HighCutToIndex, 500.0f, 20},
      {HighCutToIndex, 20000.0f, 1}, {HighCutToIndex, 30000.0f, 1}};
  for (const Case& c : cases) EXPECT_EQ(c.toIndex(c.value), c.index) << c.value;
}

// Handles 0 to 27 are the bands, 28 is the low cut and 29 the high cut. A cut that is off is
// skipped, so the default image wraps from 27 straight to 0.
TEST(RpeValues, PanelOrderVisitsTheCutsThatAreOn) {
  Image image = DefaultImage();
  EXPECT_TRUE(Edges(image).empty());
  EXPECT_EQ(NextHandle(image, 27), 0);
  EXPECT_EQ(PreviousHandle(image, 0), 27);
  image[kLowCut] = 3;
  EXPECT_EQ(Edges(image), (std::vector<int16_t>{28}));
  EXPECT_EQ(NextHandle(image, 27), 28);
  EXPECT_EQ(NextHandle(image, 28), 0);
  EXPECT_EQ(PreviousHandle(image, 0), 28);
  EXPECT_EQ(PreviousHandle(image, 28), 27);
  // With both cuts on the walk is 27, 29, 28, 0: the high cut comes before the low cut, although
  // Edges lists 28 first.
  image[kHighCut] = 1;
  EXPECT_EQ(Edges(image), (std::vector<int16_t>{28, 29}));
  EXPECT_EQ(NextHandle(image, 27), 29);
  EXPECT_EQ(NextHandle(image, 29), 28);
  EXPECT_EQ(PreviousHandle(image, 28), 29);
  // With -1 as the starting handle the walk begins at a band in both directions, even while the
  // cuts are on.
  EXPECT_EQ(PreviousHandle(image, -1), 27);
  EXPECT_EQ(NextHandle(image, -1), 0);
  EXPECT_FLOAT_EQ(HighCutFrequency(1), 20000.0f);
  EXPECT_FLOAT_EQ(LowCutFrequency(3), 30.0f);
}

TEST(RpeWire, FramesCarryTheirChecksumAndDoubleEveryMark) {
  EXPECT_EQ(WakeUp(7), (std::vector<uint8_t>{0xFB, 7, 0xFB, 7}));
  // The second byte counts itself and what follows, without the checksum. The checksum brings the
  // sum to zero modulo 256: 02 + 05 + F9 = 100h.
  EXPECT_EQ(EncodeFrame(Request(kQuery, 1, 0)), (std::vector<uint8_t>{0x00, 0x02, 0x05, 0xF9}));
  EXPECT_EQ(EncodeFrame(Request(kRead, 2, 0)),
            (std::vector<uint8_t>{0x00, 0x08, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x22, 0xD3}));
  EXPECT_EQ(EncodeFrame(Request(kMuteOn, 1, 0)), (std::vector<uint8_t>{0x00, 0x03, 0x87, 0x01, 0x75}));
  EXPECT_EQ(EncodeFrame(Request(kRecall, 2, 16)), (std::vector<uint8_t>{0x00, 0x04, 0x82, 0x02, 0x10, 0x68}));

  // A band at -5 (FB) goes twice on the line and counts once in the checksum.
  Image image = DefaultImage();
  SetSigned(image, 4, -5);
  const std::vector<uint8_t> request = Request(kWrite, 1, 0, image);
  ASSERT_EQ(request.size(), 41u);
  EXPECT_EQ(request[1], 0x28);
  const std::vector<uint8_t> line = EncodeFrame(request);
  // 41 request bytes, one checksum and one doubled mark. The image starts at byte 7, so band index
  // 4 lands on bytes 11 and 12.
  ASSERT_EQ(line.size(), 43u);
  EXPECT_EQ(line[11], 0xFB);
  EXPECT_EQ(line[12], 0xFB);
  EXPECT_EQ(line.back(), static_cast<uint8_t>(-(0x28 + 0x81 + 0x01 + 0xFB)));

  // A checksum of FB is doubled too: bytes summing to 05h.
  image = DefaultImage();
  // The header bytes sum to AAh, so this byte becomes 5Bh. That is no valid gain, but encoding
  // does not check ranges.
  image[0] = static_cast<uint8_t>(0x05 - (0x28 + 0x81 + 0x01));
  const std::vector<uint8_t> fb = EncodeFrame(Request(kWrite, 1, 0, image));
  ASSERT_EQ(fb.size(), 43u);
  EXPECT_EQ(fb[41], 0xFB);
  EXPECT_EQ(fb[42], 0xFB);
}

TEST(RpeWire, RepliesAreCountedWithoutTheirDoubledMarks) {
  std::vector<uint8_t> reply(36, 0);
  reply[2] = 0xFB;   // band 3 at -5
  reply[31] = 4;     // low cut at 40 Hz
  ReplyReader reader(ReplyLength(kRead));
  const std::vector<uint8_t> line = EncodeReply(reply);
  ASSERT_EQ(line.size(), 37u);
  size_t taken = 0;
  while (taken < line.size() && !reader.Take(line[taken])) ++taken;
  // Take reports completion on the byte at index 36, the 37th on the line, because the doubled
  // mark counts once towards the 36 expected.
  EXPECT_EQ(taken, 36u);
  Reply decoded;
  ASSERT_EQ(DecodeReply(kRead, reader.Bytes(), &decoded), ReplyCheck::kOk);
  EXPECT_EQ(SignedAt(decoded.image, 2), -5);
  EXPECT_EQ(decoded.image[kLowCut], 4);

  // Decoding works on bytes whose marks are already single, so these replies are passed without
  // the reader.
  EXPECT_EQ(DecodeReply(kRead, std::vector<uint8_t>(35, 0), &decoded), ReplyCheck::kShort);
  EXPECT_EQ(DecodeReply(kWrite, {0x03}, &decoded), ReplyCheck::kRefused);
  reply[0] = 21;  // beyond +10 dB
  EXPECT_EQ(DecodeReply(kRead, reply, &decoded), ReplyCheck::kOutOfRange);
  ASSERT_EQ(DecodeReply(kQuery, {3, 12, 0, 0}, &decoded), ReplyCheck::kOk);
  EXPECT_EQ(decoded.hardware, 3);
  EXPECT_EQ(decoded.firmware, 12);
}

// Wake-up and request arrive in one buffer, and the image holds an FB. Only a doubled FB is data;
// FB followed by an address is a wake-up.
TEST(RpeWire, TheUnitTellsWakeUpsFromRequests) {
  RequestParser parser;
  Image image = DefaultImage();
  SetSigned(image, 0, -5);
  std::vector<uint8_t> line = WakeUp(9);
  const std::vector<uint8_t> frame = EncodeFrame(Request(kWrite, 2, 3, image));
  line.insert(line.end(), frame.begin(), frame.end());
  std::vector<uint8_t> woken;
  std::vector<RequestParser::Frame> frames;
  parser.Take(line.data(), line.size(), &woken, &frames);
  // The address is sent twice but reported once. The frame itself carries none, so its address
  // comes from the wake-up before it.
  EXPECT_EQ(woken, std::vector<uint8_t>{9});
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_TRUE(frames[0].checksumOk);
  EXPECT_EQ(frames[0].address, 9);
  EXPECT_EQ(frames[0].request, Request(kWrite, 2, 3, image));
}

TEST(RpeFile, StoredProgramsReadBackAndForeignOrBrokenFilesAreRefused) {
  Image image = DefaultImage();
  SetSigned(image, 0, 20);
  SetSigned(image, kOutputLevel, -12);
  image[kHighCut] = 20;
  const std::vector<uint8_t> bytes = EncodeProgramFile(image, "Hall left");
  // A 104-byte header followed by the 34 bytes of the image.
  ASSERT_EQ(bytes.size(), 138u);
  EXPECT_EQ(plugin::EqpTag(bytes.data()), "Rane RPE");
  EXPECT_EQ(bytes[103], 0);
  ProgramFile file;
  ASSERT_EQ(DecodeProgramFile(bytes.data(), bytes.size(), &file), FileCheck::kOk);
  EXPECT_EQ(file.image, image);
  EXPECT_EQ(file.comment, "Hall left");
  EXPECT_EQ(PreviewProgramFile(bytes.data(), bytes.size()), "Rane RPE <Hall left>");

  // One byte short is refused as foreign, not as out of range.
  EXPECT_EQ(DecodeProgramFile(bytes.data(), 137, &file), FileCheck::kNotOurs);
  std::vector<uint8_t> broken = bytes;
  // Cuts end at index 20 and levels at 12, so 21 here and 13 below are each one too far.
  broken[104 + kLowCut] = 21;
  EXPECT_EQ(DecodeProgramFile(broken.data(), broken.size(), &file), FileCheck::kOutOfRange);
  broken = bytes;
  broken[104 + kInputLevel] = 13;
  EXPECT_EQ(DecodeProgramFile(broken.data(), broken.size(), &file), FileCheck::kOutOfRange);
  std::vector<uint8_t> other(138, 0);
  plugin::WriteEqpHeader(other.data(), "TC1128", "");
  EXPECT_EQ(DecodeProgramFile(other.data(), other.size(), &file), FileCheck::kNotOurs);
  // The preview needs only a readable header, so it also names programs of other devices.
  EXPECT_EQ(PreviewProgramFile(other.data(), other.size()), "TC1128 <No Comment>");
  EXPECT_EQ(PreviewProgramFile(other.data(), 20), "");
}

}  // namespace
