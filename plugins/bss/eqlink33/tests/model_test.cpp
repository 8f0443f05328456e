// The equalizer's value tables, filter model, messages and program file.
#include <gtest/gtest.h>

#include <eqp_header.h>

#include "filter_model.h"
#include "program_file.h"
#include "value_tables.h"
#include "varicurve_wire.h"

using namespace varicurve;

namespace {

// Each direction of the tables is checked at its edges: values below the first real step, beyond
// the last one, and exactly half-way between two entries.
TEST(VaricurveTables, ValuesBecomeTheNearestIndex) {
  struct Case {
    int (*toIndex)(float);
    float value;
    int index;
  };
  // Gain index 1 is -15 dB, so -15.25 already falls to the notch at 0, while 15.2 stops at the
  // last entry, 61. 0.25 dB lies half-way between entries 31 and 32 and goes up. Values past the
  // end of a table, such as 30000 Hz or 9 octaves, take its last index.
  const Case cases[] = {
      {GainToIndex, -20.0f, 0},  {GainToIndex, -15.25f, 0}, {GainToIndex, -15.0f, 1},   {GainToIndex, 15.2f, 61},
      {GainToIndex, 0.0f, 31},   {GainToIndex, 0.25f, 32},  {GainToIndex, kNotchValue, 0},
      {OutputGainToIndex, -12.25f, 0}, {OutputGainToIndex, -12.0f, 1}, {OutputGainToIndex, 30.0f, 49},
      {FreqToIndex, 1000.0f, 118}, {FreqToIndex, 30000.0f, 209}, {FreqToIndex, 10.0f, 0},
      {BandwidthToIndex, 0.05f, 0}, {BandwidthToIndex, 0.15f, 1}, {BandwidthToIndex, 9.0f, 19},
  };
  for (const Case& c : cases) EXPECT_EQ(c.toIndex(c.value), c.index) << c.value;
  EXPECT_NEAR(FreqOf(118), 1002.8f, 0.1f);
  EXPECT_NEAR(FreqOf(209), 20016.0f, 1.0f);
  EXPECT_EQ(GainOf(0), kNotchValue);
  EXPECT_EQ(OutputGainOf(0), kMuteValue);
}

// The sort returns handles, not positions. Mono mode ranges over all twelve records, the single
// and linked modes over six, and only the linked mode has a partner range.
TEST(VaricurveModel, ModesNameTheirFiltersAndSortThemByFrequency) {
  Model model = FreshModel();
  EXPECT_EQ(SortedByFrequency(model, FilterRange(kMono)),
            (std::vector<int16_t>{0, 6, 1, 7, 2, 8, 3, 9, 4, 10, 5, 11}));
  ResetFilters(model, kLinked);
  EXPECT_EQ(SortedByFrequency(model, LinkedRange(kLinked)), (std::vector<int16_t>{6, 7, 8, 9, 10, 11}));
  EXPECT_TRUE(SortedByFrequency(model, LinkedRange(kChannel1)).empty());
  // Frequency index 5 is now the lowest in channel 1, so handle 2 must move to the front.
  model.records[2].freq = 5;
  EXPECT_EQ(SortedByFrequency(model, FilterRange(kChannel1)).front(), 2);

  EXPECT_EQ(FilterLabel(kMono, 11), "Filter 12");
  // Numbering starts again in each channel: handle 6 is the seventh record but the first filter of
  // channel 2.
  EXPECT_EQ(FilterLabel(kChannel2, 6), "Channel 2, Filter 1");
  EXPECT_EQ(FilterLabel(kLinked, 0), "Channel 1, Filter 1");
  for (int id = 0; id < 4; ++id) EXPECT_EQ(MinorOfAccess(AccessOfMinor(id, kMono)), id);
  // An id outside 0 to 3 gives back the mode passed as the second argument.
  EXPECT_EQ(AccessOfMinor(9, kChannel2), kChannel2);
  EXPECT_STREQ(AccessModeName(kLinked), "Stereo");
  EXPECT_STREQ(AccessModeName(7), "Unknown");
}

// A linked move is all or nothing: if the partner cannot take the same step, neither record
// changes.
TEST(VaricurveModel, LinkedMovesCarryThePartnerOrNothing) {
  Model model = FreshModel();
  model.records[6].freq = 209;
  // The partner already stands at 209, the last frequency index, so a step of one from 27 to 28 is
  // refused for both.
  EXPECT_FALSE(MoveIndex(model, 0, Field::kFreq, model.records[0].freq + 1, true));
  EXPECT_EQ(model.records[0].freq, 27);
  EXPECT_EQ(model.records[6].freq, 209);
  EXPECT_TRUE(MoveIndex(model, 0, Field::kGain, 41, true));
  EXPECT_EQ(model.records[6].gain, 41);
  // Without the link flag only record 1 moves, and its partner, record 7, stays at 31, which is 0
  // dB.
  EXPECT_TRUE(MoveIndex(model, 1, Field::kGain, 20, false));
  EXPECT_EQ(model.records[7].gain, 31);
  // Valid handles end at 11 and bandwidth indexes at 19, so both calls must be refused.
  EXPECT_FALSE(MoveIndex(model, 12, Field::kGain, 20, false));
  EXPECT_FALSE(MoveIndex(model, 1, Field::kBandwidth, 20, false));
}

// Controllers 98 and 99 select the parameter, low seven bits first, and must precede the data in 6
// and 38. A wide value is split over both data controllers: 210 is 1 * 128 + 82. A narrow one
// travels in controller 6 alone, with 38 sent as zero.
TEST(VaricurveWire, NrpnWritesCarryWideFrequencyCodes) {
  using CCs = std::array<ControlChange, 4>;
  EXPECT_EQ(NrpnWrite(3, 128, true), (CCs{{{98, 3}, {99, 0}, {6, 1}, {38, 0}}}));
  EXPECT_EQ(NrpnWrite(0, 1, true), (CCs{{{98, 0}, {99, 0}, {6, 0}, {38, 1}}}));
  EXPECT_EQ(NrpnWrite(33, 210, true), (CCs{{{98, 33}, {99, 0}, {6, 1}, {38, 82}}}));
  EXPECT_EQ(NrpnWrite(130, 5, false), (CCs{{{98, 2}, {99, 1}, {6, 5}, {38, 0}}}));
}

TEST(VaricurveWire, ProgramRepliesAreCheckedAndTaken) {
  // Every filter gets different values, so swapped or shifted fields would show. The frequencies
  // exceed 127 and cannot fit in a single MIDI data byte.
  ChannelProgram sent;
  sent.program = 58;
  for (int k = 0; k < 6; ++k) {
    sent.freq[k] = static_cast<int16_t>(200 + k);
    sent.bandwidth[k] = static_cast<int16_t>(k);
    sent.gain[k] = static_cast<int16_t>(k * 10);
  }
  sent.outputGain = 49;
  sent.peakFix = true;
  std::vector<uint8_t> reply = EncodeProgramReply(0, sent, 0);
  ASSERT_EQ(reply.size(), kProgramReplyMin);
  ChannelProgram taken;
  ASSERT_EQ(DecodeProgramReply(reply.data(), reply.size(), &taken).check, ProgramCheck::kOk);
  EXPECT_EQ(taken.program, 58);
  EXPECT_EQ(taken.freq[5], 205);
  EXPECT_EQ(taken.gain[3], 30);
  EXPECT_EQ(taken.outputGain, 49);
  EXPECT_TRUE(taken.peakFix);
  EXPECT_EQ(taken.access, 0);

  EXPECT_EQ(DecodeProgramReply(reply.data(), 52, &taken).check, ProgramCheck::kTooShort);
  std::vector<uint8_t> bad = reply;
  // Only the checksum byte changes here; the settings it covers stay intact.
  bad[51] ^= 1;
  EXPECT_EQ(DecodeProgramReply(bad.data(), bad.size(), &taken).check, ProgramCheck::kBadChecksum);
  // A frequency code of 211 or an output gain of 50 lies outside the tables.
  for (size_t at : {size_t{7}, size_t{43}}) {
    bad = reply;
    bad[at] = 3;
    bad[at + 1] = at == 7 ? 13 : 3;  // 211, 51
    bad[51] = 0;
    // The checksum is the low seven bits of the sum of bytes 7 to 50. It is made right again so
    // that the reply gets past that check and fails on the range alone.
    unsigned sum = 0;
    for (size_t i = 7; i < 51; ++i) sum += bad[i];
    bad[51] = static_cast<uint8_t>(sum & 0x7F);
    EXPECT_EQ(DecodeProgramReply(bad.data(), bad.size(), &taken).check, ProgramCheck::kOutOfRange) << at;
  }
}

TEST(VaricurveFile, ProgramFilesRoundTripAndRefuseForeignOrDamagedOnes) {
  // The settings include table ends, the widest bandwidth, the notch and the mute, which must
  // survive the round trip as ordinary indexes.
  Model model = FreshModel();
  model.access = kChannel2;
  model.records[3].bandwidth = 19;
  model.records[10].gain = 0;
  model.outputGain[1] = 0;
  model.peakFix[1] = true;
  std::vector<uint8_t> bytes = EncodeProgramFile(model, "Hall", kStoreChannel2);
  ASSERT_EQ(bytes.size(), kProgramFileSize);
  EXPECT_EQ(bytes[200], kChannel2);
  EXPECT_EQ(bytes[212], 2);

  ProgramFile file;
  ASSERT_EQ(DecodeProgramFile(bytes.data(), bytes.size(), &file), FileCheck::kOk);
  EXPECT_EQ(file.kind, kStoreChannel2);
  EXPECT_EQ(file.comment, "Hall");
  EXPECT_TRUE(SameSettings(file.model, model));
  EXPECT_EQ(PreviewProgramFile(bytes.data(), bytes.size()), "Varicurve, Single Channel, <Hall>");

  // Handles in the file do not count: each record keeps its place.
  bytes[104 + 6] = 0x40;
  // The twelve records start at byte 104 and take eight bytes each, with the handle at offset 6.
  // Decoding gives record 0 its own handle, whatever the file says.
  ASSERT_EQ(DecodeProgramFile(bytes.data(), bytes.size(), &file), FileCheck::kOk);
  EXPECT_EQ(file.model.records[0].handle, 0);

  EXPECT_EQ(DecodeProgramFile(bytes.data(), kProgramFileSize - 1, &file), FileCheck::kNotOurs);
  std::vector<uint8_t> other = bytes;
  // The size is still right, so the name in the header alone makes the file foreign. The preview
  // still shows that name.
  plugin::WriteEqpHeader(other.data(), "eqlink34", "");
  EXPECT_EQ(DecodeProgramFile(other.data(), other.size(), &file), FileCheck::kNotOurs);
  EXPECT_EQ(PreviewProgramFile(other.data(), other.size()), "eqlink34, <No Comment>");
  other = bytes;
  // Byte 144 begins record 5 with its frequency, whose last valid index is 209; byte 202 below
  // holds an output gain, which ends at 49.
  other[104 + 8 * 5] = 210;  // frequency index 210
  EXPECT_EQ(DecodeProgramFile(other.data(), other.size(), &file), FileCheck::kOutOfRange);
  other = bytes;
  other[202] = 50;
  EXPECT_EQ(DecodeProgramFile(other.data(), other.size(), &file), FileCheck::kOutOfRange);

  // The model is still in channel 2 mode, so the preview's "Dual Channel" comes from the store
  // kind, not from the access mode.
  bytes = EncodeProgramFile(model, "", kStoreBoth);
  EXPECT_EQ(PreviewProgramFile(bytes.data(), bytes.size()), "Varicurve, Dual Channel, <No Comment>");
  EXPECT_EQ(PreviewProgramFile(bytes.data(), 50), "");
}

}  // namespace
