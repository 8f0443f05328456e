// Times and time spans: parts, arithmetic, formatting, and the current time
// from the platform's clock.
#include <afx/CTime.h>
#include <win32/kernel.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
// Runs the time classes against fixed dates with known results. Each test starts with the zone set
// to UTC, so local parts and FormatGmt agree on any machine. The manual clock is switched off
// after every test, so one test's clock does not reach the next.
class TimeTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override { W32ClockUseManual(FALSE); }
};
}  // namespace

TEST_F(TimeTest, FormatCodes) {
  const CTime t(1999, 12, 31, 23, 5, 9);  // a Friday
  struct Case {
    const char* format;
    const char* text;
  };
  // The # flag drops leading zeros, so 23:05 becomes 23:5, and turns %x into the long date.
  const Case cases[] = {
      {"%c", "12/31/99 23:05:09"},
      {"%x %X", "12/31/99 23:05:09"},
      {"%#x", "Friday, December 31, 1999"},
      {"%H:%M", "23:05"},
      {"%I:%M:%S %p", "11:05:09 PM"},
      {"%#H:%#M", "23:5"},
      {"%a %b %d %Y %j", "Fri Dec 31 1999 365"},
      {"100%% %q", "100% %q"},  // an unknown code stays
      {"trailing %", "trailing %"},
  };
  for (const Case& c : cases) EXPECT_EQ(t.Format(c.format), c.text) << c.format;
  EXPECT_EQ(t.FormatGmt("%Y-%m-%d"), "1999-12-31");
  EXPECT_EQ(t.Format(112u), "23:05");  // format from the string table
}

TEST_F(TimeTest, PartsAndArithmetic) {
  CTime t(2002, 2, 4, 8, 30, 0);
  EXPECT_EQ(t.GetYear(), 2002);
  EXPECT_EQ(t.GetMonth(), 2);
  EXPECT_EQ(t.GetDay(), 4);
  EXPECT_EQ(t.GetDayOfWeek(), 2);  // Monday
  CTime later = t + CTimeSpan(1, 2, 3, 4);
  EXPECT_EQ(later.GetDay(), 5);
  EXPECT_EQ(later.GetHour(), 10);
  CTimeSpan span = later - t;
  // 86400 + 7200 + 180 + 4 seconds.
  EXPECT_EQ(span.GetTotalSeconds(), 93784);
  EXPECT_EQ(span.Format("%D days %H:%M:%S"), "1 days 02:03:04");
  EXPECT_EQ(CTimeSpan(0, 0, 0, 59).Format("%H:%M:%S %p"), "00:00:59 %p");
  EXPECT_LT(t, later);

  FILETIME ft;  // 2002-02-04 08:30:00 UTC in 100 ns steps since 1601
  // GetTime counts seconds from 1970, so the steps between 1601 and 1970 are added.
  uint64_t ticks = (static_cast<uint64_t>(t.GetTime()) * 10000000ULL) + 116444736000000000ULL;
  ft.dwLowDateTime = static_cast<DWORD>(ticks);
  ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  EXPECT_EQ(CTime(ft), t);
}

TEST_F(TimeTest, CurrentTimeComesFromTheManualClock) {
  W32ClockUseManual(TRUE);
  W32ClockSetManualEpoch(1000000000);  // 2001-09-09 01:46:40 UTC
  // Milliseconds on top of the epoch: 5000 gives 01:46:45, and the later advance of 60000 gives
  // 01:47:45.
  W32ClockSetManual(5000);
  EXPECT_EQ(CTime::GetCurrentTime().GetTime(), 1000000005);
  W32ClockAdvance(60000);
  EXPECT_EQ(CTime::GetCurrentTime().Format("%H:%M:%S"), "01:47:45");
}
