// The DP2xx frames, bit packings and reply checks.
#include <gtest/gtest.h>

#include <wire.h>

#include <cstring>

using namespace dp2xx;
using Bytes = std::vector<uint8_t>;

// Builds and parses frames for three media, then checks how edges and filters are squeezed into
// seven-bit bytes and how replies reach the protocol state. BuildFrame and ParseFrame are run
// against each other as well as against literal bytes. TakeReply compares a reply with the request
// code, channel and number asked for, and changes the state only when it accepts the reply. Gains,
// counts and names are then read from that state.
TEST(Dp2xxWire, RequestFramesOnEachMedium) {
  const Bytes body = {kRequestGain, 0x02, 0};
  const Bytes rs232 = BuildFrame(kRs232, false, kTypeDP226, 1, body);
  // The third byte, 10, equals the number of bytes ahead of the checksum, and the checksum is the
  // low seven bits of their sum. 98 and 1 are the unit's type and id.
  const Bytes expected = {0xF0, 0, 10, 98, 1, 0, kMarker, 0x33, 0x02, 0x00,
                          static_cast<uint8_t>((0xF0 + 10 + 98 + 1 + kMarker + 0x33 + 2) & 0x7F)};
  EXPECT_EQ(rs232, expected);
  Bytes rs485 = BuildFrame(kRs485, false, kTypeDP226, 1, body);
  ASSERT_EQ(rs485.size(), 12u);
  // RS-485 adds a closing 0x7F to the RS-232 frame; once it is removed the two must be identical.
  EXPECT_EQ(rs485.back(), 0x7F);
  rs485.pop_back();
  EXPECT_EQ(rs485, expected);
  // The MIDI frame carries neither length nor checksum and is closed by 0xF7.
  EXPECT_EQ(BuildFrame(kMidi, false, kTypeDP226, 1, body),
            (Bytes{0xF0, 0x7F, 0x1B, 0x35, 98, 1, 0, kMarker, 0x33, 0x02, 0x00, 0xF7}));
  ParsedFrame frame;
  for (int medium : {kRs232, kRs485, kMidi}) {
    const Bytes bytes = BuildFrame(medium, true, kTypeDP224, 7, {kSendMute, 0x41, 1});
    ASSERT_TRUE(ParseFrame(medium, bytes.data(), bytes.size(), &frame)) << medium;
    EXPECT_EQ(frame.code, kSendMute);
    EXPECT_EQ(frame.id, 7);
    // The first body byte comes back as the code, so the payload holds only what followed it.
    EXPECT_EQ(frame.payload, (Bytes{0x41, 1}));
  }
}

TEST(Dp2xxWire, EdgeAndFilterPackings) {
  uint8_t a = 0, b = 0;
  EncodeEdge(0, 0, 3, &a, &b);  // index 0 travels as 255
  EXPECT_EQ(a, 0x7F);
  // 255 needs eight bits: the low seven fill the first byte, and the eighth moves to 0x08 above
  // the three shape bits.
  EXPECT_EQ(b, 0x08 | 3);
  int index = -1, shape = -1;
  DecodeEdge(0, a, b, &index, &shape);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(shape, 3);
  for (int format : {0, 1})
    for (int i : {1, 100, 129, 241}) {
      EncodeEdge(format, i, 6, &a, &b);
      DecodeEdge(format, a, b, &index, &shape);
      EXPECT_EQ(index, i) << format;
      EXPECT_EQ(shape, 6);
    }
  // 409 is 3 * 128 + 25, so two bits have to travel outside the first byte; it is tried in format
  // 1 only.
  EncodeEdge(1, 409, 5, &a, &b);
  DecodeEdge(1, a, b, &index, &shape);
  EXPECT_EQ(index, 409);

  FilterRecord filter;
  filter.gain = -255;
  filter.freq = 200;
  filter.q = 84;
  filter.bypass = 1;
  uint8_t bytes[4];
  for (int format : {0, 1}) {
    EncodeFilter(format, filter, bytes);
    FilterRecord back;
    DecodeFilter(format, bytes, &back);
    EXPECT_EQ(back.gain, -255);
    EXPECT_EQ(back.freq, 200);
    EXPECT_EQ(back.q, 84);
    EXPECT_EQ(back.bypass, 1);
  }
  EncodeFilter(0, filter, bytes);
  // Neither 405 (256 + 128 + 21) nor 199 (128 + 71) fits in seven bits, so their upper bits need
  // room in another byte, while Q 84 fits as it is.
  EXPECT_EQ(bytes[1], 0x04 | 0x08 | 0x01 | 0x02);  // |gain - 150| = 405; w = 199
  uint8_t code = 0, channel = 0;
  FilterSendAddress(17, 3, &code, &channel);  // filter 17 of output 2
  EXPECT_EQ(code, 0x09);
  EXPECT_EQ(channel, 3);
  // Up to filter 16 the code is 8 plus the filter number, here 24 = 0x18. Filter 17 starts again
  // at 8 + 1 = 0x09, and the channel byte, 3 instead of 2, tells the two apart.
  FilterSendAddress(16, 3, &code, &channel);
  EXPECT_EQ(code, 0x18);
  EXPECT_EQ(channel, 2);
}

