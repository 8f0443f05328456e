// The value tables, the model's defaults and records, the filter
// coefficients and the EQ program file.
#include <gtest/gtest.h>

#include <cstring>

#include "biamp_coefficients.h"
#include "biamp_file.h"
#include "biamp_model.h"
#include "biamp_tables.h"

using namespace biamp;

TEST(BiampTables, FrequencyReadingsAndNearestCodes) {
  // Codes run 48 to the octave with 288 at 1 kHz. Code 496 is 208 codes higher, or 4.33 octaves,
  // and 1000 x 2^4.33 gives 20159.
  EXPECT_FLOAT_EQ(FrequencyOfCode(288), 1000.0f);
  EXPECT_FLOAT_EQ(FrequencyOfCode(16), 19.7f);
  EXPECT_FLOAT_EQ(FrequencyOfCode(496), 20159.0f);
  EXPECT_FLOAT_EQ(FrequencyOfCode(30), 24.1f);
  // The codes whose readings lie one step below the rule.
  EXPECT_FLOAT_EQ(FrequencyOfCode(93), 59.8f);
  // Code 357 is 69/48 octave above 1 kHz, about 2708.5 Hz, and the unit shows 2708 rather than
  // 2709.
  EXPECT_FLOAT_EQ(FrequencyOfCode(357), 2708.0f);
  EXPECT_FLOAT_EQ(FrequencyOfCode(491), 18754.0f);
  EXPECT_FLOAT_EQ(FrequencyOfCode(3), 19.7f);  // below the range reads as its end
  // Frequencies outside the range are held to its end codes, so 0 Hz and 30 kHz still give codes
  // that can be sent.
  EXPECT_EQ(FrequencyToCode(0), 16);
  EXPECT_EQ(FrequencyToCode(30000), 496);
  EXPECT_EQ(FrequencyToCode(1000), 288);
  // One of the exceptional readings must find its own code again, otherwise a value read from the
  // unit would shift when written back.
  EXPECT_EQ(FrequencyToCode(2708), 357);
}

TEST(BiampTables, BandwidthGainAndOtherCodes) {
  // Bandwidth codes count 1/48 octave: code 1 is 0.021 octave and code 192 is 192/48 = 4. Code 0
  // reads like code 1, the lowest code.
  EXPECT_FLOAT_EQ(BandwidthOfCode(1), 0.021f);
  EXPECT_FLOAT_EQ(BandwidthOfCode(0), 0.021f);
  EXPECT_FLOAT_EQ(BandwidthOfCode(192), 4.0f);
  EXPECT_EQ(BandwidthToCode(0.001f), 1);
  EXPECT_EQ(BandwidthToCode(1.0f), 48);
  // 1.03 octaves is 49.44 codes, and 50 is nearer than 48.
  EXPECT_EQ(BandwidthToCode(1.03f), 50);  // only even codes above 2
  EXPECT_EQ(BandwidthToCode(9.0f), 192);

  // Gain codes are even and a pair is worth 0.25 dB, so 48 means 6 dB. The limits depend on the
  // filter type: a request of 10 dB stops at 6 dB for a parametric filter but at 9 dB (72) for a
  // graphic band. Cuts stop at -27 dB (-216) for both, while the CD horn runs from 0 to 18 dB
  // (144) and turns a cut into 0.
  struct GainCase {
    float db;
    int type, code;
  } gains[] = {{10, kParametric, 48},  {10, kGraphicBand, 72}, {-40, kParametric, -216}, {-40, kGraphicBand, -216},
               {-3, kCdHornFilter, 0}, {0.3f, kLowShelf, 2},   {-0.3f, kParametric, -2}, {25, kCdHornFilter, 144}};
  for (const GainCase& c : gains) EXPECT_EQ(GainToCode(c.db, c.type), c.code) << c.db << " dB, type " << c.type;
  EXPECT_FLOAT_EQ(GainOfCode(-3), -0.25f);  // the half code truncates toward zero
  EXPECT_FLOAT_EQ(GainOfCode(48), 6.0f);

  // Input gain codes count down from +20 dB: 10 dB is code 10, and 25 dB is held to code 0. A
  // negative code also reads as +20 dB.
  EXPECT_EQ(InputGainToCode(10), 10);
  EXPECT_EQ(InputGainToCode(25), 0);
  EXPECT_FLOAT_EQ(InputGainOfCode(-4), 20.0f);
  // The output scale is not linear: codes 3 and 26 are 23 apart but span 31 dB, so a code cannot
  // be worked out from one fixed step.
  EXPECT_FLOAT_EQ(OutputGainOfCode(3), -36.0f);
  EXPECT_EQ(OutputGainToCode(-50), 1);
  EXPECT_EQ(OutputGainToCode(-5), 26);
  EXPECT_EQ(ThresholdToCode(-20), 44);
  EXPECT_FLOAT_EQ(ThresholdOfCode(2), 18.0f);
  // Off has a code of its own. A request of -41 dB still gets kMatrixTop, while -100 dB switches
  // the path off.
  EXPECT_EQ(MatrixGainToCode(-100), kMatrixOff);
  EXPECT_EQ(MatrixGainToCode(-41), kMatrixTop);
  EXPECT_EQ(DelayToCode(2500), kDelayTop);
  // The delay in milliseconds is (code + 64) / 48, so the highest code, 65215, gives 65279 / 48 =
  // 1359.98. In the other direction 10 ms is 480 - 64 = 416, and 0 ms is held to code 0 instead of
  // going negative.
  EXPECT_NEAR(DelayOfCode(kDelayTop), 1359.98, 0.005);
  EXPECT_EQ(DelayToCode(0), 0);
  EXPECT_EQ(DelayToCode(10), 416);
}

