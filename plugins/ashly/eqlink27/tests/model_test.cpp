// The equalizer's records, value tables, messages, program files and shelf
// curves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ashly_wire.h"
#include "channel_record.h"
#include "program_file.h"
#include "shelf_response.h"
#include "value_tables.h"

using namespace ashly;

namespace {

// The model is assigned after SetDefaults so that the defaults cannot replace it. The tests rely
// on it to choose which byte array and which message size apply.
Channel Graphic() {
  Channel c;
  c.SetDefaults();
  c.model = kModelGraphic;
  return c;
}

Channel Parametric() {
  Channel c;
  c.SetDefaults();
  c.model = kModelParametric;
  return c;
}

}  // namespace

TEST(AshlyTables, NearestIndicesTakeTheUpperOneHalfWay) {
  struct Case {
    Element element;
    float value;
    int index;
  };
  // Band gains move in 0.5 dB steps over even indices: 0.1 dB falls back to 64 (0 dB), while 0.25
  // dB lies exactly between 64 and 66 and takes 66. Values outside the range, such as -40 and 40,
  // stop at the end indices 4 and 124.
  const Case gains[] = {{Element::Band, 0.1f, 64},     {Element::Band, 0.25f, 66},   {Element::Band, -40.0f, 4},
                        {Element::Band, 40.0f, 124},   {Element::Bell, 0.0f, 40},    {Element::LowShelf, -15.0f, 0},
                        {Element::HighShelf, 0.0f, 30}};
  for (const Case& c : gains) EXPECT_EQ(GainToIndex(c.element, c.value), c.index) << c.value;
  // Bells and shelves count 24 steps to the octave, edges 12. The low shelf at 99.21 Hz is 125 *
  // 2^((56 - 64) / 24). An edge given kOff becomes index 0, which lies outside the searched range,
  // whereas 1 Hz on the low pass stops at that range's lower end, 13.
  const Case freqs[] = {{Element::HighShelf, 10079.37f, 63}, {Element::LowShelf, 99.21f, 56}, {Element::Bell, 1000, 136},
                        {Element::HighPass, 20.0f, 5},       {Element::LowPass, 20100, 124},  {Element::LowPass, kOff, 0},
                        {Element::HighPass, 1e6f, 113},      {Element::LowPass, 1.0f, 13}};
  for (const Case& c : freqs) EXPECT_EQ(FreqToIndex(c.element, c.value), c.index) << c.value;
  EXPECT_EQ(BandwidthToIndex(3.0f), 32);
  // Index 34 is one past the table and -1 one before it; both are clamped to the nearest entry
  // rather than read out of bounds.
  EXPECT_FLOAT_EQ(Bandwidth(34), 3.333f);
  EXPECT_FLOAT_EQ(Bandwidth(-1), 0.025f);
  // A very low but finite gain must not turn into -INF: -40 dB is nearer to index 6 (-29.5 dB)
  // than to kOff at index 4.
  EXPECT_EQ(PanelGainToIndex(-40.0f), 6);
  EXPECT_EQ(PanelGainToIndex(kOff), 4);
  EXPECT_EQ(PanelGainToIndex(6.0f), 124);
  // Below zero the curve is logarithmic: index 62 gives 20 * log10(29 / 30), and index 6 gives 20
  // * log10(1 / 30).
  EXPECT_NEAR(PanelGain(62), -0.294, 0.001);
  EXPECT_NEAR(PanelGain(6), -29.542, 0.001);
  EXPECT_EQ(PanelGain(4), kOff);
  EXPECT_NEAR(EdgeFreq(124), 20158.74, 0.05);
  EXPECT_NEAR(HighShelfFreq(0), 1633.92, 0.05);
}

TEST(AshlyTables, LimiterCodesAndDelay) {
  // The same code reads differently on the two models, so code 60 is 1:1 on one and 1.2:1 on the
  // other.
  EXPECT_EQ(RatioText(kModelGraphic, 68), "INF:1");
  EXPECT_EQ(RatioText(kModelGraphic, 60), "1:1");
  EXPECT_EQ(RatioText(kModelParametric, 60), "1.2:1");
  EXPECT_EQ(RatioText(kModelParametric, 63), "3:1");
  EXPECT_EQ(AttackMsToCode(0.5f), 61);
  EXPECT_EQ(AttackMsToCode(5.0f), 64);
  // Typed times stop at code 67, so 100 ms gives the longest attack, 50 ms.
  EXPECT_EQ(AttackMsToCode(100.0f), 67);
  EXPECT_EQ(ReleaseMsToCode(100.0f), 64);
  EXPECT_FLOAT_EQ(ReleaseCodeToMs(67), 1000.0f);
  EXPECT_EQ(DelayMsToSamples(1.0), 48);
  Channel g = Graphic();
  // The conversion itself does not clamp: 400 ms comes to 19200 samples, and the limit of 16383 is
  // applied by the graphic channel's SetDelay.
  g.SetDelay(static_cast<int>(DelayMsToSamples(400.0)));
  EXPECT_EQ(g.Delay(), 16383);
  Channel p = Parametric();
  // 40128 is 0x9CC0, which has both bit 7 and bit 15 set. Those two bits do not fit into seven-bit
  // data bytes and are gathered in byte 63.
  p.SetDelay(40128);
  EXPECT_EQ(p.Delay(), 40128);
  EXPECT_EQ(p.parametric[63], 0x03);  // bit 7 and bit 15
}

