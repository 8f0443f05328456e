// Analyzer operation in the running program: the keys and bar buttons of the
// frame change the frequency scale, the zoom and the transfer display, and
// the graphs show it (axis ranges, traces' data sets, titles, headlines).
#include "running_program.h"

#include <CoherenceThresholdDlg.h>
#include <Graphs.h>
#include <MainFrameBarIds.h>
#include <Page1.h>
#include <kainput.h>
#include <ka_trace.h>
#include <octave_tables.h>
#include <ref_file_writer.h>
#include <weighting_curve.h>
#include <WeightingCurvesDlg.h>
#include <ZCalibrateDlg.h>
#include <transfer_math.h>

#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <complex>
#include <vector>

#include "ViewState.h"
#include "ZoomSteps.h"
#include "card_response.h"
#include "label_ink.h"

namespace {

class AnalyzerInProgram : public RunningProgram {
protected:
  Graphs* G1() { return view->GetGraph1(); }
  Graphs* G2() { return view->GetGraph2(); }
  CKaTrace* T(int slot) { return app.m_pTraces[slot]; }
  static void AxisRange(Graphs* g, WORD axis, double* min, double* max) {
    double step = 0;
    ASSERT_TRUE(WGGetAxisRange(g->Desc(), axis, min, max, &step));
  }
  void ExpectXRange(Graphs* g, double min, double max) {
    double a = 0, b = 0;
    AxisRange(g, g->XAxis(), &a, &b);
    EXPECT_FLOAT_EQ(a, min);
    EXPECT_FLOAT_EQ(b, max);
  }
  void ExpectYRange(Graphs* g, double min, double max) {
    double a = 0, b = 0;
    AxisRange(g, g->YAxis(), &a, &b);
    EXPECT_DOUBLE_EQ(a, min);
    EXPECT_DOUBLE_EQ(b, max);
  }
  // The arrays a graph draws for a display slot.
  struct DataSet {
    double* x = nullptr;
    double* y = nullptr;
    int n = 0;
  };
  DataSet SetOf(Graphs* g, int slot) {
    DataSet d;
    int format = 0;
    if (g->TraceSet(slot)) WGGetDataSetArraysPtr(g->TraceSet(slot), &d.x, &d.y, &d.n, &format);
    return d;
  }
  std::string Readout(Graphs* g) {
    const char* text = WGGetString(g->Desc(), g->Readout(0), 0);
    return text ? text : "";
  }
};

// The RTA's frequency range as zoom preset 1 puts it.
void SetRtaRange(CKaApp& app, float min, float max) {
  app.m_zoomMin[0] = min;
  app.m_zoomMax[0] = max;
  app.m_bZoomNyquist[0] = 0;
}

}  // namespace

// The arrow keys zoom and shift the RTA's frequency axis in decades, exactly
// as far as their limits (1 Hz, 50 kHz, a span of 10 Hz) and no further.
TEST_F(AnalyzerInProgram, ArrowKeysZoomAndShiftTheFrequencyAxisToTheirLimits) {
  SetRtaRange(app, 20, 20000);
  Key('1');
  ASSERT_TRUE(G1()->IsRta());
  ExpectXRange(G1(), 20, 20000);

  // Zoom out: an eighth of the span in decades on each side.
  Key(VK_DOWN);
  const double l = std::log10(20.0), h = std::log10(20000.0);
  const float d = static_cast<float>((h - l) * 0.125);
  const float lo = static_cast<float>(std::pow(10.0, l - d)), hi = static_cast<float>(std::pow(10.0, h + d));
  EXPECT_NEAR(lo, 8.43, 0.01);
  EXPECT_NEAR(hi, 47427.5, 1);
  EXPECT_FLOAT_EQ(app.m_xZoomMin, lo);
  EXPECT_FLOAT_EQ(app.m_xZoomMax, hi);
  ExpectXRange(G1(), lo, hi);
  Key(VK_DOWN);
  EXPECT_FLOAT_EQ(app.m_xZoomMax, 50000.0f);
  for (int i = 0; i < 20 && app.m_xZoomMin > 1; ++i) Key(VK_DOWN);
  EXPECT_FLOAT_EQ(app.m_xZoomMin, 1.0f);
  Key(VK_DOWN);  // at both limits: nothing
  EXPECT_FLOAT_EQ(app.m_xZoomMin, 1.0f);
  EXPECT_FLOAT_EQ(app.m_xZoomMax, 50000.0f);

  // Zoom in stops once the span is 10 Hz or less.
  for (int i = 0; i < 300 && app.m_xZoomMax - app.m_xZoomMin > 10; ++i) Key(VK_UP);
  const float spanMin = app.m_xZoomMin, spanMax = app.m_xZoomMax;
  EXPECT_LE(spanMax - spanMin, 10.0f);
  Key(VK_UP);
  EXPECT_FLOAT_EQ(app.m_xZoomMin, spanMin);
  EXPECT_FLOAT_EQ(app.m_xZoomMax, spanMax);
  ExpectXRange(G1(), spanMin, spanMax);

  // Shift down stops at 1 Hz, shift up at 50 kHz.
  SetRtaRange(app, 100, 1000);
  Key('1');
  Key(VK_LEFT);
  float expectLo = 100, expectHi = 1000;
  ASSERT_TRUE(zoom::FrequencyDown(expectLo, expectHi, false));
  EXPECT_FLOAT_EQ(app.m_xZoomMin, expectLo);
  EXPECT_FLOAT_EQ(app.m_xZoomMax, expectHi);
  for (int i = 0; i < 100 && app.m_xZoomMin > 1; ++i) Key(VK_LEFT);
  EXPECT_FLOAT_EQ(app.m_xZoomMin, 1.0f);
  const float atBottom = app.m_xZoomMax;
  Key(VK_LEFT);
  EXPECT_FLOAT_EQ(app.m_xZoomMax, atBottom);
  for (int i = 0; i < 200 && app.m_xZoomMax < 50000; ++i) Key(VK_RIGHT);
  EXPECT_FLOAT_EQ(app.m_xZoomMax, 50000.0f);
  ExpectXRange(G1(), app.m_xZoomMin, 50000.0f);

  // The linear axis steps in hertz.
  Command(CKaView::kCmdLinearNarrowband);
  ASSERT_EQ(app.m_xScale, 1);
  SetRtaRange(app, 1000, 2000);
  Key('1');
  Key(VK_DOWN);
  EXPECT_FLOAT_EQ(app.m_xZoomMin, 875.0f);
  EXPECT_FLOAT_EQ(app.m_xZoomMax, 2125.0f);
  Key(VK_UP);
  EXPECT_FLOAT_EQ(app.m_xZoomMin, 1000.0f);
  EXPECT_FLOAT_EQ(app.m_xZoomMax, 2000.0f);
}

