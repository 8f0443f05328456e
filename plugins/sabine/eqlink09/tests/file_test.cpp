// The EQ program file: layout, refusals and limits of what a file brings.
#include <gtest/gtest.h>

#include <sabine_file.h>

#include <cstring>

namespace {

using namespace sabine;

// Each channel differs from its reset state in a different place, so a round trip that drops,
// swaps or merges the channels fails the comparison of images.
SabineImage Sample() {
  SabineImage image;
  ResetChannel(&image.channel[0], 0);
  ResetChannel(&image.channel[1], 1);
  image.channel[1].bands[5] = 100;
  image.channel[0].fbx[2] = {440, 30, 70, 'F', 0};
  return image;
}

TEST(SabineFile, WritesTheLayoutAndReadsItBack) {
  const std::vector<uint8_t> file = WriteSabineFile(Sample(), 1, "Hall");
  ASSERT_EQ(file.size(), 500u);
  EXPECT_EQ(std::memcmp(file.data(), "TEQP", 4), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(file.data() + 4), "Sabine");
  EXPECT_STREQ(reinterpret_cast<const char*>(file.data() + 24), "Hall");
  // The range byte follows the two channel blocks: 104 + 2 * 196 = 496.
  EXPECT_EQ(file[496], 1);
  int16_t band5 = 0;
  // Band 5 of the second channel: 104 bytes of header, 196 for the first channel, 32 into the
  // second, then five 2-byte bands, which is offset 342.
  std::memcpy(&band5, file.data() + 104 + 196 + 32 + 2 * 5, 2);
  EXPECT_EQ(band5, 100);

  SabineImage image;
  uint8_t range = 0;
  std::string comment;
  ASSERT_EQ(ReadSabineFile(file.data(), file.size(), &image, &range, &comment), FileCheck::kOk);
  EXPECT_EQ(image, Sample());
  EXPECT_EQ(range, 1);
  EXPECT_EQ(comment, "Hall");
}

TEST(SabineFile, RefusesOtherDevicesAndCutFiles) {
  SabineImage image;
  uint8_t range = 0;
  std::string comment;
  std::vector<uint8_t> file = WriteSabineFile(Sample(), 0, "");
  // Each refusal starts from a fresh copy, so only one thing is wrong at a time.
  std::vector<uint8_t> f = file;
  // Only the case of the first letter changes: the device name must match exactly.
  std::memcpy(f.data() + 4, "sabine", 6);
  EXPECT_EQ(ReadSabineFile(f.data(), f.size(), &image, &range, &comment), FileCheck::kNotThisDevice);
  f = file;
  f[0] = 'X';
  EXPECT_EQ(ReadSabineFile(f.data(), f.size(), &image, &range, &comment), FileCheck::kNotThisDevice);
  // 496 bytes end just before the range byte. One more is enough, so the last three of the 500 may
  // be absent.
  EXPECT_EQ(ReadSabineFile(file.data(), 496, &image, &range, &comment), FileCheck::kNotThisDevice);
  EXPECT_EQ(ReadSabineFile(file.data(), 497, &image, &range, &comment), FileCheck::kOk);
}

TEST(SabineFile, ValuesOutsideTheirRangesAreLimited) {
  SabineImage hostile = Sample();
  // Every byte 0x7F makes a 16-bit band 0x7F7F, or 32639, far above its maximum yet still
  // positive, so the upper limits are tested.
  std::memset(&hostile.channel[0], 0x7F, sizeof hostile.channel[0]);
  hostile.channel[1].number = 9;
  hostile.channel[1].fbx[0].frequency = -5;
  hostile.channel[1].selectedFbx = 3;
  const std::vector<uint8_t> file = WriteSabineFile(hostile, 0, "x");
  SabineImage image;
  uint8_t range = 0;
  std::string comment;
  ASSERT_EQ(ReadSabineFile(file.data(), file.size(), &image, &range, &comment), FileCheck::kOk);
  const SabineChannel& a = image.channel[0];
  // The number comes back as the channel's position, whatever was stored: 9 in the second channel
  // reads as 1.
  EXPECT_EQ(a.number, 0);
  EXPECT_EQ(image.channel[1].number, 1);
  EXPECT_EQ(a.outputLevel, kLevelMax);
  EXPECT_EQ(a.delay, kDelayMax);
  EXPECT_EQ(a.bands[0], kBandMax);
  EXPECT_EQ(a.highCutFreq, 19800);
  // A selection out of range becomes -1 instead of moving to the nearest valid entry, and an
  // unknown filter type falls back to 'P'.
  EXPECT_EQ(a.selectedGraphic, -1);
  EXPECT_EQ(a.fbx[0].type, 'P');
  EXPECT_EQ(image.channel[1].fbx[0].frequency, 0);
  EXPECT_EQ(image.channel[1].selectedFbx, -1);
}

}  // namespace
