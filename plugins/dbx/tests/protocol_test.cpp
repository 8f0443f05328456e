// The dbx frame: check byte, frame layout, framing of received bytes and the
// order of the checks.
#include <gtest/gtest.h>

#include "dbx_frame.h"

using namespace dbx;

TEST(DbxFrame, CheckByteIsTheReflectedCrc8WithInitialFF) {
  const uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  // The digits are an array and not a string literal, so sizeof is 9 and no terminating zero
  // enters the check.
  EXPECT_EQ(Crc8(digits, sizeof digits), 0x0B);
}

TEST(DbxFrame, CommandFramesCarryLengthIdPayloadAndCheck) {
  const std::vector<uint8_t> bare = BuildFrame(3, 0xF7, 9, {80, {}});
  ASSERT_EQ(bare.size(), 7u);
  // The length byte counts the two id bytes and the payload: 2 for this empty payload, 8 for the
  // six payload bytes below. The whole frame is five bytes longer.
  EXPECT_EQ((std::vector<uint8_t>(bare.begin(), bare.end() - 1)), (std::vector<uint8_t>{3, 0xF7, 9, 2, 80, 0}));
  EXPECT_EQ(bare.back(), Crc8(bare.data(), 6));
  // A store of a four-character name: L = 8, 13 bytes, no terminator.
  const std::vector<uint8_t> store = BuildFrame(1, 0xF7, 1, {88, {2, 0x00, 'L', 'o', 'u', 'd'}});
  EXPECT_EQ(store.size(), 13u);
  EXPECT_EQ(store[3], 8);
  // Nothing that does not fit one frame.
  EXPECT_TRUE(BuildFrame(1, 0xF7, 1, {88, std::vector<uint8_t>(254, 'x')}).empty());
  // 253 payload bytes make a length of 255, the most one byte holds, and 255 + 5 = 260. With 254
  // the length would be 256, hence the empty result above.
  EXPECT_EQ(BuildFrame(1, 0xF7, 1, {88, std::vector<uint8_t>(253, 'x')}).size(), 260u);
}

TEST(DbxFrame, FramerCutsControlBytesAndFramesByTheirLength) {
  Framer framer;
  std::vector<std::vector<uint8_t>> messages;
  const std::vector<uint8_t> frame = BuildFrame(119, 1, 4, {81, {7}});
  std::vector<uint8_t> stream{0x8C};
  stream.insert(stream.end(), frame.begin(), frame.end());
  stream.push_back(0xA5);
  for (uint8_t b : stream)
    if (framer.Add(b)) messages.push_back(framer.Message());
  // Ten bytes went in, 1 + 8 + 1, and Add returned true only at the end of each message.
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0], std::vector<uint8_t>{0x8C});
  EXPECT_EQ(messages[1], frame);
  EXPECT_EQ(messages[2], std::vector<uint8_t>{0xA5});
}

TEST(DbxFrame, ChecksComeInOrderLengthChecksumDestination) {
  std::vector<uint8_t> frame = BuildFrame(119, 1, 4, {81, {7}});
  EXPECT_EQ(CheckFrame(frame.data(), frame.size()), FrameCheck::kOk);
  // The length byte is 3, which asks for 8 bytes, and only 7 are given.
  EXPECT_EQ(CheckFrame(frame.data(), frame.size() - 1), FrameCheck::kBadLength);
  EXPECT_EQ(CheckFrame(frame.data(), 3), FrameCheck::kBadLength);
  // Changes the payload from 7 to 6 and leaves the length right, so the checksum is what fails.
  frame[6] ^= 1;
  EXPECT_EQ(CheckFrame(frame.data(), frame.size()), FrameCheck::kBadChecksum);
  const std::vector<uint8_t> foreign = BuildFrame(5, 1, 4, {81, {7}});
  EXPECT_EQ(CheckFrame(foreign.data(), foreign.size()), FrameCheck::kBadDestination);
}
