// The program as it runs: the application object started the way `ka` starts
// it (its own frame, document and view, the loopback sound card, the plug-in
// hosts and the libraries of the program folder) on the headless display and
// the manual clock. Each test checks one behaviour that needs the frame, the
// view and the engine to answer each other.
#include "pending_timed_log.h"
#include "running_program.h"
#include "SchemeSlots.h"

#include <CBarButton.h>
#include <Graphs.h>
#include <KaView.h>
#include <MeasuringDelayDlg.h>
#include <Page1.h>
#include <afx/CWinApp.h>
#include <gtest/gtest.h>
#include <ka_trace.h>
#include <kainput.h>
#include <ref_input.h>
#include <katesting/scoped_env.h>
#include <katesting/ui_driver.h>
#include <spl_meter.h>
#include <win32/crt.h>
#include <win32/mm.h>
#include <win32/resources.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// With a level calibration the right bar shows the sound-pressure level of the
// meter the application owns, and its alarm; a timed LEQ log running over the
// same frames writes its statistics.
TEST_F(RunningProgram, SplAlarmAndLeqOfTheLiveInput) {
  ASSERT_NE(app.m_pSplMeter, nullptr);
  app.m_engDB = 120.0f;
  app.m_alarmShortLevel = 20.0f;  // noise at 84 dB SPL sounds the short alarm at once
  app.m_alarmShortTime = 0;
  const std::string log = test_registry::folder() + "/leq.txt";
  std::snprintf(app.m_logFilePath, sizeof app.m_logFilePath, "%s", log.c_str());
  app.m_logTimePeriod = 1;
  app.m_logCurrentType = 2;
  app.m_engineHost.SyncSettings();
  // The analyzer runs before the log is set: it is not switched while one waits.
  RunWithNoise(10);
  app.m_timedStart = w32_time(nullptr);
  app.m_timedStop = app.m_timedStart + 60;
  Pump(1500);

  EXPECT_EQ(BarText(kRightBar, bar_id::kSplType).rfind("SPL:  ", 0), 0u) << BarText(kRightBar, bar_id::kSplType);
  const std::string value = BarText(kRightBar, bar_id::kSplText);
  double spl = 0;
  ASSERT_EQ(std::sscanf(value.c_str(), "%lf dB", &spl), 1) << value;
  // Pink noise 36 dB below full scale, calibrated to 120 dB at full scale.
  EXPECT_GT(spl, 40.0);
  EXPECT_LT(spl, 90.0);
  EXPECT_TRUE(app.m_pSplMeter->ShortAlarm());
  // The alarm colours the readout: "shortalarm" on "plot", or the other way
  // round in the odd seconds when the alarm blinks.
  CBarButton* readout = frame->Control(kRightBar, bar_id::kSplText);
  ASSERT_NE(readout, nullptr);
  const COLORREF* colors = app.m_pCurrentScheme->m_colors;
  const COLORREF alarm = colors[scheme_slot::kShortAlarm], plot = colors[scheme_slot::kPlot];
  EXPECT_TRUE((readout->m_background == alarm && readout->m_textColor == plot) ||
              (readout->m_background == plot && readout->m_textColor == alarm));

  EXPECT_GT(app.m_pSplMeter->whole.count, 0);
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().rfind(";LEQ\n", 0), 0u) << text.str();

  // The meters at the no-signal floor: the held peak starts again.
  EXPECT_GT(app.m_pSplMeter->HeldPeak(), 40.0);
  frame->ClearLevelMeters();
  EXPECT_EQ(app.m_pSplMeter->HeldPeak(), CSplMeter::kNoPeak);
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

size_t Fields(const std::string& line) { return static_cast<size_t>(std::count(line.begin(), line.end(), '\t')) + 1; }

