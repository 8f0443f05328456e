// Frames of the GRAPHI-Q protocol: building from the model, the checks of a
// received frame, the replies taken into a record, the receiver, mirroring
// and the diagnostic decoding.
#include <gtest/gtest.h>

#include <sabine_protocol.h>

#include <cstring>

namespace {

using namespace sabine;
using Bytes = std::vector<uint8_t>;

// Both channels start from what ResetChannel gives for their index, so a test sets only the fields
// it is about and the other bytes of a frame stay known.
SabineImage Defaults() {
  SabineImage image;
  ResetChannel(&image.channel[0], 0);
  ResetChannel(&image.channel[1], 1);
  return image;
}

// CommandData turns the model into the payload and BuildFrame wraps it. A command that CommandData
// refuses fails the test here, so refusals are tested by calling CommandData directly.
Bytes Frame(const SabineCommand& command, uint32_t unit, const SabineImage& image, int sliderRange = 0) {
  Bytes data;
  EXPECT_TRUE(CommandData(command, image, sliderRange, &data));
  return BuildFrame(command.code, unit, data);
}

TEST(SabineFrames, HeaderDeviceNumberAndCheckByte) {
  EXPECT_EQ(BuildFrame(kWhoIsThere, 0, {}), (Bytes{0x02, 0, 0, 0, 0x01, 0x01, 0x80}));
  // Unit 200 is 1 * 128 + 72, sent in 7-bit groups as 00 01 48. The check byte sums what follows
  // the start byte: 01 + 48 + 16 + 01 = 60 (hex).
  EXPECT_EQ(Frame({kGetEq, 1}, 200, Defaults()), (Bytes{0x02, 0x00, 0x01, 0x48, 0x16, 0x01, 0x60, 0x80}));
  // The largest number that three 7-bit groups can hold.
  const Bytes big = BuildFrame(kGetLastSave, (1u << 21) - 1, {});
  EXPECT_EQ(Bytes(big.begin() + 1, big.begin() + 4), (Bytes{0x7F, 0x7F, 0x7F}));
}

TEST(SabineFrames, SettingsCarryTheModelInTheirOrder) {
  SabineImage image = Defaults();
  SabineChannel& b = image.channel[1];
  b.fbx[0] = {1000, 250, 80, 'P', 0};
  b.bypass = kBypassFbx | kBypassComp;
  b.delay = 431;
  b.lowCutFreq = 80, b.lowCutSlope = 1;
  b.outputLevel = 70;

  const Bytes fbx = Frame({kSetFbx, 1}, 3, image);
  // Five bytes of start, device number and code, then the channel and 12 filters of 7 bytes (1 +
  // 84 = 85), then the check and end bytes.
  ASSERT_EQ(fbx.size(), 5u + 85 + 2);
  // The wire order is type, frequency, depth, width, unlike the struct's. 1000 = 7 * 128 + 104
  // goes out as 00 07 68 and 250 = 1 * 128 + 122 as 01 7A.
  EXPECT_EQ(Bytes(fbx.begin() + 5, fbx.begin() + 13), (Bytes{1, 'P', 0x00, 0x07, 0x68, 80, 0x01, 0x7A}));
  // The bypass bits are spread over four bytes after the channel, one flag each.
  EXPECT_EQ(Frame({kSetBypass, 1}, 3, image), BuildFrame(kSetBypass, 3, {1, 1, 0, 0, 1}));
  EXPECT_EQ(Frame({kSetDelay, 1}, 3, image), BuildFrame(kSetDelay, 3, {1, 0x00, 0x03, 0x2F}));
  EXPECT_EQ(Frame({kSetHighPass, 1}, 3, image), BuildFrame(kSetHighPass, 3, {1, 0, 0, 80, 1}));
  EXPECT_EQ(Frame({kSetLimiter, 1}, 3, image), BuildFrame(kSetLimiter, 3, {1, 0, 70, 0, 0, 1, 1, 0, 20}));
  // The slider range comes from the argument, not the image, and goes out without a channel byte.
  EXPECT_EQ(Frame({kSetSliderRange, 0}, 3, image, 1), BuildFrame(kSetSliderRange, 3, {1}));
  EXPECT_EQ(Frame({kSetEq, 0}, 3, image).size(), 5u + 32 + 2);

  Bytes name = Frame({kSetPresetName, 12, "A very long memory name"}, 3, image);
  // The name field has a fixed 14 characters: longer names are cut, shorter ones padded with
  // spaces.
  EXPECT_EQ(std::string(name.begin() + 8, name.begin() + 22), "A very long me");
  name = Frame({kSetPresetName, 12, "Short"}, 3, image);
  EXPECT_EQ(std::string(name.begin() + 8, name.begin() + 22), "Short         ");

  Bytes data;
  EXPECT_FALSE(CommandData({7, 0}, image, 0, &data));  // never sent
  EXPECT_EQ(PriorityOf(kSetEq), 1);
  EXPECT_EQ(PriorityOf(kGetEq), 0);
}

TEST(SabineFrames, ChecksOfAReceivedFrame) {
  Bytes good = BuildFrame(kAck, 3, {kSetEq});
  EXPECT_EQ(CheckFrame(good.data(), good.size()), FrameCheck::kOk);
  Bytes f = good;
  // Changing a payload byte leaves the old check byte behind, so the sum no longer matches.
  f[5] ^= 1;
  EXPECT_EQ(CheckFrame(f.data(), f.size()), FrameCheck::kBadChecksum);
  f = good;
  f[0] = 0x03;
  EXPECT_EQ(CheckFrame(f.data(), f.size()), FrameCheck::kBadStx);
  f = good;
  f.back() = 0x7F;
  EXPECT_EQ(CheckFrame(f.data(), f.size()), FrameCheck::kBadEnd);
  // Six bytes are fewer than the seven of a frame without payload, so the length decides before
  // the end byte is looked at.
  EXPECT_EQ(CheckFrame(good.data(), 6), FrameCheck::kShort);
}

TEST(SabineFrames, RepliesGoIntoTheRecordWithinRanges) {
  SabineChannel c;
  ResetChannel(&c, 0);
  Bytes eq = {0};
  for (int b = 0; b < kBands; ++b) eq.push_back(static_cast<uint8_t>(b == 17 ? 100 : 64));
  // After the bands come the low cut's frequency in three bytes and its slope, the same for the
  // high cut, four bypass flags and the slider range. The high cut's 7F 7F 7F is 2097151, far
  // above the top.
  for (uint8_t v : {0, 0, 80, 1, 0x7F, 0x7F, 0x7F, 0, 1, 0, 0, 1, 1}) eq.push_back(v);
  uint8_t range = 0;
  ASSERT_TRUE(TakeEqInfo(eq.data(), eq.size(), &c, &range));
  EXPECT_EQ(c.bands[17], 100);
  EXPECT_EQ(c.lowCutFreq, 80);
  EXPECT_EQ(c.lowCutSlope, 1);
  EXPECT_EQ(c.highCutFreq, 19800);  // the unit's value beyond the top is limited
  EXPECT_EQ(c.bypass, kBypassFbx | kBypassComp);
  EXPECT_EQ(range, 1);
  // One byte short is enough to refuse the whole reply.
  eq.pop_back();
  EXPECT_FALSE(TakeEqInfo(eq.data(), eq.size(), &c, &range));

  // Bytes 1 to 3 are the delay, 3 * 128 + 47 = 431. The reply needs all 18 bytes, so 17 are
  // refused below.
  Bytes global = {1, 0, 3, 0x2F, 60, 30, 5, 0, 70, 124, 13, 10, 2, 0, 20, 1, 3, 9};
  ASSERT_TRUE(TakeGlobalInfo(global.data(), global.size(), &c));
  EXPECT_EQ(c.delay, 431);
  EXPECT_EQ(c.outputLevel, 70);
  EXPECT_EQ(c.ratio, 13);
  EXPECT_EQ(c.fbxSensitivity, 9);
  EXPECT_FALSE(TakeGlobalInfo(global.data(), 17, &c));

  Bytes fbx = {0};
  // Seven bytes a filter in the order of the set command; 0F 50 is 15 * 128 + 80 = 2000 Hz.
  for (int i = 0; i < kFbxFilters; ++i)
    for (uint8_t v : {uint8_t(i == 0 ? 'D' : 'x'), uint8_t(0), uint8_t(0x0F), uint8_t(0x50), uint8_t(60),
                      uint8_t(0), uint8_t(5)})
      fbx.push_back(v);
  // The four bytes after the filters begin with fixedLocked and turboMode.
  for (uint8_t v : {1, 2, 0, 0}) fbx.push_back(v);
  ASSERT_TRUE(TakeFbxInfo(fbx.data(), fbx.size(), &c));
  EXPECT_EQ(c.fbx[0].type, 'D');
  EXPECT_EQ(c.fbx[1].type, 'P');  // an unknown letter
  EXPECT_EQ(c.fbx[0].frequency, 2000);
  EXPECT_EQ(c.fixedLocked, 1);
  EXPECT_EQ(c.turboMode, 2);
}

TEST(SabineFrames, PresetNamesOfAGroup) {
  char names[kMemories][kMemoryNameMax + 1] = {};
  Bytes data = {3};
  // A group reply holds 20 memories, each a byte followed by a name padded with spaces.
  for (int i = 0; i < 20; ++i) {
    data.push_back(0);
    std::string name = "Mem " + std::to_string(60 + i);
    name.resize(kMemoryNameMax, ' ');
    data.insert(data.end(), name.begin(), name.end());
  }
  int group = -1;
  ASSERT_TRUE(TakePresetNames(data.data(), data.size(), names, &group));
  // Group 3 starts at memory 3 * 20 = 60, so 59 stays empty, and the padding is stripped from the
  // stored names.
  EXPECT_EQ(group, 3);
  EXPECT_STREQ(names[60], "Mem 60");
  EXPECT_STREQ(names[66], "Mem 66");
  EXPECT_STREQ(names[59], "");
  data[0] = 4;
  ASSERT_TRUE(TakePresetNames(data.data(), data.size(), names, &group));
  data[0] = 0;
  EXPECT_FALSE(TakePresetNames(data.data(), 100, names, &group));
}

TEST(SabineFrames, HelloOnlyAtItsLength) {
  Bytes hello = BuildFrame(kIAmHere, 17, {1, 1, 0, 5, 0, 0, 9, 0, 26, 10});
  uint32_t unit = 0;
  int channels = 0;
  ASSERT_TRUE(ReadHello(hello.data(), hello.size(), &unit, &channels));
  EXPECT_EQ(unit, 17u);
  EXPECT_EQ(channels, 2);
  // BuildFrame gives this one a correct check and end byte, so its extra payload byte is the
  // reason it is refused.
  Bytes longer = BuildFrame(kIAmHere, 17, {1, 1, 0, 5, 0, 0, 9, 0, 26, 10, 0});
  EXPECT_FALSE(ReadHello(longer.data(), longer.size(), &unit, &channels));
}

TEST(SabineFrames, ReceiverEndsFramesAtTheEndByteAndDropsRunaways) {
  SabineReceiver receiver;
  Bytes frame;
  const Bytes ack = BuildFrame(kAck, 0, {kSetEq});
  Bytes got;
  for (uint8_t b : ack)
    if (receiver.Take(b, &frame)) got = frame;
  EXPECT_EQ(got, ack);
  // Without an end byte no frame is ever reported, and the receiver must discard what it gathered
  // rather than grow past its limit.
  for (size_t i = 0; i < kReceiveLimit + 10; ++i) EXPECT_FALSE(receiver.Take(0x11, &frame));
  EXPECT_LT(receiver.Collected(), kReceiveLimit);
}

TEST(SabineFrames, MirroringCopiesWhatTheCommandCarries) {
  SabineImage image = Defaults();
  image.channel[0].bands[3] = 90;
  image.channel[0].outputLevel = 50;
  image.channel[0].threshold = 10;
  EXPECT_TRUE(MirrorFields(kSetEq, image.channel[0], &image.channel[1]));
  EXPECT_EQ(image.channel[1].bands[3], 90);
  EXPECT_TRUE(MirrorFields(kSetLimiter, image.channel[0], &image.channel[1]));
  EXPECT_EQ(image.channel[1].threshold, 10);
  EXPECT_EQ(image.channel[1].outputLevel, 64);  // the level stays each channel's own
  // False means that the command has nothing to mirror: each channel keeps its own delay.
  EXPECT_FALSE(MirrorFields(kSetDelay, image.channel[0], &image.channel[1]));
  EXPECT_EQ(MirroredChannel(kSetEq, 0), 1);
  // For this command the number names a set of filters as well as a channel, so the partners are 1
  // with 2 and 3 with 4 instead of 0 with 1.
  EXPECT_EQ(MirroredChannel(kResetFilters, 4), 3);  // dynamic filters of B -> of A
  EXPECT_EQ(MirroredChannel(kResetFilters, 1), 2);
}

TEST(SabineFrames, DiagnosticDecodingNamesFieldsAndOverflow) {
  SabineImage image = Defaults();
  image.channel[1].delay = 431;
  const Bytes delay = Frame({kSetDelay, 1}, 5, image);
  const std::vector<std::string> lines = DescribeFrame(delay.data(), delay.size(), 0);
  // A value of several bytes takes one line, so the device number and the delay count once each.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[2], "\t\t(00)(00)(05)  Device Number (0x00000005)");
  EXPECT_EQ(lines[3], "\t\t(08)  Type ID (Command):  Set digital delay.");
  EXPECT_EQ(lines[4], "\t\t(01)  Channel (B)");
  EXPECT_EQ(lines[5], "\t\t(00)(03)(2f)  Delay (431)");
  EXPECT_EQ(lines[7], "\t\t(80)  ETX (0x80)");
  const Bytes cut = BuildFrame(kSetDelay, 5, {1, 0});
  // A delay frame is 5 + 4 + 2 = 11 bytes; with a payload of two it is 9, and the warning comes as
  // the last line.
  EXPECT_EQ(DescribeFrame(cut.data(), cut.size(), 0).back(), "WARNING:  Packet Overflow!  11 bytes expected, 9 received");
  const Bytes nak = BuildFrame(kNak, 5, {kSetEq});
  // The payload of a refusal is the code of the refused command, which is decoded to its name.
  EXPECT_EQ(DescribeFrame(nak.data(), nak.size(), 0)[4],
            "\t\t(0d)  Received Type ID (Command):  Set one channel EQ.");
}

}  // namespace
