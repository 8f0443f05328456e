// The White EQ program file: layout, and the checks that keep damaged files out.
#include <gtest/gtest.h>

#include <white_file.h>

#include <cstring>

using namespace white;

namespace {

WhiteImage SampleImage() {
  WhiteImage image;
  ClearModel(image);
  image.objects[3] = {1, 1, kParametric, 0, {1000, 14, 0}};
  image.channels[1].filters[0] = 3;
  image.channels[1].filterCount = 1;
  image.objects[9] = {1, 4, kCrossHighPass, 0, {120, 4, 3}};
  image.outputs[2].hasLowEdge = 1;
  image.outputs[2].lowEdgeObject = 9;
  image.channels[4].delay = 480;
  image.masterGain = 0.5f;
  return image;
}

}  // namespace

TEST(WhiteFile, WrittenFileReadsBack) {
  const std::vector<uint8_t> bytes = WriteWhiteFile(SampleImage(), "Hall A");
  ASSERT_EQ(bytes.size(), 5744u);
  EXPECT_EQ(std::memcmp(bytes.data(), "TEQPWhite", 9), 0);
  for (int i = 9; i < 24; ++i) EXPECT_EQ(bytes[i], 0) << i;
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 24), "Hall A");
  // The master gain at 5740, the first channel's record at 104.
  float gain = 0;
  std::memcpy(&gain, bytes.data() + 5740, 4);
  EXPECT_FLOAT_EQ(gain, 0.5f);
  WhiteImage image;
  std::string comment;
  ASSERT_EQ(ReadWhiteFile(bytes.data(), bytes.size(), &image, &comment), FileCheck::kOk);
  EXPECT_EQ(comment, "Hall A");
  EXPECT_TRUE(image.SameSettings(SampleImage()));
  EXPECT_EQ(image.objects[9].params[0], 120u);
}

TEST(WhiteFile, RefusesOtherAndDamagedFiles) {
  const std::vector<uint8_t> good = WriteWhiteFile(SampleImage(), "x");
  WhiteImage image;
  std::string comment;
  auto check = [&](std::vector<uint8_t> bytes) { return ReadWhiteFile(bytes.data(), bytes.size(), &image, &comment); };
  auto patched = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> bytes = good;
    bytes[at] = value;
    return bytes;
  };
  constexpr size_t body = 104;
  EXPECT_EQ(check(patched(9, 'X')), FileCheck::kNotOurs);  // "WhiteX"
  EXPECT_EQ(check(patched(0, 'X')), FileCheck::kNotOurs);
  EXPECT_EQ(check(std::vector<uint8_t>(good.begin(), good.end() - 1)), FileCheck::kTooShort);
  // Channel 1's filter list names object 200, a free object, or has 101 entries.
  EXPECT_EQ(check(patched(body + kChannelSize + 16, 200)), FileCheck::kDamaged);
  EXPECT_EQ(check(patched(body + kChannelSize + 16, 4)), FileCheck::kDamaged);
  EXPECT_EQ(check(patched(body + kChannelSize + 416, 101)), FileCheck::kDamaged);
  // A channel record out of its place, an edge object of the wrong type.
  EXPECT_EQ(check(patched(body + 2 * kChannelSize, 5)), FileCheck::kDamaged);
  EXPECT_EQ(check(patched(body + kObjectsAt + 9 * kObjectSize + 5, kCrossLowPass)), FileCheck::kDamaged);
  // An object in use that no channel holds.
  EXPECT_EQ(check(patched(body + kObjectsAt + 50 * kObjectSize, 1)), FileCheck::kDamaged);
  // A selected handle beyond the list is forgotten, not refused.
  ASSERT_EQ(check(patched(body + kChannelSize + 420, 7)), FileCheck::kOk);
  EXPECT_EQ(image.channels[1].selectedFilter, -1);
}
