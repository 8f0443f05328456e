// The 280 processor's value tables, messages and EQ program file.
#include <gtest/gtest.h>

#include <bss_sysex.h>
#include <cstring>

#include "jbl_wire.h"
#include "program_file.h"
#include "program_image.h"
#include "value_tables.h"

using namespace jbl;

TEST(JblTables, NearestIndexesAndTheirTies) {
  const struct {
    int (*convert)(float);
    float value;
    int index;
  } cases[] = {
      {FreqToIndex, 1000.0f, 120}, {FreqToIndex, 10.0f, 0},      {FreqToIndex, 20000.0f, 200},
      {FreqToIndex, 1017.6f, 120}, {FreqToIndex, 1017.7f, 121},   {BandwidthToIndex, 0.33f, 6},
      {BandwidthToIndex, 5.0f, 59}, {FineGainToIndex, -15.0f, 0}, {FineGainToIndex, 15.0f, 150},
      {FineGainToIndex, 0.1f, 76},  {FineGainToIndex, 0.09f, 75}, {FineGainToIndex, 40.0f, 150},
      {FineGainToIndex, -40.0f, 0}, {GainToIndex, 0.0f, 30},      {GainToIndex, -6.0f, 18},
  };
  for (const auto& c : cases) EXPECT_EQ(c.convert(c.value), c.index) << c.value;
  EXPECT_FLOAT_EQ(IndexToFreq(5), 18.58203125f);
  EXPECT_FLOAT_EQ(IndexToFreq(19), 30.18359375f);
  EXPECT_FLOAT_EQ(IndexToFreq(40), 62.5f);
  EXPECT_FLOAT_EQ(IndexToFreq(160), 4000.0f);
  // The ends leave the 20-step grid, which would give about 16564 Hz here and 15.625 Hz at index
  // 0. FreqToIndex stops at 200 even for 20000 Hz.
  EXPECT_FLOAT_EQ(IndexToFreq(201), 17000.0f);
  EXPECT_FLOAT_EQ(IndexToFreq(0), 14.0f);
}

TEST(JblWire, DelayWordsAndParameterWrites) {
  EXPECT_EQ(DelayToWire(50.0), 0x1388);
  // 50.0 goes out as 5000, in hundredths, but 100.0 as 0x2000 plus 1000, in tenths.
  EXPECT_EQ(DelayToWire(100.0), 0x23E8);
  // Number and value are each split into 7-bit halves: 5000 is 39 * 128 + 8, hence 0x27 and 0x08.
  EXPECT_EQ(NrpnWrite(25, 0x1388, false),
            (std::vector<ControlChange>{{98, 25}, {99, 0}, {6, 0x27}, {38, 0x08}}));
  EXPECT_EQ(NrpnWrite(148 + 256, 201, false),
            (std::vector<ControlChange>{{98, 404 & 0x7F}, {99, 3}, {6, 1}, {38, 0x49}}));
  // With the last argument true the value goes whole into controller 6, and controller 38 is zero.
  EXPECT_EQ(NrpnWrite(128, 30, true), (std::vector<ControlChange>{{98, 0}, {99, 1}, {6, 30}, {38, 0}}));
}

TEST(JblWire, DumpsRoundTripAndCorruptOnesAreRefused) {
  Image image = DefaultImage();
  // The pattern passes 127 from i = 19 on, so the round trip also covers bytes too large for a
  // single MIDI data byte.
  for (int i = 0; i < 272; ++i) image[i] = static_cast<uint8_t>(i * 7);
  uint8_t message[kDumpSize];
  EncodeDump(image, 3, 0, message);
  EXPECT_EQ(message[4], 3);
  EXPECT_EQ(message[552], 0xF7);
  Image back;
  EXPECT_EQ(DecodeDump(message, kDumpSize, &back).check, DumpCheck::kOk);
  EXPECT_EQ(back, image);

  Image untouched;
  // Flips one bit of the checksum byte, which sits just before the closing 0xF7.
  message[551] ^= 1;
  const DecodedDump bad = DecodeDump(message, kDumpSize, &untouched);
  EXPECT_EQ(bad.check, DumpCheck::kBadChecksum);
  EXPECT_NE(bad.computed, bad.received);
  EXPECT_EQ(untouched, Image{});
  // The checksum is still wrong here, so this also shows that the length is checked first.
  EXPECT_EQ(DecodeDump(message, 551, &untouched).check, DumpCheck::kTooShort);
}

