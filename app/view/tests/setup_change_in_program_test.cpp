// A change of the analysis set-up in the running program: every command
// that changes the rate, the FFT size, the time window, a delay or the
// averaging leaves the delay read-out, the coherence pane and the history
// displays as they belong to the new set-up, and a rate the card refuses
// leaves a view whose cursor commands are safe.
#include "running_program.h"

#include <Graphs.h>
#include <Page1.h>
#include <ka_trace.h>
#include <kainput.h>
#include <mm_input.h>
#include <katesting/dialog_driver.h>
#include <win32/user.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "ViewState.h"

namespace {

// The frame's sample-rate and FFT-size popup commands.
constexpr UINT kFirstRateCommand = 36221, kFirstFftCommand = 36232;
// The Number dialog of the bar's delay value.
constexpr UINT kNumberDialog = 440, kNumberField = 1627;

class SetUpChangeInProgram : public RunningProgram {
protected:
  void SetUp() override {
    ViewState() = ViewRunState{};  // the view's cursors of an earlier test are gone with it
    RunningProgram::SetUp();
  }
  // Another rate from the bar's popup (the first one offered that is not the current rate).
  void OtherRate() {
    const LONG before = app.m_samplerate0;
    for (UINT k = 0; k < 10 && app.m_samplerate0 == before; ++k) Command(kFirstRateCommand + k);
    ASSERT_NE(app.m_samplerate0, before);
  }
  void OtherFftSize() {
    const int before = app.m_fftsize0;
    for (UINT k = 1; k < 8 && app.m_fftsize0 == before; ++k) Command(kFirstFftCommand + k);
    ASSERT_NE(app.m_fftsize0, before);
  }
  void TypedDelay(const char* typed) {
    katesting::ModalHandlers modals;
    modals.on(kNumberDialog, [&](HWND dialog) {
      katesting::SetItemText(dialog, kNumberField, typed);
      katesting::PressButton(dialog, IDOK);
    });
    Command(CKaView::kCmdDelayValue);
  }
  // The arrays a graph's data slot draws (null when it draws none).
  static bool SlotArrays(Graphs* g, int slot, double** x, double** y, int* n) {
    int format = 0;
    *x = *y = nullptr;
    *n = 0;
    return g && g->TraceSet(slot) && WGGetDataSetArraysPtr(g->TraceSet(slot), x, y, n, &format);
  }
  Graphs* Magnitude() { return view->GetPage1() ? view->GetPage1()->GetMagnitudeGraph() : nullptr; }
};

// Outside impulse mode every delay command sets the input up again and the
// right bar shows the new delay at once: F3, F4, F5 to F10 and a typed value.
TEST_F(SetUpChangeInProgram, EveryDelayCommandShowsTheNewDelayOnTheBar) {
  ASSERT_FALSE(app.m_bImpulse);
  app.m_bUnitsInFeet = 0;
  app.m_speedOfSound = 343.6f;
  app.m_delayIncrement = 0.02f;
  const float presets[5] = {10, 50, 100, 250, 500};
  for (int i = 0; i < 5; ++i) app.m_delayPresets[i].m_time = presets[i];
  app.m_delayTime = 1.0f;
  frame->UpdateDelayReadout();
  ASSERT_EQ(BarText(kRightBar, bar_id::kDelayValue), "1.00 ms\n0.34 m");
  struct Step {
    const char* name;
    std::function<void()> run;
    const char* shown;
  };
  const Step steps[] = {
      {"F3", [&] { Key(VK_F3); }, "0.98 ms\n0.34 m"},
      {"F4", [&] { Key(VK_F4); }, "1.00 ms\n0.34 m"},
      {"F6", [&] { Key(VK_F6); }, "10.00 ms\n3.44 m"},
      {"F7", [&] { Key(VK_F7); }, "50.00 ms\n17.18 m"},
      {"F8", [&] { Key(VK_F8); }, "100.00 ms\n34.36 m"},
      {"F9", [&] { Key(VK_F9); }, "250.00 ms\n85.90 m"},
      {"F10", [&] { Key(VK_F10); }, "500.00 ms\n171.80 m"},
      {"F5", [&] { Key(VK_F5); }, "0.00 ms\n0.00 m"},
      {"typed", [&] { TypedDelay("20.5"); }, "20.50 ms\n7.04 m"},
  };
  for (const Step& step : steps) {
    step.run();
    EXPECT_EQ(BarText(kRightBar, bar_id::kDelayValue), step.shown) << step.name;
  }
  EXPECT_EQ(app.LiveInput()->GetDelaySamples(), std::lround(20.5 * app.m_samplerate0 / 1000.0));
}

// In transfer mode with the coherence on, the magnitude graph's first data
// slot still draws the coherence over the live input's bins after each
// command that sets the input up again, not the live magnitude.
TEST_F(SetUpChangeInProgram, TheCoherencePaneKeepsTheCoherenceAfterEverySetUpChange) {
  Key('T');
  ASSERT_TRUE(app.IsTransferMode());
  Command(kFirstFftCommand + 2);  // a fixed frame: the time window can be stepped
  ASSERT_FALSE(app.IsTransferFppo());
  RunWithNoise(300);
  Command(CKaView::kCmdControlCoherence);
  ASSERT_TRUE(app.m_bCohTrace);
  struct Way {
    const char* name;
    std::function<void()> run;
  };
  const Way ways[] = {
      {"rate", [&] { OtherRate(); }},
      {"FFT size", [&] { OtherFftSize(); }},
      {"time window", [&] { Command(CKaView::kCmdTimeWindowUp); }},
      {"delay", [&] { Key(VK_F4); }},
  };
  for (const Way& way : ways) {
    way.run();
    ASSERT_TRUE(app.m_bRunning) << way.name;
    Pump(200);
    double *x = nullptr, *y = nullptr;
    int n = 0;
    ASSERT_TRUE(SlotArrays(Magnitude(), 0, &x, &y, &n)) << way.name;
    CKaInput* live = app.LiveInput();
    EXPECT_EQ(y, view->coherence) << way.name;
    EXPECT_EQ(x, live->GetX()) << way.name;
    EXPECT_EQ(n, live->GetNumBins()) << way.name;
    EXPECT_EQ(view->coherencePoints, live->GetNumBins()) << way.name;
  }
}

// A shown spectrograph or SPL history starts again from its fill level after
// a change of rate or FFT size and after an averaging step of either input.
TEST_F(SetUpChangeInProgram, TheHistoryDisplaysStartAgainAfterASetUpChange) {
  struct Display {
    const char* name;
    UINT command;
    std::function<HistoryImage&()> image;
    std::function<void()> poison;
    std::function<bool()> poisoned;
  };
  SpectrographImage& spectro = view->history.spectro;
  SplHistoryImage& spl = view->history.spl;
  const Display displays[] = {
      {"spectrograph", CKaView::kCmdShowSpectrograph, [&]() -> HistoryImage& { return spectro; },
       [&] { std::fill(spectro.ring.begin(), spectro.ring.end(), short{1234}); },
       [&] { return std::count(spectro.ring.begin(), spectro.ring.end(), short{1234}) > 0; }},
      {"SPL history", CKaView::kCmdShowSplHistory, [&]() -> HistoryImage& { return spl; },
       [&] { std::fill(spl.ring.begin(), spl.ring.end(), 77.25); },
       [&] { return std::count(spl.ring.begin(), spl.ring.end(), 77.25) > 0; }},
  };
  struct Step {
    const char* name;
    std::function<void()> run;
  };
  const Step steps[] = {
      {"rate", [&] { OtherRate(); }},
      {"FFT size", [&] { OtherFftSize(); }},
      {"averaging up, input 0 active", [&] { Command(CKaView::kCmdAverageUp); }},
      {"averaging down, input 1 active",
       [&] {
         Command(CKaView::kCmdActivateInput1);
         Command(CKaView::kCmdAverageDown);
       }},
  };
  for (const Display& display : displays) {
    Command(display.command);
    ASSERT_FALSE(app.m_bRunning);
    for (const Step& step : steps) {
      HistoryImage& image = display.image();
      display.poison();
      ASSERT_TRUE(display.poisoned()) << display.name;
      image.head = image.tail = 3;
      step.run();
      EXPECT_FALSE(display.poisoned()) << display.name << ", " << step.name;
      EXPECT_EQ(image.head, 0) << display.name << ", " << step.name;
    }
    Command(display.command);  // the display off again
    Command(CKaView::kCmdActivateInput0);
  }
}

// A rate the card refuses once the input has made its arrays for it: the
// analyzer is held off, no graph draws the live input, and the cursor
// commands, Find Peak and the THD read-out work on what is shown. Another
// rate opens the input again.
TEST_F(SetUpChangeInProgram, ARateTheCardRefusesLeavesTheCursorsSafe) {
  app.m_bSnapCursor = 1;
  app.m_bUpdateThd = 1;
  RunWithNoise(400);
  Graphs* g = view->GetGraph1();
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(g->IsRta());
  ASSERT_TRUE(g->TraceSet(0));
  HWND window = WGGetGraphWindow(g->Desc());
  auto at = [&](double hz, double db) {
    POINT p{};
    EXPECT_TRUE(WGEngToPixel(g->Desc(), g->XAxis(), hz, g->YAxis(), db, &p));
    return MAKELPARAM(p.x, p.y);
  };
  ::SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, at(1000, -40));
  katesting::PumpPending();
  ASSERT_TRUE(ViewState().lockedShown);

