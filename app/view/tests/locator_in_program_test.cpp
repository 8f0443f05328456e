// The delay locator in the running program on the loopback card, whose left
// input is delayed: the quick delay measurement and its result dialog, impulse
// mode with its recordings, the delay commands, Compare Delays, saving an
// impulse, and the Generate Options window.
#include "running_program.h"

#include <CompareDelaysDlg.h>
#include <GenOptions.h>
#include <Graphs.h>
#include <KaDoc.h>
#include <MainFrameBarIds.h>
#include <MeasuringDelayDlg.h>
#include <mm_input.h>
#include <katesting/dialog_driver.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "ViewState.h"

namespace {

using katesting::ModalHandlers;
using katesting::PressButton;

class LocatorInProgram : public RunningProgram {
protected:
  const char* Loopback() const override { return "delay_ms=12.5,noise_db=-200"; }
  void SetUp() override {
    RunningProgram::SetUp();
    // The card at 48 kHz: 12.5 ms is a whole number of samples (600).
    app.m_smallSR = 48000;
    app.m_largeSR = 48000;
    app.m_largeFFT = 32768;
    app.m_delayTime = 3.0f;
    app.m_bUnitsInFeet = 0;
  }
  HWND MeasuringWindow() const { return app.m_pAutoDelayDlg ? app.m_pAutoDelayDlg->m_hWnd : nullptr; }
  // Runs a quick measurement (command) up to its result dialog, which found handles.
  void Measure(UINT command, const std::function<void(HWND)>& found) {
    ModalHandlers modals;
    bool seen = false;
    modals.on(426, [&](HWND dialog) {
      seen = true;
      found(dialog);
    });
    Command(command);
    for (int i = 0; i < 100 && !seen; ++i) Pump(100);
    EXPECT_TRUE(seen) << "no Delay Found dialog";
  }
};

// The small quick delay finds the card's 12.5 ms with the delay at 0, shows
// it in ms and metres, and Insert Delay sets it on the right channel.
TEST_F(LocatorInProgram, QuickDelayFindsTheCardsDelayAndInsertsIt) {
  RunWithNoise(300);
  ASSERT_FALSE(app.m_bImpulse);
  ModalHandlers modals;
  std::string value, caption, insert, decline, redo, options;
  modals.on(426, [&](HWND dialog) {
    caption = katesting::WindowText(dialog);
    value = katesting::ItemText(dialog, 1542);
    insert = katesting::ItemText(dialog, 1);
    decline = katesting::ItemText(dialog, 2);
    redo = katesting::ItemText(dialog, 3);
    options = katesting::ItemText(dialog, 4);
    EXPECT_EQ(app.m_pAutoDelayDlg, nullptr);  // the measurement is over behind the result
    EXPECT_FALSE(app.m_bImpulse);
    PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdAutoDelaySmall);
  HWND window = MeasuringWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(katesting::WindowText(window), "Measuring Delay");
  EXPECT_EQ(katesting::ItemText(window, 1499), "Recording...");
  EXPECT_TRUE(app.m_bImpulse);
  EXPECT_EQ(app.m_delayTime, 0.0f);  // measured without a delay
  for (int i = 0; i < 100 && caption.empty(); ++i) Pump(100);
  EXPECT_EQ(caption, "Delay Found");
  EXPECT_EQ(value, "12.50 ms\n4.30 m");  // 343.6 m/s
  EXPECT_EQ(insert, "&Insert Delay");
  EXPECT_EQ(decline, "&Decline");
  EXPECT_EQ(redo, "&Redo");
  EXPECT_EQ(options, "&Options...");
  EXPECT_FLOAT_EQ(app.m_delayTime, 12.5f);
  EXPECT_EQ(app.m_delayChannel, 1);
  EXPECT_EQ(app.m_locateSet, 3);
  EXPECT_EQ(MeasuringWindow(), nullptr);
  EXPECT_EQ(BarText(kRightBar, bar_id::kDelayValue), "12.50 ms\n4.30 m");
  EXPECT_TRUE(app.m_bRunning);
  EXPECT_TRUE(app.shown.empty()) << app.shown.front();
  // The live input runs again, with the delay.
  Pump(300);
  EXPECT_TRUE(app.LiveInput() && app.LiveInput()->IsRecording());
}

// Feet on the result; Redo measures again with the same set; Cancel on the
// progress window ends without a result and Decline leaves the delay at 0.
TEST_F(LocatorInProgram, RedoMeasuresAgainAndCancelEndsWithoutAResult) {
  app.m_bUnitsInFeet = 1;
  RunWithNoise(300);
  Measure(CKaView::kCmdAutoDelayLarge, [&](HWND dialog) {
    EXPECT_EQ(katesting::ItemText(dialog, 1542), "12.50 ms\n14.09 ft");
    PressButton(dialog, 3);
  });
  EXPECT_EQ(app.m_delayTime, 0.0f);
  Pump(10);  // the posted Redo
  ASSERT_NE(MeasuringWindow(), nullptr);
  EXPECT_EQ(app.m_locateSet, 1);  // large again
  ModalHandlers none;             // a result dialog here would wait forever
  PressButton(MeasuringWindow(), IDCANCEL);
  EXPECT_EQ(MeasuringWindow(), nullptr);
  EXPECT_FALSE(app.m_bImpulse);
  Pump(3000);
  EXPECT_TRUE(none.seen().empty());
  EXPECT_EQ(app.m_delayTime, 0.0f);

  Measure(CKaView::kCmdAutoDelaySmall, [&](HWND dialog) { PressButton(dialog, IDCANCEL); });
  EXPECT_EQ(app.m_delayTime, 0.0f);
}

// A found delay beyond what the live input takes is refused with a message.
class FarLocatorInProgram : public LocatorInProgram {
protected:
  const char* Loopback() const override { return "delay_ms=760,noise_db=-200"; }
};

TEST_F(FarLocatorInProgram, QuickDelayBeyondTheLimitIsRefused) {
  app.m_largeFFT = 65536;  // 1.37 s of impulse
  RunWithNoise(300);
  Measure(CKaView::kCmdAutoDelayLarge, [&](HWND dialog) {
    EXPECT_EQ(katesting::ItemText(dialog, 1542), "760.00 ms\n261.14 m");
    PressButton(dialog, IDOK);
  });
  ASSERT_FALSE(app.shown.empty());
  EXPECT_EQ(app.shown.back(), "The delay time (760.000000) is out of range.  The valid delay range is 0 to 750 ms.");
  EXPECT_EQ(app.m_delayTime, 0.0f);
}

// Impulse mode: the Impulse key records at once (auto start), the peak gets
// the locked cursor, F6 marks its preset, Compare Delays lists the rows
// relative to the latest one, Ctrl+F6 stores the cursor in F6 as the delay
// and leaves impulse mode.
TEST_F(LocatorInProgram, ImpulseModeRecordsAndTheLockedCursorBecomesAPreset) {
  RunWithNoise(300);
  app.m_bUnitsInFeet = 1;
  app.m_delayTime = 0.0f;
  Key('I');
  ASSERT_TRUE(app.m_bImpulse);
  EXPECT_TRUE(ViewState().locatorRecording);
  EXPECT_EQ(BarText(kRightBar, bar_id::kLocatorStart), "Stop");
  for (int i = 0; i < 50 && ViewState().locatorRecording; ++i) Pump(100);
  ASSERT_FALSE(ViewState().locatorRecording);
  ASSERT_TRUE(ViewState().impulseValid);
  EXPECT_EQ(BarText(kRightBar, bar_id::kLocatorStart), "Start");
  Graphs* upper = view->GetGraph1();
  ASSERT_TRUE(ViewState().lockedShown);
  EXPECT_NEAR(upper->LockedX(), 12.5, 0.01);
  EXPECT_GT(view->envelopePoints, 0);
  EXPECT_NE(upper->TraceSet(0), 0);
  EXPECT_NE(view->GetGraph2()->TraceSet(0), 0);

  // F6 and F8 marked; F6's time is 10 ms, F8's 100 ms; the delay stays.
  app.m_delayPresets[0].m_time = 10.0f;
  app.m_delayPresets[2].m_time = 100.0f;
  app.m_delayPresets[2].m_label = "Fill";
  Key(VK_F6);
  Key(VK_F8);
  EXPECT_TRUE(app.m_delayPresets[0].m_bShown);
  EXPECT_TRUE(app.m_delayPresets[2].m_bShown);
  EXPECT_EQ(app.m_delayTime, 0.0f);

  Command(CKaView::kCmdCompareDelays);
  CCompareDelaysDlg* compare = view->m_compareDelays;
  ASSERT_NE(compare, nullptr);
  ASSERT_EQ(compare->RowCount(), 3);
  EXPECT_EQ(compare->Time0Row(), 0);  // the largest time
  EXPECT_EQ(compare->CellText(0, 0), "(F8) Fill");
  EXPECT_EQ(compare->CellText(1, 0), "<Locked Cursor>");
  EXPECT_EQ(compare->CellText(2, 0), "F6");
  EXPECT_EQ(compare->CellText(2, 1), "10.00");
  EXPECT_EQ(compare->CellText(2, 3), "-90.00");
  EXPECT_EQ(compare->CellText(2, 4), "-101.46");  // feet: -90 ms x 343.6 m/s x 3.281
  Key(VK_F8);  // unmarked: F6 is the largest shown preset, the cursor larger still
  ASSERT_EQ(compare->RowCount(), 2);
  EXPECT_EQ(compare->CellText(0, 0), "<Locked Cursor>");
  EXPECT_EQ(compare->Time0Row(), 0);
  EXPECT_EQ(compare->CellText(1, 3), "-2.50");

  // Ctrl+F6: the cursor's time in F6 and as the delay; impulse mode ends (with the window).
  Command(CKaView::kCmdLockedToF6);
  EXPECT_FALSE(app.m_bImpulse);
  EXPECT_EQ(view->m_compareDelays, nullptr);
  EXPECT_FLOAT_EQ(app.m_delayPresets[0].m_time, 12.5f);
  EXPECT_FLOAT_EQ(app.m_delayTime, 12.5f);
  EXPECT_EQ(app.m_delayChannel, 1);
  Pump(300);
  EXPECT_TRUE(app.LiveInput() && app.LiveInput()->IsRecording());
}

}  // namespace
