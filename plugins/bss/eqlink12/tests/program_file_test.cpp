// EQ program files of this device: the bytes written, and every damaged or
// foreign file refused before anything is taken.
#include <gtest/gtest.h>

#include <eqp_header.h>

#include <cstring>

#include "program_file.h"

namespace {

using namespace dms;

// The lock flag and the locked second filter are there so that writing has something to unlock.
Program Sample() {
  Program p;
  p.Reset();
  p.filterCount = 2;
  p.Filter(0)[kFilterChannel] = 0x60;
  p.Filter(0)[kFilterFreq] = 120;
  p.Filter(1)[kFilterChannel] = 0x61;
  p.image[kLockFlag] = 1;
  p.Filter(1)[kFilterLock] = 1;
  return p;
}

TEST(ProgramFile, WritesHeaderAndUnlockedBodyAndReadsThemBack) {
  const std::vector<uint8_t> file = WriteProgramFile(Sample(), "DMS 1", std::string(80, 'c'));
  // The 104-byte header is followed by a 4-byte filter count and, from byte 108, the 1168-byte
  // image: 104 + 4 + 1168 = 1276.
  ASSERT_EQ(file.size(), 1276u);
  EXPECT_EQ(0, memcmp(file.data(), "TEQP", 4));
  EXPECT_STREQ(reinterpret_cast<const char*>(file.data() + 4), "DMS 1");
  EXPECT_EQ(file[22], 1);
  // The comment field ends at byte 103, which stays 0 as terminator, so the 80 characters given
  // are cut to 79.
  EXPECT_EQ(file[103], 0);
  EXPECT_EQ(plugin::EqpComment(file.data()), std::string(79, 'c'));
  EXPECT_EQ(file[104], 2);
  EXPECT_EQ(file[108 + kLockFlag], 0);  // stored unlocked

  Program read;
  ASSERT_EQ(ReadProgramFile(file.data(), file.size(), "DMS 1", &read), ProgramFileCheck::kOk);
  EXPECT_EQ(read.filterCount, 2);
  EXPECT_EQ(read.Filter(0)[kFilterFreq], 120);
}

TEST(ProgramFile, RefusesForeignDamagedAndCraftedFiles) {
  const std::vector<uint8_t> good = WriteProgramFile(Sample(), "DMS 1", "");
  auto check = [](std::vector<uint8_t> bytes) {
    Program out;
    // The count of -7 is a marker no valid file can yield; finding it afterwards shows that a
    // refused file left the caller's program alone.
    out.filterCount = -7;
    const ProgramFileCheck result = ReadProgramFile(bytes.data(), bytes.size(), "DMS 1", &out);
    EXPECT_EQ(out.filterCount, -7);  // nothing taken
    return result;
  };
  std::vector<uint8_t> lower = good;
  memcpy(lower.data() + 4, "dms 1", 5);
  EXPECT_EQ(check(lower), ProgramFileCheck::kNotThisDevice);
  std::vector<uint8_t> magic = good;
  magic[0] = 'X';
  EXPECT_EQ(check(magic), ProgramFileCheck::kNotThisDevice);
  // 50 bytes do not even hold the header, so the file counts as foreign. One byte short at the
  // end, the header still identifies the device and the file counts as damaged.
  EXPECT_EQ(check(std::vector<uint8_t>(good.begin(), good.begin() + 50)), ProgramFileCheck::kNotThisDevice);
  EXPECT_EQ(check(std::vector<uint8_t>(good.begin(), good.end() - 1)), ProgramFileCheck::kDamaged);
  // The two large counts are -1 and the largest value when taken as a signed int, so a signed
  // comparison or a multiplication before the range check would go wrong on them.
  for (uint32_t count : {61u, 0xFFFFFFFFu, 0x7FFFFFFFu}) {
    std::vector<uint8_t> crafted = good;
    memcpy(crafted.data() + 104, &count, 4);
    EXPECT_EQ(check(crafted), ProgramFileCheck::kDamaged) << count;
  }
  std::vector<uint8_t> config = good;
  config[108 + kConfiguration] = 3;
  EXPECT_EQ(check(config), ProgramFileCheck::kDamaged);
}

TEST(ProgramFile, OldBodyReadsItsFirst528Bytes) {
  std::vector<uint8_t> old = WriteProgramFile(Sample(), "DMS 1", "");
  // Byte 22 selects the body: 1 is written today, 0 means the older image of 528 bytes. The length
  // passed below is 108 + 528 = 636, so the mark at image offset 600 lies beyond it and must read
  // as 0.
  old[22] = 0;
  old[108 + 600] = 0x55;
  Program read;
  ASSERT_EQ(ReadProgramFile(old.data(), 636, "DMS 1", &read), ProgramFileCheck::kOk);
  EXPECT_EQ(read.image[600], 0);
  // The older body has a lower limit on filters: 21 is already refused here.
  uint32_t tooMany = 21;
  memcpy(old.data() + 104, &tooMany, 4);
  EXPECT_EQ(ReadProgramFile(old.data(), 636, "DMS 1", &read), ProgramFileCheck::kDamaged);
}

TEST(EqpHeader, PreviewIsBoundedByItsFields) {
  uint8_t header[104];
  // Filling the header with x leaves no terminator in it, so the preview has to stop at the field
  // widths and not at a zero byte.
  memset(header, 'x', sizeof header);
  memcpy(header, "TEQP", 4);
  EXPECT_EQ(plugin::EqpPreview(header, 104), std::string(20, 'x') + ", <" + std::string(79, 'x') + ">");
  plugin::WriteEqpHeader(header, "DMS 1", "");
  EXPECT_EQ(plugin::EqpPreview(header, 104), "DMS 1, <No Comment>");
  EXPECT_EQ(plugin::EqpPreview(header, 103), "");
  EXPECT_EQ(plugin::EqpFolderOf("C:\\eq\\house.eqp"), "C:\\eq");
  // A file in the root keeps the backslash, because "C:" alone means the drive's current folder on
  // Windows.
  EXPECT_EQ(plugin::EqpFolderOf("C:\\house.eqp"), "C:\\");
  EXPECT_EQ(plugin::EqpFileTitle("C:\\eq\\house.eqp"), "house");
}

}  // namespace
