// The wait for what a test needs to see: it ends as soon as that holds, gives up only at its limit, and its
// limit for what must happen grows with KA_TEST_TIME_SCALE as CTest's time limits do.
#include <katesting/scoped_env.h>
#include <katesting/wait.h>

#include <gtest/gtest.h>

#include <chrono>

namespace {

TEST(Wait, EndsAsSoonAsItsConditionHolds) {
  int looks = 0, between = 0;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(katesting::WaitUntil([&] { return ++looks == 3; }, [&] { ++between; }));
  EXPECT_EQ(looks, 3);
  EXPECT_EQ(between, 3) << "what the caller does meanwhile runs before each look";
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(katesting::WaitLimitMs() / 2));
}

TEST(Wait, GivesUpAtItsLimitAndSaysSo) {
  int looks = 0;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(katesting::WaitUntil([&] { return ++looks < 0; }, {}, 60));
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(60));
  EXPECT_GE(looks, 2) << "looked again at the limit";
}

TEST(Wait, TheLimitOfWhatMustHappenIsScaledAsTheTimeLimits) {
  const struct {
    const char *scale;
    int limitMs;
  } cases[] = {{nullptr, 60000}, {"", 60000}, {"2", 120000}, {"1.5", 90000}, {"0.5", 30000},
               {"0", 60000},     {"-3", 60000}, {"3x", 60000}, {"many", 60000}, {"1e9", 60000}};
  for (const auto &c : cases) {
    katesting::ScopedEnv scale("KA_TEST_TIME_SCALE", c.scale);
    EXPECT_EQ(katesting::WaitLimitMs(), c.limitMs) << (c.scale ? c.scale : "(unset)");
  }
}

}  // namespace