TEST(AshlyRecord, DefaultsAndParametricCoding) {
  Channel p = Parametric();
  EXPECT_EQ(p.FreqIndex(0), 136);
  // A bell's frequency byte holds the index halved, 136 / 2 = 68.
  EXPECT_EQ(p.parametric[0], 68);
  EXPECT_EQ(p.BandwidthIndex(11), 15);
  EXPECT_EQ(p.FreqIndex(kHighShelf), 63);
  EXPECT_EQ(p.parametric[51], 108);
  EXPECT_EQ(p.parametric[52], 0);
  EXPECT_EQ(p.FreqIndex(kLowShelf), 56);
  // An odd index shows where the lost half goes: 137 is stored as 68, with its lowest bit kept as
  // 0x40 in the following byte. Bell 3 starts at byte 12, four bytes for each bell.
  p.SetFreqIndex(3, 137);
  EXPECT_EQ(p.parametric[12], 68);
  EXPECT_EQ(p.parametric[13], 0x40);
  EXPECT_EQ(p.FreqIndex(3), 137);
  p.ToggleElementIn(8);
  p.ToggleElementIn(kLowShelf);
  EXPECT_EQ(p.parametric[66], 0x22);  // bell 8 is bit 1, the low shelf bit 5
  EXPECT_TRUE(p.ElementIn(8));
  Channel g = Graphic();
  // By default the two edges stand at the outer ends of their ranges, kHighPassLo and kLowPassHi.
  EXPECT_EQ(g.graphic[33], 5);
  EXPECT_EQ(g.graphic[34], 124);
  // The graphic model's elements end at 29, after 28 bands and two edges. Handles past the end
  // have to give None, including one with a high bit set.
  EXPECT_EQ(ElementOf(kModelGraphic, 30), Element::None);
  EXPECT_EQ(ElementOf(kModelParametric, 16), Element::None);
  EXPECT_EQ(ElementOf(kModelParametric, 0x8001), Element::None);
}

TEST(AshlyWire, MessagesCarryTheRecord) {
  EXPECT_EQ(DumpRequest(2, 5), (std::vector<uint8_t>{0xF0, 0, 1, 0x2A, 2, 0, 5, 1, 0xF7}));
  Channel g = Graphic();
  const std::vector<uint8_t> write = WriteMessage(g, 3);
  ASSERT_EQ(write.size(), kGraphicWriteSize);
  EXPECT_EQ(write[5], 0x11);
  // The record starts at byte 7 of the write message, so record byte 33, the high pass, is found
  // at 40.
  EXPECT_EQ(write[7 + 33], 5);
  EXPECT_EQ(write.back(), 0xF7);
  Channel p = Parametric();
  EXPECT_EQ(WriteMessage(p, 0).size(), kParametricWriteSize);
  const std::vector<uint8_t> store = StoreMessage(1, 2, 5);
  ASSERT_EQ(store.size(), kStoreSize);
  // Memories are counted from 1 by the caller and from 0 in the message, so memory 5 travels as 4.
  EXPECT_EQ(store[7], 4);
  // Index 34 exceeds even the table's last entry, 33, so the message has to bring it down.
  p.SetBandwidthIndex(2, 34);
  const std::vector<uint8_t> filter = FilterMessage(p, 1, 2);
  ASSERT_EQ(filter.size(), kFilterSize);
  EXPECT_EQ(filter[7], 2);
  EXPECT_EQ(filter[10], 32);  // the unit's widest bandwidth
}

