// The TC 1128's gain conversions, messages, reply decoding and program file.
#include <gtest/gtest.h>

#include <eqp_header.h>

#include "tc_file.h"
#include "tc_image.h"
#include "tc_wire.h"

namespace {

using namespace tc;

TEST(Tc1128Model, GainsFollowTheRangeAndRoundHalfwayUp) {
  // Index 25 is 0 dB and the range sets the step: 37 gives 12 * 1 dB or 12 * 0.5 dB.
  EXPECT_FLOAT_EQ(IndexToGain(37, kRange12), 12.0f);
  EXPECT_FLOAT_EQ(IndexToGain(37, kRange6), 6.0f);
  EXPECT_FLOAT_EQ(IndexToGain(13, kRange6), -6.0f);
  struct Case {
    float db;
    int range, index;
  };
  // In the 6 dB range 0.25 dB is exactly half a step and goes up to 26, while 0.24 dB is 0.48 of a
  // step and stays at 25. -20 and 40 are held to the ends, 13 and 37.
  for (const Case& c : {Case{0.25f, kRange6, 26}, Case{0.24f, kRange6, 25}, Case{-20, kRange12, 13},
                        Case{40, kRange6, 37}, Case{0.5f, kRange12, 26}, Case{-3.2f, kRange12, 22}})
    EXPECT_EQ(GainToIndex(c.db, c.range), c.index) << c.db << " dB, range " << c.range;
  EXPECT_EQ(OutputGainToIndex(-1234), kLowestGain);
  EXPECT_EQ(OutputGainToIndex(0), kZeroGain);
  EXPECT_FLOAT_EQ(BandFrequency(0), 31.5f);
  EXPECT_FLOAT_EQ(BandFrequency(27), 16000.0f);
  // One past the last of the 28 bands gives 0 rather than a frequency.
  EXPECT_FLOAT_EQ(BandFrequency(28), 0.0f);
}

TEST(Tc1128Model, MessagesCarryTheDeviceNumber) {
  // The device number goes out as it is, counted from 0.
  EXPECT_EQ(Request(4, kIdRequest), (std::vector<uint8_t>{0xF0, 0x33, 4, 0x15, 0xF7}));
  // Recall and store differ only in the sixth byte, 0B or 0D; the program number follows 3F
  // without an offset.
  EXPECT_EQ(RecallProgram(0, 99), (std::vector<uint8_t>{0xF0, 0x33, 0, 0x11, 0x0B, 0x3F, 99, 0x10, 0x0F, 0xF7}));
  EXPECT_EQ(StoreProgram(2, 5), (std::vector<uint8_t>{0xF0, 0x33, 2, 0x11, 0x0D, 0x3F, 5, 0x10, 0x0F, 0xF7}));
  EXPECT_EQ(RangeFollowUp(1), (std::vector<uint8_t>{0xF0, 0x33, 1, 0x11, 0x0F, 0x1F, 0xF7}));
  Image image;
  image.SetDefaults();
  image[3] = 30;
  const std::vector<uint8_t> write = ProgramWrite(7, image);
  ASSERT_EQ(write.size(), kProgramSize);
  EXPECT_EQ(write[2], 7);
  EXPECT_EQ(write[3], 0x18);
  // The image starts after the four header bytes, so band index 3 is byte 7. With 32 image bytes
  // and F7 that makes 37.
  EXPECT_EQ(write[4 + 3], 30);
  EXPECT_EQ(write.back(), 0xF7);
}

TEST(Tc1128Model, RepliesAreSortedBeforeTheyAreTaken) {
  Image image;
  image.SetDefaults();
  std::vector<uint8_t> program = ProgramWrite(1, image);
  EXPECT_EQ(DecodeReply(program.data(), program.size(), 1).kind, ReplyKind::kProgram);
  EXPECT_EQ(DecodeReply(program.data(), program.size(), 0).kind, ReplyKind::kOtherDevice);
  // One byte short of a whole program. The size passed in decides, although the buffer holds all
  // 37.
  EXPECT_EQ(DecodeReply(program.data(), 36, 1).kind, ReplyKind::kShortProgram);
  // Three bytes end before the type byte, so there is nothing to sort by.
  EXPECT_EQ(DecodeReply(program.data(), 3, 1).kind, ReplyKind::kTooSmall);
  // Size, device and type still fit, so only the maker byte can cause the refusal.
  program[1] = 0x00;
  EXPECT_EQ(DecodeReply(program.data(), program.size(), 1).kind, ReplyKind::kForeign);
  const std::vector<uint8_t> id = {0xF0, 0x33, 1, 0x16, 0x02, 0x13, 0xF7};
  const Reply r = DecodeReply(id.data(), id.size(), 1);
  ASSERT_EQ(r.kind, ReplyKind::kId);
  EXPECT_EQ(r.version[0], 0x02);
  EXPECT_EQ(r.version[1], 0x13);
  EXPECT_EQ(DecodeReply(id.data(), 6, 1).kind, ReplyKind::kShortId);
  // A well-formed message of a type that is neither a program nor an ID reply is reported as
  // kOther, not as an error.
  const std::vector<uint8_t> other = {0xF0, 0x33, 1, 0x1A, 0xF7};
  EXPECT_EQ(DecodeReply(other.data(), other.size(), 1).kind, ReplyKind::kOther);
}

TEST(Tc1128Model, UnitValuesAreHeldToTheirRanges) {
  Image image;
  // Values on both sides of the gain range, then a range and a switch byte above their highest
  // valid values; Limit moves each to the nearest valid one.
  image[0] = 0;
  image[5] = 200;
  image[kRange] = 7;
  image[kEqIn] = 9;
  image.Limit();
  EXPECT_EQ(image[0], kLowestGain);
  EXPECT_EQ(image[5], kHighestGain);
  EXPECT_EQ(image[kRange], kRange6);
  EXPECT_EQ(image[kEqIn], 1);
}

TEST(Tc1128Model, ProgramFileIsReadBackAndOnlyForThisDevice) {
  Image image;
  image.SetDefaults();
  image[10] = 33;
  image[kRange] = kRange6;
  std::vector<uint8_t> file = EncodeProgramFile(image, "Main hang");
  ASSERT_EQ(file.size(), kFileSize);
  EXPECT_EQ(plugin::EqpTag(file.data()), "TC1128");
  EXPECT_EQ(file[136], 1);
  EXPECT_EQ(file[137] | file[138] | file[139], 0);
  Image read;
  std::string comment;
  ASSERT_TRUE(DecodeProgramFile(file, &read, &comment));
  EXPECT_TRUE(read == image);
  EXPECT_EQ(comment, "Main hang");
  // Cut before the tag is altered below, so the missing last byte is the only reason for this
  // refusal.
  std::vector<uint8_t> shorter(file.begin(), file.end() - 1);
  EXPECT_FALSE(DecodeProgramFile(shorter, &read, &comment));
  file[4] = 't', file[5] = 'c';  // "tc1128": the tag is compared exactly
  EXPECT_FALSE(DecodeProgramFile(file, &read, &comment));
}

}  // namespace