TEST(BiampModel, DefaultsAndRecordLayout) {
  Model m;
  m.Reset(2);
  const ChannelRecord& c0 = m.channel[0];
  EXPECT_EQ(c0.filters[kHighPass].type, kHighPassFilter);
  EXPECT_EQ(c0.filters[kHighPass].freq, 30);
  // The crossover default depends on the channel: channel 0 takes the high side and channel 1 the
  // low side.
  EXPECT_EQ(c0.filters[kCrossover].type, kCrossoverHigh);
  EXPECT_EQ(m.channel[1].filters[kCrossover].type, kCrossoverLow);
  EXPECT_EQ(c0.filters[kCdHorn].type, kCdHornFilter);
  EXPECT_EQ(m.channel[1].matrixGain[0], kMatrixOff);
  EXPECT_EQ(c0.DynamicsFlagsFromFields(), 0x80);
  Model one;
  one.Reset(0);
  EXPECT_EQ(one.channel[0].filters[kCdHorn].type, kParametric);  // an EQ slot on a one-output unit

  ChannelRecord r = m.channel[1];
  r.filterCount = 3;
  // The members run type, shape, order, bandwidth, gain, frequency and a final flag. The gain is
  // negative on purpose, to exercise the sign in the encoded bytes.
  r.filters[2] = {kLowShelf, 0, 0, 12, -40, 100, 0};
  r.delay = 65215;
  r.matrixInvert[3] = 1;
  uint8_t bytes[kChannelRecordSize];
  EncodeChannel(r, bytes);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[4], 3);
  EXPECT_EQ(bytes[8 + 16 * 2], kLowShelf);
  // -40 is sign-extended, so the upper byte is 0xFF, which is -1 as a signed byte.
  EXPECT_EQ(static_cast<int8_t>(bytes[8 + 16 * 2 + 7]), -1);  // gain -40 little-endian
  // 65215 is 0xFEBF, above the signed 16-bit range, so the two bytes have to be joined as an
  // unsigned value.
  EXPECT_EQ(bytes[656] | (bytes[657] << 8), 65215);
  EXPECT_EQ(bytes[705 + 3], 1);
  EXPECT_EQ(DecodeChannel(bytes), r);
}