TEST(Dp2xxWire, RepliesAreCheckedBeforeTheyCount) {
  ProtocolState state;
  state.channel.gain = 150;
  Bytes reply = BuildReply(kRs232, 98, 1, kRequestGain, {0x02, 0, 2, 1, 0x10});
  ASSERT_EQ(reply.size(), 13u);
  // In this 13-byte reply, byte 0 opens the frame, 2 holds the length, 5 the marker, 7 the channel
  // and 12 the checksum.
  struct Damage {
    size_t at;
    uint8_t value;
  } damages[] = {{12, static_cast<uint8_t>((reply[12] + 1) & 0x7F)}, {2, 13}, {5, kMarker + 1}, {0, 0xA9}, {7, 3}};
  for (const Damage& d : damages) {
    Bytes bad = reply;
    bad[d.at] = d.value;
    EXPECT_FALSE(TakeReply(kRs232, bad.data(), bad.size(), kRequestGain, 0x02, 0, &state)) << d.at;
    EXPECT_EQ(state.channel.gain, 150);
  }
  EXPECT_FALSE(TakeReply(kRs232, reply.data(), reply.size() - 1, kRequestGain, 0x02, 0, &state));
  ASSERT_TRUE(TakeReply(kRs232, reply.data(), reply.size(), kRequestGain, 0x02, 0, &state));
  // The gain arrives in two seven-bit parts, high part first: 1 * 128 + 0x10 = 0x90.
  EXPECT_EQ(state.channel.gain, 0x90);
  EXPECT_EQ(state.channel.gainForm, 2);

  const Bytes midi = BuildReply(kMidi, 98, 1, kRequestGain, {0x02, 0, 0, 1, 0x00});
  ASSERT_TRUE(TakeReply(kMidi, midi.data(), midi.size(), kRequestGain, 0x02, 0, &state));
  EXPECT_EQ(state.channel.gain, 0x80);
  EXPECT_EQ(state.channel.gainLock, 1);

  // A configuration reply numbered 0 is refused; one for another number when a number was asked too.
  Bytes config(35, 0);
  config[0] = 0;
  config[1] = 3;
  Bytes zero = BuildReply(kRs232, 98, 1, kRequestConfig, config);
  EXPECT_FALSE(TakeReply(kRs232, zero.data(), zero.size(), kRequestConfig, 0, 0, &state));
  config[0] = 2;
  Bytes two = BuildReply(kRs232, 98, 1, kRequestConfig, config);
  EXPECT_FALSE(TakeReply(kRs232, two.data(), two.size(), kRequestConfig, 1, 0, &state));
  // Asking for number 0 accepts the reply numbered 2, and the total is taken from the second byte.
  EXPECT_TRUE(TakeReply(kRs232, two.data(), two.size(), kRequestConfig, 0, 0, &state));
  EXPECT_EQ(state.config.total, 3);
}

TEST(Dp2xxWire, UnitCountsAreBoundedByTheModel) {
  ProtocolState state;
  Bytes hello(23, 0);
  hello[2] = 1;                        // code format
  // Only the ten characters are copied; the zero-filled buffer ends the name.
  std::memcpy(&hello[3], "DP226 Rack", 10);
  hello[19] = 9;                       // inputs
  hello[20] = 77;                      // outputs
  hello[21] = 40;
  hello[22] = 9;
  Bytes reply = BuildReply(kRs485, 98, 3, kRequestHello, hello);
  ASSERT_TRUE(TakeReply(kRs485, reply.data(), reply.size(), kRequestHello, 0, 0, &state));
  // Type 98 in the frame header sets the bounds, so 9 inputs become 2 and 77 outputs become 6. The
  // id, 3, comes from the header too.
  EXPECT_EQ(state.info.inputs, 2);
  EXPECT_EQ(state.info.outputs, 6);
  EXPECT_STREQ(state.info.name, "DP226 Rack");
  EXPECT_EQ(state.codeFormat, 1);
  EXPECT_EQ(state.id, 3);
  Bytes form = BuildReply(kRs232, 98, 3, kRequestForm, {0x03, 0, 0x1F, 127, 0});
  ASSERT_TRUE(TakeReply(kRs232, form.data(), form.size(), kRequestForm, 0x03, 0, &state));
  // The reply carries 0x1F (31) and 127, both above the 30 filters a channel can hold, so the
  // count must be capped.
  EXPECT_EQ(state.channel.filterCount, 30);
  EXPECT_EQ(state.channel.hasLowPass, 1);
}
