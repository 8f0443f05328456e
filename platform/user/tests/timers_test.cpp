// Timers on the manual clock.
#include "test_windows.h"

#include <katesting/ui_driver.h>

#include <gtest/gtest.h>

#include <thread>

using namespace usertest;

namespace {

// The clock starts at 10000, so the times expected below are 10000 plus the milliseconds passed.
class Timers : public WindowTest<10000> {};

std::vector<DWORD> g_procTimes;
void CALLBACK RecordTick(HWND hwnd, UINT msg, UINT_PTR, DWORD time) {
  EXPECT_EQ(hwnd, nullptr);
  EXPECT_EQ(msg, static_cast<UINT>(WM_TIMER));
  g_procTimes.push_back(time);
}

TEST_F(Timers, FireOncePerPeriodAsManualTimePasses) {
  HWND w = MakeTop();
  // Delivers what the creation left waiting before the recording starts.
  katesting::PumpPending();
  TheRecorder().only = {WM_TIMER};
  TheRecorder().clear();
  ASSERT_EQ(SetTimer(w, 1, 100, nullptr), 1u);
  ASSERT_EQ(SetTimer(w, 2, 250, nullptr), 2u);
  katesting::PumpFor(99);
  EXPECT_EQ(TheRecorder().count(WM_TIMER), 0);
  // By 550 ms timer 1 was due at 100, 200, 300, 400 and 500, timer 2 at 250 and 500.
  katesting::PumpFor(451);  // up to 550 ms
  int ones = 0, twos = 0;
  for (const Received &r : TheRecorder().log) (r.wParam == 1 ? ones : twos)++;
  EXPECT_EQ(ones, 5);
  EXPECT_EQ(twos, 2);
  EXPECT_TRUE(KillTimer(w, 1));
  EXPECT_FALSE(KillTimer(w, 1));
  TheRecorder().clear();
  // From 550 to 1050 ms timer 2 is due at 750 and 1000.
  katesting::PumpFor(500);
  EXPECT_EQ(TheRecorder().count(WM_TIMER), 2);  // only timer 2 is left
}

TEST_F(Timers, OverdueTimerDeliversOneMessageNotABacklog) {
  HWND w = MakeTop();
  katesting::PumpPending();
  TheRecorder().only = {WM_TIMER};
  TheRecorder().clear();
  SetTimer(w, 5, 100, nullptr);
  // Moves the clock without pumping, so ten periods pass before the queue is looked at.
  W32ClockAdvance(1000);
  katesting::PumpPending();
  EXPECT_EQ(TheRecorder().count(WM_TIMER), 1);
  // Resetting a timer with the same id replaces it and restarts its period.
  SetTimer(w, 5, 300, nullptr);
  TheRecorder().clear();
  katesting::PumpFor(299);
  EXPECT_EQ(TheRecorder().count(WM_TIMER), 0);
  katesting::PumpFor(1);
  EXPECT_EQ(TheRecorder().count(WM_TIMER), 1);
}

// Without a window the call picks the id, so two timers asked for with id 0 must get different
// ones. The second is killed before time moves, or its ticks would be in the list too. In 125 ms
// the first is due at 10040, 10080 and 10120.
TEST_F(Timers, ThreadTimerCallsItsProcedure) {
  g_procTimes.clear();
  UINT_PTR id = SetTimer(nullptr, 0, 40, RecordTick);
  ASSERT_NE(id, 0u);
  UINT_PTR other = SetTimer(nullptr, 0, 40, RecordTick);
  EXPECT_NE(other, id);
  KillTimer(nullptr, other);
  katesting::PumpFor(125);
  ASSERT_EQ(g_procTimes.size(), 3u);
  EXPECT_EQ(g_procTimes[0], 10040u);
  EXPECT_EQ(g_procTimes[2], 10120u);
  KillTimer(nullptr, id);
}

TEST_F(Timers, GetMessageLetsManualTimeRunToTheNextTimer) {
  HWND w = MakeTop();
  katesting::PumpPending();
  // Takes away the pending paint, which GetMessageA would otherwise return before the timer. With
  // nothing else to deliver, the clock jumps 700 ms to 10700.
  ValidateRect(w, nullptr);
  SetTimer(w, 3, 700, nullptr);
  MSG m;
  ASSERT_GT(GetMessageA(&m, nullptr, 0, 0), 0);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(W32ClockMillis(), 10700u);
}

TEST_F(Timers, SetTimerRefusesAnotherThreadsWindowAndDestroyedWindowsLoseTheirTimers) {
  HWND w = MakeTop();
  katesting::PumpPending();
  // Starts at 1 so that the 0 checked below can only come from the refused call.
  UINT_PTR fromOther = 1;
  std::thread([&] { fromOther = SetTimer(w, 1, 100, nullptr); }).join();
  EXPECT_EQ(fromOther, 0u);
  SetTimer(w, 1, 100, nullptr);
  DestroyWindow(w);
  // No timer may be left due once its window is gone.
  uint64_t due = 0;
  EXPECT_FALSE(W32NextTimerDue(&due));
}

}  // namespace
