// EQ program files of the WZ-DM35.
#include <gtest/gtest.h>

#include <eqp_header.h>
#include <ramsa_file.h>

#include <cstring>

using namespace ramsa;

// The image follows a header of 104 bytes, so image bytes 428 and 429 must land at 532 and 533,
// the last two of the file. Distinct values there show that the tail is neither cut nor shifted.
TEST(RamsaFile, WritesHeaderAndWholeImageAndReadsThemBack) {
  RamsaImage image;
  image.SetDefaults();
  image[kConfiguration] = 4;
  image[428] = 0x12;
  image[429] = 0x34;
  const std::vector<uint8_t> file = WriteRamsaFile(image, "Front fill");
  ASSERT_EQ(file.size(), 534u);
  EXPECT_EQ(std::memcmp(file.data(), "TEQP", 4), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(file.data() + 4), "RAMSA");
  EXPECT_EQ(file[103], 0);
  EXPECT_EQ(file[532], 0x12);
  EXPECT_EQ(file[533], 0x34);

  RamsaImage back;
  std::string comment;
  ASSERT_EQ(ReadRamsaFile(file.data(), file.size(), &back, &comment), FileCheck::kOk);
  EXPECT_TRUE(back == image);
  EXPECT_EQ(comment, "Front fill");
}

TEST(RamsaFile, RefusesOtherDevicesAndShortFiles) {
  RamsaImage image;
  std::string comment;
  struct Case {
    const char* tag;
    size_t size;
    FileCheck expected;
  } cases[] = {
      {"RAMSA WZ", kFileSize, FileCheck::kNotThisDevice},
      {"dbx", kFileSize, FileCheck::kNotThisDevice},
      {"RAMSA", kFileSize - 1, FileCheck::kTooShort},
      {"RAMSA", 50, FileCheck::kNotThisDevice},
  };
  // The buffer keeps its full size and only the size passed in shrinks. The tag must match whole,
  // so "RAMSA WZ" is refused, and 50 bytes, less than the header, count as another device's file,
  // not as a short one.
  for (const Case& c : cases) {
    std::vector<uint8_t> file(kFileSize, 0);
    plugin::WriteEqpHeader(file.data(), c.tag, "x");
    EXPECT_EQ(ReadRamsaFile(file.data(), c.size, &image, &comment), c.expected) << c.tag << " " << c.size;
  }
  std::vector<uint8_t> file = WriteRamsaFile(image, "");
  // The tag is still right here; the damaged signature alone must be enough for a refusal.
  file[0] = 'X';
  EXPECT_EQ(ReadRamsaFile(file.data(), file.size(), &image, &comment), FileCheck::kNotThisDevice);
}
