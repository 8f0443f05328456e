#include <gtest/gtest.h>

#include <cmath>

#include <DelayUnits.h>

namespace {

struct TextCase {
  double ms;
  bool feet;
  const char* text;
};

// The delay read-out and the Delay Found box: a peak just before zero shows
// as zero, without a sign; real negatives keep theirs.
TEST(DelayUnits, TextOfDelaysNearZero) {
  const TextCase cases[] = {
      {-0.004, false, "0.00 ms\n0.00 m"},
      {-0.0, true, "0.00 ms\n0.00 ft"},
      {0.004, false, "0.00 ms\n0.00 m"},
      {-0.006, false, "-0.01 ms\n0.00 m"},
      {-2.5, false, "-2.50 ms\n-0.86 m"},
      {12.345, true, "12.35 ms\n13.93 ft"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(DelayDistanceText(c.ms, 344.0, c.feet), c.text) << c.ms;
}

// The rounded value is what the < 0 check and the read-out see next.
TEST(DelayUnits, RoundedDelayNearZeroIsPositiveZero) {
  for (double ms : {-0.004, -0.0, -0.00499}) {
    const float rounded = RoundDelay(ms);
    EXPECT_EQ(rounded, 0.0f) << ms;
    EXPECT_FALSE(std::signbit(rounded)) << ms;
    EXPECT_EQ(DelayDistanceText(rounded, 344.0, false), "0.00 ms\n0.00 m") << ms;
  }
  EXPECT_FLOAT_EQ(RoundDelay(-0.006), -0.01f);
  EXPECT_FLOAT_EQ(RoundDelay(7.126), 7.13f);
}

}  // namespace