TEST(AshlyWire, RepliesAreClassifiedAndTaken) {
  // A graphic reply is exactly 60 bytes long, with the record from byte 19 on. The bytes left at
  // zero do not affect the classification.
  std::vector<uint8_t> reply(60, 0);
  reply[0] = 0xF0;
  reply[1] = 0x00;
  reply[2] = 0x01;
  reply[3] = 0x2A;
  reply[4] = 1;
  reply[5] = 0x06;
  reply[8] = 1;
  // The reply has bytes 37 and 38 in the opposite order to the record, so TakeChannelReply must
  // swap them: 0x05 arrives first and ends in graphic[38].
  reply[19 + 37] = 0x05;  // switch byte comes first in the graphic reply
  reply[19 + 38] = 0x01;
  reply.back() = 0xF7;
  // One byte short, the length no longer fits the model named in byte 4, which is reported as
  // BadModel. TooSmall is for a reply as short as 5 bytes.
  EXPECT_EQ(ClassifyReply(reply.data(), 59), Reply::BadModel);
  EXPECT_EQ(ClassifyReply(reply.data(), 60), Reply::Channel);
  EXPECT_EQ(ClassifyReply(reply.data(), 5), Reply::TooSmall);
  Channel c;
  TakeChannelReply(reply.data(), reply.size(), &c);
  EXPECT_EQ(c.model, kModelGraphic);
  EXPECT_TRUE(c.mute);
  EXPECT_EQ(c.graphic[38], 0x05);
  EXPECT_EQ(c.graphic[37], 0x01);
  reply[2] = 0x02;
  EXPECT_EQ(ClassifyReply(reply.data(), reply.size()), Reply::BadId);
  reply[2] = 0x01;
  // These function bytes belong to messages sent to the unit, as 0x00 in the dump request and 0x11
  // in the write. Coming back, they are echoes and not errors.
  for (uint8_t f : {0x00, 0x03, 0x11}) {
    reply[5] = f;
    EXPECT_EQ(ClassifyReply(reply.data(), reply.size()), Reply::Echo);
  }
  reply[5] = 0x07;
  EXPECT_EQ(ClassifyReply(reply.data(), reply.size()), Reply::BadHeader);
  reply[5] = 0x06;
  // Model 2 is a known model, but 60 bytes is the graphic model's length, so the pair is refused.
  reply[4] = 2;
  EXPECT_EQ(ClassifyReply(reply.data(), reply.size()), Reply::BadModel);
}

TEST(AshlyProgramFile, RoundTripAndModelTags) {
  Channel g = Graphic();
  // A value other than the default 64 proves that the byte came from the file, since the receiving
  // channel starts with defaults too.
  g.graphic[3] = 80;
  const std::vector<uint8_t> file = WriteProgramFile(g, "Hall");
  ASSERT_EQ(file.size(), 143u);
  Channel back = Graphic();
  std::string comment;
  ASSERT_TRUE(ReadProgramFile(file.data(), file.size(), &back, &comment));
  EXPECT_EQ(back.graphic[3], 80);
  EXPECT_EQ(comment, "Hall");
  Channel p = Parametric();
  EXPECT_FALSE(ReadProgramFile(file.data(), file.size(), &p, &comment));  // tag of the other model
  const std::vector<uint8_t> pfile = WriteProgramFile(p, "");
  ASSERT_EQ(pfile.size(), 171u);
  EXPECT_FALSE(ReadProgramFile(pfile.data(), 170, &p, &comment));  // cut short
  EXPECT_TRUE(ReadProgramFile(pfile.data(), pfile.size(), &p, &comment));
  EXPECT_STREQ(ProgramKind(kModelParametric), "eqlink27 Parametric");
}

TEST(AshlyShelf, ResponsesMatchTheShelfShapes) {
  // The outer frequencies lie two decades from the 1000 Hz corner, where a shelf has practically
  // reached its flat ends; the middle one is the corner itself.
  const double hz[] = {10.0, 1000.0, 100000.0};
  double out[3] = {};
  struct Case {
    uint32_t type;
    double gain, low, mid, high;
  };
  // A nominal 6 dB is a factor of exactly 2, or 6.02 dB, and 12 dB is a factor of 4, or 12.04.
  // Cuts mirror boosts. The last row checks that zero gain leaves the curve flat.
  const Case cases[] = {{kHighShelf6, 6.0, 0.0, 2.04, 6.02},
                        {kHighShelf6, -6.0, 0.0, -2.04, -6.02},
                        {kHighShelf12, 12.0, 0.0, 2.75, 12.04},
                        {kLowShelf12, -12.0, -12.04, -2.75, 0.0},
                        {kLowShelf6, 0.0, 0.0, 0.0, 0.0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(ShelfResponse(1000.0, c.gain, c.type, 3, hz, out));
    EXPECT_NEAR(out[0], c.low, 0.01) << c.type << " " << c.gain;
    EXPECT_NEAR(out[1], c.mid, 0.01) << c.type << " " << c.gain;
    EXPECT_NEAR(out[2], c.high, 0.01) << c.type << " " << c.gain;
  }
  // A refused type must leave the caller's output as it was, which the sevens make visible.
  double untouched[3] = {7, 7, 7};
  EXPECT_FALSE(ShelfResponse(1000.0, 6.0, 0x10000, 3, hz, untouched));
  EXPECT_FALSE(ShelfResponse(1000.0, 6.0, 0x80040001u, 3, hz, untouched));
  EXPECT_EQ(untouched[0], 7);
}
