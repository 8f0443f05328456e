// The NC rating and its table: the curve a spectrum exceeds, bands without
// data, and the rows the dialog shows and saves.
#include "nc_rating.h"

#include <gtest/gtest.h>

namespace {

constexpr double kNoData = 100000.0;

TEST(NcRating, HighestCurveExceededPlusTheExcess) {
  double quiet[kNcBands];
  for (int b = 0; b < kNcBands; ++b) quiet[b] = kNcCurveLevels[0][b] - 1;
  EXPECT_EQ(ncRatingOf(quiet), 0.0);
  EXPECT_EQ(ncRatingText(ncRatingOf(quiet)), "< NC-15");

  // 3 dB over NC-40 at 1 kHz, every other band below it: NC-43.
  double levels[kNcBands];
  for (int b = 0; b < kNcBands; ++b) levels[b] = kNcCurveLevels[5][b] - 2;
  levels[4] = kNcCurveLevels[5][4] + 3;
  EXPECT_DOUBLE_EQ(ncRatingOf(levels), 43.0);
  levels[4] = kNcCurveLevels[5][4] + 2.6;
  EXPECT_EQ(ncRatingText(ncRatingOf(levels)), "NC-42");  // truncated

  // A band without data takes no part.
  levels[0] = kNoData;
  EXPECT_EQ(ncRatingText(ncRatingOf(levels)), "NC-42");
  double none[kNcBands];
  for (double& l : none) l = kNoData;
  EXPECT_EQ(ncRatingOf(none), 0.0);
}

TEST(NcRating, TableRowsShowNoDataPerInput) {
  double one[kNcBands], two[kNcBands];
  for (int b = 0; b < kNcBands; ++b) {
    one[b] = 40.0 + b;
    two[b] = -3.25;
  }
  one[1] = kNoData;
  two[2] = kNoData;
  two[3] = -0.004;  // rounds to zero: no sign of its own
  const std::string rows = ncTableRows(one, two, "\r\n");
  EXPECT_EQ(rows.substr(0, 54), "63.0\t+40.00\t-3.25\r\n125.0\t***\t-3.25\r\n250.0\t+42.00\t***\r\n");
  EXPECT_EQ(rows.find("100000"), std::string::npos);
  EXPECT_NE(rows.find("8000.0\t+47.00\t-3.25\r\n"), std::string::npos);
  EXPECT_NE(rows.find("\r\n500.0\t+43.00\t+0.00\r\n"), std::string::npos) << rows;
}

}  // namespace

namespace {

TEST(NcRating, SavedFile) {
  double one[kNcBands], two[kNcBands];
  for (int b = 0; b < kNcBands; ++b) one[b] = two[b] = 30.0;
  two[7] = kNoData;
  struct tm local {};
  local.tm_year = 126;
  local.tm_mon = 5;
  local.tm_mday = 14;  // a Sunday
  local.tm_hour = 9;
  local.tm_min = 5;
  local.tm_sec = 7;
  local.tm_isdst = -1;
  const std::string text =
      ncRatingFileText(one, two, 43.7, 0.0, "Meas Sig", "Ref Sig", "Hall B", "VEL Quentro", mktime(&local));
  EXPECT_EQ(text,
            "; VEL Quentro NC Rating\n"
            "; This File Created On Sunday June 14, 2026, At 09:05:07\n;\n"
            "; Comment: Hall B\n;\n"
            "Freq(Hz)\tMeas Sig\tRef Sig\n"
            "63.0\t+30.00\t+30.00\n125.0\t+30.00\t+30.00\n250.0\t+30.00\t+30.00\n500.0\t+30.00\t+30.00\n"
            "1000.0\t+30.00\t+30.00\n2000.0\t+30.00\t+30.00\n4000.0\t+30.00\t+30.00\n8000.0\t+30.00\t***\n"
            "\n\tNC-43\t< NC-15\n");
}

}  // namespace
