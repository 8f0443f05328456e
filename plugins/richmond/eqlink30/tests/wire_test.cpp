// Messages to and from the matrix, the request queue and the checks on the
// unit's replies.
#include <gtest/gtest.h>

#include "richmond_wire.h"

using namespace richmond;

namespace {

// With the default source 1 the message comes from the unit that Apply expects. The command sits
// at byte 7 and the data begins at byte 8; tests below change or read the head by position.
std::vector<uint8_t> UnitReply(uint8_t command, std::vector<uint8_t> data, uint8_t source = 1) {
  std::vector<uint8_t> m;
  m.reserve(8 + data.size() + 1);  // the head, the data and the end
  m = {0xF0, 0x00, 0x00, 0x40, 0x02, 0x7F, source, command};
  m.insert(m.end(), data.begin(), data.end());
  m.push_back(0xF7);
  return m;
}

// The high digit of channel tells the side and the low one the number, so 0x21 is output 1. The
// frequency travels in hundredths of a hertz as three 7-bit bytes, lowest first: 812345 becomes
// 0x39, 0x4A, 0x31.
std::vector<uint8_t> BandReply(uint8_t channel, uint8_t band, uint8_t count, int hz100, int gain10) {
  std::vector<uint8_t> d = {channel, band, count};
  d.insert(d.end(), 20, 0);
  d.push_back(kHighShelf);
  for (int i = 0; i < 3; ++i) d.push_back(static_cast<uint8_t>((hz100 >> (7 * i)) & 0x7F));
  Put14(&d, 140);
  // A negative gain is folded into 14 bits as two's complement: -45 tenths goes in as 16339, which
  // is 16384 - 45.
  Put14(&d, gain10 & 0x3FFF);
  return UnitReply(0x44, d);
}

// head is the type of the request taken to be waiting; the message is judged against it. The fixed
// 1 is the unit's id, equal to UnitReply's default source.
Reply Apply(const std::vector<uint8_t>& m, int head, RichmondModel* model, bool local = false) {
  return ApplyReply(m.data(), m.size(), head, 1, local, model);
}

}  // namespace

TEST(RichmondWire, ValuesAndCommands) {
  std::vector<uint8_t> v;
  Put28(&v, -8388607);
  EXPECT_EQ(Get28(v.data()), -8388607);
  EXPECT_EQ(v[3] & 0x08, 0x08);  // bit 27, the sign

  RichmondModel model = DefaultModel();
  model.Output(2).level = 100;
  // The request names the channel but not the value: the 100 in the expected bytes is read from
  // the model when the message is built.
  RichmondRequest level{kSetOutputLevel, 1, 2, 0, false, 0};
  EXPECT_EQ(BuildMessage(level, model, 5),
            (std::vector<uint8_t>{0xF0, 0x7F, 5, 0x02, 0x10, 0x06, 0x00, 0x03, 2, 100, 0x40, 0, 0, 0, 0, 0xF7}));
  model.Input(4).delay = MsToTimeCode(1000);
  RichmondRequest delay{kSetDelay, 1, 4, 0, true, 0};
  // The 1000 ms show up as a 1 in the third byte of the time code 0x40, 0, 1, 0, 0, which counts
  // seconds.
  EXPECT_EQ(BuildMessage(delay, model, 5),
            (std::vector<uint8_t>{0xF0, 0x7F, 5, 0x02, 0x10, 0x06, 0x00, 0x10, 4, 0x00, 0x40, 0, 1, 0, 0, 0xF7}));
  RichmondRequest query{kQueryBand, 0, 3, 2, false, 0};
  EXPECT_EQ(BuildMessage(query, model, 5),
            (std::vector<uint8_t>{0xF0, 0x00, 0x00, 0x40, 0x02, 5, 0x7F, 0x34, 0x23, 2, 0xF7}));

  // The gain goes out in tenths rounded half away from zero.
  struct Case {
    float gain;
    int tenths;
  };
  for (const Case c : {Case{-0.05f, -1}, Case{0.04f, 0}, Case{-12.3f, -123}, Case{20.0f, 200}}) {
    RichmondFilter f;
    f.gain = c.gain;
    const std::vector<uint8_t> m = BuildBandMessage(true, 0, 0, f, 1);
    ASSERT_EQ(m.size(), 39u);
    // Bit 13 is the sign of the 14-bit gain: -123 is sent as 16261, and 16261 - 16384 gives -123
    // again.
    int gain = Get14(&m[36]);
    if (gain & 0x2000) gain -= 0x4000;
    EXPECT_EQ(gain, c.tenths) << c.gain;
    EXPECT_EQ(m[31] | (m[32] << 7) | (m[33] << 14), 100000);  // 1000 Hz x 100
  }
  RichmondFilter odd;
  odd.type = 9;
  EXPECT_TRUE(BuildBandMessage(true, 0, 0, odd, 1).empty());  // nothing the unit could take
}