// The level keys narrow, widen and move the level axis of the graph they
// name: the upper graph without Alt, the lower one with it.
TEST_F(AnalyzerInProgram, LevelKeysStepTheLevelAxisOfTheirGraph) {
  ASSERT_TRUE(G1()->IsRta());
  ExpectYRange(G1(), -100, 0);
  Key(VK_ADD);
  ExpectYRange(G1(), -90, -10);
  Key(VK_PRIOR);
  ExpectYRange(G1(), -80, 0);
  Key(VK_SUBTRACT);
  Key(VK_NEXT);
  ExpectYRange(G1(), -100, 0);
  EXPECT_FLOAT_EQ(app.m_yNormalMin, -100.0f);
  EXPECT_FLOAT_EQ(app.m_yNormalMax, 0.0f);
  // Narrowing stops at a span of two steps.
  for (int i = 0; i < 10; ++i) Key(VK_ADD);
  ExpectYRange(G1(), -60, -40);

  // The transfer magnitude in the lower pane under the phase: Alt moves it.
  app.m_fftTransfer = 4096;
  app.m_srTransfer = 48000;
  Key('T');
  ASSERT_TRUE(app.IsTransferMode());
  Key('F');
  ASSERT_EQ(app.m_xferPane[1], 6);
  Pump(100);
  Graphs* phase = view->GetPage1()->GetPhaseGraph();
  ASSERT_EQ(phase, G2());
  // Wrapped phase: no zoom, the window of 360 degrees moves by 45.
  Key(VK_ADD, true);
  ExpectYRange(phase, -180, 180);
  Key(VK_PRIOR, true);
  ExpectYRange(phase, -225, 135);
  Key(VK_NEXT, true);
  ExpectYRange(phase, -180, 180);
  Key(VK_ADD);
  ExpectYRange(G1(), -15, 15);  // the magnitude, by the transfer step of 3 dB
}

