// The block protocol's frames and the image reply receiver.
#include <gtest/gtest.h>

#include <ramsa_protocol.h>

#include <cstring>
#include <string>

using namespace ramsa;

namespace {

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Because 7 is odd, any 256 consecutive bytes all differ, so a shifted or swapped piece of the
// image shows up in a comparison.
RamsaImage Patterned() {
  RamsaImage image;
  for (size_t i = 0; i < kImageSize; ++i) image[i] = static_cast<uint8_t>(i * 7 + 3);
  return image;
}

}  // namespace

TEST(RamsaFrames, SelectionAndPollAddressTheUnit) {
  EXPECT_EQ(Selection(1), (std::vector<uint8_t>{0x04, 0x01, 0xAC, 0xA0, 0x05}));
  EXPECT_EQ(Poll(1), (std::vector<uint8_t>{0x04, 0x01, 0x2C, 0x20, 0x05}));
  // Unit 1 gives 0xA0, which is 0x9F + 1; 0x9F + 0x161 is 0x200, and its low byte is 0.
  EXPECT_EQ(Selection(0x161)[3], 0x00);  // the low byte, modulo 256
}

TEST(RamsaFrames, ByteWriteCarriesAddressPlusOneAndRightAlignedData) {
  RamsaImage image;
  image[53] = 0x1E;
  image[29] = 0x63;
  int nibble = 0;
  bool last = false;
  std::vector<uint8_t> block = BuildBlock(MakeCommand(kWriteBytes, 53, 1), image, &nibble, &last);
  EXPECT_TRUE(last);
  // Address 53 travels as 54, or 0x36, in six hex digits; the value 0x1E is padded with zeros on
  // the left to six digits as well.
  const std::string body = "R00003600001E\x03";
  uint8_t check = 0;
  // The check is the XOR of everything after the STX, the closing ETX included, written as two
  // upper-case hex digits.
  for (char c : body) check ^= static_cast<uint8_t>(c);
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02X", check);
  EXPECT_EQ(Text(block), "\x02" + body + digits);

  // A three-byte delay, and the graphic cursor sends its one byte whatever its value field says.
  image.SetU24(224, 14400);
  block = BuildBlock(MakeCommand(kWriteBytes, 224, 3), image, &nibble, &last);
  // Skips the STX and takes the letter with its twelve digits: 224 + 1 is 0xE1, and 14400 is
  // 0x3840.
  EXPECT_EQ(Text(block).substr(1, 13), "R0000E1003840");
  block = BuildBlock(MakeCommand(kWriteBytes, 29, 0x63), image, &nibble, &last);
  EXPECT_EQ(Text(block).substr(1, 13), "R00001E000063");
}

TEST(RamsaFrames, WholeImageGoesInFourBlocksOnlyTheFirstNamed) {
  const RamsaImage image = Patterned();
  const RamsaCommand write = MakeCommand(kWriteImage, 0, 0);
  EXPECT_EQ(write.priority, 3);
  int nibble = 0;
  std::vector<std::string> blocks;
  bool last = false;
  while (!last) blocks.push_back(Text(BuildBlock(write, image, &nibble, &last)));
  ASSERT_EQ(blocks.size(), 4u);
  // The name takes one place in the first block, which therefore carries 255 digits instead of
  // 256. The sum is 860, two digits for each of 430 bytes.
  const size_t digits[] = {255, 256, 256, 93};
  std::string all;
  for (size_t i = 0; i < 4; ++i) {
    const std::string& b = blocks[i];
    const size_t named = i == 0 ? 1 : 0;
    EXPECT_EQ(b[0], '\x02');
    // One STX, the name if there is one, the digits, then the end byte and two check digits.
    EXPECT_EQ(b.size(), 1 + named + digits[i] + 3) << i;
    // ETB (0x17) says that more blocks follow; ETX (0x03) closes the last one.
    EXPECT_EQ(b[b.size() - 3], i == 3 ? '\x03' : '\x17') << i;
    if (i == 0) {
      EXPECT_EQ(b[1], 'P');
    }
    all += b.substr(1 + named, digits[i]);
  }
  EXPECT_EQ(all.substr(0, 6), "030A11");  // bytes 0x03, 0x0A, 0x11: high nibble first
  EXPECT_EQ(all.size(), 860u);
}

