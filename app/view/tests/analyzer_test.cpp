// Analyzer control through the view's commands: start and stop on the
// loopback card, the re-set-up after a rate or FFT change, Nyquist tracking,
// the averaging steps and the input commands.
#include "view_fixture.h"

#include <afx/CCmdUI.h>
#include <afx/CMenu.h>
#include <win32/mm.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ViewState.h"

namespace {

// Records what an update handler set.
class RecordingCmdUI : public CCmdUI {
public:
  void Enable(BOOL on) override { enabled = on; }
  void SetCheck(int check) override { checked = check; }
  void SetRadio(BOOL on) override { checked = on; }
  void SetText(LPCTSTR text) override { this->text = text ? text : ""; }
  BOOL enabled = -1;
  int checked = -1;
  std::string text;
};

// The index of the largest value of y, skipping the no-data marks.
int PeakBin(const std::vector<double>& y, int points) {
  int best = -1;
  for (int i = 0; i < points; ++i)
    if (y[i] < 100000.0 && (best < 0 || y[i] > y[best])) best = i;
  return best;
}

class AnalyzerFixture : public ViewFixture {
protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // The input records only when the view starts it.
    rig.host.running = false;
    app.m_average0rta = app.m_average1rta = 1;
  }

  void Command(UINT id) { ::SendMessage(view->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }

  // The update of a bar button, or of a menu item when menu is given.
  RecordingCmdUI UpdateOf(UINT id, CMenu* menu = nullptr) {
    RecordingCmdUI ui;
    ui.m_nID = id;
    ui.m_pMenu = menu;
    ui.DoUpdate(view, FALSE);
    return ui;
  }

  // Spectrum mode at rate and size with the analyzer stopped: the rebuild
  // opens the live input.
  void Prepare(unsigned rate, int fft) {
    OpenLive(CKaInput::kModeSpectrum, rate, fft);
    app.m_bRunning = 0;
    view->newRunMode();
  }

  // The data set of slot 0 on graph 1 reads the trace's own arrays.
  void ExpectDataSetIsTrace0() {
    double *x = nullptr, *y = nullptr;
    int n = 0, format = 0;
    ASSERT_TRUE(WGGetDataSetArraysPtr(G1()->TraceSet(0), &x, &y, &n, &format));
    EXPECT_EQ(y, T(0)->y.data());
    EXPECT_EQ(x, T(0)->x);
    EXPECT_EQ(n, T(0)->numPoints);
  }
};

}  // namespace

TEST_F(AnalyzerFixture, OnOffCommandStartsAndStopsTheLiveInput) {
  constexpr int kFft = 4096, kBin = 150;
  ASSERT_TRUE(rig.Play(toneFrames(48000 * 3, double(kBin) / kFft, 16000), 48000));
  Prepare(48000, kFft);
  ASSERT_TRUE(live.IsValid());
  EXPECT_FALSE(live.IsRecording());
  EXPECT_EQ(G1()->TraceSet(0), 0);
  EXPECT_TRUE(UpdateOf(CKaView::kCmdAnalyzerOnOff).enabled);
  EXPECT_EQ(UpdateOf(CKaView::kCmdAnalyzerOnOff).checked, 0);

  Command(CKaView::kCmdAnalyzerOnOff);
  ASSERT_EQ(app.m_bRunning, 1);
  EXPECT_TRUE(live.IsRecording());
  EXPECT_EQ(UpdateOf(CKaView::kCmdAnalyzerOnOff).checked, 1);
  for (int i = 0; i < 5; ++i) Tick(100);
  ASSERT_NE(G1()->TraceSet(0), 0);
  ExpectDataSetIsTrace0();
  EXPECT_EQ(PeakBin(T(0)->y, T(0)->numPoints), kBin);
  EXPECT_GT(T(0)->y[kBin], T(0)->y[kBin + 40] + 40.0);

  app.m_bPaused = 1;
  Command(CKaView::kCmdAnalyzerOnOff);
  EXPECT_EQ(app.m_bRunning, 0);
  EXPECT_EQ(app.m_bPaused, 0);  // stopping ends a pause
  EXPECT_FALSE(live.IsRecording());
  EXPECT_TRUE(live.IsValid());  // stopped, not closed
  EXPECT_EQ(G1()->TraceSet(0), 0);
  EXPECT_EQ(G1()->TraceSet(8), 0);
}

