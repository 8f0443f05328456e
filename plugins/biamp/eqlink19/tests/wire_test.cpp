// The command language: pseudo-hex, command texts, filter words, reply
// checks and what replies put into the model.
#include <gtest/gtest.h>

#include "biamp_model.h"
#include "biamp_wire.h"

using namespace biamp;

namespace {

Model Defaults(int type = 2) {
  Model m;
  m.Reset(type);
  return m;
}

// The echo of a command followed by the reply data bytes (and the unexamined last character).
std::string Reply(const std::string& echo, std::initializer_list<uint8_t> data) {
  // Each data byte becomes two characters, so a reply is the echo length plus twice the data count
  // plus one.
  std::string out = echo;
  for (uint8_t b : data) PutHex(out, b);
  out += '*';
  return out;
}

}  // namespace

TEST(BiampWire, CommandTexts) {
  Model m = Defaults();
  std::string hex;
  PutHex(hex, 0xAB);
  PutHex(hex, 0x7F);
  // A digit is the character '0' plus the four-bit value, so 10 to 15 come out as ':' to '?' and
  // not as letters: 0xAB is ":;".
  EXPECT_EQ(hex, ":;7?");
  EXPECT_EQ(GetHex(":;"), 0xAB);
  // From the end backwards, a command holds '!', the unit number after an 8, 00, the message code
  // (here 71), 00 and the channel counted from 1. Values specific to the command come first: 04 is
  // record 3 as its section code, index plus one.
  EXPECT_EQ(BuildCommand(kReadFilter, 0, 3, m, 1), "000004010071008001!");
  EXPECT_EQ(BuildCommand(kSetOutputGain, 0, 0, m, 1), "1?010031008001!");
  EXPECT_EQ(BuildCommand(kMuteOff, 1, 0, m, 1), "02002<008001!");
  EXPECT_EQ(BuildVersionRequest(1), "8001/");
  m.channel[1].matrixGain[3] = 7;
  EXPECT_EQ(BuildCommand(kSetMatrixGain, 1, 3, m, 1), "075102003;008001!");
  EXPECT_EQ(BuildCommand(kReadMatrix, 0, 1, m, 2), "101003<008002!");
  m.channel[0].delay = 0x1234;
  // The delay leads the command as four digits, high byte first.
  EXPECT_EQ(BuildCommand(kSetDelay, 0, 0, m, 1).substr(0, 4), "1234");
  // A flat section and its words: record 0 at its defaults.
  EXPECT_EQ(BuildCommand(kWriteFilter, 0, 0, m, 1).substr(0, 30), "000000000000000000000000400000");
  // A reply repeats the command before its data, so the echo length in ShapeOf must match what
  // BuildCommand produces. If they differ, the data would be read from the wrong place.
  for (int id : {kWriteFilter, kReadFilter, kSetMatrixGain, kInvertOn, kReadMatrix, kSetDelay, kSetDynamics})
    EXPECT_EQ(BuildCommand(id, 0, 0, m, 1).size(), ShapeOf(id).echo) << id;
  // The dynamics byte keeps the unit's own bits and takes the bypasses.
  m.channel[0].dynamicsFlags = 0x43;
  m.channel[0].gainManagerBypass = 0;
  m.channel[0].limiterBypass = 1;
  EXPECT_EQ(BuildCommand(kSetDynamics, 0, 0, m, 1).substr(0, 2), "4;");
  // Building the command also stores the merged byte in the model: 0x43 gains the limiter bit 0x08
  // and becomes 0x4B. The model passed in is therefore changed by the call.
  EXPECT_EQ(m.channel[0].dynamicsFlags, 0x4B);
}

TEST(BiampWire, SwitchesGoOutAsTheirCurrentState) {
  Model m = Defaults();
  m.channel[1].mute = 1;
  m.channel[0].matrixInvert[2] = 1;
  // The requested id says which switch to send, and the model says which way. Channel 0 is not
  // muted, so a request for kMuteOn goes out as kMuteOff.
  EXPECT_EQ(ResolveSwitch(kMuteOn, 0, 0, m), kMuteOff);
  EXPECT_EQ(ResolveSwitch(kMuteOn, 1, 0, m), kMuteOn);
  EXPECT_EQ(ResolveSwitch(kInvertOff, 0, 2, m), kInvertOn);
  EXPECT_EQ(ResolveSwitch(kEqBypassOn, 0, 0, m), kEqBypassOff);
  // Ids that are not switches pass through unchanged.
  EXPECT_EQ(ResolveSwitch(kSetDelay, 0, 0, m), kSetDelay);
}

