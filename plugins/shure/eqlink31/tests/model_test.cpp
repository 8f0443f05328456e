// The DFR11EQ's model: defaults of both modes, the setters' limits, the
// steppers, the edges' shelf and roll-off, the panel order, the output gain
// and the image as the program file holds it.
#include <gtest/gtest.h>

#include <dfr_file.h>
#include <dfr_model.h>

#include <cmath>
#include <cstring>

namespace {

using namespace dfr;

// Gives a model with the defaults of the wanted mode. The filters are reset after the mode is set,
// because their number, frequencies and bandwidths depend on it.
Model Reset(bool graphic) {
  Model m;
  m.Reset();
  m.graphic = graphic ? 1 : 0;
  m.ResetFilters();
  return m;
}

TEST(DfrModel, DefaultsOfBothModes) {
  const Model g = Reset(true);
  EXPECT_EQ(g.count, 30);
  EXPECT_FLOAT_EQ(g.filter[27].frequency, 12500);
  for (int b = 0; b < kBands; ++b) {
    EXPECT_FLOAT_EQ(g.filter[b].bandwidth, 0.65f);
    EXPECT_FLOAT_EQ(g.filter[b].gain, 0);
  }
  // The edges use the filter fields in their own way: bandwidth holds the type, kRollOff or
  // kShelf, and for a roll-off gain holds the slope in dB per octave.
  for (int h : {kLowEdge, kHighEdge}) {
    EXPECT_EQ(g.filter[h].bandwidth, kRollOff);
    EXPECT_FLOAT_EQ(g.filter[h].gain, -12);
    EXPECT_FALSE(g.EdgeOn(h));
  }
  const Model p = Reset(false);
  const float starts[] = {25, 50, 100, 200, 400, 800, 1600, 3150, 6300, 12500};
  EXPECT_EQ(p.count, 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_FLOAT_EQ(p.filter[i].frequency, starts[i]);
    EXPECT_FLOAT_EQ(p.filter[i].bandwidth, 0.32f);
  }
  EXPECT_EQ(p.filter[kLowEdge].bandwidth, kShelf);
  EXPECT_FLOAT_EQ(p.filter[kLowEdge].gain, 0);
  EXPECT_FLOAT_EQ(p.filter[kHighEdge].frequency, 20000);
}

// One setter call on a freshly reset model. For a refused call, stored is the default that must
// still be there.
struct SetCase {
  bool graphic;
  enum { kFreq, kGain } what;
  int handle;
  double value;
  bool accepted;
  float stored;
};

TEST(DfrModel, SettersKeepTheirLimits) {
  const SetCase cases[] = {
      {true, SetCase::kFreq, 4, 90, false, 63},       {true, SetCase::kFreq, kLowEdge, 600, true, 500},
      {true, SetCase::kFreq, kLowEdge, 10, true, 25}, {true, SetCase::kFreq, kHighEdge, 900, true, 2000},
      {false, SetCase::kFreq, 2, 30000, true, 20000}, {false, SetCase::kFreq, 2, NAN, false, 100},
      {true, SetCase::kGain, 3, -20, true, -12},      {true, SetCase::kGain, 3, 9, true, 6},
      {false, SetCase::kGain, 3, -20, true, -18},     {true, SetCase::kGain, kHighEdge, 3, true, -12},
      {false, SetCase::kGain, kHighEdge, 3, true, 3}, {false, SetCase::kGain, 12, 3, false, 0},
  };
  for (const SetCase& c : cases) {
    Model m = Reset(c.graphic);
    const bool accepted = c.what == SetCase::kFreq ? m.SetFreq(c.handle, c.value) : m.SetGain(c.handle, c.value);
    EXPECT_EQ(accepted, c.accepted) << c.handle << " " << c.value;
    // Handle 12 does not exist among the ten parametric filters, so that case checks only the
    // refusal.
    if (m.Valid(c.handle)) {
      EXPECT_FLOAT_EQ(c.what == SetCase::kFreq ? m.filter[c.handle].frequency : m.filter[c.handle].gain, c.stored)
          << c.handle << " " << c.value;
    }
  }
  // The parametric edges do not cross.
  Model p = Reset(false);
  // The high edge is lowered first so that it is in the way: the low edge asks for 15000 and stops
  // at 12000.
  p.SetFreq(kHighEdge, 12000);
  p.SetFreq(kLowEdge, 15000);
  EXPECT_FLOAT_EQ(p.filter[kLowEdge].frequency, 12000);
  // A parametric roll-off keeps its slope within -24..-6.
  p.SetBandwidth(kHighEdge, kRollOff);
  p.SetGain(kHighEdge, 3);
  EXPECT_FLOAT_EQ(p.filter[kHighEdge].gain, -6);
}

TEST(DfrModel, BandwidthsAndEdgeTypes) {
  Model g = Reset(true);
  // One call changes the whole graphic set, whichever band is named, and returns 30 entries. Only
  // two widths are in use here, and 0.5 goes to 0.32 although 0.65 is nearer.
  EXPECT_EQ(g.SetBandwidth(7, 0.5).size(), 30u);
  for (int b = 0; b < kBands; ++b) EXPECT_FLOAT_EQ(g.filter[b].bandwidth, 0.32f);
  g.SetBandwidth(kLowEdge, kShelf);
  EXPECT_EQ(g.filter[kLowEdge].bandwidth, kRollOff);  // a graphic edge stays a roll-off
  // Flat keeps it too: the unit's graphic edge is only on or off, at its fixed -12 dB per octave.
  ASSERT_TRUE(g.ZeroGain(kLowEdge));
  EXPECT_EQ(g.filter[kLowEdge].bandwidth, kRollOff);
  EXPECT_FLOAT_EQ(g.filter[kLowEdge].gain, -12);

  // A shelf of +4 with a kept slope of -18 becomes that roll-off and back.
  Model p = Reset(false);
  p.filter[kLowEdge].gain = 4;
  p.filter[kLowEdge].savedSlope = -18;
  double value = 0;
  // The stepper only works out the next value; SetBandwidth then applies it. Both calls here step
  // upwards, so the step toggles between the two types instead of stopping at one.
  ASSERT_TRUE(p.SteppedBandwidth(kLowEdge, true, &value));
  p.SetBandwidth(kLowEdge, value);
  EXPECT_EQ(p.filter[kLowEdge].bandwidth, kRollOff);
  EXPECT_FLOAT_EQ(p.filter[kLowEdge].gain, -18);
  // Gain serves as shelf gain or slope by turns, so the value going out of use is saved: +4 is put
  // aside here and comes back with the shelf.
  EXPECT_FLOAT_EQ(p.filter[kLowEdge].savedShelfGain, 4);
  ASSERT_TRUE(p.SteppedBandwidth(kLowEdge, true, &value));
  p.SetBandwidth(kLowEdge, value);
  EXPECT_EQ(p.filter[kLowEdge].bandwidth, kShelf);
  EXPECT_FLOAT_EQ(p.filter[kLowEdge].gain, 4);
  // Flattening a roll-off leaves a 0 dB shelf.
  p.SetBandwidth(kLowEdge, kRollOff);
  ASSERT_TRUE(p.ZeroGain(kLowEdge));
  EXPECT_EQ(p.filter[kLowEdge].bandwidth, kShelf);
  EXPECT_FLOAT_EQ(p.filter[kLowEdge].gain, 0);
  p.SetBandwidth(3, 5);
  EXPECT_FLOAT_EQ(p.filter[3].bandwidth, 2);
}

TEST(DfrModel, Steps) {
  Model p = Reset(false);
  p.filter[2].frequency = 1000;
  double value = 0;
  ASSERT_TRUE(p.SteppedFreq(2, true, &value));
  // Steps lie at 20 x 1.033445^n, and 1000 Hz falls between n = 118 (970 Hz) and n = 119 (1003
  // Hz). Each direction goes one step past its neighbour: up to 120, down to 117.
  EXPECT_NEAR(value, 20 * std::pow(1.033445, 120), 1e-9);
  EXPECT_NEAR(value, 1036.37, 0.01);
  ASSERT_TRUE(p.SteppedFreq(2, false, &value));
  EXPECT_NEAR(value, 938.97, 0.01);
  p.filter[2].frequency = 21;
  // 21 Hz lies between n = 1 (20.67 Hz) and n = 2, so one step past the lower neighbour is n = 0,
  // exactly 20 Hz.
  ASSERT_TRUE(p.SteppedFreq(2, false, &value));
  EXPECT_DOUBLE_EQ(value, 20);
  const Model g = Reset(true);
  EXPECT_FALSE(g.SteppedFreq(2, true, &value));
  // This is only a proposal, one 6 dB slope step up from -12; the setter cases above show a
  // graphic edge held at -12.
  ASSERT_TRUE(g.SteppedGain(kLowEdge, true, &value));
  EXPECT_DOUBLE_EQ(value, -6);
  ASSERT_TRUE(g.SteppedGain(4, false, &value));
  EXPECT_DOUBLE_EQ(value, -0.5);

  Model out = Reset(true);
  out.outputGain = -12;
  // Stepping down from -12 mutes, and a further step down stays there. The step up returns to -12
  // itself, not to a value above it.
  out.StepOutputGain(false);
  EXPECT_EQ(out.OutputGain(), kMuted);
  out.StepOutputGain(false);
  EXPECT_EQ(out.OutputGain(), kMuted);
  out.StepOutputGain(true);
  EXPECT_DOUBLE_EQ(out.OutputGain(), -12);
  out.outputGain = 11.7;
  out.StepOutputGain(true);
  EXPECT_DOUBLE_EQ(out.OutputGain(), 12);
  out.SetOutputGain(kMuted);
  EXPECT_EQ(out.OutputGain(), kMuted);
  EXPECT_DOUBLE_EQ(out.outputGain, 12);  // the gain is kept under the mute

  // Scenes are typed from 1 and stored from 0, so "3" gives 2. Numbers above the range stop at 9,
  // and text without a usable number gives 0.
  const std::pair<const char*, int> scenes[] = {{"3", 2}, {"10", 9}, {"40", 9}, {"0", 0}, {"", 0}, {"x", 0}};
  for (const auto& [text, scene] : scenes) EXPECT_EQ(SceneFromText(text), scene) << text;
}

// Collects the handles in panel order, starting from -1, which stands for no selection. It ends
// when the first handle comes round again; the limit of 40 stops a ring that never closes.
std::vector<int> Walk(const Model& m, bool forward) {
  std::vector<int> order;
  for (int h = forward ? m.NextFilter(-1) : m.PrevFilter(-1), n = 0; n < 40; ++n) {
    order.push_back(h);
    h = forward ? m.NextFilter(h) : m.PrevFilter(h);
    if (h == order.front()) break;
  }
  return order;
}

TEST(DfrModel, PanelOrderThroughFiltersAndEdges) {
  Model g = Reset(true);
  std::vector<int> bands;
  for (int b = 0; b < 30; ++b) bands.push_back(b);
  // Both graphic edges are off after a reset, so the walk passes over them until highOn is set.
  EXPECT_EQ(Walk(g, true), bands);
  g.highOn = 1;
  EXPECT_EQ(Walk(g, true).back(), kHighEdge);
  const Model p = Reset(false);
  // The high edge comes before the low one after the last filter, and the backward walk is the
  // same ring reversed. It starts at filter 9, not at an edge.
  EXPECT_EQ(Walk(p, true), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 31, 30}));
  EXPECT_EQ(Walk(p, false), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 30, 31}));
  EXPECT_EQ(p.NextFilter(15), -1);
  EXPECT_EQ(p.FilterLabel(30), "Low Shelf/Roll-Off");
  EXPECT_EQ(g.FilterLabel(31), "High Roll-Off");
  EXPECT_EQ(g.FilterLabel(4), "Filter 5");

  Model sorted = Reset(false);
  sorted.filter[0].frequency = 5000;
  sorted.filter[5].frequency = 800;  // equal to filter 5's own start: the earlier handle first
  sorted.filter[4].frequency = 800;
  // The sorted order goes into handles: filter 0, now at 5000, belongs between handle 7 at 3150
  // and handle 8 at 6300.
  sorted.SortByFreq();
  EXPECT_EQ(std::vector<int>(sorted.handles.begin(), sorted.handles.begin() + 10),
            (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 8, 9}));
}

