// The graphic equalizer's value tables, settings image, messages and program file.
#include <gtest/gtest.h>

#include <eqp_header.h>

#include "kt_file.h"
#include "kt_image.h"
#include "kt_tables.h"
#include "kt_wire.h"

using namespace kt;

namespace {

// The scales do not all run the same way. The high-pass and low-pass indexes fall as the frequency
// rises, while the notch and fader indexes rise with their value. Values past either end are held
// at the end index, so 10 Hz gives high-pass 14 and 500 Hz gives 1.
TEST(KtTables, ValuesBecomeTheNearestIndex) {
  struct Case {
    int (*toIndex)(float);
    float value;
    int index;
  };
  // A tie between two fader steps goes upwards: -0.25 dB lies between 24 (-0.5 dB) and 25 (0 dB)
  // and becomes 25.
  const Case cases[] = {
      {HighPassToIndex, 100.0f, 7}, {HighPassToIndex, 22.0f, 14}, {HighPassToIndex, 500.0f, 1},
      {HighPassToIndex, 10.0f, 14}, {HighPassToIndex, 225.0f, 3},  // half-way goes to the higher frequency
      {LowPassToIndex, 40000.0f, 1}, {LowPassToIndex, 1000.0f, 14}, {LowPassToIndex, 9000.0f, 6},
      {NotchToIndex, 10.0f, 1},     {NotchToIndex, 30000.0f, 117}, {NotchToIndex, 1000.0f, 65},
      {FaderToIndex, -20.0f, 1},    {FaderToIndex, -0.25f, 25},    {FaderToIndex, 20.0f, 49},
      {DepthToIndex, 3.0f, 1},      {DepthToIndex, -20.0f, 13},    {DepthToIndex, -2.5f, 4},
      {OutputGainToIndex, -18.1f, 0}, {OutputGainToIndex, -18.0f, 1}, {OutputGainToIndex, 9.0f, 49},
  };
  for (const Case& c : cases) EXPECT_EQ(c.toIndex(c.value), c.index) << c.value;
  // Output gain is the scale with an index below 1. Index 0 is the mute, so -18.1 dB mutes while
  // -18.0 dB is still the lowest audible step, 1.
  EXPECT_EQ(OutputGain(0), kMuteValue);
  EXPECT_FLOAT_EQ(FaderGain(25), 0.0f);
  EXPECT_FLOAT_EQ(NotchDepth(13), -12.0f);
}

// Handles 0 to 33 belong to the first channel and 34 to 67 to the second, so 68 is the first
// number that is no handle.
TEST(KtImage, HandlesNameTheirValuesAndSortByFrequency) {
  Image image = DefaultImage();
  EXPECT_EQ(image[kUnitText1], '?');
  EXPECT_EQ(image[BlockOf(1) + kNotch2Freq], 112);
  EXPECT_EQ(image[kStatus] & kStatusMoreEqOut, kStatusMoreEqOut);
  EXPECT_TRUE(ImageInRange(image.data()));
  EXPECT_FLOAT_EQ(HandleFreq(image, 34 + kHighPassHandle), 20.0f);
  EXPECT_FLOAT_EQ(HandleGain(image, kLowPassHandle), -12.0f);
  EXPECT_FLOAT_EQ(HandleBandwidth(kNotch1Handle), -1236.0f);
  EXPECT_EQ(HandleType(34 + kHighPassHandle), 0x110002u);
  EXPECT_EQ(HandleType(kLowPassHandle), 0x210002u);
  EXPECT_EQ(HandleType(5), 0x10000u);
  EXPECT_FALSE(IsHandle(68));

  // Only 32 of the channel's 34 handles are listed. The high pass stands at 20 Hz and would
  // otherwise come before the 25 Hz fader.
  const std::vector<int16_t> sorted = SortedFilters(image, 1);
  ASSERT_EQ(sorted.size(), 32u);
  EXPECT_EQ(sorted[0], 34);  // 25 Hz fader before notch 1 at 25 Hz
  EXPECT_EQ(sorted[1], 34 + kNotch1Handle);
  EXPECT_EQ(sorted.back(), 34 + 29);

  // One step past the top fader index, 49, is enough to make the whole image invalid.
  image[BlockOf(1) + 3] = 50;
  EXPECT_FALSE(ImageInRange(image.data()));
}

// Byte 5 counts the command and its arguments. A fader block has the command, a start offset and
// 30 faders, which makes 32 or 0x20; six bytes in front and the closing 0xF7 bring it to 39.
TEST(KtWire, MessagesCarryAddressLengthAndArguments) {
  Image image = DefaultImage();
  image[BlockOf(1) + 4] = 30;
  const std::vector<uint8_t> block = FaderBlock(5, image, 1);
  ASSERT_EQ(block.size(), 39u);
  // The last byte here, 38, is where the second channel's block starts in the image; the fader
  // values follow from byte 8.
  EXPECT_EQ((std::vector<uint8_t>(block.begin(), block.begin() + 8)),
            (std::vector<uint8_t>{0xF0, 0x00, 0x20, 0x1E, 5, 0x20, 0x03, 38}));
  EXPECT_EQ(block[8 + 4], 30);
  EXPECT_EQ(BuildMessage(kAllUnits, kRenumber, {0}),
            (std::vector<uint8_t>{0xF0, 0x00, 0x20, 0x1E, 0x7F, 0x02, 0x00, 0x00, 0xF7}));
  // Names fill exactly eight characters, so a one-digit memory number is padded with a zero byte
  // and both messages have the same length.
  const std::vector<uint8_t> ten = SaveMemory(1, 10), one = SaveMemory(1, 1);
  ASSERT_EQ(ten.size(), 17u);
  EXPECT_EQ(std::string(ten.begin() + 8, ten.begin() + 16), "MEMORY10");
  EXPECT_EQ(std::string(one.begin() + 8, one.begin() + 16), std::string("MEMORY1\0", 8));

  Image taken = DefaultImage();
  std::vector<uint8_t> dump = EncodeDump(kReplyFullDump, image);
  ASSERT_EQ(TakeDump(dump.data(), dump.size(), &taken), DumpCheck::kOk);
  EXPECT_EQ(taken, image);
  EXPECT_EQ(TakeDump(dump.data(), 7 + 101, &taken), DumpCheck::kTooShort);
  // Settings start at byte 7 of a dump. High-pass indexes end at 14, so 15 must be refused, and
  // the target image must keep what it held before.
  dump[7 + kHighPass] = 15;
  EXPECT_EQ(TakeDump(dump.data(), dump.size(), &taken), DumpCheck::kOutOfRange);
  EXPECT_EQ(taken, image);
  // A memory dump carries only the 84 settings between its seven leading bytes and the closing
  // one, and is accepted at that length, although a full dump cut to 108 bytes is too short.
  std::vector<uint8_t> memory = EncodeDump(kReplyMemoryDump, image);
  EXPECT_EQ(memory.size(), 7u + 84 + 1);
  EXPECT_EQ(TakeDump(memory.data(), memory.size(), &taken), DumpCheck::kOk);
}

TEST(KtFile, ProgramFilesRoundTripAndRefuseForeignOrDamagedOnes) {
  Image image = DefaultImage();
  // A muted output, index 0, has to pass the range check when the file is read back.
  image[BlockOf(0) + kOutputGain] = 0;
  image[80] = 0x55;
  std::vector<uint8_t> bytes = EncodeProgramFile(image, "Stage", kStoreA);
  ASSERT_EQ(bytes.size(), kFileSize);
  // The 84 settings start at byte 104, so the kind of program follows them at 188.
  EXPECT_EQ(bytes[188], 1);
  ProgramFile file;
  ASSERT_EQ(DecodeProgramFile(bytes.data(), bytes.size(), &file), FileCheck::kOk);
  EXPECT_EQ(file.kind, kStoreA);
  EXPECT_EQ(file.comment, "Stage");
  EXPECT_EQ(file.settings[80], 0x55);
  EXPECT_EQ(PreviewProgramFile(bytes.data(), bytes.size()), "eqlink34, Single Channel, <Stage>");

  EXPECT_EQ(DecodeProgramFile(bytes.data(), kFileSize - 1, &file), FileCheck::kNotOurs);
  std::vector<uint8_t> other = bytes;
  plugin::WriteEqpHeader(other.data(), "Varicurve", "");
  EXPECT_EQ(DecodeProgramFile(other.data(), other.size(), &file), FileCheck::kNotOurs);
  other = bytes;
  // The header is intact here and only a notch index is one past its top of 117, so the answer is
  // out of range and not a foreign file.
  other[104 + kNotch1Freq] = 118;
  EXPECT_EQ(DecodeProgramFile(other.data(), other.size(), &file), FileCheck::kOutOfRange);
  bytes = EncodeProgramFile(image, "", kStoreBoth);
  EXPECT_EQ(PreviewProgramFile(bytes.data(), bytes.size()), "eqlink34, Dual Channel, <No Comment>");
}

}  // namespace
