/*
 * Checks the clock behind GetTickCount, timeGetTime, Sleep, the performance counter and the
 * wall-clock calls, first on manual time and then on real time. The ManualClock fixture turns
 * manual time on before a test and off after it, which is why the last test can assert that the
 * clock runs on its own. Both listener tests pass the address of a local variable, so they remove
 * their listener before that variable goes out of scope.
 */
#include <win32/crt.h>
#include <win32/kernel.h>

#include <gtest/gtest.h>

#include <atomic>

namespace {

class ManualClock : public ::testing::Test {
 protected:
  void SetUp() override { W32ClockUseManual(TRUE); }
  void TearDown() override { W32ClockUseManual(FALSE); }
};

TEST_F(ManualClock, MovesOnlyWhenTold) {
  EXPECT_TRUE(W32ClockIsManual());
  EXPECT_EQ(GetTickCount(), 0u);
  EXPECT_EQ(timeGetTime(), 0u);
  W32ClockAdvance(250);
  EXPECT_EQ(GetTickCount(), 250u);
  Sleep(1000);
  EXPECT_EQ(W32ClockMillis(), 1250u);
  LARGE_INTEGER f, c;
  ASSERT_TRUE(QueryPerformanceFrequency(&f));
  ASSERT_TRUE(QueryPerformanceCounter(&c));
  EXPECT_EQ(c.QuadPart / f.QuadPart, 1);  // 1.25 s
  EXPECT_EQ(c.QuadPart * 1000 / f.QuadPart, 1250);
  // 0xFFFFFFFF + 10 is 2^32 + 9, so the low 32 bits that GetTickCount returns are 9.
  W32ClockSetManual(0xFFFFFFFFull + 10);  // the tick count wraps like a DWORD
  EXPECT_EQ(GetTickCount(), 9u);
}

TEST_F(ManualClock, PollingLoopsEndWithAStepPerRead) {
  W32ClockSetStepPerRead(1);
  DWORD start = GetTickCount();
  int reads = 0;
  while (GetTickCount() - start < 1000) ++reads;  // a busy wait of 1000 ms
  // The read for start is not counted; later reads give differences of 1, 2 and so on, and the one
  // that gives 1000 ends the loop uncounted.
  EXPECT_EQ(reads, 999);
  LARGE_INTEGER a, b;
  QueryPerformanceCounter(&a);
  do QueryPerformanceCounter(&b);
  while (b.QuadPart - a.QuadPart < 50000);  // a 50 ms wait on the counter
  time_t t0 = w32_time(nullptr);
  W32ClockSetStepPerRead(100);
  while (w32_time(nullptr) - t0 < 2) {
  }  // a two-second wait on time()
  SUCCEED();
}

TEST_F(ManualClock, ListenersHearEveryMove) {
  std::atomic<int> calls{0};
  int id = W32ClockAddListener([](void* c) { ++*static_cast<std::atomic<int>*>(c); }, &calls);
  W32ClockAdvance(10);
  Sleep(20);
  W32ClockSetManual(5);
  // One call each for the advance, the sleep and the set; below, a read that steps the clock makes
  // the fourth.
  EXPECT_EQ(calls, 3);
  W32ClockSetStepPerRead(1);
  GetTickCount();
  EXPECT_EQ(calls, 4);
  W32ClockRemoveListener(id);
  W32ClockAdvance(10);
  EXPECT_EQ(calls, 4);
}

TEST_F(ManualClock, ListenerThatReadsTheClockDoesNotRecurse) {
  struct Seen {
    int calls = 0;
    DWORD last = 0;
  } seen;
  W32ClockSetStepPerRead(1);
  int id = W32ClockAddListener(
      [](void* c) {
        auto* s = static_cast<Seen*>(c);
        ++s->calls;
        // This read would step the clock and call the listener again; last staying at 100 shows
        // that it does neither.
        s->last = GetTickCount();
      },
      &seen);
  W32ClockAdvance(100);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.last, 100u);
  W32ClockRemoveListener(id);
}

TEST_F(ManualClock, WallClockIsTheEpochPlusManualTime) {
  W32ClockSetManualEpoch(1009843200);  // 2002-01-01 00:00:00 UTC
  // 36 hours and 62 seconds after midnight on 1 January is 12:01:02 on 2 January, and the extra 7
  // ms reach only wMilliseconds.
  W32ClockAdvance((36 * 3600 + 62) * 1000ull + 7);
  SYSTEMTIME st;
  GetSystemTime(&st);
  EXPECT_EQ(st.wYear, 2002);
  EXPECT_EQ(st.wMonth, 1);
  EXPECT_EQ(st.wDay, 2);
  EXPECT_EQ(st.wDayOfWeek, 3);  // a Wednesday
  EXPECT_EQ(st.wHour, 12);
  EXPECT_EQ(st.wMinute, 1);
  EXPECT_EQ(st.wSecond, 2);
  EXPECT_EQ(st.wMilliseconds, 7);
  time_t t = 0;
  EXPECT_EQ(w32_time(&t), 1009843200 + 36 * 3600 + 62);
  EXPECT_EQ(t, 1009843200 + 36 * 3600 + 62);
}

TEST(RealClock, RunsOnItsOwn) {
  ASSERT_FALSE(W32ClockIsManual());
  W32ClockAdvance(100000);  // no effect on the real clock
  DWORD a = GetTickCount();
  Sleep(20);
  DWORD b = GetTickCount();
  EXPECT_GE(b - a, 19u);
  EXPECT_LT(b - a, 5000u);
  time_t now = time(nullptr);
  EXPECT_LE(std::abs(static_cast<long>(w32_time(nullptr) - now)), 1);
}

}  // namespace
