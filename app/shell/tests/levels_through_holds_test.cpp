// The level record of the running program, with pink noise through the
// loopback card and a level calibration: the SPL log and a timed
// measurement's log keep their intervals, and the SPL history its time, while
// the options sheet, a menu or the print preview holds the program, and
// across the changes of mode and pane.
#include "program_dialogs.h"

#include <KaView.h>
#include <afx/CPreviewView.h>
#include <afx/afxres_ids.h>
#include <katesting/dialog_driver.h>
#include <katesting/ui_driver.h>
#include <spl_meter.h>
#include <win32/crt.h>
#include <win32/user.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// The seconds of the day of every line of a log that starts with a date and a time.
std::vector<int> LineSeconds(const std::string& path) {
  std::vector<int> seconds;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (std::sscanf(line.c_str(), "%2d/%2d/%4d\t%2d:%2d:%2d", &month, &day, &year, &hour, &minute, &second) == 6)
      seconds.push_back(hour * 3600 + minute * 60 + second);
  }
  return seconds;
}

// Every step from one line to the next is `interval` seconds.
void ExpectEvenSteps(const std::vector<int>& seconds, int interval, const char* log) {
  for (size_t i = 1; i < seconds.size(); ++i)
    EXPECT_EQ(seconds[i] - seconds[i - 1], interval) << log << ": line " << i << " of " << seconds.size();
}

class LevelsThroughHolds : public ProgramWithDialogs {
public:
  void SetUp() override {
    ProgramWithDialogs::SetUp();
    FrameTestApp& a = *app;
    a.m_bShowCustom = 0;  // the preview asks for no page texts
    a.m_engDB = 120.0f;   // calibrated: the meter reads and logs
    a.m_splFileInterval = 1000;
    std::snprintf(a.m_splFilePath, sizeof a.m_splFilePath, "%s", splLog.c_str());
    a.m_bSplFileEnabled = 1;
    std::remove(splLog.c_str());
    std::remove(timedLog.c_str());
  }
  void StartWithNoise() {
    Command(CKaView::kCmdGenerate);
    Command(CKaView::kCmdAnalyzerOnOff);
    ASSERT_TRUE(app->m_bRunning);
    ASSERT_TRUE(app->m_bGenerating);
  }
  // A timed measurement of the type, from now, `period` seconds a line.
  void StartTimed(int type, int period) {
    FrameTestApp& a = *app;
    std::snprintf(a.m_logFilePath, sizeof a.m_logFilePath, "%s", timedLog.c_str());
    a.m_logCurrentType = type;
    a.m_logTimePeriod = period;
    a.m_pSplMeter->logHeader = true;
    a.m_pSplMeter->intervalStart = w32_time(nullptr);
    a.m_timedStart = w32_time(nullptr);
    a.m_timedStop = a.m_timedStart + 600;
  }
  // The SPL history's columns taken while `ms` pass.
  int HistoryColumns(int ms) {
    const SplHistoryImage& h = app->m_pView->history.spl;
    const int before = h.head;
    katesting::PumpFor(static_cast<uint64_t>(ms));
    return ((h.head - before) % h.frames + h.frames) % h.frames;
  }

  const std::string splLog = test_registry::folder() + "/spl.txt";
  const std::string timedLog = test_registry::folder() + "/timed.txt";
};

// Each way of holding the program, for `ms`: the history's columns taken meanwhile.
struct Hold {
  const char* name;
  std::function<int(LevelsThroughHolds&, int ms)> hold;
};

// A timed spectrum log (2 s) and the SPL log (1 s) run with the SPL history
// shown below the RTA. Under the options sheet, a menu and the preview every
// line comes at its interval, and the history takes as many columns as in as
// long a time with nothing open.
TEST_F(LevelsThroughHolds, TimedLogsAndTheHistoryGoOnUnderTheSheetAMenuAndThePreview) {
  FrameTestApp& a = *app;
  Command(CKaView::kCmdShowSplHistory);
  ASSERT_TRUE(a.ShowsSplHistory() && a.ShowsRta());
  StartWithNoise();
  StartTimed(3, 2);
  katesting::PumpFor(3000);
  const int free = HistoryColumns(4000);
  ASSERT_GT(free, 8);

  const Hold holds[] = {
      {"the options sheet",
       [](LevelsThroughHolds& t, int ms) {
         int columns = -1;
         katesting::ModalHandlers modals;
         modals.otherwise([&](HWND sheet) {
           columns = t.HistoryColumns(ms);
           katesting::PressButton(sheet, IDCANCEL);
         });
         t.Command(CKaView::kCmdOptionsZoom);
         return columns;
       }},
      {"a menu",
       [](LevelsThroughHolds& t, int ms) {
         CMainFrame* frame = t.app->m_pMainFrame;
         frame->SendMessage(WM_ENTERMENULOOP, FALSE, 0);
         const int columns = t.HistoryColumns(ms);
         frame->SendMessage(WM_EXITMENULOOP, FALSE, 0);
         return columns;
       }},
      {"the print preview",
       [](LevelsThroughHolds& t, int ms) {
         t.Command(CKaView::kCmdFilePrintPreview);
         if (!dynamic_cast<CPreviewView*>(t.app->m_pMainFrame->GetActiveView())) return -1;
         const int columns = t.HistoryColumns(ms);
         t.Command(AFX_ID_PREVIEW_CLOSE);
         return columns;
       }},
  };
  for (const Hold& h : holds) {
    SCOPED_TRACE(h.name);
    const int held = h.hold(*this, 4000);
    EXPECT_GE(held, free * 4 / 5) << "free: " << free;
    EXPECT_LE(held, free * 5 / 4) << "free: " << free;
    katesting::PumpFor(1500);
  }
  a.m_timedStart = a.m_timedStop = 0;
  katesting::PumpFor(500);

  const std::vector<int> spl = LineSeconds(splLog), timed = LineSeconds(timedLog);
  ASSERT_GE(spl.size(), 20u);
  ASSERT_GE(timed.size(), 10u);
  ExpectEvenSteps(spl, 1, "SPL log");
  ExpectEvenSteps(timed, 2, "spectrum log");
}

// The SPL log at 1 s across T into transfer mode, S back, and the panes of the
// spectrograph and the SPL history each put up and taken away: no second
// without its line.
TEST_F(LevelsThroughHolds, ModeAndPaneChangesLeaveNoSecondOfTheSplLogOut) {
  StartWithNoise();
  katesting::PumpFor(2500);
  const UINT changes[] = {CKaView::kCmdControlTransfer, CKaView::kCmdControlRta, CKaView::kCmdShowSpectrograph,
                          CKaView::kCmdShowSpectrograph, CKaView::kCmdShowSplHistory, CKaView::kCmdShowSplHistory};
  for (UINT command : changes) {
    Command(command);
    katesting::PumpFor(2500);
  }
  EXPECT_TRUE(app->IsSpectrumMode());
  const std::vector<int> spl = LineSeconds(splLog);
  ASSERT_GE(spl.size(), 15u);
  ExpectEvenSteps(spl, 1, "SPL log");
}

}  // namespace