// The digit keys band the live spectrum: the traces take the band centres as
// their X axis and the graph draws those; narrow band draws the bins.
TEST_F(AnalyzerInProgram, DigitKeysAndScaleButtonsChooseTheBanding) {
  RunWithNoise(300);
  const BandTable* bands = app.m_pOctaves->bands;
  struct Case {
    UINT key;
    int code;
  } cases[] = {{'0', 2}, {'9', 3}, {'8', 4}, {'7', 5}, {'6', 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Key(c.key);
    EXPECT_EQ(app.m_xScale, c.code);
    const BandTable& table = bands[c.code - 2];
    EXPECT_EQ(T(0)->x, table.centre);
    EXPECT_EQ(T(0)->numPoints, table.count);
    Pump(300);
    const DataSet set = SetOf(G1(), 0);
    EXPECT_EQ(set.x, table.centre);
    EXPECT_EQ(set.n, table.count);
  }
  Key('5');
  EXPECT_EQ(app.m_xScale, 0);
  Pump(300);
  const DataSet narrow = SetOf(G1(), 0);
  EXPECT_EQ(narrow.x, app.m_pInputs[0]->GetX());
  EXPECT_EQ(narrow.n, app.m_pInputs[0]->GetNumBins());

  // The scale-up button: log -> linear -> 1/1 -> 1/3 -> ... -> 1/24 -> log.
  const int up[] = {1, 2, 3, 4, 5, 6, 0};
  for (int code : up) {
    Command(CKaView::kCmdScaleUp);
    EXPECT_EQ(app.m_xScale, code);
  }
  const int down[] = {6, 5, 4, 3, 2, 1, 0};
  for (int code : down) {
    Command(CKaView::kCmdScaleDown);
    EXPECT_EQ(app.m_xScale, code);
  }
  // Without narrow band the buttons cycle through the bands only.
  app.m_bNarrowbandRta = 0;
  Key('6');
  Command(CKaView::kCmdScaleUp);
  EXPECT_EQ(app.m_xScale, 2);
  Command(CKaView::kCmdScaleDown);
  EXPECT_EQ(app.m_xScale, 6);
  app.m_bNarrowbandRta = 1;  // the settings go on to the next start
}

// Noise-criterion mode shows 1/1 octave and gives the banding back; power
// compare shows 1/24 octave whatever is asked and gives narrow band back.
TEST_F(AnalyzerInProgram, NoiseCriterionAndPowerCompareHoldTheBanding) {
  Key('7');
  ASSERT_EQ(app.m_xScale, 5);
  app.m_yNormalMin = 0;  // the curves' levels are on the graph: no message
  app.m_yNormalMax = 100;
  Command(CKaView::kCmdNcMode);
  EXPECT_TRUE(app.m_bNcMode);
  EXPECT_EQ(app.m_xScale, 2);
  EXPECT_TRUE(app.shown.empty());
  Command(CKaView::kCmdNcMode);
  EXPECT_FALSE(app.m_bNcMode);
  EXPECT_EQ(app.m_xScale, 5);

  Key('5');
  ASSERT_EQ(app.m_xScale, 0);
  Command(CKaView::kCmdPowerCompareMode);
  EXPECT_TRUE(app.m_bPowerComparatorMode);
  EXPECT_EQ(app.m_xScale, 6);
  Key('0');  // any octave command is 1/24
  EXPECT_EQ(app.m_xScale, 6);
  Key('5');  // narrow band waits
  EXPECT_EQ(app.m_xScale, 6);
  Command(CKaView::kCmdPowerCompareMode);
  EXPECT_FALSE(app.m_bPowerComparatorMode);
  EXPECT_EQ(app.m_xScale, 0);

  // NC mode with the level range off the curves says the display needs calibrating.
  app.m_yNormalMin = -100;
  app.m_yNormalMax = 0;
  Command(CKaView::kCmdNcMode);
  ASSERT_EQ(app.shown.size(), 1u);
  EXPECT_NE(app.shown[0].find("+80 dB"), std::string::npos);
  Command(CKaView::kCmdNcMode);
}

// The zoom presets: the digit keys put their ranges on the displays; a
// Nyquist preset follows half the rate; a preset the rate cannot reach warns.
TEST_F(AnalyzerInProgram, ZoomPresetsAndTheirNyquistLimit) {
  app.m_zoomMin[1] = 10;
  app.m_zoomMax[1] = 100;
  Key('2');
  ExpectXRange(G1(), 10, 100);
  EXPECT_EQ(app.m_spectroMinY, 10.0f);  // the spectrograph follows the RTA
  app.m_zoomMin[3] = 1000;
  app.m_bZoomNyquist[3] = 1;
  Key('4');
  const float nyquist = static_cast<float>(app.m_pInputs[0]->GetNyquist());
  EXPECT_FLOAT_EQ(app.m_zoomMax[3], nyquist);
  ExpectXRange(G1(), 1000, nyquist);
  // A rate whose Nyquist frequency lies below the preset's minimum.
  app.m_zoomMin[3] = 40000;
  Key('4');
  ASSERT_EQ(app.shown.size(), 1u);
  EXPECT_EQ(app.shown[0],
            "This zoom cannot be used with the current sample rate because the maximum (Nyquist) is less than the "
            "minimum.");
  ExpectXRange(G1(), 1000, nyquist);
}

// The correction curve's buttons: the arrows step through the loaded curves
// and none, the name button chooses one in the Weighting Curves dialog; the
// spectrum's applied curve and the button's name follow.
TEST_F(AnalyzerInProgram, CorrectionCurveButtonsStepAndChooseTheCurve) {
  char tmpl[] = "/tmp/ka-curves-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  WriteCurveFiles(dir, {"Hall", "Room"});
  app.LoadWeightingCurvesFrom((dir + "/").c_str());
  ASSERT_NE(app.m_pWeightingList, nullptr);
  WeightingCurve* hall = app.m_pWeightingList;
  WeightingCurve* room = hall->next;
  ASSERT_NE(room, nullptr);
  app.m_pRtaWeighting = nullptr;
  auto name = [&] {
    Pump(100);
    return BarText(kRightBar, CKaView::kCmdCorrectionCurve);
  };
  EXPECT_EQ(name(), "None");

  Command(CKaView::kCmdNextCurve);  // from none: the first
  EXPECT_EQ(app.m_pRtaWeighting, hall);
  EXPECT_EQ(name(), "Hall");
  Command(CKaView::kCmdPreviousCurve);  // from the first: none
  EXPECT_EQ(app.m_pRtaWeighting, nullptr);
  Command(CKaView::kCmdPreviousCurve);  // from none: the last
  EXPECT_EQ(app.m_pRtaWeighting, room);
  Command(CKaView::kCmdNextCurve);  // from the last: none
  EXPECT_EQ(app.m_pRtaWeighting, nullptr);

  katesting::ModalHandlers modals;
  int preselected = -1;
  const char* choice = "Room";  // null: the dialog is closed
  modals.on(CWeightingCurvesDlg::IDD, [&](HWND dialog) {
    EXPECT_TRUE(app.m_bBusy);
    preselected = static_cast<int>(::SendDlgItemMessage(dialog, CWeightingCurvesDlg::kCurveCombo, CB_GETCURSEL, 0, 0));
    if (!choice) {  // no Cancel button: the close box cancels
      ::SendMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
      return;
    }
    EXPECT_TRUE(katesting::ChooseComboItem(dialog, CWeightingCurvesDlg::kCurveCombo, choice));
    katesting::PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdCorrectionCurve);
  EXPECT_EQ(preselected, 0);
  EXPECT_EQ(app.m_pRtaWeighting, room);
  EXPECT_EQ(app.m_engineHost.LiveWeighting(), room);
  EXPECT_EQ(name(), "Room");
  EXPECT_FALSE(app.m_bBusy);
  choice = nullptr;
  Command(CKaView::kCmdCorrectionCurve);
  EXPECT_EQ(preselected, 2);
  EXPECT_EQ(app.m_pRtaWeighting, room);
  choice = "None";
  Command(CKaView::kCmdCorrectionCurve);
  EXPECT_EQ(app.m_pRtaWeighting, nullptr);
  EXPECT_EQ(name(), "None");
  EXPECT_EQ(modals.seen().size(), 3u);
  std::filesystem::remove_all(dir);
}

// A class for the transfer function of the card's peaking filter, measured
// with the generator's periodic pink noise.
class TransferInProgram : public AnalyzerInProgram {
protected:
  static constexpr int kFft = 4096;
  static constexpr double kRate = 48000, kDelaySamples = 24;
  const char* Loopback() const override {
    return "delay_ms=0.5,gain_db=-6,eq_hz=3000,eq_db=6,eq_q=1.4,noise_db=-200";
  }
  void SetUp() override {
    AnalyzerInProgram::SetUp();
    if (HasFatalFailure()) return;
    app.m_fftTransfer = kFft;
    app.m_srTransfer = static_cast<LONG>(kRate);
    app.m_averageT = 1;
    app.m_windowTrans = 0;
    app.m_genType = 4;  // pink sync
    app.m_pinkSyncLevel = -10;
    Key('T');
    ASSERT_TRUE(app.IsTransferMode());
    Key('F');
    ASSERT_TRUE(app.ShowsPhase());
    Command(CKaView::kCmdSmoothingNone);
    RunWithNoise(1500);
    // The input set up again while the generator plays waits for its buffers:
    // the clock moves while it waits.
    W32ClockSetStepPerRead(1);
  }
  void TearDown() override {
    W32ClockSetStepPerRead(0);
    AnalyzerInProgram::TearDown();
  }
  // The exact response at the input's bins: dB, wrapped and unwrapped phase.
  void Expected(std::vector<double>* db, std::vector<double>* wrapped, std::vector<double>* unwrapped) {
    CKaInput* live = app.m_pInputs[0];
    const int n = live->GetNumBins();
    db->assign(n, 0);
    wrapped->assign(n, 0);
    for (int k = 0; k < n; ++k) {
      const std::complex<double> h = CardResponse(live->GetX()[k], kRate, -6, kDelaySamples, 3000, 6, 1.4);
      (*db)[k] = 20 * std::log10(std::abs(h));
      (*wrapped)[k] = std::arg(h) * 180 / M_PI;
    }
    unwrapped->assign(n, 0);
    UnwrapPhase(wrapped->data(), unwrapped->data(), n);
  }
};

TEST_F(TransferInProgram, SmoothingUnwrapAndGroupDelayReachTheDrawnTraces) {
  Graphs* magnitude = view->GetPage1()->GetMagnitudeGraph();
  Graphs* phase = view->GetPage1()->GetPhaseGraph();
  ASSERT_NE(magnitude, nullptr);
  ASSERT_NE(phase, nullptr);
  std::vector<double> db, wrapped, unwrapped;
  Expected(&db, &wrapped, &unwrapped);
  const int n = static_cast<int>(db.size());

  DataSet m = SetOf(magnitude, 1);
  ASSERT_EQ(m.n, n);
  for (int k = 4; k < 1700; k += 31) ASSERT_NEAR(m.y[k], db[k], 0.1) << m.x[k];

  // Nine-point smoothing of the exact response.
  Command(CKaView::kCmdSmoothing9);
  EXPECT_EQ(app.m_smoothingType, 4);
  Pump(1000);
  std::vector<double> smoothed(n);
  Smooth(db.data(), smoothed.data(), n, 4);
  m = SetOf(magnitude, 1);
  for (int k = 8; k < 1700; k += 31) ASSERT_NEAR(m.y[k], smoothed[k], 0.1) << m.x[k];
  EXPECT_GT(std::fabs(smoothed[260] - db[260]), 0.0);
  Command(CKaView::kCmdSmoothingNone);

  // The unwrapped phase: the delay's whole turns are kept.
  Command(CKaView::kCmdUnwrap);
  EXPECT_EQ(phase->YTitleText(), "Degrees ( Unwrapped )");
  ExpectYRange(phase, -360, 360);
  Pump(1000);
  DataSet p = SetOf(phase, 10);
  ASSERT_EQ(p.n, n);
  for (int k = 4; k < 1700; k += 31) ASSERT_NEAR(p.y[k], unwrapped[k], 1.0) << p.x[k];
  EXPECT_LT(p.y[1600], -3000);  // beyond the wrapped range

  // The group delay in ms: the delay of half a millisecond and the filter's.
  Command(CKaView::kCmdGroupDelay);
  EXPECT_EQ(phase->YTitleText(), "Group Delay (ms)");
  ExpectYRange(phase, -25, 25);
  Pump(1000);
  std::vector<double> delay(n);
  CKaInput* live = app.m_pInputs[0];
  ComputeGroupDelay(live->GetX(), unwrapped.data(), delay.data(), n);
  p = SetOf(phase, 10);
  for (int k = 4; k < 1700; k += 31) ASSERT_NEAR(p.y[k], delay[k], 0.02) << p.x[k];
  EXPECT_NEAR(p.y[20], 0.5, 0.05);  // about the half millisecond far below the filter
}

// The coherence trace lies over the magnitude; the headlines name the display
// and its state.
TEST_F(TransferInProgram, CoherenceTraceAndHeadlines) {
  Graphs* magnitude = view->GetPage1()->GetMagnitudeGraph();
  ASSERT_NE(magnitude, nullptr);
  EXPECT_EQ(Readout(magnitude), "MAGNITUDE");
  EXPECT_EQ(Readout(view->GetPage1()->GetPhaseGraph()), "PHASE");
  Key('H');
  ASSERT_TRUE(app.m_bCohTrace);
  Pump(500);
  const DataSet c = SetOf(magnitude, 0);
  ASSERT_EQ(c.y, view->coherence);
  ASSERT_GT(c.n, 1000);
  // A noiseless system is fully coherent: the curve runs along the top.
  for (int k = 10; k < 1700; k += 97) EXPECT_NEAR(c.y[k], app.m_yTransferMax, 0.5) << k;
  EXPECT_NEAR(view->coherenceAt(1000.0), 100.0, 1.0);
  EXPECT_EQ(view->coherenceAt(1e6), 0.0);
  Key('H');
  EXPECT_FALSE(app.m_bCohTrace);

  Key('P');
  ASSERT_TRUE(app.m_bPaused);
  Pump(300);
  EXPECT_EQ(Readout(magnitude), "MAGNITUDE [PAUSED]");
  EXPECT_EQ(magnitude->XTitleText(), "Frequency (Hz) [PAUSED]");
  Key('P');
  Key('W');
  Pump(300);
  EXPECT_EQ(Readout(magnitude), "MAGNITUDE[Swap] ");
}

// The time window: 0.1 ms steps held inside [0.1 ms, half the frame].
TEST_F(TransferInProgram, TimeWindowStepsStayInsideHalfTheFrame) {
  Key('3', true);
  ASSERT_TRUE(app.m_bTimeWindowing);
  EXPECT_NE(T(7)->graphs & app.ShowsMagnitude(), 0);
  app.m_timeWindow = 42.6;
  Command(CKaView::kCmdTimeWindowUp);
  EXPECT_NEAR(app.m_timeWindow, 4096.0 / 48000 * 500, 1e-9);
  app.m_timeWindow = 10.0;
  Command(CKaView::kCmdTimeWindowUp);
  EXPECT_NEAR(app.m_timeWindow, 10.1, 1e-9);
  Command(CKaView::kCmdTimeWindowDown);
  Command(CKaView::kCmdTimeWindowDown);
  EXPECT_NEAR(app.m_timeWindow, 9.9, 1e-9);
  app.m_timeWindow = 0.1;
  Command(CKaView::kCmdTimeWindowDown);
  EXPECT_NEAR(app.m_timeWindow, 0.1, 1e-9);
  Key('3', true);
  EXPECT_FALSE(app.m_bTimeWindowing);
  EXPECT_EQ(T(7)->graphs & app.ShowsMagnitude(), 0);
}

// Z Calibrate is offered only with the linear magnitude: its OK puts the Y
// range (on tens) on the magnitude graph, its exit button goes back to the
// logarithmic magnitude and leaves the command disabled.
TEST_F(TransferInProgram, ZCalibrateSetsTheLinearRangeAndExitsLinearMode) {
  Graphs* magnitude = view->GetPage1()->GetMagnitudeGraph();
  ASSERT_NE(magnitude, nullptr);
  Command(CKaView::kCmdLogMagnitude);
  EXPECT_FALSE(FrameEnablesCommand(frame, CKaView::kCmdZCalibrate));
  Command(CKaView::kCmdLinearMagnitude);
  ASSERT_TRUE(app.m_bLinearTransfer);
  ASSERT_TRUE(FrameEnablesCommand(frame, CKaView::kCmdZCalibrate));

  katesting::ModalHandlers modals;
  bool exitLinear = false;
  modals.on(CZCalibrateDlg::IDD, [&](HWND dialog) {
    EXPECT_TRUE(app.m_bBusy);
    if (exitLinear) {
      katesting::PressButton(dialog, CZCalibrateDlg::kExitLinear);
      return;
    }
    katesting::SetItemText(dialog, CZCalibrateDlg::kLowerEdit, "5");
    katesting::SetItemText(dialog, CZCalibrateDlg::kUpperEdit, "112");
    katesting::PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdZCalibrate);
  EXPECT_EQ(app.m_linearTransferMin, 0);
  EXPECT_EQ(app.m_linearTransferMax, 120);
  ExpectYRange(magnitude, 0, 120);
  EXPECT_FALSE(app.m_bBusy);

  exitLinear = true;
  Command(CKaView::kCmdZCalibrate);
  EXPECT_FALSE(app.m_bLinearTransfer);
  EXPECT_FALSE(FrameEnablesCommand(frame, CKaView::kCmdZCalibrate));
  EXPECT_EQ(modals.seen().size(), 2u);
}

// Every text the frame's cursor read-out is given while the object lives.
class ReadoutTexts {
public:
  explicit ReadoutTexts(HWND label) : m_label(label) {
    s_self = this;
    m_old = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
  ~ReadoutTexts() {
    SetWindowLongPtrA(m_label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_old));
    s_self = nullptr;
  }
  std::vector<std::string> texts;

private:
  static LRESULT CALLBACK Proc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT && lParam) s_self->texts.emplace_back(reinterpret_cast<const char*>(lParam));
    return CallWindowProcA(s_self->m_old, w, message, wParam, lParam);
  }
  static inline ReadoutTexts* s_self = nullptr;
  HWND m_label;
  WNDPROC m_old = nullptr;
};

// A system 6 dB down and 0.5 ms late, so that neither its magnitude nor its
// phase reads 0 where the cursor stands; the analysis keeps its defaults.
class LockedAcrossModes : public AnalyzerInProgram,
                          public ::testing::WithParamInterface<bool> {
protected:
  const char* Loopback() const override { return "delay_ms=0.5,gain_db=-6,noise_db=-200"; }
  // Ctrl+click on the RTA at 707 Hz: the locked cursor.
  static void LockAt707(Graphs* rta) {
    POINT p{};
    ASSERT_TRUE(WGEngToPixel(rta->Desc(), rta->XAxis(), 707, rta->YAxis(), -50, &p));
    ::SendMessage(WGGetGraphWindow(rta->Desc()), WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(p.x, p.y));
    katesting::PumpPending();
  }
  // The level of a graph's drawn point nearest x in a slot; no data when it has none.
  double Nearest(Graphs* g, int slot, double x) {
    const DataSet set = SetOf(g, slot);
    double nearest = TQ_NO_DATA, distance = 0;
    for (int k = 0; k < set.n; ++k) {
      if (set.y[k] == TQ_NO_DATA || (nearest != TQ_NO_DATA && !(std::fabs(set.x[k] - x) < distance))) continue;
      distance = std::fabs(set.x[k] - x);
      nearest = set.y[k];
    }
    return nearest;
  }
};

// The locked cursor placed in the RTA keeps its frequency across T; from the
// moment the transfer graphs replace the RTA its read-out shows their level
// (0 while they have no data), never the RTA's again, and once frames arrive
// the cursor stands on the drawn traces: magnitude and, with the phase pane
// (the parameter), phase.
TEST_P(LockedAcrossModes, LockedCursorTakesTheTransferTracesOnceTheyHaveData) {
  const bool phasePane = GetParam();
  SetRtaRange(app, 20, 20000);
  RunWithNoise(500);
  if (phasePane) {  // the phase pane opened in transfer mode, then back to the RTA
    Command(CKaView::kCmdControlTransfer);
    Command(CKaView::kCmdPhase);
    ASSERT_TRUE(app.ShowsPhase());
    Command(CKaView::kCmdControlRta);
    Pump(300);
  }
  Graphs* rta = G1();
  LockAt707(rta);
  const ViewRunState& state = ViewState();
  ASSERT_TRUE(state.lockedShown);
  const double x = rta->LockedX();
  const std::string inRta = state.lockedText;
  ASSERT_NE(rta->LockedY(), 0.0);

  const std::string rtaLevel = inRta.substr(0, inRta.find(" dB") + 3);
  {
    ReadoutTexts shown(frame->Control(kTopBar, bar_id::kCursorReadout)->m_hWnd);
    Command(CKaView::kCmdControlTransfer);
    ASSERT_FALSE(shown.texts.empty());
    for (const std::string& text : shown.texts)
      EXPECT_EQ(text.find(rtaLevel), std::string::npos) << text << "\n" << ::testing::PrintToString(shown.texts);
  }
  Graphs* magnitude = view->GetPage1()->GetMagnitudeGraph();
  Graphs* phase = view->GetPage1()->GetPhaseGraph();
  ASSERT_NE(magnitude, nullptr);
  ASSERT_EQ(phase != nullptr, phasePane);
  for (int ms : {1500, 4000}) {
    SCOPED_TRACE(ms);
    Pump(ms);
    const double level = Nearest(magnitude, 1, x);
    ASSERT_NE(level, TQ_NO_DATA) << "the transfer trace has data";
    ASSERT_NEAR(level, -6, 1);
    // The level the cursor took stays put while the trace moves on a little.
    EXPECT_EQ(magnitude->LockedX(), x);
    EXPECT_NEAR(magnitude->LockedY(), level, 0.5);
    char text[64];
    std::snprintf(text, sizeof text, " %.1f Hz, %.1f dB", x, magnitude->LockedY());
    EXPECT_EQ(state.lockedText.rfind(text, 0), 0u) << state.lockedText;
    EXPECT_EQ(view->readoutLine.rfind(state.lockedText, 0), 0u);
    if (!phasePane) continue;
    const double degrees = Nearest(phase, 10, x);
    ASSERT_NE(degrees, TQ_NO_DATA) << "the phase trace has data";
    ASSERT_GT(std::fabs(degrees), 20);
    EXPECT_EQ(phase->LockedX(), x);
    EXPECT_NEAR(phase->LockedY(), degrees, 5);
    std::snprintf(text, sizeof text, ", %.1f\xB0", phase->LockedY());
    EXPECT_NE(state.lockedText.find(text), std::string::npos) << state.lockedText;
  }
}

// T while the generator is silent: the first frames of transfer mode measure
// nothing; the locked cursor takes the trace's level once the signal's
// frames have filled the average, not the level of the silence.
TEST_F(LockedAcrossModes, LockedCursorPassesOverTheSilenceAfterTheModeChange) {
  SetRtaRange(app, 20, 20000);
  RunWithNoise(500);
  Graphs* rta = G1();
  LockAt707(rta);
  const double x = rta->LockedX();
  Command(CKaView::kCmdGenerate);
  ASSERT_FALSE(app.m_bGenerating);
  Pump(500);
  Command(CKaView::kCmdControlTransfer);
  Pump(400);
  Command(CKaView::kCmdGenerate);
  ASSERT_TRUE(app.m_bGenerating);
  Pump(8000);
  Graphs* magnitude = view->GetPage1()->GetMagnitudeGraph();
  ASSERT_NE(magnitude, nullptr);
  const double level = Nearest(magnitude, 1, x);
  ASSERT_NEAR(level, -6, 1);
  EXPECT_EQ(magnitude->LockedX(), x);
  EXPECT_NEAR(magnitude->LockedY(), level, 1);
}

INSTANTIATE_TEST_SUITE_P(Panes, LockedAcrossModes, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "WithPhase" : "MagnitudeOnly";
                         });

