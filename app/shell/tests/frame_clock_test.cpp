// The top bar's clock and the timed measurement's progress window on the
// manual clock: the forms of the time of day, the count-down and the count-up,
// and the texts of a pending and a running measurement.
#include "frame_fixture.h"

#include <CBarButton.h>
#include <win32/crt.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

class FrameClock : public FrameFixture {
protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    FrameFixture::SetUp();
    MakeFrame();
    app.m_bStarted = 1;
    app.m_bShowSeconds = app.m_bShowMilitary = app.m_bShowAmpm = 0;
  }
  std::string Clock() {
    app.UpdateClock();
    CString text;
    frame->Control(kTopBar, bar_id::kClock)->GetWindowText(text);
    return static_cast<LPCTSTR>(text);
  }
  static std::string Item(HWND window, int id) {
    char text[256] = "";
    ::GetWindowTextA(::GetDlgItem(window, id), text, sizeof text);
    return text;
  }
};

TEST_F(FrameClock, TimeOfDayCountDownAndCountUp) {
  katesting::PumpFor(13 * 3600 * 1000 + 5 * 60 * 1000);  // 13:05:01 on the first day
  EXPECT_EQ(Clock(), "1:05");
  app.m_bShowAmpm = 1;
  EXPECT_EQ(Clock(), "1:05 PM");
  app.m_bShowSeconds = 1;
  EXPECT_EQ(Clock(), "1:05:01 PM");
  app.m_bShowMilitary = 1;  // no AM or PM with the 24-hour form
  EXPECT_EQ(Clock(), "13:05:01");
  app.m_bShowSeconds = 0;

  const time_t now = w32_time(nullptr);
  app.m_clockMode = 1;
  app.m_clockTarget = now + 5 * 60;
  EXPECT_EQ(Clock(), "- 0:05");
  app.m_clockTarget = now + 59;  // the last minute shows its seconds
  EXPECT_EQ(Clock(), "- 0:00:59");
  app.m_clockTarget = now + 25 * 3600 + 60;  // the hours within the day
  EXPECT_EQ(Clock(), "- 1:01");
  app.m_clockTarget = now - 1;  // passed: back to the time of day
  EXPECT_EQ(Clock(), "13:05");
  EXPECT_EQ(app.m_clockMode, 0);

  app.m_clockMode = 2;
  app.m_clockTarget = now - 2 * 3600 - 59;
  EXPECT_EQ(Clock(), "+ 2:00");
  app.m_bShowSeconds = 1;
  EXPECT_EQ(Clock(), "+ 2:00:59");
  app.m_clockTarget = now + 10;  // not yet reached: the time of day
  EXPECT_EQ(Clock(), "13:05:01");
}

TEST_F(FrameClock, ProgressWindowCountsDownToTheStartThenTheStop) {
  HWND progress = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 80, nullptr, nullptr, nullptr, nullptr);
  ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 300, 40, progress, reinterpret_cast<HMENU>(1983), nullptr, nullptr);
  ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 40, 300, 40, progress, reinterpret_cast<HMENU>(1982), nullptr, nullptr);
  app.m_hTimedProgress = progress;
  const time_t now = w32_time(nullptr);
  app.m_logCurrentType = 3;
  app.m_logTimePeriod = 10;
  app.m_timedStart = now + 3725;
  app.m_timedStop = now + 7200;
  app.CheckTimedMeasurements();
  EXPECT_EQ(Item(progress, 1982), "[The timed measurement will begin in:  01:02:05]");
  EXPECT_EQ(Item(progress, 1983).rfind("A timed measurement is pending. It is recommended", 0), 0u);
  app.m_timedStart = now;
  app.CheckTimedMeasurements();
  // A log with an interval above one second counts one second less.
  EXPECT_EQ(Item(progress, 1982), "[Time remaining:  01:59:59]");
  EXPECT_EQ(Item(progress, 1983),
            "A timed measurement is in progress. It is recommended that you refrain from changing analyzer settings "
            "within Quentro or running other programs while the measurement is in progress.");
  app.m_logCurrentType = 1;
  app.CheckTimedMeasurements();
  EXPECT_EQ(Item(progress, 1982), "[Time remaining:  02:00:00]");

  // Past the stop the measurement ends, the averaging of before returns and the window goes.
  app.m_nonLogAverage0 = 8;
  app.m_average0rta = 256;
  app.m_timedStop = now - 1;
  app.CheckTimedMeasurements();
  EXPECT_EQ(app.m_timedStart, 0);
  EXPECT_EQ(app.m_timedStop, 0);
  EXPECT_EQ(app.m_average0rta, 8);
  EXPECT_EQ(app.m_nonLogAverage0, 0);
  EXPECT_EQ(app.m_hTimedProgress, nullptr);
  EXPECT_FALSE(::IsWindow(progress));
}

}  // namespace