TEST(BiampWire, FilterWordsRoundTrip) {
  Model m = Defaults();
  ChannelRecord& r = m.channel[1];
  r.filterCount = 2;
  r.filters[0] = {kGraphicBand, 0, 0, 48, -20, 5, 0};
  r.filters[1] = {kLowShelf, 0, 0, 96, 40, 200, 0};
  r.filters[kCrossover] = {kCrossoverLow, kButterworth, 3, 48, 0, 300, 1};
  uint32_t w[3];
  PackFilter(r, kCrossover + 1, w);  // the second section describes record 38
  // The crossover owns records 38 and 39. The section code is that of the second record, 39 + 1 =
  // 40, but type, shape and order come from record 38.
  EXPECT_EQ(w[0], (6u << 16) | (0x13u << 8) | 40u);
  // The record's last flag travels in bit 23 of the second word, and nothing above that bit is
  // set.
  EXPECT_EQ(w[1] >> 23, 1u);
  PackFilter(r, 0, w);
  EXPECT_EQ(w[2] & 0xFFFF, 16u * 8);  // band 5 travels as frequency code 16 x (band + 3)

  Model back = Defaults();
  // The count has to be set first, because UnpackFilter refuses records past the end of the list
  // and does not extend it.
  back.channel[1].filterCount = 2;
  for (int i : {0, 1, kCrossover}) {
    PackFilter(r, i, w);
    ASSERT_TRUE(UnpackFilter(back.channel[1], 1, i, w[0], w[1], w[2], true)) << i;
    EXPECT_EQ(back.channel[1].filters[i], r.filters[i]) << i;
  }
  // Refused: wrong section code, a record past the list, a type that does not belong.
  PackFilter(r, 0, w);
  // The words carry section code 1 for record 0, but record 1 expects code 2.
  EXPECT_FALSE(UnpackFilter(back.channel[1], 1, 1, w[0], w[1], w[2], true));
  // Code 6 is right for record 5, but the list holds just two filters.
  EXPECT_FALSE(UnpackFilter(back.channel[1], 1, 5, 6, w[1], w[2], true));
  EXPECT_FALSE(UnpackFilter(back.channel[1], 1, kHighPass, (4u << 16) | 37, 0, 0, true));
  // A type of 0 takes the record's own type.
  ASSERT_TRUE(UnpackFilter(back.channel[1], 1, kHighPass, (0x02u << 8) | 37, 48u << 8, 100, true));
  EXPECT_EQ(back.channel[1].filters[kHighPass].type, kHighPassFilter);
  EXPECT_EQ(back.channel[1].filters[kHighPass].order, 2);
  // Butterworth normally packs as 1 in the upper four bits, as in 0x13 above. A 0 there is taken
  // as Butterworth too.
  EXPECT_EQ(back.channel[1].filters[kHighPass].shape, kButterworth);
  // On a one-output unit index 30 is an ordinary EQ record while within the list.
  Model one = Defaults(0);
  // A count of 31 makes index 30 the last record of the list.
  one.channel[0].filterCount = 31;
  ASSERT_TRUE(UnpackFilter(one.channel[0], 0, kCdHorn, (1u << 16) | 31, 48u << 8, 400, false));
  EXPECT_EQ(one.channel[0].filters[kCdHorn].freq, 400);
  // With the default, shorter list, record 30 of a one-output unit is not worth asking for. On a
  // two-output unit it is the CD horn and is read whatever the count.
  EXPECT_FALSE(FilterReadWanted(Defaults(0).channel[0], kCdHorn, false));
  EXPECT_TRUE(FilterReadWanted(Defaults().channel[0], kCdHorn, true));
}

