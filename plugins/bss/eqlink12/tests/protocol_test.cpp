// The BSS messages as bytes on the wire, the dump decoder's checks and the
// device character set.
#include <gtest/gtest.h>

#include <bss_sysex.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The buffer is filled while the constructor's arguments are evaluated, before the range is
// copied, and the returned length ends the range.
Bytes Parameter(uint8_t code, int number, uint32_t value) {
  uint8_t out[bss::kMaxParameterSize];
  return Bytes(out, out + bss::BuildParameter(out, 0, code, number, value));
}

TEST(BssSysex, RequestsAndParametersAreTheDocumentedBytes) {
  uint8_t out[16];
  EXPECT_EQ(Bytes(out, out + bss::BuildIdRequest(out, 0)), (Bytes{0xF0, 0x00, 0x20, 0x18, 0x00, 0x06, 0x01, 0xF7}));
  EXPECT_EQ(Bytes(out, out + bss::BuildProgramRequest(out, 3, 12)),
            (Bytes{0xF0, 0x00, 0x20, 0x18, 0x03, 0x02, 0x0C, 0xF7}));
  // Number and value travel as 7-bit groups, lowest first. 139 is 11 + 1 * 128, sent as 0x0B 0x01,
  // and 0x20F becomes 0x0F 0x04. The number takes two bytes even when the upper one is 0, whereas
  // the value drops its leading zero groups, so a value of 0 sends no value byte.
  struct Case {
    uint8_t code;
    int number;
    uint32_t value;
    Bytes expected;
  } cases[] = {
      {96, 109, 0x20F, {0xF0, 0x00, 0x20, 0x18, 0x00, 0x0E, 0x60, 0x6D, 0x00, 0x0F, 0x04, 0xF7}},
      {1, 139, 5, {0xF0, 0x00, 0x20, 0x18, 0x00, 0x0E, 0x01, 0x0B, 0x01, 0x05, 0xF7}},
      {1, 129, 0x41, {0xF0, 0x00, 0x20, 0x18, 0x00, 0x0E, 0x01, 0x01, 0x01, 0x41, 0xF7}},
      {97, 154, 0, {0xF0, 0x00, 0x20, 0x18, 0x00, 0x0E, 0x61, 0x1A, 0x01, 0xF7}},
      {1, 2, 0x0FFFFFFF, {0xF0, 0x00, 0x20, 0x18, 0x00, 0x0E, 0x01, 0x02, 0x00, 0x7F, 0x7F, 0x7F, 0x7F, 0xF7}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parameter(c.code, c.number, c.value), c.expected) << c.number;
}

TEST(BssSysex, DumpsRoundTripWithTheRunningOffsetAndBadOnesAreRefusedUntouched) {
  uint8_t image[bss::kImageSize];
  // Multiples of 7 wrap through values above 0x7F, which do not fit in one data byte of a MIDI
  // message and so test the splitting as well.
  for (size_t i = 0; i < sizeof image; ++i) image[i] = static_cast<uint8_t>(i * 7);
  const bss::RunningOffset offset{0x35, 0x07};
  std::vector<uint8_t> dump(bss::kMaxDumpSize);
  // 427 is 13 blocks of 32 bytes plus 11, which fits two sent bytes for each of a block's 16 image
  // bytes.
  EXPECT_EQ(bss::EncodeDump(dump.data(), 2, image, 13, 0, offset), 427u);
  const size_t length = bss::EncodeDump(dump.data(), 2, image, 15, 4, offset);
  ASSERT_EQ(length, bss::DumpSize(15));
  EXPECT_EQ(dump[6], 15);
  EXPECT_EQ(dump[7], 4);
  // The offset's start travels in the dump itself; the decoder is handed only the step.
  EXPECT_EQ(dump[8], 0x35);

  uint8_t decoded[bss::kImageSize] = {};
  const bss::DecodedDump ok = bss::DecodeDump(dump.data(), length, offset.step, decoded);
  ASSERT_EQ(ok.check, bss::DumpCheck::kOk);
  EXPECT_EQ(ok.blocks, 15);
  EXPECT_EQ(0, memcmp(decoded, image, 16 * 15));
  EXPECT_EQ(decoded[16 * 15], 0);  // nothing past the dump's blocks

  // One buffer serves all the refused dumps, so the loop at the end proves that none of them wrote
  // a byte.
  uint8_t untouched[bss::kImageSize] = {};
  std::vector<uint8_t> bad = dump;
  // Masking with 0x7F keeps the altered checksum a valid data byte, so the mismatch is the one
  // thing wrong with the dump.
  bad[length - 2] = static_cast<uint8_t>((bad[length - 2] + 1) & 0x7F);
  EXPECT_EQ(bss::DecodeDump(bad.data(), length, offset.step, untouched).check, bss::DumpCheck::kBadChecksum);
  EXPECT_EQ(bss::DecodeDump(dump.data(), length - 1, offset.step, untouched).check, bss::DumpCheck::kBadLength);
  EXPECT_EQ(bss::DecodeDump(dump.data(), 7, offset.step, untouched).check, bss::DumpCheck::kBadLength);

  // Block counts the image cannot hold, with matching lengths and checksums.
  for (int blocks : {0, 12, 74, 127}) {
    std::vector<uint8_t> crafted(bss::DumpSize(blocks), 0);
    crafted[0] = 0xF0;
    crafted[6] = static_cast<uint8_t>(blocks);
    crafted.back() = 0xF7;
    EXPECT_EQ(bss::DecodeDump(crafted.data(), crafted.size(), 0, untouched).check, bss::DumpCheck::kBadBlockCount)
        << blocks;
  }
  for (uint8_t b : untouched) ASSERT_EQ(b, 0);
}

TEST(BssSysex, ProgramNamesUseTheDeviceCharacterSet) {
  uint8_t codes[8];
  ASSERT_TRUE(bss::ToDeviceName("A1!#>-&=", codes));
  EXPECT_EQ(Bytes(codes, codes + 8), (Bytes{'A', '1', 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F}));
  // A short name is filled up with 0x40, which reads back as a space, so HALL returns with eight
  // characters.
  ASSERT_TRUE(bss::ToDeviceName("HALL", codes));
  EXPECT_EQ(codes[7], 0x40);
  EXPECT_EQ(bss::FromDeviceName(codes), "HALL    ");
  EXPECT_FALSE(bss::ToDeviceName("Hall", codes));  // lower case has no code
  EXPECT_EQ(bss::FromDeviceCharacter(0x3C), '>');
  // A code outside the special range comes back unchanged.
  EXPECT_EQ(bss::FromDeviceCharacter(0x7E), 0x7E);
}

}  // namespace