TEST(RichmondWire, QueueKeepsOneOfEachCommandsFirst) {
  RequestQueue q;
  ASSERT_TRUE(q.Add(kQueryBand, 0, 0, true));  // waiting at the head
  ASSERT_TRUE(q.Add(kQueryLevels, 0, 0, true));
  ASSERT_TRUE(q.Add(kSetInputMute, 3, 0, true));
  EXPECT_FALSE(q.Add(kSetInputMute, 3, 0, true));
  EXPECT_FALSE(q.Add(kQueryBand, 0, 0, true));  // equal to the head
  ASSERT_TRUE(q.Add(kSetCoefficients, 3, 1, true));
  // The two commands come out in the order they were added, ahead of both queries, which keep
  // their order too.
  std::vector<int> types;
  for (const RichmondRequest& r : q.Entries()) types.push_back(r.type);
  EXPECT_EQ(types, (std::vector<int>{kSetInputMute, kSetCoefficients, kQueryBand, kQueryLevels}));

  // A query on its way stays at the head; the command goes right behind it.
  RequestQueue sent;
  sent.Add(kQueryBand, 0, 0, true);
  sent.Add(kQueryLevels, 0, 0, true);
  // The last argument says that the head has been sent. A reply is judged against the request at
  // the head, so a command put in front of the query would make the answer miss it.
  sent.Add(kSetOutputLevel, 2, 0, false, true);
  EXPECT_EQ(sent.Entries()[0].type, kQueryBand);
  EXPECT_EQ(sent.Entries()[1].type, kSetOutputLevel);
}

TEST(RichmondWire, RepliesApplyToTheWaitingQueryOnly) {
  RichmondModel model = DefaultModel();
  const std::vector<uint8_t> band = BandReply(0x21, 1, 3, 812345, -45);
  EXPECT_EQ(Apply(band, kQueryLevels, &model), Reply::kIgnored);
  EXPECT_EQ(model.Output(1).count, 0);
  ASSERT_EQ(Apply(band, kQueryBand, &model), Reply::kComplete);
  EXPECT_EQ(model.Output(1).count, 3);
  EXPECT_EQ(model.Output(1).filters[1].type, kHighShelf);
  EXPECT_FLOAT_EQ(model.Output(1).filters[1].frequency, 8123.45f);
  EXPECT_FLOAT_EQ(model.Output(1).filters[1].gain, -4.5f);
  // Local: the count is taken, the band is not.
  ASSERT_EQ(Apply(BandReply(0x21, 1, 2, 100000, 0), kQueryBand, &model, true), Reply::kComplete);
  EXPECT_EQ(model.Output(1).count, 2);
  EXPECT_FLOAT_EQ(model.Output(1).filters[1].frequency, 8123.45f);

  // Delays: the inputs' reply leaves the query waiting, the outputs' answers it.
  std::vector<uint8_t> inputs = {0};
  for (int n = 0; n < 16; ++n) inputs.insert(inputs.end(), {0x40, 0, 1, 0, 0});
  std::vector<uint8_t> outputs = inputs;
  outputs[0] = 1;
  // Skips the side byte and the 5-byte codes of outputs 0 to 14, then takes the seconds byte of
  // output 15: index 78, where a 2 reads as 2000 ms.
  outputs[1 + 5 * 15 + 2] = 2;
  EXPECT_EQ(Apply(UnitReply(0x42, inputs), kQueryDelays, &model), Reply::kPartial);
  EXPECT_EQ(Apply(UnitReply(0x42, outputs), kQueryDelays, &model), Reply::kComplete);
  EXPECT_EQ(TimeCodeToMs(model.Input(7).delay), 1000);
  EXPECT_EQ(TimeCodeToMs(model.Output(15).delay), 2000);

  // The 16 inputs come first and the 16 outputs after them, so index 17 is output 1. A state of 1
  // is mute and 2 is solo.
  std::vector<uint8_t> states(32, 0);
  states[0] = 1;
  states[17] = 2;
  states[18] = 4;
  ASSERT_EQ(Apply(UnitReply(0x45, states), kQueryMutes, &model), Reply::kComplete);
  EXPECT_EQ(model.Input(0).mute, 1);
  EXPECT_EQ(model.Output(1).mute, 0);
  EXPECT_EQ(model.Output(1).solo, 1);
  EXPECT_EQ(model.Output(2).mute, 0);  // muted by another's solo only

  // Show Control messages from the unit answer without changing anything.
  EXPECT_EQ(Apply({0xF0, 0x7F, 0x7F, 0x02, 0x10, 0xF7}, kQueryLevels, &model), Reply::kComplete);
}