TEST(JblWire, IdentificationAcceptsBothUnitTypesOnly) {
  uint8_t id[] = {0xF0, 0x00, 0x20, 0x18, 0, 0x06, 0x02, 0x03, 'P', 1, 0xF7};
  EXPECT_EQ(CheckIdResponse(id, sizeof id), IdCheck::kOk);
  id[8] = 'X';
  EXPECT_EQ(CheckIdResponse(id, sizeof id), IdCheck::kOk);
  id[7] = 0x04;
  EXPECT_EQ(CheckIdResponse(id, sizeof id), IdCheck::kForeignUnit);
  // The foreign byte is still in place: length is judged before content, and below, the message
  // kind before the unit.
  EXPECT_EQ(CheckIdResponse(id, 10), IdCheck::kTooShort);
  id[6] = 0x01;
  EXPECT_EQ(CheckIdResponse(id, sizeof id), IdCheck::kNotResponse);
}

TEST(JblProgramFile, TagsCommentsAndShortFiles) {
  Image image = DefaultImage();
  image[kName] = 'M';
  // The 100-character comment is cut to 79, leaving room for the terminating zero.
  const std::vector<uint8_t> file = WriteProgramFile(image, "eqlink28", std::string(100, 'c'));
  ASSERT_EQ(file.size(), kProgramFileSize);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data() + 24)), std::string(79, 'c'));
  Image back;
  EXPECT_TRUE(ReadProgramFile(file.data(), file.size(), "eqlink28", &back));
  EXPECT_EQ(back, image);
  EXPECT_FALSE(ReadProgramFile(file.data(), file.size(), "FDS-388", &back));
  EXPECT_FALSE(ReadProgramFile(file.data(), file.size() - 1, "eqlink28", &back));
  const std::vector<uint8_t> other = WriteProgramFile(image, "FDS-388", "");
  EXPECT_FALSE(ReadProgramFile(other.data(), other.size(), "eqlink28", &back));
}

TEST(JblNames, UnitCharacterSet) {
  uint8_t codes[8];
  ASSERT_TRUE(bss::ToDeviceName("MAIN-1", codes));
  // The unit's codes differ from ASCII: '-' becomes '=' and the padding spaces become '@', which
  // come back as trailing spaces.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(codes), 8), "MAIN=1@@");
  EXPECT_EQ(bss::FromDeviceName(codes), "MAIN-1  ");
  EXPECT_FALSE(bss::ToDeviceName("main", codes));
}

TEST(JblImage, HandlesPartnersAndLocks) {
  // Handles 0-7 are Left filters and 8-15 Right, 16-23 Left edges and 24-31 Right, so partners
  // differ by 8. Handle 26 is Right edge 2, two 5-byte records after edge 0: 50 + 2 * 5 = 60.
  EXPECT_EQ(FreqByte(0), 52 + 22);
  EXPECT_EQ(FreqByte(9), 162 + 26);
  EXPECT_EQ(FreqByte(17), 52 + 55);
  EXPECT_EQ(FreqByte(26), 162 + 60);
  EXPECT_EQ(Partner(3), 11);
  EXPECT_EQ(Partner(25), 17);
  Image image = DefaultImage();
  EXPECT_EQ(image[FreqByte(0)], 120);
  EXPECT_EQ(image[FilterByte(0, 1)], 6);
  // Handle 10 is Right filter 2, which takes its locks from entry 2; edge 16 does not look there.
  image[kBandLocks + 2] = 1;
  EXPECT_TRUE(LocksOf(image, 10).Any());
  EXPECT_FALSE(LocksOf(image, 16).Any());
  image[kCrossoverSlopeLock] = 1;
  EXPECT_TRUE(LocksOf(image, 16).slope);
  EXPECT_FALSE(LocksOf(image, 16).freq);
}