TEST(BiampWire, ReplyChecks) {
  Model m = Defaults();
  const std::string echo = BuildCommand(kReadGains, 1, 0, m, 3);
  const std::string good = Reply(echo, {5, 0x9E});
  EXPECT_EQ(CheckReply(good.data(), good.size(), kReadGains, 1, 3), ReplyFault::kNone);
  // The length has to match exactly, so a reply cut short by one character is refused before its
  // data can be used.
  EXPECT_EQ(CheckReply(good.data(), good.size() - 1, kReadGains, 1, 3), ReplyFault::kLength);
  EXPECT_EQ(CheckReply(good.data(), good.size(), kReadGains, 1, 4), ReplyFault::kUnitId);
  EXPECT_EQ(CheckReply(good.data(), good.size(), kReadGains, 0, 3), ReplyFault::kChannel);
  std::string bad = good;
  // The echo of this command is 13 characters long. Index 12 is its '!', 8 the marker before the
  // unit number, 5 the low digit of the message code and 3 part of the byte ahead of that code.
  // Each case damages one of them in a fresh copy, so one fault cannot hide another.
  bad[12] = '?';
  EXPECT_EQ(CheckReply(bad.data(), bad.size(), kReadGains, 1, 3), ReplyFault::kNoBang);
  bad = good;
  bad[8] = '7';
  EXPECT_EQ(CheckReply(bad.data(), bad.size(), kReadGains, 1, 3), ReplyFault::kMarker);
  bad = good;
  bad[5] = '3';
  EXPECT_EQ(CheckReply(bad.data(), bad.size(), kReadGains, 1, 3), ReplyFault::kMessageId);
  bad = good;
  bad[3] = '1';
  EXPECT_EQ(CheckReply(bad.data(), bad.size(), kReadGains, 1, 3), ReplyFault::kTwoByteId);

  int type = -1;
  std::string version = Reply("8001/", {0x16, 0, 0, 0});
  ASSERT_EQ(VersionReplyType(version.data(), version.size(), &type), ReplyFault::kNone);
  // The first data byte decides the unit type. A value that matches no known type is reported as a
  // fault.
  EXPECT_EQ(type, 1);
  version = Reply("8001/", {0x42, 0, 0, 0});
  EXPECT_EQ(VersionReplyType(version.data(), version.size(), &type), ReplyFault::kUnitType);
}

TEST(BiampWire, RepliesFillTheModel) {
  Model m = Defaults();
  // ApplyReply takes the text after the echo, so the length is two characters per data byte plus
  // one: 2 x 2 + 1 = 5. The temporary string lives until the end of the statement, which keeps the
  // pointer valid during the call.
  ApplyReply(m, kReadGains, 1, 0, Reply("", {5, 0x9E}).data(), 5, 2);
  EXPECT_EQ(m.channel[1].inputGain, 5);
  // 0x9E holds two values: the top bit is the mute, and the remaining 0x1E is the output gain
  // code.
  EXPECT_EQ(m.channel[1].outputGain, 0x1E);
  EXPECT_EQ(m.channel[1].mute, 1u);
  ApplyReply(m, kReadFilterCount, 0, 0, Reply("", {0xFF}).data(), 3, 2);
  EXPECT_EQ(m.channel[0].filterCount, 28u);  // held to the unit's list
  // The top bit of the count byte is the EQ bypass. The other seven bits give 127, which is cut to
  // 28.
  EXPECT_EQ(m.channel[0].eqBypass, 1u);
  ApplyReply(m, kReadThresholds, 0, 0, Reply("", {10, 20, 30, 0, 0, 0}).data(), 13, 2);
  EXPECT_EQ(m.channel[0].leveler, 10);
  EXPECT_EQ(m.channel[0].limiter, 30);
  ApplyReply(m, kReadDynamics, 0, 0, Reply("", {0x24}).data(), 3, 2);
  EXPECT_EQ(m.channel[0].softGateBypass, 1u);
  EXPECT_EQ(m.channel[0].levelerBypass, 1u);
  EXPECT_EQ(m.channel[0].gainManagerBypass, 0u);
  ApplyReply(m, kReadDelay, 1, 0, Reply("", {1, 0xFF, 0xFF}).data(), 7, 2);
  EXPECT_EQ(m.channel[1].delayBypass, 1u);
  // The first byte is the bypass. The delay of 0xFFFF lies past the highest code and is held to
  // 65215.
  EXPECT_EQ(m.channel[1].delay, 65215u);
  // Matrix 1 of channel 0 sits at data bytes 6 and 7; of channel 1 at bytes 2 and 3.
  ApplyReply(m, kReadMatrix, 0, 1, Reply("", {0, 0, 0, 0, 0, 0, 0x85, 12}).data(), 17, 2);
  // Matrix 1 covers entries 2 and 3, and the higher entry comes first. In 0x85 the top bit is the
  // inversion and 5 the gain code.
  EXPECT_EQ(m.channel[0].matrixGain[3], 5);
  EXPECT_EQ(m.channel[0].matrixInvert[3], 1);
  EXPECT_EQ(m.channel[0].matrixGain[2], 12);
  ApplyReply(m, kReadMatrix, 1, 0, Reply("", {0, 0, 3, 0x84, 0, 0, 0, 0}).data(), 17, 2);
  EXPECT_EQ(m.channel[1].matrixGain[1], 3);
  EXPECT_EQ(m.channel[1].matrixGain[0], 4);
  EXPECT_EQ(m.channel[1].matrixInvert[0], 1);
}