// The phase pane of transfer mode is drawn after the spectrum mode's panes
// moved (the spectrograph opened under the RTA, the RTA closed and opened,
// the spectrograph closed): the pane moves of one mode leave the live phase
// of the other bound to its pane.
TEST_F(LockedAcrossModes, PhasePaneIsDrawnAfterThePanesOfTheSpectrumModeMoved) {
  RunWithNoise(300);
  Command(CKaView::kCmdControlTransfer);
  Command(CKaView::kCmdPhase);
  ASSERT_TRUE(app.ShowsPhase());
  Command(CKaView::kCmdControlRta);
  for (UINT pane : {CKaView::kCmdShowSpectrograph, CKaView::kCmdShowRta, CKaView::kCmdShowRta,
                    CKaView::kCmdShowSpectrograph})
    Command(pane);
  ASSERT_TRUE(app.ShowsRta());
  ASSERT_EQ(app.GetNumGraphs(), 1);
  Command(CKaView::kCmdControlTransfer);
  ASSERT_TRUE(app.ShowsPhase());
  Pump(1500);
  Graphs* phase = view->GetPage1()->GetPhaseGraph();
  ASSERT_NE(phase, nullptr);
  ASSERT_TRUE(phase->TraceSet(10)) << "the live phase is bound to the phase pane";
  const DataSet set = SetOf(phase, 10);
  EXPECT_TRUE(std::any_of(set.y, set.y + set.n, [](double y) { return y != TQ_NO_DATA; }));
  const ObjDesc* plot = GetObjDesc(phase->Desc(), phase->TracePlot(10), nullptr);
  ASSERT_NE(plot, nullptr);
  EXPECT_TRUE(plot->bVisible);
}

