// Codes and quantities: the conversions with their nearest-code rule, the
// steps, the reset model and the image layout.
#include <gtest/gtest.h>

#include <mm_model.h>

namespace {

// A parametric type with round limits (12 dB, 1000 ms), so the expected values can be worked out
// by hand. Tests copy it and change single fields.
mm::BlockType Parametric() {
  mm::BlockType t;
  t.name = "peq";
  t.typeChar = 'a';
  t.filterCount = 4;
  t.maximumGain = 12;
  t.maximumDelay = 1000;
  return t;
}

TEST(Conversions, CodesAndQuantities) {
  const mm::BlockType p = Parametric();
  mm::BlockType g = p;
  g.graphic = 1;
  EXPECT_DOUBLE_EQ(mm::CodeToFreq(0), 10.0);
  EXPECT_NEAR(mm::CodeToFreq(32767), 22000.0, 1e-6);
  // The codes run on a logarithmic scale from 10 to 22000 Hz: ln(100) / ln(2200) * 32767 =
  // 19606.8, and the nearest code is 19607.
  EXPECT_EQ(mm::FreqToCode(1000), 19607);
  EXPECT_NEAR(mm::CodeToFreq(19607), 1000.06, 0.01);
  EXPECT_EQ(mm::FreqToCode(5), 0);
  EXPECT_EQ(mm::FreqToCode(30000), 32767);
  EXPECT_EQ(mm::WidthToCode(0.33), 4705);

  EXPECT_DOUBLE_EQ(mm::CodeToLevel(16383, p), 0.0);
  EXPECT_DOUBLE_EQ(mm::CodeToLevel(32767, p), 12.0);
  // The bottom of the scale depends on the type: -18 dB for a parametric block, -12 dB for a
  // graphic one. Code 16383 is 0 dB here, so the cut and boost halves have different slopes.
  EXPECT_DOUBLE_EQ(mm::CodeToLevel(0, p), -18.0);
  EXPECT_DOUBLE_EQ(mm::CodeToLevel(0, g), -12.0);
  EXPECT_EQ(mm::LevelToCode(-30, p), 0);
  EXPECT_EQ(mm::LevelToCode(mm::kLowestLevel, p), 0);
  EXPECT_EQ(mm::LevelToCode(0, p), 16383);

  // One straight line from -100 to 12 dB would give about -44 dB at the middle code; the expected
  // -8 dB pins the bend in the scale.
  EXPECT_DOUBLE_EQ(mm::CodeToGain(16383, p), -8.0);
  EXPECT_DOUBLE_EQ(mm::CodeToGain(0, p), -100.0);
  EXPECT_DOUBLE_EQ(mm::CodeToGain(32767, p), 12.0);
  EXPECT_EQ(mm::GainToCode(20, p), 32767);
  EXPECT_EQ(mm::GainToCode(mm::kLowestGain, p), 0);

  // 500 of 1000 ms is 16383.5 codes, which rounds up to 16384; that code reads back as about
  // 500.015 ms, hence the tolerance.
  EXPECT_EQ(mm::DelayToCode(500, p), 16384);
  EXPECT_NEAR(mm::CodeToDelay(16384, p), 500.0, 0.02);
  mm::BlockType noDelay = p;
  noDelay.maximumDelay = 0;
  // A type without delay has a maximum of 0, and the conversion must still give code 0.
  EXPECT_EQ(mm::DelayToCode(10, noDelay), 0);

  // Every code of the ranges comes back from its own quantity.
  for (int c = 0; c <= 32767; ++c) {
    EXPECT_EQ(mm::FreqToCode(mm::CodeToFreq(c)), c);
    EXPECT_EQ(mm::LevelToCode(mm::CodeToLevel(c, p), p), c);
    EXPECT_EQ(mm::GainToCode(mm::CodeToGain(c, p), p), c);
  }
}

TEST(Conversions, Steps) {
  const mm::BlockType p = Parametric();
  // A step up from the top of the range stays there.
  EXPECT_DOUBLE_EQ(mm::SteppedFrequency(22000, true), 22000.0);
  EXPECT_NEAR(mm::SteppedFrequency(22000, false), 14405, 1.0);
  EXPECT_DOUBLE_EQ(mm::SteppedFrequency(20, false), 10.0);
  EXPECT_NEAR(mm::SteppedFrequency(20, true), 20.6689, 0.001);
  EXPECT_DOUBLE_EQ(mm::SteppedLevel(11.8, true, p), 12.0);
  EXPECT_DOUBLE_EQ(mm::SteppedWidth(0.07, false), 0.05);
  EXPECT_DOUBLE_EQ(mm::SteppedGain(11.5, true, p), 12.0);
  EXPECT_DOUBLE_EQ(mm::SteppedGain(-99.5, false, p), -100.0);
}

TEST(Model, ResetSortAndImage) {
  mm::BlockType p = Parametric();
  mm::ModelImage model;
  // Bypass gets an odd value before the reset to show that ResetModel leaves it alone.
  model.filters[0][mm::kBypass] = 7;
  mm::ResetModel(model, p);
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(mm::FilterFrequency(model, p, k), 125.0 * (1 << k), 0.1);
    EXPECT_EQ(model.filters[static_cast<size_t>(k)][mm::kWidth], 4705);
    EXPECT_EQ(model.filters[static_cast<size_t>(k)][mm::kLevel], 16383);
  }
  EXPECT_EQ(model.filters[0][mm::kBypass], 7);
  EXPECT_EQ(model.edges[5], 211);
  EXPECT_NEAR(mm::CodeToGain(model.gain, p), 0.0, 0.001);

