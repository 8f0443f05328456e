// Typed values to table indices and back to the texts the panels show.
#include <gtest/gtest.h>

#include "dbx_tables.h"

using namespace dbx;

TEST(DbxTables, TypedValuesSnapToTheNearestEntryHalfWayUp) {
  const struct {
    const Table* table;
    float value;
    int index;
  } cases[] = {
      {&kFrequencyTable, 1000, 68}, {&kFrequencyTable, 1029, 68}, {&kFrequencyTable, 1030, 69},
      {&kFrequencyTable, 1090, 70}, {&kFrequencyTable, 5, 0},     {&kFrequencyTable, 30000, 120},
      {&kGainTable, 12.3f, 48},     {&kGainTable, -0.25f, 24},    {&kLevelTable, -70, 1},
      {&kPeakstopTable, 2, 1},      {&kPeakstopTable, 1, 1},      {&kHighPassTable, 10, 1},
      {&kQTable, 1.414f, 8},        {&kOutputLevelTable, 10.0f, 217},
  };
  // Values beyond a table's end take the end entry: 30000 gives 120, which is 20000. The border
  // between entries 68 and 69 lies between 1029 and 1030. The low values tried on the level,
  // peakstop and high-pass tables stop at entry 1, not 0.
  for (const auto& c : cases) EXPECT_EQ(NearestIndex(*c.table, c.value), c.index) << c.value;
  EXPECT_EQ(kFrequencyTable.count, 121);
  EXPECT_FLOAT_EQ(kFrequencyTable.At(1), 21.2f);
  EXPECT_FLOAT_EQ(kFrequencyTable.At(120), 20000.0f);
  EXPECT_FLOAT_EQ(kHighPassTable.At(37), 118.0f);
  EXPECT_FLOAT_EQ(kOutputLevelTable.At(18), -9.9f);
}

TEST(DbxTables, BandwidthRulesFollowGainAndQMode) {
  EXPECT_EQ(Format("%.2f", ConstantQBandwidth(kQTable.At(10), 0.0)), "0.38");
  // The same Q entry as above: in this mode 12 dB of gain widens the band from 0.38 to 0.54.
  EXPECT_EQ(Format("%.2f", ConstantQBandwidth(kQTable.At(10), 12.0)), "0.54");
  EXPECT_EQ(Format("%.2f", AdaptiveQBandwidth(1.22)), "1.15");
  // One octave gives sqrt(2) / (2 - 1) = 1.41421, so the comparison needs a tolerance.
  EXPECT_NEAR(AdaptiveQFromBandwidth(1.0), 1.414, 0.001);
  EXPECT_EQ(SlopeText(4.5f), "4.5");
  EXPECT_EQ(SlopeText(6.0f), "6");
  EXPECT_EQ(FrequencyText(31.5f), "31.5");
  EXPECT_EQ(FrequencyText(1000.0f), "1000");
}

TEST(DbxTables, DelaysAndEdgeSlopesFromText) {
  EXPECT_EQ(DelayCountFromText("10", 48, 32767), 480);
  EXPECT_EQ(DelayText(480, 48), "10.00");
  // 2000 * 96 = 192000 is cut to the limit in the last argument, and a negative delay becomes 0.
  EXPECT_EQ(DelayCountFromText("2000", 96, 16383), 16383);
  EXPECT_EQ(DelayCountFromText("-5", 48, 48000), 0);
  EXPECT_EQ(EdgeOrderFromText("24", 1, 3), 3);
  // The same 24 is order 3 for shape 1 but order 1 for shape 2. The last argument caps the order,
  // as 60 shows with caps of 3 and 1.
  EXPECT_EQ(EdgeOrderFromText("24", 2, 3), 1);
  EXPECT_EQ(EdgeOrderFromText("60", 2, 3), 3);
  EXPECT_EQ(EdgeOrderFromText("60", 2, 1), 1);
  EXPECT_FLOAT_EQ(EdgeSlope(1, 2), 24.0f);
}