// A timed spectrum log over the running analyzer writes the band caption once,
// then one line of averaged levels per interval, and ends at its stop time
// with the averaging of before restored.
TEST_F(RunningProgram, TimedSpectrumLogWritesItsHeaderOnceThenOneLinePerInterval) {
  const std::string log = test_registry::folder() + "/spectrum.txt";
  std::remove(log.c_str());
  std::snprintf(app.m_logFilePath, sizeof app.m_logFilePath, "%s", log.c_str());
  app.m_logTimePeriod = 2;
  app.m_logCurrentType = 3;
  app.m_nonLogAverage0 = 4;
  RunWithNoise(200);  // the analyzer does not start while a spectrum log is set
  app.m_pSplMeter->logHeader = true;
  app.m_pSplMeter->intervalStart = w32_time(nullptr);
  app.m_timedStart = w32_time(nullptr);
  app.m_timedStop = app.m_timedStart + 7;
  Pump(9000);
  EXPECT_EQ(app.m_timedStart, 0);  // ended
  EXPECT_EQ(app.m_average0rta, 4);
  EXPECT_EQ(app.m_nonLogAverage0, 0);

  const std::vector<std::string> lines = Lines(log);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], ";Spectrum");
  EXPECT_EQ(lines[1].rfind(";Date_____\tTime____\t", 0), 0u) << lines[1];
  const size_t columns = Fields(lines[1]);
  EXPECT_GT(columns, 3u);
  // Three or four intervals of two seconds in the seven of the window.
  EXPECT_GE(lines.size() - 2, 3u);
  EXPECT_LE(lines.size() - 2, 4u);
  for (size_t i = 2; i < lines.size(); ++i) {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    EXPECT_EQ(std::sscanf(lines[i].c_str(), "%2d/%2d/%4d\t%2d:%2d:%2d", &month, &day, &year, &hour, &minute, &second), 6)
        << lines[i];
    EXPECT_EQ(Fields(lines[i]), columns) << lines[i];
    EXPECT_EQ(lines[i].find("inf"), std::string::npos) << lines[i];
  }
}

// Arms a timed reference average into a register, from now for so many seconds.
void ArmTimedReferenceAverage(FrameTestApp& app, int targetRegister, const char* comment, int seconds) {
  app.m_logCurrentType = 1;
  app.m_targetRegister = targetRegister;
  app.m_timedComment = comment;
  app.m_bRefAverageArmed = 1;
  app.m_timedStart = w32_time(nullptr);
  app.m_timedStop = app.m_timedStart + seconds;
}

// A timed reference average sums the live spectrum over its window and, once
// the window has passed, stores the average in its register with its comment
// and shows it.
TEST_F(RunningProgram, TimedReferenceAverageEndsInItsRegister) {
  RunWithNoise(10);  // the analyzer is not switched while a timed measurement waits
  ArmTimedReferenceAverage(app, 6, "Overnight", 2);  // B3
  Pump(4000);
  EXPECT_FALSE(app.m_bRefAverageArmed);
  EXPECT_EQ(app.m_refSlots[0][1], 2);
  CRefRegister& reg = app.m_refRegisters[0][6];
  EXPECT_STREQ(reg.trace.comment, "Overnight");
  ASSERT_TRUE(reg.HoldsTrace());
  // Bins that summed no power (the DC bin) keep a finite floor.
  EXPECT_TRUE(std::all_of(reg.magnitude.begin(), reg.magnitude.end(), [](double v) { return std::isfinite(v); }));
  CRefInput* input = app.RefInput(1);
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->showing, 1);
  EXPECT_STREQ(input->GetComment(), "Overnight");
  // The next start of the program must not find this reference among the last run's.
  app.m_pPeers->HideRef(1);
  input->Clear();
  input->showing = 0;
  reg.Free();
  app.m_refSlots[0][1] = 0;
}