TEST_F(AnalyzerInProgram, EveryFourthSpecialChoiceOpensSpecialOptions) {
  const int buffers = app.m_numWiBufs;
  katesting::ModalHandlers modals;
  int opened = 0;
  modals.on(450, [&](HWND dialog) {
    ++opened;
    katesting::SetItemText(dialog, 1652, "20");
    katesting::PressButton(dialog, IDOK);
  });
  for (int i = 0; i < 3; ++i) Command(CKaView::kCmdSpecial);
  EXPECT_EQ(opened, 0);
  Command(CKaView::kCmdSpecial);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(app.m_numWiBufs, 20);
  EXPECT_FALSE(app.m_bBusy);
  for (int i = 0; i < 4; ++i) Command(CKaView::kCmdSpecial);
  EXPECT_EQ(opened, 2);
  app.m_numWiBufs = buffers;
}

// The time window's value button opens the Number dialog: OK takes the entry
// rounded to 0.1 ms and held inside [0.1 ms, half the frame], Cancel nothing.
TEST_F(TransferInProgram, TimeWindowDialogTakesTheEntryInsideItsLimits) {
  Key('3', true);
  ASSERT_TRUE(app.m_bTimeWindowing);
  app.m_timeWindow = 10.0;
  app.m_bPresetModified = 0;
  katesting::ModalHandlers modals;
  std::string caption, shown;
  const char* entry = "12.34";
  int button = IDOK;
  modals.on(440, [&](HWND dialog) {
    caption = katesting::WindowText(dialog);
    shown = katesting::ItemText(dialog, 1627);
    katesting::SetItemText(dialog, 1627, entry);
    if (button == IDOK)
      katesting::PressButton(dialog, IDOK);
    else
      SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);  // Escape: the dialog has no Cancel button
  });
  Command(CKaView::kCmdTimeWindowValue);
  EXPECT_EQ(caption, "Time Win");
  EXPECT_EQ(std::atof(shown.c_str()), 10.0);
  EXPECT_NEAR(app.m_timeWindow, 12.3, 1e-9);
  EXPECT_TRUE(app.m_bPresetModified);
  EXPECT_EQ(BarText(kRightBar, bar_id::kTimeWindowValue), "12.3 ms");
  const struct {
    const char* entry;
    int button;
    double expected;
  } cases[] = {
      {"50000", IDOK, kFft / kRate * 500},  // half the frame at most
      {"-3", IDOK, 0.1},                    // 0.1 ms at least
      {"0.06", IDOK, 0.1},
      {"7.25", IDCANCEL, 0.1},              // Escape applies nothing
  };
  for (const auto& c : cases) {
    entry = c.entry;
    button = c.button;
    Command(CKaView::kCmdTimeWindowValue);
    EXPECT_NEAR(app.m_timeWindow, c.expected, 1e-9) << c.entry;
  }
}

