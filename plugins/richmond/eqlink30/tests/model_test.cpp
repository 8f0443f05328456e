// The matrix model: conversions, the shared filter supply, band order and
// the EQ program file.
#include <gtest/gtest.h>

#include <eqp_header.h>

#include <cstring>

#include "richmond_file.h"
#include "richmond_model.h"

using namespace richmond;

TEST(RichmondModel, WidthOctavesAndDelayConversions) {
  EXPECT_EQ(OctavesToWidth(0.2), 14);
  EXPECT_NEAR(WidthToOctaves(14), 0.20, 0.005);
  EXPECT_EQ(OctavesToWidth(0.0), 1);   // limited to the unit's range
  EXPECT_EQ(OctavesToWidth(5.0), 55);  // 2 octaves at most, then 55
  // 19.4 would round to 19; the result is held at 20, the lowest frequency.
  EXPECT_EQ(RoundFrequency(19.4), 20);
  EXPECT_EQ(RoundFrequency(999.5), 1000);
  EXPECT_EQ(RoundGainTenths(-0.05), 0);  // half up
  // -25 dB would be -250 tenths; the result stops at -200, which is -20 dB.
  EXPECT_EQ(RoundGainTenths(-25.0), -200);

  struct Case {
    int ms;
    TimeCode code;
  };
  // With 0x40 a second has 30 frames, so a frame is 33.33 ms and the last field counts hundredths
  // of a frame. 1234 ms is then 1 s, 7 frames (233.33 ms) and 2 hundredths (0.67 ms).
  const Case cases[] = {{0, {{0x40, 0, 0, 0, 0}}},
                        {1, {{0x40, 0, 0, 0, 3}}},
                        {1000, {{0x40, 0, 1, 0, 0}}},
                        {5200, {{0x40, 0, 5, 6, 0}}},
                        {1234, {{0x40, 0, 1, 7, 2}}}};
  for (const Case& c : cases) {
    EXPECT_EQ(MsToTimeCode(c.ms), c.code) << c.ms;
    EXPECT_EQ(TimeCodeToMs(c.code), c.ms) << c.ms;
  }
  // 25 frames/s with an hour: 3600 s + 2 frames of 40 ms.
  EXPECT_EQ(TimeCodeToMs(TimeCode{{0x21, 0, 0, 2, 0}}), 3600080);
}

TEST(RichmondModel, FilterSupplyIsSharedWithinAGroup) {
  RichmondModel m = DefaultModel();
  // A default channel uses no filters, so its own limit of 7 applies before the group's 20.
  EXPECT_EQ(FreeFilters(m, true, 1), 7);
  // Group 1: inputs 1, 5, 9, 13 and outputs 2, 3, 10, 11.
  m.Input(5).count = 7;
  m.Output(3).count = 7;
  m.Output(11).count = 4;
  // 7 + 7 + 4 filters are in use, which leaves 2 of 20, fewer than the 7 input 1 could take by
  // itself.
  EXPECT_EQ(FreeFilters(m, true, 1), 2);
  m.Input(13).count = 2;
  EXPECT_EQ(FreeFilters(m, true, 1), 0);   // the group holds 20
  EXPECT_EQ(FreeFilters(m, false, 0), 7);  // group 0 is untouched
  EXPECT_EQ(FreeFilters(m, true, 5), 0);   // its own 7
}

TEST(RichmondModel, BandsSortByFrequencyKeepingTies) {
  RichmondChannel c = DefaultChannel(false, 2);
  c.count = 4;
  const float hz[] = {500, 100, 500, 50};
  for (int i = 0; i < 4; ++i) c.filters[i].frequency = hz[i];
  int16_t order[kFilterSlots];
  ASSERT_EQ(SortByFrequency(c, order), 4);
  // Bands 0 and 2 share 500 Hz and keep their index order, after 3 (50 Hz) and 1 (100 Hz).
  EXPECT_EQ(std::vector<int16_t>(order, order + 4), (std::vector<int16_t>{3, 1, 0, 2}));
}