TEST(DfrProgramFile, ImageRoundTripsAndIsChecked) {
  Model m = Reset(false);
  m.SetHeader("Vocal mic");
  m.filter[3].gain = -4.5f;
  m.threshold = -12;
  m.delaySamples = 480;
  const std::vector<uint8_t> bytes = m.Encode();
  ASSERT_EQ(bytes.size(), kImageSize);
  EXPECT_EQ(std::memcmp(bytes.data(), "TEQP", 4), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 4), "DFR11EQ");
  // Starts at -1 so that the 0 of parametric mode can only come from the image.
  int32_t mode = -1;
  std::memcpy(&mode, bytes.data() + 904, 4);
  EXPECT_EQ(mode, 0);
  Model back = Reset(false);
  ASSERT_TRUE(back.Decode(bytes.data(), bytes.size()));
  const std::vector<uint8_t> again = back.Encode();
  // Comparing the encoded bytes covers every field the image holds, and the assert stops at the
  // first byte that differs.
  for (size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(again[i], bytes[i]) << "byte " << i;
  EXPECT_EQ(back.Comment(), "Vocal mic");

  // A file without the limiter section keeps the current limiter.
  Model older = Reset(false);
  older.threshold = 5;
  ASSERT_TRUE(older.Decode(bytes.data(), kImageSizeWithoutLimiter));
  EXPECT_DOUBLE_EQ(older.threshold, 5);
  EXPECT_FLOAT_EQ(older.filter[3].gain, -4.5f);
  EXPECT_FALSE(older.Decode(bytes.data(), kImageSizeWithoutLimiter - 1));

  // Values no file of the plug-in holds are kept within the model's ranges.
  std::vector<uint8_t> hostile = bytes;
  const float huge = 1e30f, nan = NAN;
  // The first filter's record starts at byte 104, with its frequency at +0, its gain at +8 and its
  // handle at +12.
  std::memcpy(hostile.data() + 104, &huge, 4);
  std::memcpy(hostile.data() + 104 + 8, &nan, 4);
  const int16_t handle = 999;
  std::memcpy(hostile.data() + 104 + 12, &handle, 2);
  ASSERT_TRUE(back.Decode(hostile.data(), hostile.size()));
  // Decoding holds a frequency to 24000, a wider limit than the 20000 that SetFreq applied above.
  // NaN has no nearest limit, so the gain becomes 0, and the handle is put back to the filter's
  // own index.
  EXPECT_FLOAT_EQ(back.filter[0].frequency, 24000);
  EXPECT_FLOAT_EQ(back.filter[0].gain, 0);
  EXPECT_EQ(back.filter[0].handle, 0);

  // The flag is the mode the caller wants, true for graphic, so the same parametric image passes
  // once and is refused once.
  EXPECT_EQ(CheckProgramFile(bytes, false), FileCheck::kOk);
  EXPECT_EQ(CheckProgramFile(bytes, true), FileCheck::kOtherMode);
  EXPECT_EQ(CheckProgramFile(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 900), false), FileCheck::kTooShort);
  std::vector<uint8_t> foreign = bytes;
  // Eight bytes cover the old name and its terminator. Clearing byte 24 empties the comment, which
  // gives the <No Comment> below.
  std::memcpy(foreign.data() + 4, "XYZ\0\0\0\0", 8);
  foreign[24] = 0;
  EXPECT_EQ(CheckProgramFile(foreign, false), FileCheck::kForeign);

  EXPECT_EQ(PreviewLine(bytes.data(), bytes.size()), "DFR11EQ, Parametric, <Vocal mic>");
  // The first 104 bytes end before the filters and the mode at byte 904, yet they are enough for a
  // preview without a mode.
  EXPECT_EQ(PreviewLine(foreign.data(), 104), "XYZ, <No Comment>");
  // Damages the leading TEQP mark, without which there is no preview text.
  foreign[0] = 'X';
  EXPECT_EQ(PreviewLine(foreign.data(), foreign.size()), "");
}

}  // namespace