TEST(BiampCoefficients, BellShelvesAndEdgesMatchTheirDesign) {
  // 1 kHz, +6 dB, one octave.
  const WireCoefficients bell = ComputeBiquad((1u << 16) | 1, (48u << 8) | 0, (48u << 16) | 288);
  // On the wire 1.0 is 0x400000, or 4194304. With that, b0 + b1 + b2 = 69475 and 1.0 + a1 + a2 =
  // 69474, so the bell passes DC unchanged, as a peaking filter should.
  EXPECT_EQ(bell.a2, 3928237);
  EXPECT_EQ(bell.a1, -8053067);
  EXPECT_EQ(bell.b1, -8058325);
  EXPECT_EQ(bell.b2, 3798463);
  EXPECT_EQ(bell.b0, 4329337);
  const Section b = BellSection(1, kSampleRate, 1000, 6);
  EXPECT_NEAR(SectionGainDb(b, 1000), 6.0, 1e-3);
  // 0.001 Hz is close enough to DC to show that the boost stays around the centre frequency.
  EXPECT_NEAR(SectionGainDb(b, 0.001), 0.0, 1e-3);

  // 0x12 packs the shape in the upper four bits and the order in the lower four: Butterworth,
  // order 2. The section code is the record index plus one.
  const Section low = DesignSection(kLowPassFilter, 0x12, kLowPass + 1, 0, 0, 1000);
  EXPECT_NEAR(low.b0, 0.003916, 1e-6);
  EXPECT_NEAR(low.a1, -1.815341, 1e-6);
  EXPECT_NEAR(low.a2, 0.831006, 1e-6);
  // A Butterworth response at its corner is 1/sqrt(2), which is -3.01 dB.
  EXPECT_NEAR(SectionGainDb(low, 1000), -3.01, 0.01);
  const Section second = DesignSection(kLowPassFilter, 0x12, kLowPass + 2, 0, 0, 1000);
  // Order 2 fits into one biquad, so the second section must pass the signal unchanged.
  EXPECT_EQ(second.b0, 1.0);
  EXPECT_EQ(second.a1, 0.0);
  const Section high = DesignSection(kHighPassFilter, 0x12, kHighPass + 1, 0, 0, 1000);
  EXPECT_NEAR(high.b0, 0.911587, 1e-6);
  EXPECT_NEAR(high.b1, -1.823173, 1e-6);
  // Low-pass and high-pass with the same corner share their poles, hence the same a1 as above.
  EXPECT_NEAR(high.a1, -1.815341, 1e-6);

  // Linkwitz-Riley order 4 sends the same section for both records.
  const Section lr1 = DesignSection(kCrossoverHigh, 0x24, kCrossover + 1, 0, 0, 1000);
  const Section lr2 = DesignSection(kCrossoverHigh, 0x24, kCrossover + 2, 0, 0, 1000);
  // A fourth-order Linkwitz-Riley response is a second-order Butterworth applied twice, so the two
  // biquads are equal.
  EXPECT_EQ(lr1.b0, lr2.b0);
  EXPECT_EQ(lr1.a2, lr2.a2);
  EXPECT_EQ(DesignSection(kCrossoverLow, 0x20, kCrossover + 1, 0, 0, 1000).b1, 0.0);  // order 0 is flat

  const Section ls = ShelfSection(6, kSampleRate, 1000, true);
  EXPECT_NEAR(ls.b0, 1.045316, 1e-6);
  EXPECT_NEAR(ls.b1, -0.868582, 1e-6);
  EXPECT_NEAR(ls.a1, -0.911423, 1e-6);
  // By hand: (1.045316 - 0.868582) / (1 - 0.911423) = 1.995, which is 6 dB. At the corner
  // frequency the shelf has reached half its gain in dB.
  EXPECT_NEAR(SectionGainDb(ls, 0.001), 6.0, 1e-3);
  EXPECT_NEAR(SectionGainDb(ls, 1000), 3.0, 0.01);
  const Section hs = ShelfSection(6, kSampleRate, 1000, false);
  EXPECT_NEAR(hs.b0, 1.908565, 1e-6);
  EXPECT_NEAR(hs.a1, -0.830525, 1e-6);

  // A flat CD horn goes out at half scale.
  const WireCoefficients horn = ComputeBiquad((9u << 16) | 31, 48u << 8, 496);
  EXPECT_EQ(horn.b0, 0x200000);
  EXPECT_EQ(horn.a1, 0);
}

TEST(BiampFile, RoundTripAndRefusals) {
  Model m;
  m.Reset(2);
  m.channel[0].filterCount = 2;
  m.channel[0].filters[1] = {kHighShelf, 0, 0, 48, 24, 400, 0};
  m.channel[1].outputGain = 12;
  std::vector<uint8_t> file = WriteBiampFile(m, "Room A");
  ASSERT_EQ(file.size(), kFileSize);
  EXPECT_EQ(std::memcmp(file.data(), "TEQPBiamp", 9), 0);
  Model back;
  std::string comment;
  ASSERT_TRUE(ReadBiampFile(file.data(), file.size(), 2, &back, &comment));
  EXPECT_EQ(back, m);
  EXPECT_EQ(comment, "Room A");

  std::vector<uint8_t> other = file;
  // Seven bytes include the terminator, so the name after the four-letter tag becomes a longer one
  // and the file is refused.
  std::memcpy(other.data() + 4, "Biamp2", 7);
  EXPECT_FALSE(ReadBiampFile(other.data(), other.size(), 2, &back, &comment));
  EXPECT_FALSE(ReadBiampFile(file.data(), file.size() - 1, 2, &back, &comment));
  std::vector<uint8_t> tooMany = file;
  // The channel records follow a 104-byte header at 712 bytes each, and byte 4 of a record is its
  // filter count. This sets the count of channel 1 to 29, one more than the 28 a two-output unit
  // allows, while a one-output unit accepts it.
  tooMany[104 + 712 + 4] = 29;  // more filters than a two-output unit holds
  EXPECT_FALSE(ReadBiampFile(tooMany.data(), tooMany.size(), 2, &back, &comment));
  EXPECT_TRUE(ReadBiampFile(tooMany.data(), tooMany.size(), 0, &back, &comment));
  std::vector<uint8_t> swapped = file;
  swapped[104] = 7;  // a stray channel number is put right
  ASSERT_TRUE(ReadBiampFile(swapped.data(), swapped.size(), 2, &back, &comment));
  // The reader numbers the channels by their position in the file, so the stored 7 does not
  // survive.
  EXPECT_EQ(back.channel[0].channel, 0u);
}