TEST(RichmondWire, MalformedRepliesAreRejected) {
  RichmondModel model = DefaultModel();
  const RichmondModel before = model;
  std::vector<uint8_t> levels = UnitReply(0x40, std::vector<uint8_t>(32, 9));
  std::vector<uint8_t> shortLevels = UnitReply(0x40, std::vector<uint8_t>(20, 9));
  std::vector<uint8_t> noStop = levels;
  noStop.back() = 0;
  std::vector<uint8_t> otherUnit = UnitReply(0x40, std::vector<uint8_t>(32, 9), 2);
  std::vector<uint8_t> otherType = levels;
  otherType[4] = 3;
  const std::vector<uint8_t> cases[] = {
      shortLevels, noStop, otherUnit, otherType, UnitReply(0x41, std::vector<uint8_t>(32, 9)),
      BandReply(0x10, 0, 1, 100000, 0),  // no such channel
      BandReply(0x01, 0, 13, 100000, 0),  // more bands than slots
      BandReply(0x01, 12, 12, 100000, 0),  // a band beyond the slots
      {0xF0, 0x7F, 0x05, 0x02, 0x10, 0xF7},  // Show Control not to all
      {0xF0, 0x43, 0xF7}, {0xF7}};
  for (const auto& m : cases) {
    // The waiting query is matched to the command at byte 7, so band replies are refused for their
    // content and not ignored as answers to another query. The size is tested first because the
    // shortest cases have no byte 7.
    EXPECT_EQ(Apply(m, m.size() > 7 && m[7] == 0x44 ? kQueryBand : kQueryLevels, &model), Reply::kRejected);
  }
  // Compared after the whole list, so a message refused halfway would show here if some of its
  // fields had already been written.
  EXPECT_TRUE(model == before);
  EXPECT_EQ(Apply(levels, kQueryLevels, &model), Reply::kComplete);
  EXPECT_EQ(model.Output(15).level, 9);
}

TEST(RichmondWire, LogNamesTheFields) {
  RichmondFilter f;
  f.gain = 6.0f;
  const std::vector<uint8_t> m = BuildBandMessage(false, 2, 0, f, 1);
  const std::string text = DumpMessage(m.data(), m.size());
  EXPECT_NE(text.find("MIDI System Exclusive.\n"), std::string::npos);
  EXPECT_NE(text.find("Set EQ Coefficients"), std::string::npos);
  EXPECT_NE(text.find("Output Channel (20-2f)"), std::string::npos);
  EXPECT_NE(text.find("Freq (1000."), std::string::npos) << text;
  // Keeps the 8-byte head and four data bytes; with the end byte added it is a closed frame whose
  // fields run out early.
  const std::vector<uint8_t> cut(m.begin(), m.begin() + 12);
  std::vector<uint8_t> truncated = cut;
  truncated.push_back(0xF7);
  EXPECT_NE(DumpMessage(truncated.data(), truncated.size()).find("Packet Overflow"), std::string::npos);
}