// The user changed to transfer mode during the average: at its end the view
// captures in the mode the user is in, into that mode's group, and shows it
// there; the mode is left as the user chose it.
TEST_F(RunningProgram, TimedReferenceAverageEndingInTransferModeCapturesThere) {
  RunWithNoise(10);  // the analyzer is not switched while a timed measurement waits
  ArmTimedReferenceAverage(app, 9, "Changed mode", 3);  // C2
  Pump(1000);
  Command(CKaView::kCmdControlTransfer);
  ASSERT_TRUE(app.IsTransferMode());
  while (app.m_bRefAverageArmed && w32_time(nullptr) <= app.m_timedStop + 2) Pump(250);
  EXPECT_FALSE(app.m_bRefAverageArmed);
  EXPECT_TRUE(app.IsTransferMode());
  EXPECT_EQ(app.m_refSlots[0][2], 1);  // the spectrum bank's shown slot, as for any timed average
  CRefInput* input = app.RefInput(2);  // the transfer-mode group C
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(input->IsValid());
  EXPECT_EQ(input->showing, 1);
  EXPECT_STREQ(input->GetComment(), "Changed mode");
  EXPECT_TRUE(app.m_refRegisters[1][2 * 4 + (app.m_refSlots[1][2] & 3)].HoldsTrace());
  // Its traces are the transfer display's: magnitude (and phase) panes.
  EXPECT_EQ(app.m_pTraces[2 + 2]->graphs, static_cast<uint8_t>(app.ShowsMagnitude()));
  // The next start of the program must not find this reference among the last run's.
  app.m_pPeers->HideRef(2);
  input->Clear();
  input->showing = 0;
  app.m_refRegisters[1][2 * 4 + (app.m_refSlots[1][2] & 3)].Free();
  app.m_refRegisters[0][9].Free();
  app.m_refSlots[0][2] = 0;
}

// The live traces are usable while the analyzer captures: the active
// reference is the live trace of the selected channel, and none once stopped.
TEST_F(RunningProgram, ActiveReferenceFollowsTheCapture) {
  EXPECT_EQ(app.GetActiveRef(), -1);
  RunWithNoise(200);
  // The first live entry of the most-recently-used list.
  int expected = -1;
  for (short entry : app.m_mruSpec)
    if (expected < 0 && (entry == 0 || entry == 1)) expected = entry;
  EXPECT_EQ(app.GetActiveRef(), expected);
  Command(CKaView::kCmdAnalyzerOnOff);
  EXPECT_FALSE(app.m_bRunning);
  EXPECT_EQ(app.GetActiveRef(), -1);
}

// The spectrograph follows the RTA's zoom: a new RTA range moves the
// spectrograph's frequency axis in the view.
TEST_F(RunningProgram, SpectrographFollowsTheRtaZoom) {
  app.m_specPane[0] = 1;  // RTA above the spectrograph
  app.m_specPane[1] = 2;
  view->newRunMode();
  ASSERT_TRUE(app.ShowsRta());
  ASSERT_TRUE(app.ShowsSpectrograph());
  Pump(100);  // the graphs are built on their first paint
  Graphs* spectro = view->GetPage1()->GetSpectroGraph();
  ASSERT_NE(spectro, nullptr);
  ASSERT_TRUE(spectro->IsBuilt());
  app.m_bSpecFollowsRta = 1;
  app.m_xZoomMin = 100.0f;
  app.m_xZoomMax = 5000.0f;
  app.SyncFollowZooms(1, 1, 0, 1);
  double min = 0, max = 0, intercept = 0;
  ASSERT_TRUE(WGGetAxisRange(spectro->Desc(), spectro->YAxis(), &min, &max, &intercept));
  EXPECT_DOUBLE_EQ(min, 100.0);
  EXPECT_DOUBLE_EQ(max, 5000.0);
}

// Flipping the inputs in transfer mode reaches the engine: the live input
// takes the reference on the other channel, and a jump saves the flip.
TEST_F(RunningProgram, FlippedInputsReachTheEngine) {
  Command(CKaView::kCmdControlTransfer);
  ASSERT_TRUE(app.IsTransferMode());
  EXPECT_FALSE(app.m_engineHost.IsFlipped());
  Command(CKaView::kCmdFlipInputs);
  EXPECT_TRUE(app.m_engineHost.IsFlipped());
  EXPECT_EQ(app.m_pInputs[0]->GetMode(), CKaInput::kModeTransferInverted);
  JumpState saved{};
  app.m_pPeers->GetViewJumpState(saved);
  EXPECT_TRUE(saved.swapped);
  Command(CKaView::kCmdFlipInputs);
  EXPECT_FALSE(app.m_engineHost.IsFlipped());
  EXPECT_EQ(app.m_pInputs[0]->GetMode(), CKaInput::kModeTransfer);
}

