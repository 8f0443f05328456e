// EQ program files: the stored bytes, the checks of a file to recall, the preview line.
#include <gtest/gtest.h>

#include <mm_file.h>

#include <cstring>

namespace {

// Fills one field in each region of the image whose offset is checked below, ending with filter
// 30, so that a shift in the layout shows up in the bytes.
mm::ModelImage Sample() {
  mm::ModelImage model;
  model.typeChar = 'a';
  model.SetTypeName("four band peq");
  model.unitId = '3';
  model.gain = 16383;
  model.filters[30][mm::kBypass] = 32767;
  return model;
}

TEST(ProgramFile, StoredBytes) {
  // The comment field is 80 bytes from offset 26, so 100 characters are cut to 79 and a
  // terminating zero at byte 105.
  const auto bytes = mm::EncodeProgramFile(Sample(), std::string(100, 'c'));
  ASSERT_EQ(bytes.size(), 436u);
  EXPECT_EQ(std::memcmp(bytes.data(), "TEQPMediaMatrix\0\0\0\0\0\0\0\0\0", 24), 0);
  EXPECT_EQ(bytes[24], 1);
  EXPECT_EQ(bytes[25], 0);
  EXPECT_EQ(bytes[26 + 78], 'c');
  EXPECT_EQ(bytes[26 + 79], 0);
  EXPECT_EQ(bytes[106], 'a');
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[107])), "four band peq");
  EXPECT_EQ(bytes[156], '3');
  // Values are 16 bits, low byte first: 16383 is 0x3FFF and is stored as FF 3F.
  EXPECT_EQ(bytes[164], 0xFF);
  EXPECT_EQ(bytes[165], 0x3F);
  // A filter takes 8 bytes, counted from offset 172, so filter 30 starts at 412 and its bypass
  // value lies at 418.
  EXPECT_EQ(bytes[172 + 8 * 30 + 6], 0xFF);
  EXPECT_EQ(bytes[172 + 8 * 30 + 7], 0x7F);
  EXPECT_EQ(mm::FileModel(bytes).Encode(), Sample().Encode());
}

TEST(ProgramFile, Checks) {
  auto bytes = mm::EncodeProgramFile(Sample(), "x");
  EXPECT_EQ(mm::CheckProgramFile(bytes, 'a'), mm::FileCheck::kOk);
  EXPECT_EQ(mm::CheckProgramFile(bytes, 'b'), mm::FileCheck::kOtherType);
  auto other = bytes;
  other[24] = 2;
  EXPECT_EQ(mm::CheckProgramFile(other, 'a'), mm::FileCheck::kOtherVersion);
  EXPECT_EQ(mm::FileVersion(other), 2);
  other = bytes;
  std::memcpy(&other[4], "DFR11EQ\0", 8);
  EXPECT_EQ(mm::CheckProgramFile(other, 'a'), mm::FileCheck::kForeign);
  other = bytes;
  other.resize(435);
  EXPECT_EQ(mm::CheckProgramFile(other, 'a'), mm::FileCheck::kForeign);
  other = bytes;
  other[0] = 'X';
  EXPECT_EQ(mm::CheckProgramFile(other, 'a'), mm::FileCheck::kForeign);
}

TEST(ProgramFile, Preview) {
  auto bytes = mm::EncodeProgramFile(Sample(), "");
  EXPECT_EQ(mm::PreviewLine(bytes.data(), bytes.size()), "MediaMatrix <No Comment> <four band peq>");
  bytes = mm::EncodeProgramFile(Sample(), "Hall");
  // The type name starts at 107, inside these 200 bytes, yet it stays empty for a file that is cut
  // short.
  EXPECT_EQ(mm::PreviewLine(bytes.data(), 200), "MediaMatrix <Hall> <>");
  std::memcpy(&bytes[4], "Other\0", 6);
  EXPECT_EQ(mm::PreviewLine(bytes.data(), bytes.size()), "Other <Hall> <>");
  // The comment field ends with index 105, so 105 bytes do not hold all of it and give no line.
  EXPECT_EQ(mm::PreviewLine(bytes.data(), 105), "");
  bytes[1] = 'X';
  EXPECT_EQ(mm::PreviewLine(bytes.data(), bytes.size()), "");
}

}  // namespace