TEST(RamsaFrames, PrioritiesOfTheCommands) {
  EXPECT_EQ(MakeCommand(kWriteBytes, 4, 1).priority, 2);
  // Only the address differs from the write above, so the address alone decides between priority 2
  // and 1.
  EXPECT_EQ(MakeCommand(kWriteBytes, 5, 1).priority, 1);
  EXPECT_EQ(MakeCommand(kReadImage, 0, 0).priority, 0);
  EXPECT_EQ(MakeCommand(kRecall, 3, 0).priority, 0);
}

class RamsaReceiver : public ::testing::Test {
protected:
  // Feeds blocks; the results of every byte, counted.
  void Feed(const std::vector<std::vector<uint8_t>>& blocks) {
    for (const auto& block : blocks)
      for (uint8_t b : block) {
        const auto r = receiver.Take(b);
        acks += r == ImageReceiver::Result::kAck;
        badChecks += r == ImageReceiver::Result::kBadCheck;
      }
  }
  ImageReceiver receiver;
  // Neither Feed nor receiver.Reset() clears these counts; they add up over a whole test.
  int acks = 0, badChecks = 0;
};

TEST_F(RamsaReceiver, TakesAWholeImageBlockByBlock) {
  const RamsaImage image = Patterned();
  Feed(ImageReplyBlocks(image));
  EXPECT_EQ(acks, 4);
  EXPECT_EQ(receiver.Nibbles(), kImageNibbles);
  EXPECT_EQ(std::memcmp(receiver.Image(), image.bytes, kImageSize), 0);
}

TEST_F(RamsaReceiver, WrongCheckIsNotAcknowledgedAndOverlongRepliesCountOn) {
  auto blocks = ImageReplyBlocks(Patterned());
  // Flips one bit in the last check digit and leaves the data intact, so only the check can fail.
  blocks[0].back() ^= 1;
  Feed({blocks[0]});
  EXPECT_EQ(badChecks, 1);
  EXPECT_EQ(acks, 0);

  // A read that starts over after the bad block, with one digit too many at the end.
  receiver.Reset();
  blocks = ImageReplyBlocks(Patterned());
  std::vector<uint8_t>& last = blocks.back();
  // Drops the ETX and both check digits, so the extra digit lands at the end of the data and the
  // check can be made anew over the longer block.
  last.resize(last.size() - 3);
  last.push_back('0');
  last.push_back(kEtx);
  AppendHex(&last, BlockCheck(last.data() + 1, last.size() - 1), 2);
  Feed(blocks);
  EXPECT_EQ(acks, 4);
  // The count runs one past the image size, which lets a caller tell an overlong reply from an
  // exact one.
  EXPECT_EQ(receiver.Nibbles(), kImageNibbles + 1);
}

TEST_F(RamsaReceiver, NonHexDigitsCountAsZeroAndOverlongBlocksAreCut) {
  std::vector<uint8_t> block{kStx, 'X', 'F', 'g', 'z', '1'};
  block.push_back(kEtx);
  AppendHex(&block, BlockCheck(block.data() + 1, block.size() - 1), 2);
  Feed({block});
  EXPECT_EQ(acks, 1);
  // X is the block's name and not a digit. F, g, z, 1 become F, 0, 0, 1, hence the bytes 0xF0 and
  // 0x01.
  EXPECT_EQ(receiver.Nibbles(), 4);
  EXPECT_EQ(receiver.Image()[0], 0xF0);
  EXPECT_EQ(receiver.Image()[1], 0x01);

  // A block of 2000 digits: only the first 512 bytes are kept, the check then fails.
  receiver.Reset();
  std::vector<uint8_t> huge{kStx, 'X'};
  huge.insert(huge.end(), 2000, 'A');
  huge.push_back(kEtx);
  huge.push_back('0');
  huge.push_back('0');
  Feed({huge});
  EXPECT_LE(receiver.Nibbles(), kImageNibbles);
}