class RichmondFile : public ::testing::Test {
protected:
  // Changes one input and the last output, so that both halves of the file and its final record
  // carry something to compare.
  RichmondModel Stored() {
    RichmondModel m = DefaultModel();
    m.Input(3).count = 2;
    m.Input(3).filters[1] = {kHighShelf, {}, 8000.0f, 10.0f, -4.5f};
    m.Output(15).level = 99;
    m.Output(15).delay = MsToTimeCode(25);
    return m;
  }
};

TEST_F(RichmondFile, RoundTripAndHalves) {
  const RichmondModel stored = Stored();
  const std::vector<uint8_t> bytes = WriteProgramFile(stored, "Show A");
  // A 104-byte header and 32 channel records of 216 bytes: 104 + 6912 = 7016.
  ASSERT_EQ(bytes.size(), 7016u);
  EXPECT_EQ(plugin::EqpTag(bytes.data()), "eqlink30");

  RichmondModel all = DefaultModel();
  std::string comment;
  ASSERT_EQ(ReadProgramFile(bytes.data(), bytes.size(), true, true, &all, &comment), FileCheck::kOk);
  EXPECT_TRUE(all == stored);
  EXPECT_EQ(comment, "Show A");

  // Outputs only: the inputs keep their own records.
  RichmondModel outputs = DefaultModel();
  outputs.Input(3).level = 5;
  ASSERT_EQ(ReadProgramFile(bytes.data(), bytes.size(), false, true, &outputs, &comment), FileCheck::kOk);
  EXPECT_EQ(outputs.Input(3).level, 5);
  // The file holds 2 bands for this input; a count of 0 shows its record was skipped.
  EXPECT_EQ(outputs.Input(3).count, 0);
  EXPECT_EQ(outputs.Output(15).level, 99);
}

TEST_F(RichmondFile, RefusesForeignShortAndDamagedFiles) {
  std::vector<uint8_t> bytes = WriteProgramFile(Stored(), "");
  RichmondModel m = DefaultModel();
  const RichmondModel before = m;

  std::vector<uint8_t> foreign = bytes;
  // The eighth byte is the terminator, which cuts the tag's last character off.
  std::memcpy(foreign.data() + 4, "eqlink3", 8);
  EXPECT_EQ(ReadProgramFile(foreign.data(), foreign.size(), true, true, &m, nullptr), FileCheck::kForeign);
  EXPECT_EQ(ReadProgramFile(bytes.data(), 7015, true, true, &m, nullptr), FileCheck::kShort);

  // Inputs are records 0 to 15, outputs 16 to 31. The capture is by reference, so each call takes
  // the pointer from bytes as it is then, also after the restores below.
  auto at = [&](int channel, size_t offset) { return bytes.data() + 104 + channel * 216 + offset; };
  std::vector<uint8_t> keep = bytes;
  // A channel takes 7 filters at most; input 3 stores 2, so selection 2 is one past its last band.
  const int16_t tooMany = 8, badSelection = 2;
  std::memcpy(at(20, 212), &tooMany, 2);
  EXPECT_EQ(ReadProgramFile(bytes.data(), bytes.size(), true, true, &m, nullptr), FileCheck::kBadRecord);
  // A damaged input record does not matter when only the outputs are recalled.
  bytes = keep;
  std::memcpy(at(3, 214), &badSelection, 2);
  EXPECT_EQ(ReadProgramFile(bytes.data(), bytes.size(), true, false, &m, nullptr), FileCheck::kBadRecord);
  // A refused read changes nothing in the target, whichever check failed.
  EXPECT_TRUE(m == before);
  EXPECT_EQ(ReadProgramFile(bytes.data(), bytes.size(), false, true, &m, nullptr), FileCheck::kOk);

  // Kind and number come from the record's place, not from the file.
  bytes = keep;
  const int32_t output = 1;
  const int16_t number = 9;
  std::memcpy(at(0, 0), &output, 4);
  std::memcpy(at(0, 4), &number, 2);
  ASSERT_EQ(ReadProgramFile(bytes.data(), bytes.size(), true, true, &m, nullptr), FileCheck::kOk);
  EXPECT_EQ(m.Input(0).kind, 0);
  EXPECT_EQ(m.Input(0).number, 0);
}