// The screen decides the colour depth and the compact layout: a display of
// fewer than 16 bits takes the 256-colour scheme, a screen exactly 800 pixels
// wide shows the input bar. (Each screen is one run of this test.)
TEST_F(RunningProgram, TheScreenDecidesLowColourAndTheCompactLayout) {
  int width = 1280, height = 1024, bits = 32;
  if (const char* screen = std::getenv("KA_SCREEN")) std::sscanf(screen, "%dx%dx%d", &width, &height, &bits);
  EXPECT_EQ(app.m_bLowColorDisplay, bits < 16 ? 1 : 0);
  EXPECT_EQ(app.m_b800Wide, width == 800 ? 1 : 0);
  if (bits < 16) {
    EXPECT_STREQ(app.m_displaySchemeName, "256 Color Light");
  }
  EXPECT_EQ(app.colorDepthWarnings, bits < 16 ? 1 : 0);
  const bool inputBar = app.m_bShowInputBar && width == 800;
  EXPECT_EQ(frame->Bar(kInputBar).m_hWnd && ::IsWindowVisible(frame->Bar(kInputBar).m_hWnd), inputBar);
  // The graphs begin below the top bar and a shown device bar (from the
  // layout after the graphs exist: the first one runs before the page is built).
  RECT client{};
  ::GetClientRect(view->m_hWnd, &client);
  frame->RecalcBarLayout(client.right, client.bottom);
  int top = 0;
  for (int bar : {kTopBar, kDeviceBar}) {
    HWND window = frame->Bar(bar).m_hWnd;
    RECT r{};
    if (window && ::IsWindowVisible(window) && ::GetWindowRect(window, &r)) top += r.bottom - r.top;
  }
  ASSERT_NE(view->GetGraph1(), nullptr);
  EXPECT_GT(top, 0);
  EXPECT_EQ(view->GetGraph1()->FrameOffset(), top);
  // The parameter summary: one line in the compact layout, four lines otherwise.
  frame->UpdateAllControls();
  const std::string summary = BarText(width == 800 ? kInputBar : kRightBar, bar_id::kParameterText);
  EXPECT_EQ(summary.rfind("SR: ", 0), 0u) << summary;
  EXPECT_EQ(std::count(summary.begin(), summary.end(), '\n'), width == 800 ? 0 : 4) << summary;
}

}  // namespace

// Without a splash window nothing else posts the view's start-up message: a
// start that shows no splash must still count as started, or nothing of the
// run is saved at exit.
class SplashAtStart : public RunningProgram {
protected:
  void SetUp() override {
    RunningProgram::SetUp();
    app.m_cmdInfo.m_bShowSplash = TRUE;
    app.m_cmdInfo.m_bSplash = 1;
    app.m_cmdInfo.m_bJump = 0;
    ASSERT_TRUE(app.m_cmdInfo.WantsSplash());
    app.m_bStarted = 0;
  }
  void ExpectStartedWithoutASplash() {
    EXPECT_EQ(app.m_aboutDlg.GetSafeHwnd(), nullptr);
    Pump(100);
    EXPECT_TRUE(app.m_bStarted);
  }
};

TEST_F(SplashAtStart, NoneWhenTheWindowIsMinimized) {
  frame->ShowWindow(SW_MINIMIZE);
  ASSERT_TRUE(::IsIconic(frame->m_hWnd));
  app.ShowSplash();
  ExpectStartedWithoutASplash();
  frame->ShowWindow(SW_RESTORE);
}

// A splash library whose splash window cannot be created (a broken
// installation); the program's own resources are in use again afterwards.
TEST_F(SplashAtStart, NoneWhenItsWindowCannotBeCreated) {
  // The splash library is looked for in the program folder: here a folder of
  // the test's own that holds the broken one, as the loader names it.
  const std::string folder = test_registry::folder() + "/broken/";
  ASSERT_EQ(std::system(("mkdir -p '" + folder + "' && cp '" BROKEN_SPLASH_PATH "' '" + folder + "splash.so'").c_str()), 0);
  char* moduleDir = app.m_config.GetModuleDir();
  const std::string programFolder = moduleDir;
  std::snprintf(moduleDir, 256, "%s", folder.c_str());
  const HINSTANCE resources = AfxGetResourceHandle();
  app.ShowSplash();
  std::snprintf(moduleDir, 256, "%s", programFolder.c_str());
  EXPECT_EQ(AfxGetResourceHandle(), resources);
  ExpectStartedWithoutASplash();
}