TEST_F(AnalyzerFixture, OnOffDoesNothingWhenItsConditionsFail) {
  Prepare(48000, 4096);
  struct Case {
    const char* name;
    void (*spoil)(CKaApp&);
  } cases[] = {
      {"before start-up", [](CKaApp& a) { a.m_bStarted = 0; }},
      {"impulse mode", [](CKaApp& a) { a.m_bImpulse = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.spoil(app);
    EXPECT_FALSE(UpdateOf(CKaView::kCmdAnalyzerOnOff).enabled);
    Command(CKaView::kCmdAnalyzerOnOff);
    EXPECT_EQ(app.m_bRunning, 0);
    EXPECT_FALSE(live.IsRecording());
    app.m_bStarted = 1;
    app.m_bImpulse = 0;
  }
  // No wave-in device: nothing to start.
  live.reset();
  Command(CKaView::kCmdAnalyzerOnOff);
  EXPECT_EQ(app.m_bRunning, 0);
}

TEST_F(AnalyzerFixture, FftAndRateChangesRebindTheLiveTraces) {
  ASSERT_TRUE(rig.Play(toneFrames(48000 * 4, 300.0 / 8192, 16000), 48000));
  Prepare(48000, 4096);
  Command(CKaView::kCmdAnalyzerOnOff);
  for (int i = 0; i < 3; ++i) Tick(100);
  ExpectDataSetIsTrace0();
  const int before = T(0)->numPoints;

  // The application's engine host reports the held running state to the
  // input during the rebuild; this input's host is the rig's.
  rig.host.wasRunning = true;
  // A larger FFT: the old arrays are freed, the traces and data sets follow.
  app.m_fftRta = 8192;
  view->newRunMode();
  EXPECT_EQ(app.m_bRunning, 1);  // given back at the end
  EXPECT_GT(T(0)->numPoints, before);
  EXPECT_EQ(T(0)->input, &live);
  for (int i = 0; i < 5; ++i) Tick(100);
  ExpectDataSetIsTrace0();
  EXPECT_EQ(PeakBin(T(0)->y, T(0)->numPoints), 300);

  // Another rate straight through the set-up.
  app.m_samplerate0 = 44100;
  EXPECT_EQ(view->newSrFft(), 0);
  EXPECT_DOUBLE_EQ(live.GetNyquist(), 22050.0);
  for (int i = 0; i < 3; ++i) Tick(100);
  ExpectDataSetIsTrace0();
}

TEST_F(AnalyzerFixture, SetUpFailureLeavesTheAnalyzerHeldOff) {
  Prepare(48000, 4096);
  Command(CKaView::kCmdAnalyzerOnOff);
  ASSERT_EQ(app.m_bRunning, 1);
  app.m_samplerate0 = 0;  // no rate: the input refuses
  EXPECT_NE(view->newSrFft(), 0);
  EXPECT_EQ(app.m_bRunning, 0);
  EXPECT_TRUE(app.m_engineHost.m_wasRunning);  // the held copy stays
  app.m_engineHost.m_wasRunning = false;
}

TEST_F(AnalyzerFixture, TransferTimeWindowIsLimitedToHalfTheFrame) {
  struct Case {
    int fft;
    double expected;
  } cases[] = {{16384, 16384.0 / 48000 * 500}, {131072, 999.9}};
  for (const Case& c : cases) {
    app.m_srTransfer = 48000;
    app.m_fftTransfer = c.fft;
    app.m_timeWindow = 5000.0;
    view->newSrFft();
    EXPECT_NEAR(app.m_timeWindow, c.expected, 1e-9) << c.fft;
  }
  app.m_timeWindow = 10.0;
  view->newSrFft();
  EXPECT_DOUBLE_EQ(app.m_timeWindow, 10.0);  // below the limit: kept
}

TEST_F(AnalyzerFixture, NyquistPresetMovesOnlyTheRangesThatStoodAtIt) {
  Prepare(48000, 4096);
  for (int i = 0; i < 4; ++i) app.m_bZoomNyquist[i] = 0;
  app.m_bSpecFollowsRta = app.m_bControlFollowsRta = app.m_bPhaseFollowsTransfer = 0;
  app.m_bZoomNyquist[3] = 1;
  app.m_zoomMax[3] = 24000.0f;
  app.m_xZoomMax = 24000.0f;        // at the preset: follows
  app.m_controlMax = 24000.0f;      // at the preset: follows
  app.m_transferZoomMax = 20000.0f;  // elsewhere: stays
  app.m_samplerate0 = 44100;
  view->newSrFft();
  EXPECT_FLOAT_EQ(app.m_zoomMax[3], 22050.0f);
  EXPECT_FLOAT_EQ(app.m_xZoomMax, 22050.0f);
  EXPECT_FLOAT_EQ(app.m_controlMax, 22050.0f);
  EXPECT_FLOAT_EQ(app.m_transferZoomMax, 20000.0f);
  double min = 0, max = 0;
  G1()->GetXRange(&min, &max);
  EXPECT_DOUBLE_EQ(max, 22050.0);
}

TEST_F(AnalyzerFixture, AveragingStepsWrapAndSetTheExponentialFactors) {
  struct Case {
    int count;
    bool up;
    int next;
  } cases[] = {{1, true, 2}, {64, true, 128}, {2048, true, 1}, {1, false, 2048}, {256, false, 128}};
  for (const Case& c : cases) EXPECT_EQ(CKaView::NextAverageCount(c.count, c.up), c.next) << c.count;

  Prepare(48000, 4096);
  ViewState().showInput[1] = 0;
  app.m_liveChannel = 0;
  app.m_average0rta = 256;
  app.m_average1rta = 4;
  Command(CKaView::kCmdAverageUp);
  EXPECT_EQ(app.m_average0rta, 512);
  EXPECT_FLOAT_EQ(app.m_expFactor0, 0.125f);
  EXPECT_EQ(app.m_average1rta, 4);  // input 1 hidden: its own count stays
  Command(CKaView::kCmdAverageUp);
  EXPECT_EQ(app.m_average0rta, 1024);
  EXPECT_FLOAT_EQ(app.m_expFactor0, 1.0f);

  // Both inputs shown: the active input's new count is copied to the other.
  ViewState().showInput[1] = 1;
  app.m_liveChannel = 1;
  app.m_average1rta = 8;
  Command(CKaView::kCmdAverageDown);
  EXPECT_EQ(app.m_average1rta, 4);
  EXPECT_EQ(app.m_average0rta, 4);

  // Transfer mode steps the transfer count.
  app.m_programMode = 2;
  app.m_averageT = 16;
  Command(CKaView::kCmdAverageUp);
  EXPECT_EQ(app.m_averageT, 32);
  EXPECT_EQ(app.m_average0rta, 4);
}

TEST_F(AnalyzerFixture, TransferAveragingKindAndInstantaneous) {
  Prepare(48000, 4096);
  EXPECT_FALSE(UpdateOf(CKaView::kCmdRmsAveraging).enabled);  // spectrum mode
  Command(CKaView::kCmdInstantaneous);
  EXPECT_EQ(app.m_bInstantaneous, 1);
  EXPECT_EQ(app.m_bInstantaneousT, 0);
  app.m_programMode = 2;
  Command(CKaView::kCmdVectorAveraging);
  EXPECT_EQ(app.m_averageTypeT, 3);
  EXPECT_EQ(UpdateOf(CKaView::kCmdVectorAveraging).checked, 1);
  Command(CKaView::kCmdRmsAveraging);
  EXPECT_EQ(app.m_averageTypeT, 1);
  Command(CKaView::kCmdInstantaneous);
  EXPECT_EQ(app.m_bInstantaneousT, 1);
  EXPECT_EQ(app.m_bInstantaneous, 1);
}

TEST_F(AnalyzerFixture, HidingAndShowingInputsMovesTheActiveInput) {
  Prepare(48000, 4096);
  ViewRunState& state = ViewState();
  app.m_liveChannel = 0;
  Command(CKaView::kCmdShowInput0);  // hide the active input: the other takes over
  EXPECT_EQ(state.showInput[0], 0);
  EXPECT_EQ(app.m_liveChannel, 1);
  EXPECT_EQ(T(0)->graphs & 1, 0);
  Command(CKaView::kCmdShowInput1);  // hide the other too: nothing to move to
  EXPECT_EQ(app.m_liveChannel, 1);
  Command(CKaView::kCmdShowInput0);  // shown while the active one is hidden
  EXPECT_EQ(app.m_liveChannel, 0);
  EXPECT_EQ(T(0)->graphs & 1, 1);

  // Activating a hidden input shows it; the toggle goes back.
  Command(CKaView::kCmdActivateInput1);
  EXPECT_EQ(state.showInput[1], 1);
  EXPECT_EQ(app.m_liveChannel, 1);
  EXPECT_EQ(app.m_mruSpec[0], 1);
  EXPECT_EQ(UpdateOf(CKaView::kCmdActivateInput1).checked, 1);
  Command(CKaView::kCmdToggleActiveInput);
  EXPECT_EQ(app.m_liveChannel, 0);
}

// The ON button and the input and transfer lamps take their captions from the update rules; the menu items of
// the same commands keep their menu texts (with their keys).
TEST_F(AnalyzerFixture, CaptionsGoToTheBarButtonsAndNotToTheMenuItems) {
  Prepare(48000, 4096);
  snprintf(app.m_tr0Label, sizeof app.m_tr0Label, "%s", "Mic");
  snprintf(app.m_tr1Label, sizeof app.m_tr1Label, "%s", "Desk");
  const struct {
    UINT id;
    const char* caption;
  } rows[] = {{CKaView::kCmdAnalyzerOnOff, "ON"},
              {CKaView::kCmdShowInput0, "Mic"},
              {CKaView::kCmdShowInput1, "Desk"},
              {CKaView::kCmdShowTransfer, "Mic / Desk"}};
  CMenu menu;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.id);
    EXPECT_EQ(UpdateOf(row.id).text, row.caption);
    RecordingCmdUI item = UpdateOf(row.id, &menu);
    EXPECT_EQ(item.text, "");
    EXPECT_NE(item.checked, -1);  // the rest of the rule still applies to the item
  }
}

TEST_F(AnalyzerFixture, PauseNeedsARunningAnalyzerAndMarksTheTitles) {
  Prepare(48000, 4096);
  Command(CKaView::kCmdPause);
  EXPECT_EQ(app.m_bPaused, 0);  // stopped: no pause
  Command(CKaView::kCmdAnalyzerOnOff);
  Command(CKaView::kCmdPause);
  EXPECT_EQ(app.m_bPaused, 1);
  EXPECT_NE(G1()->XTitleText().find(" [PAUSED]"), std::string::npos);
  app.m_bBusy = 1;
  Command(CKaView::kCmdPause);
  EXPECT_EQ(app.m_bPaused, 0);
  EXPECT_EQ(app.m_bBusy, 0);  // resuming clears the modal-busy flag
  EXPECT_EQ(G1()->XTitleText().find(" [PAUSED]"), std::string::npos);
  const BOOL turbo = app.m_bTurbo;
  Command(CKaView::kCmdTurbo);
  EXPECT_EQ(app.m_bTurbo, !turbo);
}