// The scale button opens the Coherence Threshold window in transfer mode: the
// slider sets the threshold the coherence-threshold display uses; the window
// hides in spectrum mode and shows again in transfer mode; Enter closes it.
TEST_F(TransferInProgram, ScaleButtonOpensTheCoherenceThresholdWindow) {
  app.m_cohThreshold = 0.2001;
  Command(CKaView::kCmdScaleValue);
  CCoherenceThresholdDlg* window = CCoherenceThresholdDlg::Current();
  ASSERT_NE(window, nullptr);
  HWND hwnd = window->GetSafeHwnd();
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_EQ(katesting::ItemText(hwnd, 1627), "20");
  Command(CKaView::kCmdScaleValue);  // a second press only focuses it
  EXPECT_EQ(CCoherenceThresholdDlg::Current(), window);
  SendDlgItemMessageA(hwnd, 1631, TBM_SETPOS, TRUE, 60);
  SendMessageA(hwnd, WM_HSCROLL, TB_THUMBPOSITION, reinterpret_cast<LPARAM>(GetDlgItem(hwnd, 1631)));
  EXPECT_NEAR(app.m_cohThreshold, 0.6001, 1e-6);
  Key('S');
  ASSERT_TRUE(app.IsSpectrumMode());
  EXPECT_FALSE(IsWindowVisible(hwnd));
  Key('T');
  ASSERT_TRUE(app.IsTransferMode());
  EXPECT_TRUE(IsWindowVisible(hwnd));
  SendMessageA(hwnd, WM_COMMAND, IDOK, 0);
  katesting::PumpPending();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(CCoherenceThresholdDlg::Current(), nullptr);
}