// The generator trigger of a pending timed measurement starts the generator at
// the start time, or five seconds before it with the lead on; the frame's
// timer checks it while the progress window is open.
TEST_F(RunningProgram, TimedMeasurementStartsTheGeneratorAtItsStartOrItsLead) {
  for (const bool lead : {false, true}) {
    SCOPED_TRACE(lead ? "lead" : "at the start");
    if (app.m_bGenerating) Command(CKaView::kCmdGenerate);
    ASSERT_FALSE(app.m_bGenerating);
    HWND progress = PendTimedLeqLog(app, lead, 8, 30);
    const int trigger = lead ? 5 : 0;
    while (app.m_timedStart - w32_time(nullptr) > trigger + 1) Pump(200);
    EXPECT_FALSE(app.m_bGenerating);
    Pump(2500);
    EXPECT_TRUE(app.m_bGenerating);
    EXPECT_LE(app.m_timedStart - w32_time(nullptr), trigger);
    // No measurement set any more: the window goes.
    app.m_timedStart = app.m_timedStop = 0;
    Pump(1500);
    EXPECT_EQ(app.m_hTimedProgress, nullptr);
    EXPECT_FALSE(::IsWindow(progress));
  }
  app.m_bLogGenTrigger = 0;
  app.m_bLogGenLead = 0;
  app.m_logCurrentType = 0;
  Command(CKaView::kCmdGenerate);
  EXPECT_FALSE(app.m_bGenerating);
}

// The trigger starts the generator once per measurement: a user who stops it
// keeps it stopped, and a start that fails (the card's output taken by another
// program) is told in one message box, though that box's message loop runs
// the frame's timer under it.
TEST_F(RunningProgram, TimedMeasurementTriesTheGeneratorOnceAndTellsAFailureOnce) {
  WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, 48000, 48000 * 4, 4, 16, 0};
  HWAVEOUT taken = nullptr;
  ASSERT_EQ(waveOutOpen(&taken, static_cast<UINT>(app.WaveOutDeviceId()), &format, 0, 0, CALLBACK_NULL),
            MMSYSERR_NOERROR);
  HWND progress = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 80, nullptr, nullptr, nullptr, nullptr);
  app.m_hTimedProgress = progress;
  app.m_logCurrentType = 2;
  app.m_bLogGenTrigger = 1;
  app.m_bLogGenLead = 0;
  app.m_timedStart = w32_time(nullptr) + 1;
  app.m_timedStop = app.m_timedStart + 30;
  int nested = 0;
  app.whileBoxOpen = [&] {
    ++nested;
    Pump(2000);
    --nested;
  };
  size_t boxes = 0;
  for (int i = 0; i < 40 && app.m_timedStart > w32_time(nullptr) - 4; ++i) Pump(250);
  app.whileBoxOpen = nullptr;
  for (const std::string& text : app.shown) boxes += text == "No wave output device available.";
  EXPECT_EQ(boxes, 1u);
  EXPECT_EQ(nested, 0);
  EXPECT_FALSE(app.m_bGenerating);
  waveOutClose(taken);

  // With the output free again the next measurement starts it; stopped by the
  // user, it stays stopped.
  app.m_timedStart = app.m_timedStop = 0;
  Pump(500);
  app.shown.clear();
  app.m_hTimedProgress = progress =
      ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 80, nullptr, nullptr, nullptr, nullptr);
  app.m_timedStart = w32_time(nullptr) + 1;
  app.m_timedStop = app.m_timedStart + 30;
  while (app.m_timedStart > w32_time(nullptr)) Pump(250);
  Pump(1000);
  ASSERT_TRUE(app.m_bGenerating);
  Command(CKaView::kCmdGenerate);
  Pump(2000);
  EXPECT_FALSE(app.m_bGenerating);
  EXPECT_TRUE(app.shown.empty());
  app.m_timedStart = app.m_timedStop = 0;
  app.m_bLogGenTrigger = 0;
  app.m_logCurrentType = 0;
  Pump(500);
  EXPECT_FALSE(::IsWindow(progress));
}

