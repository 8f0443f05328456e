// The timed-measurement values: the ranges their rules enforce and the
// estimated size of the log.
#include "timed_values.h"

#include <gtest/gtest.h>

namespace {

TimedValues Validated(int type, int period, int duration, int countDown = 1, int timeOfDay = 0) {
  TimedValues v;
  v.type = type;
  v.period = period;
  v.duration = duration;
  v.countDown = countDown;
  v.startTimeOfDay = timeOfDay;
  ValidateTimedValues(v);
  return v;
}

TEST(TimedValues, RangesAndRounding) {
  struct Case {
    int type, period, duration, wantPeriod, wantDuration;
  } cases[] = {
      {2, 30, 600, 60, 600},      // a LEQ log's period is at least a minute
      {2, 89, 620, 60, 600},      // whole minutes: 89 s down, 10 min 20 s down
      {2, 90, 600, 120, 600},     // 90 s up
      {3, 10, 5, 10, 10},         // the duration is at least the period
      {3, 1, 8 * 86400, 1, 604800},  // at most a week
      {1, 0, 60, 1, 60},          // at least a second
      {3, 90000, 90000, 86400, 90000},  // at most a day
  };
  for (const Case& c : cases) {
    const TimedValues v = Validated(c.type, c.period, c.duration);
    EXPECT_EQ(v.period, c.wantPeriod) << c.type << " " << c.period;
    EXPECT_EQ(v.duration, c.wantDuration) << c.type << " " << c.duration;
  }
  EXPECT_EQ(Validated(1, 1, 60, -5).countDown, 0);
  EXPECT_EQ(Validated(1, 1, 60, 100000).countDown, 86400);
  EXPECT_EQ(Validated(1, 1, 60, 1, 86400).startTimeOfDay, 0);  // 11:59:59 PM plus a second
  EXPECT_EQ(Validated(1, 1, 60, 1, -1).startTimeOfDay, 86399);
}

TEST(TimedValues, EstimatedSize) {
  TimedValues spectrum;
  spectrum.type = 3;
  spectrum.resolution = 3;
  spectrum.period = 1;
  spectrum.duration = 3600;
  // 3601 rows of 36 bands: 36 * 7 + 12 = 264 bytes.
  EXPECT_EQ(EstimatedLogSize(spectrum, 8192), 3601L * 264);
  EXPECT_EQ(EstimatedSizeText(EstimatedLogSize(spectrum, 8192)), "Estimated File Size:  928 KB");
  TimedValues leq;
  leq.type = 2;
  leq.period = 60;
  leq.duration = 60;
  EXPECT_EQ(EstimatedLogSize(leq, 8192), 1024);  // 2 rows of 54 bytes, raised
  EXPECT_EQ(EstimatedSizeText(1024), "Estimated File Size:  1 KB");
  EXPECT_EQ(EstimatedSizeText(1048576), "Estimated File Size:  1024 KB");
  EXPECT_EQ(EstimatedSizeText(3 * 1048576 + 5), "Estimated File Size:  3 MB");
}

}  // namespace