// Cursors through the mouse and the cursor commands: Ctrl+click locks the
// cursor on the nearest point of the live trace, the harmonic markers follow
// it, the mouse moves the free cursor; the read-outs have their exact forms.
TEST_F(AnalyzerInProgram, MouseAndCommandsPlaceTheCursorsWithExactReadouts) {
  SetRtaRange(app, 20, 20000);
  Key('1');
  Key('5');  // narrow band, logarithmic
  RunWithNoise(500);
  Key('P');  // the data hold still
  ASSERT_TRUE(app.m_bPaused);
  Graphs* g = G1();
  HWND window = WGGetGraphWindow(g->Desc());
  auto at = [&](double f, double level) {
    POINT p{};
    EXPECT_TRUE(WGEngToPixel(g->Desc(), g->XAxis(), f, g->YAxis(), level, &p));
    return MAKELPARAM(p.x, p.y);
  };
  ::SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, at(1000, -50));
  katesting::PumpPending();
  const ViewRunState& state = ViewState();
  ASSERT_TRUE(state.lockedShown);
  // The locked cursor sits on a point of the drawn live trace.
  const int live = app.m_mruSpec[0] == 1 || (app.m_mruSpec[0] != 0 && app.m_mruSpec[1] == 1) ? 1 : 0;
  const DataSet set = SetOf(g, live);
  int index = -1;
  for (int k = 0; k < set.n; ++k)
    if (set.x[k] == g->LockedX()) index = k;
  ASSERT_GE(index, 0);
  EXPECT_EQ(g->LockedY(), set.y[index]);
  EXPECT_NEAR(g->LockedX(), 1000, 30);
  char expected[64];
  if (g->LockedX() >= 1000)
    std::snprintf(expected, sizeof expected, " %.2f kHz, %.1f dB ", g->LockedX() * 0.001, g->LockedY());
  else
    std::snprintf(expected, sizeof expected, " %.1f Hz, %.1f dB ", g->LockedX(), g->LockedY());
  EXPECT_EQ(state.lockedText, expected);

  // Harmonics: odd, then even; the even set reaches 16 times the fundamental.
  Command(CKaView::kCmdLockedHarmonics);
  EXPECT_EQ(app.m_harmonicType, 2);
  Command(CKaView::kCmdLockedHarmonics);
  EXPECT_EQ(app.m_harmonicType, 1);
  const double f = g->LockedX();
  ASSERT_EQ(g->Harmonics().count, 10);
  EXPECT_EQ(g->Harmonics().x[0], f / 2);
  EXPECT_EQ(g->Harmonics().x[9], 16 * f);
  EXPECT_EQ(state.lockedText.substr(state.lockedText.size() - 4), ", F ");
  Command(CKaView::kCmdNextHarmonic);
  EXPECT_EQ(g->LockedX(), 2 * f);
  EXPECT_EQ(state.lockedText.substr(state.lockedText.size() - 5), ", H1 ");
  Command(CKaView::kCmdPrevHarmonic);
  Command(CKaView::kCmdPrevHarmonic);
  EXPECT_EQ(g->LockedX(), f / 2);
  EXPECT_EQ(state.lockedText.substr(state.lockedText.size() - 5), ", S1 ");
  Command(CKaView::kCmdPrevHarmonic);  // wraps to the last marker
  EXPECT_EQ(g->LockedX(), 16 * f);
  EXPECT_EQ(state.lockedText.substr(state.lockedText.size() - 6), ", H15 ");

  // The free cursor follows the mouse; the line shows locked, free and difference.
  ::SendMessage(window, WM_MOUSEMOVE, 0, at(200, -60));
  katesting::PumpPending();
  ASSERT_FALSE(state.freeText.empty());
  EXPECT_NEAR(g->FreeX(), 200, 5);
  EXPECT_EQ(state.freeText.find(" Hz, "), state.freeText.find(' ', 1));
  EXPECT_EQ(state.diffText.rfind(" [", 0), 0u);
  EXPECT_EQ(view->readoutLine, state.lockedText + "\t" + state.freeText + "\t" + state.diffText);
  EXPECT_EQ(BarText(kTopBar, bar_id::kCursorReadout), view->readoutLine);

  // Removing the locked cursor empties its read-out and the harmonics.
  Command(CKaView::kCmdLockedRemove);
  EXPECT_FALSE(state.lockedShown);
  EXPECT_EQ(g->LockedX(), TQ_NO_DATA);
  EXPECT_FALSE(app.m_bHarmonicsShown);

  // The mouse leaving the graph takes the free cursor with it and the last
  // position seen is forgotten, so a refresh does not bring the cursor back.
  ::SendMessage(window, WM_MOUSEMOVE, 0, at(200, -60));
  katesting::PumpPending();
  ASSERT_TRUE(app.m_bFreeCursor);
  ::SendMessage(window, WM_MOUSELEAVE, 0, 0);
  katesting::PumpPending();
  EXPECT_FALSE(app.m_bFreeCursor);
  EXPECT_EQ(GetDevDesc()->xMouse, -1);
  EXPECT_EQ(GetDevDesc()->yMouse, -1);
  view->Update(1);
  EXPECT_TRUE(state.freeText.empty());
  EXPECT_EQ(g->FreeX(), TQ_NO_DATA);
}