// The program closed while the quick delay measurement runs: its window,
// which reports to the view, goes with the program (the sanitizers watch
// that nothing reaches the view once it is gone).
class ExitDuringTheDelayMeasurement : public RunningProgram {
protected:
  void TearDown() override {
    if (!stopped) StopProgram(app);
  }
  bool stopped = false;
};

TEST_F(ExitDuringTheDelayMeasurement, TheMeasurementWindowGoesWithTheProgram) {
  RunWithNoise(300);
  Command(CKaView::kCmdAutoDelaySmall);
  ASSERT_NE(app.m_pAutoDelayDlg, nullptr);
  const HWND measuring = app.m_pAutoDelayDlg->GetSafeHwnd();
  ASSERT_TRUE(::IsWindow(measuring));
  Pump(200);
  const HWND main = frame->GetSafeHwnd();
  ::SendMessageA(main, WM_CLOSE, 0, 0);  // as File > Exit closes it
  EXPECT_FALSE(::IsWindow(main));
  stopped = true;
  StopProgram(app);
  EXPECT_EQ(app.m_pAutoDelayDlg, nullptr);
  EXPECT_FALSE(::IsWindow(measuring));
}

// A home where the user's folder cannot be made (a file stands where a folder
// should): the start says so once, with the folder and what is not kept; the
// delay locator names the recording it cannot create; the exit says that the
// last references are not kept.
class UnwritableHome : public RunningProgram {
protected:
  void SetUp() override {
    std::ofstream(home) << "not a folder\n";
    homeEnv.Set(home);
    RunningProgram::SetUp();
  }
  void TearDown() override {
    if (!stopped) StopProgram(app);
  }
  const std::string home = registry.folder() + "/home-file";
  katesting::ScopedEnv homeEnv{"HOME", home};
  bool stopped = false;
};

TEST_F(UnwritableHome, TheUserIsToldWhatIsNotKept) {
  const std::string folder = home + "/.local/share/quentro";
  ASSERT_EQ(app.shown.size(), 1u) << (app.shown.empty() ? "" : app.shown.back());
  EXPECT_EQ(app.shown[0].rfind("The folder for your files, \"" + folder + "\", cannot be created (", 0), 0u)
      << app.shown[0];
  EXPECT_NE(app.shown[0].find("will not be kept."), std::string::npos) << app.shown[0];
  // Told once: the user's files are asked for again and again.
  Command(CKaView::kCmdGenerate);
  Command(CKaView::kCmdAnalyzerOnOff);
  Pump(300);
  app.shown.clear();
  Command(CKaView::kCmdAutoDelaySmall);
  Pump(500);
  ASSERT_EQ(app.shown.size(), 1u);
  EXPECT_EQ(app.shown[0], "Error Recording\n\nThe recording file \"" + folder + "/locattmp.wav\" could not be created.");
  app.shown.clear();
  stopped = true;
  StopProgram(app);
  EXPECT_EQ(app.shown, std::vector<std::string>{"The last references could not be kept: \"" + folder +
                                                "/$lastexit.rgp\" could not be written."});
}

// The running analyzer's steady messages (the frame's refresh timer, each
// recorded buffer) start the idle update of the commands at most every 250 ms;
// anything else starts it at once.
TEST_F(RunningProgram, SteadyMessagesStartTheIdleUpdateOnlyNowAndThen) {
  auto idleAfter = [&](HWND window, UINT message) {
    MSG msg{window, message, 0, 0, 0, {}};
    return app.IsIdleMessage(&msg) != FALSE;
  };
  app.OnIdle(0);
  EXPECT_FALSE(idleAfter(frame->m_hWnd, WM_TIMER));
  EXPECT_FALSE(idleAfter(frame->m_hWnd, MM_WIM_DATA));
  EXPECT_TRUE(idleAfter(frame->m_hWnd, WM_KEYDOWN));
  EXPECT_TRUE(idleAfter(frame->m_hWnd, WM_COMMAND));
  EXPECT_TRUE(idleAfter(view->m_hWnd, WM_TIMER));  // another window's timer (the splash's, a dialog's)
  W32ClockAdvance(249);
  EXPECT_FALSE(idleAfter(frame->m_hWnd, WM_TIMER));
  W32ClockAdvance(1);
  EXPECT_TRUE(idleAfter(frame->m_hWnd, WM_TIMER));
  EXPECT_TRUE(idleAfter(frame->m_hWnd, MM_WIM_DATA));
  app.OnIdle(0);
  EXPECT_FALSE(idleAfter(frame->m_hWnd, MM_WIM_DATA));
}