  // The card offers a custom rate that it does not open.
  app.m_srTable[10] = RateEntry{12000, 1};
  Command(kFirstRateCommand);
  ASSERT_EQ(app.m_samplerate0, 12000);
  EXPECT_FALSE(app.m_bRunning);
  EXPECT_FALSE(app.LiveInput()->IsValid());
  for (int slot : {0, 1, 8, 9}) EXPECT_FALSE(g->TraceSet(slot)) << slot;

  // The mouse with snapping and the THD read-out, a Ctrl+click, the locked
  // cursor's keys and the find commands.
  for (double hz : {200.0, 1000.0, 5000.0}) {
    ::SendMessage(window, WM_MOUSEMOVE, 0, at(hz, -30));
    katesting::PumpPending();
  }
  ::SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, at(2000, -40));
  katesting::PumpPending();
  const UINT commands[] = {CKaView::kCmdLockedLeft, CKaView::kCmdLockedLeftFft, 32813, 32818, 32821, 32822,
                           CKaView::kCmdFindPeak, 32820, 32887, 32888, 32985, 32986, 33002, 33003};
  for (UINT id : commands)
    Command(id);
  view->Update(1);
  Pump(200);
  EXPECT_FALSE(app.m_bRunning);

  // A rate the card takes: the input opens and the analyzer starts again
  // with its live traces.
  app.m_srTable[10].supported = 0;
  Command(kFirstRateCommand);
  EXPECT_NE(app.m_samplerate0, 12000);
  ASSERT_TRUE(app.LiveInput()->IsValid());
  Command(CKaView::kCmdAnalyzerOnOff);
  ASSERT_TRUE(app.m_bRunning);
  Pump(300);
  double *x = nullptr, *y = nullptr;
  int n = 0;
  ASSERT_TRUE(SlotArrays(g, 0, &x, &y, &n));
  EXPECT_EQ(x, app.m_pTraces[0]->x);
  EXPECT_EQ(y, app.m_pTraces[0]->y.data());
}

}  // namespace
