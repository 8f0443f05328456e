/*
 * Checks number text and axis arithmetic by running small tables of inputs against exact results.
 * The formatting and axis loops stream the inputs, so a failing row can be told from the rest.
 * Helpers that write their answer over their arguments are given copies or local variables.
 */
#include <cmath>

#include "chart_fixture.h"

#include <readout_number.h>

namespace charttest {
namespace {

using NumberFormatTest = ChartTest;

TEST_F(NumberFormatTest, FormatsLikeTheWindowsRuntime) {
  // Rounding can carry into the exponent: 9.999 at precision 2 becomes 10.00, so format 1 writes
  // 1.00x101. Format 4 drops trailing zeros and pads the exponent to two digits; format 3 does
  // neither.
  struct { double v; int precision, format; const char* text; } cases[] = {
      {1234.5, 2, 1, "1.23x103"}, {0.00125, 2, 3, "1.25e-3"}, {12, 4, 4, "12"},
      {0, 3, 0, "0"},             {0, 3, 1, "0"},             {0, 3, 4, "0"},
      {100000, 2, 4, "1e+05"},    {1.5e-7, 3, 4, "1.5e-07"},  {1e100, 3, 4, "1e+100"},
      {0.5, 4, 4, "0.5"},         {-2.25, 2, 0, "-2.25"},     {3.14159, 2, 2, "3.14"},
      {0.05, 2, 0, "0.05"},       {42, 0, 0, "42"},           {-0.001, 0, 0, "0."},
      {250, 2, 3, "2.50e+2"},     {9.999, 2, 1, "1.00x101"},  {-1234.5, 1, 3, "-1.2e+3"},
      // a value that rounds to zero reads without a sign; one that does not keeps it
      {-0.03, 1, 0, "0.0"},       {-0.004, 2, 2, "0.00"},     {-0.05, 1, 0, "-0.1"},
      {-0.006, 2, 0, "-0.01"},    {-0.0004, 2, 3, "-4.00e-4"},
  };
  for (const auto& c : cases) EXPECT_STREQ(ftoa(c.v, c.precision, c.format), c.text) << c.v << " " << c.format;
}

// The read-outs written by a format of their own follow the same rule: zero reads without a minus.
TEST_F(NumberFormatTest, ReadoutsWriteAValueRoundingToZeroAsZero) {
  // The sign is decided after rounding. -0.05 is stored slightly beyond the tie and goes to -0.1,
  // while -1.25 is an exact tie and goes to the even digit, -1.2.
  struct { const char* format; double v; const char* text; } cases[] = {
      {"%.1f dB", -0.04, "0.0 dB"}, {"%.1f dB", -0.0, "0.0 dB"},  {"%.1f dB", -0.05, "-0.1 dB"},
      {"%+.1f", -0.04, "+0.0"},     {"%+.1f", 0.04, "+0.0"},      {"%+.1f", -1.25, "-1.2"},
      {"%.0f", -0.4, "0"},          {"Slope = %.2f dB/sec", -0.001, "Slope = 0.00 dB/sec"},
  };
  for (const auto& c : cases) EXPECT_EQ(readout::Format(c.format, c.v), c.text) << c.format << " " << c.v;
}

TEST_F(NumberFormatTest, ScaleLogPreparesRangesInPlace) {
  // The ends stay in linear units and keep their order. An end of 0.5 is raised to 1, but 2 is not
  // moved to a decade, and a range with no positive end becomes 0, 0.
  struct { double a, b, wantA, wantB; } cases[] = {
      {0.5, 20000, 1, 20000}, {20000, 0.5, 20000, 1}, {-5, 0, 0, 0}, {-10, -1, 0, 0}, {2, 50, 2, 50},
  };
  for (auto c : cases) {
    ScaleLog(&c.a, &c.b);
    EXPECT_EQ(c.a, c.wantA);
    EXPECT_EQ(c.b, c.wantB);
  }
  // Linear interpolation: 2.5 is a quarter of 0..10, so the result is 100 + 0.25 * 100 = 125.
  EXPECT_DOUBLE_EQ(Convert12(0, 10, 100, 200, 2.5), 125);
}

TEST_F(NumberFormatTest, RoundAxisWidensToWholeSteps) {
  // In mode 0 an upper end already on a step gains another one, so 100 becomes 110. At 40 pixels a
  // step of 10 would leave under 4 pixels per step, hence 50.
  struct { int mode, pixels; double min, max, wantMin, wantMax, wantStep; } cases[] = {
      {0, 400, 0, 100, 0, 110, 10},
      {0, 400, -7, -3, -8, -3, 1},   // rounded on the mirror 3..7
      {0, 40, 0, 100, 0, 150, 50},   // too dense: widened twice
      {1, 400, 0.5, 9.5, 0, 10, 1},
      {2, 400, -3, 47, -10, 60, 10},  // with margins
  };
  for (const auto& c : cases) {
    double lo = c.min, hi = c.max, step = 0;
    RoundAxis(c.mode, c.pixels, &lo, &hi, &step, 0);
    EXPECT_NEAR(lo, c.wantMin, 1e-9) << c.min << ".." << c.max;
    EXPECT_NEAR(hi, c.wantMax, 1e-9) << c.min << ".." << c.max;
    EXPECT_NEAR(step, c.wantStep, 1e-9) << c.min << ".." << c.max;
  }
  // The step starts at -1 so that a write to it would show.
  double lo = 5, hi = 5, step = -1;
  RoundAxis(0, 400, &lo, &hi, &step, 0);  // an empty range is left alone
  EXPECT_EQ(lo, 5);
  EXPECT_EQ(step, -1);
}

TEST_F(NumberFormatTest, DigitHelpersFindNumbers) {
  const char* text = "f=-12.5e3Hz";
  EXPECT_STREQ(FirstDig(text), "-12.5e3Hz");
  // The exponent letter counts as part of the number here, yet the e in "none" does not start one.
  EXPECT_STREQ(FirstNotDig(FirstDig(text)), "Hz");
  EXPECT_EQ(FirstDig("none"), nullptr);
  char s[] = "abcdef";
  StrShiftLeft(s, 2);
  EXPECT_STREQ(s, "cdef");
}

}  // namespace
}  // namespace charttest