// The update of the commands sets the reference lamps at every pass: a lamp
// whose colour and state have not changed is not repainted.
TEST_F(RunningProgram, ReferenceLampsRepaintOnlyWhenTheyChange) {
  CTqlamp& lamp = frame->RefLight(0);
  ASSERT_NE(lamp.m_hWnd, nullptr);
  frame->UpdateRefLights(0);
  ::ValidateRect(lamp.m_hWnd, nullptr);
  frame->UpdateRefLights(0);
  EXPECT_FALSE(::GetUpdateRect(lamp.m_hWnd, nullptr, FALSE));
  lamp.SetCheck(!lamp.GetCheck());  // as if something else had lit it
  ::ValidateRect(lamp.m_hWnd, nullptr);
  frame->UpdateRefLights(0);
  EXPECT_TRUE(::GetUpdateRect(lamp.m_hWnd, nullptr, FALSE));
}

namespace {

// Every shown control of the frame's bars with its text, by bar and control id.
std::map<std::pair<int, int>, std::string> ShownBarTexts(CMainFrame* frame) {
  std::map<std::pair<int, int>, std::string> texts;
  EnumChildWindows(
      frame->m_hWnd,
      [](HWND control, LPARAM found) -> BOOL {
        HWND bar = ::GetParent(control);
        if (!::IsWindowVisible(control) || !bar) return TRUE;
        char text[256] = "";
        ::GetWindowTextA(control, text, sizeof text);
        (*reinterpret_cast<std::map<std::pair<int, int>, std::string>*>(found))[{::GetDlgCtrlID(bar),
                                                                                  ::GetDlgCtrlID(control)}] = text;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&texts));
  return texts;
}

// The frame is painted at the end of start-up's InitInstance, before the
// message loop runs its first idle pass or the view its start-up message:
// every read-out of the bars already holds the text it holds once start-up
// has completed, never a sample of its template ("55:55 PM", "YOUR TITLE
// HERE", "555.5 ms").
TEST(FirstPaint, TheBarsHoldTheirTextsBeforeTheFirstIdlePass) {
  katesting::TempRegistry registry;
  katesting::ManualClock clock;
  FrameTestApp app;
  setenv(W32_LOOPBACK_ENV, "noise_db=-200", 1);
  static char name[] = "ka", jump[] = "/jump", nosplash[] = "/nosplash";
  char* argv[] = {name, jump, nosplash};
  AfxSetCommandArguments(3, argv);
  ASSERT_TRUE(app.InitInstance());
  CMainFrame* frame = app.m_pMainFrame;
  ASSERT_NE(frame, nullptr);
  const auto text = [frame](UINT id) {
    CString shown;
    frame->Control(kTopBar, id)->GetWindowText(shown);
    return std::string(static_cast<LPCTSTR>(shown));
  };
  EXPECT_EQ(text(bar_id::kClock), static_cast<LPCTSTR>(app.ClockText()));
  EXPECT_EQ(text(bar_id::kTitle), static_cast<LPCTSTR>(CKaView::GetView()->PresetTitle()));
  const auto first = ShownBarTexts(frame);
  ASSERT_GT(first.size(), 20u);

  // The view's start-up message and the first ticks: start-up completes.
  for (int step = 0; step < 100 && !app.m_bStarted; ++step) katesting::PumpFor(100);
  katesting::PumpFor(500);
  EXPECT_TRUE(app.m_bStarted);
  std::string placeholders;
  for (const auto& [place, text] : ShownBarTexts(frame)) {
    const auto painted = first.find(place);
    if (painted != first.end() && painted->second != text)
      placeholders += "\n  bar " + std::to_string(place.first) + " control " + std::to_string(place.second) + ": \"" +
                      painted->second + "\", then \"" + text + "\"";
  }
  EXPECT_TRUE(placeholders.empty()) << "texts at the first paint:" << placeholders;
  StopProgram(app);
}

}  // namespace