namespace {

// The cursor read-out line on the top bar, as drawn: the columns its text
// inks, and with the label's font the width of the line's text and of three
// blanks.
struct ReadoutInk {
  int first = -1, last = -1;  // the outermost inked columns
  int widestGap = 0;          // the widest run of blank columns between them
  int textWidth = 0, threeBlanks = 0;
};

ReadoutInk InkOfReadout(CBarButton* label) {
  HWND w = label->m_hWnd;
  katesting::PumpPending();  // the bar under the label painted first, as the message loop paints it
  ::RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  const LabelInk shown(label);
  ReadoutInk ink;
  for (int x = 0, gap = 0; x < shown.Width(); ++x) {
    if (!shown.Column(x)) {
      ++gap;
      continue;
    }
    if (ink.first < 0) ink.first = x;
    else ink.widestGap = std::max(ink.widestGap, gap);
    ink.last = x;
    gap = 0;
  }
  CString line;
  label->GetWindowText(line);
  std::string text = static_cast<LPCTSTR>(line);
  text.erase(std::remove(text.begin(), text.end(), '\t'), text.end());
  text = text.substr(text.find_first_not_of(' '));
  text = text.substr(0, text.find_last_not_of(' ') + 1);
  HDC dc = ::GetDC(w);
  HGDIOBJ old = ::SelectObject(dc, label->m_font);
  SIZE size{};
  ::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
  ink.textWidth = size.cx;
  ::GetTextExtentPoint32(dc, "   ", 3, &size);
  ink.threeBlanks = size.cx;
  ::SelectObject(dc, old);
  ::ReleaseDC(w, dc);
  return ink;
}

}  // namespace

// The free cursor's read-out can be read on the top bar's plot-coloured
// label, alone (RTA), between the locked cursor's read-out and the
// difference, and before the coherence (transfer mode): the line's ink spans
// its whole text with no hole where the free text stands.
TEST_F(AnalyzerInProgram, FreeReadoutShowsOnTheTopBarBesideTheOtherReadouts) {
  SetRtaRange(app, 20, 20000);
  Key('1');
  RunWithNoise(500);
  Key('P');
  CBarButton* label = frame->Control(kTopBar, bar_id::kCursorReadout);
  ASSERT_NE(label, nullptr);
  const ViewRunState& state = ViewState();
  auto point = [](Graphs* g, double f, double level) {
    POINT p{};
    EXPECT_TRUE(WGEngToPixel(g->Desc(), g->XAxis(), f, g->YAxis(), level, &p));
    return MAKELPARAM(p.x, p.y);
  };
  auto expectFreeTextInked = [&](Graphs* g, double level, const char* where) {
    ::SendMessage(WGGetGraphWindow(g->Desc()), WM_MOUSEMOVE, 0, point(g, 2000, level));
    katesting::PumpPending();
    ASSERT_FALSE(state.freeText.empty()) << where;
    ASSERT_EQ(BarText(kTopBar, bar_id::kCursorReadout), view->readoutLine) << where;
    const ReadoutInk ink = InkOfReadout(label);
    ASSERT_GE(ink.first, 0) << where << ": nothing of \"" << view->readoutLine << "\" shows";
    EXPECT_GE(ink.last - ink.first + 1, ink.textWidth - ink.threeBlanks)
        << where << ": only part of \"" << view->readoutLine << "\" shows";
    EXPECT_LT(ink.widestGap, ink.threeBlanks) << where << ": a hole in \"" << view->readoutLine << "\"";
  };

  expectFreeTextInked(G1(), -40, "RTA");
  ::SendMessage(WGGetGraphWindow(G1()->Desc()), WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, point(G1(), 300, -50));
  katesting::PumpPending();
  ASSERT_TRUE(state.lockedShown);
  expectFreeTextInked(G1(), -40, "RTA with the locked cursor");
  ASSERT_FALSE(state.diffText.empty());
  Command(CKaView::kCmdLockedRemove);

  Key('P');
  Command(CKaView::kCmdControlTransfer);
  Command(CKaView::kCmdToggleCoherenceTrace);
  ASSERT_TRUE(app.IsCoherenceTraceShown());
  Pump(1500);
  Key('P');
  Graphs* magnitude = view->GetPage1()->GetMagnitudeGraph();
  ASSERT_NE(magnitude, nullptr);
  expectFreeTextInked(magnitude, 0, "transfer mode with the coherence");
  EXPECT_NE(view->readoutLine.find("\t, "), std::string::npos) << view->readoutLine;
}