  model.filters[0][mm::kFrequency] = 30000;
  model.filters[2][mm::kFrequency] = 100;
  // After the reset the filters stand at 125, 250, 500 and 1000 Hz. Code 30000 moves filter 0 to
  // the top and code 100 moves filter 2 to the bottom, so the order is 2, 1, 3, 0.
  EXPECT_EQ(mm::HandlesByFrequency(model, p), (std::vector<int16_t>{2, 1, 3, 0}));
  mm::BlockType g = p;
  g.graphic = 1;
  g.graphicWidth = 0.33f;
  // A graphic block takes frequency and width from its type, so filter 0 reads 16 Hz despite its
  // stored code 30000.
  EXPECT_DOUBLE_EQ(mm::FilterFrequency(model, g, 0), 16.0);
  EXPECT_FLOAT_EQ(static_cast<float>(mm::FilterWidth(model, g, 3)), 0.33f);

  model.typeChar = 'a';
  model.SetTypeName(std::string(80, 'n'));
  model.unitId = '3';
  model.gain = 0x1234;
  const auto bytes = model.Encode();
  EXPECT_EQ(bytes[0], 'a');
  // The name field is bytes 1 to 49: the 80 characters are cut to 48 and a closing zero.
  EXPECT_EQ(bytes[49], 0);
  EXPECT_EQ(bytes[50], '3');
  // Codes are stored low byte first, so 0x1234 becomes 0x34, 0x12.
  EXPECT_EQ(bytes[58], 0x34);
  EXPECT_EQ(bytes[59], 0x12);
  mm::ModelImage back;
  back.Decode(bytes.data());
  EXPECT_EQ(back.Encode(), bytes);

  auto hostile = bytes;
  // With the closing zero overwritten, Decode must still end the name at 48 characters, and it
  // must bring the code 0xFFFF down to 32767.
  hostile[49] = 'x';
  hostile[66] = hostile[67] = 0xFF;  // filter 0's frequency code
  back.Decode(hostile.data());
  EXPECT_EQ(back.TypeName().size(), 48u);
  EXPECT_EQ(back.filters[0][mm::kFrequency], 32767);
}

}  // namespace
