// The delay locator in the running program on the loopback card, whose left
// input is delayed: the quick delay measurement and its result dialog, impulse
// mode with its recordings, the delay commands, Compare Delays, saving an
// impulse, and the Generate Options window.
#include "locator_in_program.h"

#include <CompareDelaysDlg.h>
#include <GenOptions.h>
#include <LoadConfigDlg.h>
#include <Graphs.h>
#include <KaDoc.h>
#include <MainFrameBarIds.h>
#include <MeasuringDelayDlg.h>
#include <mm_input.h>
#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "ViewState.h"
#include "wave_file_writer.h"

namespace {

using katesting::ModalHandlers;
using katesting::PressButton;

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

// The progress window holds the mouse, yet a click on its Cancel button ends
// the measurement; the result's "Delay" caption shows its text on its face.
TEST_F(LocatorInProgram, CancelTakesAClickAndTheResultCaptionShows) {
  RunWithNoise(300);
  ModalHandlers none;
  Command(CKaView::kCmdAutoDelaySmall);
  HWND window = MeasuringWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(::GetCapture(), window);
  katesting::ClickButton(window, IDCANCEL);
  EXPECT_EQ(MeasuringWindow(), nullptr);
  EXPECT_FALSE(app.m_bImpulse);
  Pump(3000);
  EXPECT_TRUE(none.seen().empty());

  int inked = -1;
  Measure(CKaView::kCmdAutoDelaySmall, [&](HWND dialog) {
    ::UpdateWindow(dialog);
    katesting::PumpPending();
    HWND caption = ::GetDlgItem(dialog, 1534);
    RECT face;
    ::GetClientRect(caption, &face);
    ::InflateRect(&face, -4, -4);  // inside the bevel
    const COLORREF back = katesting::WindowPixel(caption, face.left, face.top);
    inked = 0;
    for (int y = face.top; y < face.bottom; ++y)
      for (int x = face.left; x < face.right; ++x) inked += katesting::WindowPixel(caption, x, y) != back;
    PressButton(dialog, IDCANCEL);
  });
  EXPECT_GT(inked, 20) << "the caption's text is not seen on its face";
}

// A system preset with "Auto Locate" measures the delay with the large set
// when it is recalled; the delay it found goes in with Insert Delay.
TEST_F(LocatorInProgram, APresetWithAutoLocateMeasuresTheDelay) {
  RunWithNoise(300);
  SystemPreset& preset = app.m_presets[0];
  preset.keep[kKeepMode] = 1;
  preset.extKeep = 1;
  preset.progSendMode = 0;
  preset.warning = 0;
  preset.delayKeep = 0;
  preset.delayChannel = -1;
  preset.delayTime = 40.0f;
  preset.delayLocate = 1;
  app.m_locateSet = 3;
  ModalHandlers modals;
  std::string found;
  modals.on(426, [&](HWND dialog) {
    found = katesting::ItemText(dialog, 1542);
    PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdPresetLoad1);
  EXPECT_NE(MeasuringWindow(), nullptr);
  EXPECT_EQ(app.m_locateSet, 1);  // the large set
  for (int i = 0; i < 100 && found.empty(); ++i) Pump(100);
  EXPECT_EQ(found, "12.50 ms\n4.30 m");
  EXPECT_FLOAT_EQ(app.m_delayTime, 12.5f);  // measured, not the preset's 40 ms
  EXPECT_EQ(app.m_currentPreset, 0);
  EXPECT_FALSE(app.m_bImpulse);
  // Without "Auto Locate" the preset's time is taken as it stands.
  preset.delayLocate = 0;
  Command(CKaView::kCmdPresetLoad1);
  EXPECT_FLOAT_EQ(app.m_delayTime, 40.0f);
  EXPECT_EQ(MeasuringWindow(), nullptr);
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
  // F6's row chosen: labelled, then made time 0.
  HWND list = ::GetDlgItem(compare->m_hWnd, CCompareDelaysDlg::kList);
  auto selectOnly = [&](int row) {
    LVITEMA select{};
    select.stateMask = LVIS_SELECTED;
    ::SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&select));
    select.state = LVIS_SELECTED;
    ::SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&select));
  };
  selectOnly(1);
  {
    ModalHandlers modals;
    modals.on(453, [&](HWND dialog) {
      EXPECT_EQ(katesting::WindowText(dialog), "Label");
      katesting::SetItemText(dialog, 1657, "Delay stack");
      PressButton(dialog, IDOK);
    });
    PressButton(compare->m_hWnd, CCompareDelaysDlg::kLabel);
  }
  EXPECT_EQ(app.m_delayPresets[0].m_label, "Delay stack");
  EXPECT_EQ(compare->CellText(1, 0), "(F6) Delay stack");
  selectOnly(1);
  PressButton(compare->m_hWnd, CCompareDelaysDlg::kSetTime0);
  EXPECT_EQ(compare->Time0Row(), 1);
  EXPECT_EQ(compare->CellText(0, 3), "+2.50");

  // A delay other than 0 before a recording: the warning's Cancel records
  // nothing, "Set Delay To 0 and Continue" records with 0.
  app.m_bSetTo0 = 0;
  app.m_bWarnNot0 = 1;
  for (int button : {IDCANCEL, 1393}) {
    app.m_delayTime = 5.0f;
    ModalHandlers modals;
    modals.on(396, [&](HWND dialog) {
      EXPECT_EQ(katesting::ItemText(dialog, 1393), "&Set Delay To 0 and Continue");
      PressButton(dialog, button);
    });
    Key('R');
    EXPECT_EQ(ViewState().locatorRecording != 0, button == 1393);
    EXPECT_EQ(app.m_delayTime, button == 1393 ? 0.0f : 5.0f);
  }
  for (int i = 0; i < 50 && ViewState().locatorRecording; ++i) Pump(100);
  EXPECT_NEAR(upper->LockedX(), 12.5, 0.01);
  // The F7 value's pop-up item "Assign Locked Cursor Time To F7" marks F7 at the cursor.
  Command(36214 + 1);
  EXPECT_FLOAT_EQ(app.m_delayPresets[1].m_time, 12.5f);
  EXPECT_TRUE(app.m_delayPresets[1].m_bShown);
  EXPECT_EQ(compare->RowCount(), 3);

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

// The Compare Delays window follows the locked cursor: a step of it and a
// peak find list its new time and choose time 0 again (after F6 was made time
// 0 by hand); its removal leaves the presets alone.
TEST_F(LocatorInProgram, CompareDelaysFollowsTheLockedCursor) {
  RecordImpulse();
  Graphs* upper = view->GetGraph1();
  ASSERT_NEAR(upper->LockedX(), 12.5, 0.01);
  app.m_delayPresets[0].m_time = 10.0f;
  Key(VK_F6);
  Command(CKaView::kCmdCompareDelays);
  CCompareDelaysDlg* compare = view->m_compareDelays;
  ASSERT_NE(compare, nullptr);
  ASSERT_EQ(compare->RowCount(), 2);
  HWND list = ::GetDlgItem(compare->m_hWnd, CCompareDelaysDlg::kList);
  auto chooseF6 = [&] {
    LVITEMA select{};
    select.stateMask = LVIS_SELECTED;
    ::SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&select));
    select.state = LVIS_SELECTED;
    ::SendMessageA(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&select));
    PressButton(compare->m_hWnd, CCompareDelaysDlg::kSetTime0);
    ASSERT_EQ(compare->Time0Row(), 1);
  };
  auto listedTime = [&] {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", upper->LockedX());
    return std::string(text);
  };
  for (UINT command : {UINT{CKaView::kCmdLockedRightFft}, UINT{CKaView::kCmdFindPeak}}) {
    SCOPED_TRACE(command);
    chooseF6();
    const double before = upper->LockedX();
    Command(command);
    if (command == CKaView::kCmdLockedRightFft) {
      ASSERT_GT(upper->LockedX(), before);
    }
    ASSERT_EQ(compare->RowCount(), 2);
    EXPECT_EQ(compare->CellText(0, 0), "<Locked Cursor>");
    EXPECT_EQ(compare->CellText(0, 1), listedTime());
    EXPECT_EQ(compare->Time0Row(), 0);
  }
  EXPECT_EQ(compare->CellText(0, 1), "12.50");
  Command(CKaView::kCmdLockedRemove);
  ASSERT_EQ(compare->RowCount(), 1);
  EXPECT_EQ(compare->CellText(0, 0), "F6");
  EXPECT_EQ(compare->Time0Row(), 0);
}

// A time that differs from time 0 by less than the digits shown lists no
// difference, and no sign of one, in time and in distance.
TEST_F(LocatorInProgram, CompareDelaysListsATinyDifferenceAsZero) {
  RecordImpulse();
  app.m_delayPresets[0].m_time = static_cast<float>(view->GetGraph1()->LockedX()) - 0.003f;
  Key(VK_F6);
  Command(CKaView::kCmdCompareDelays);
  CCompareDelaysDlg* compare = view->m_compareDelays;
  ASSERT_NE(compare, nullptr);
  ASSERT_EQ(compare->RowCount(), 2);
  ASSERT_EQ(compare->Time0Row(), 0);
  ASSERT_EQ(compare->CellText(1, 0), "F6");
  EXPECT_EQ(compare->CellText(1, 3), "+0.00");
  EXPECT_EQ(compare->CellText(1, 4), "0.00");
}

// A key whose command impulse mode disables does nothing there: Alt+Z, taken
// as the program's message loop takes it, opens the zoom options outside
// impulse mode only.
TEST_F(LocatorInProgram, AltZOpensTheZoomOptionsOutsideImpulseModeOnly) {
  int sheets = 0;
  ModalHandlers modals;
  modals.otherwise([&](HWND sheet) {
    ++sheets;
    PressButton(sheet, IDCANCEL);
  });
  auto altZ = [&] {
    ::SetFocus(view->m_hWnd);
    for (UINT key : {UINT{VK_MENU}, UINT{'Z'}}) W32InjectKey(key, TRUE);
    for (UINT key : {UINT{'Z'}, UINT{VK_MENU}}) W32InjectKey(key, FALSE);
    MSG waiting;
    while (::PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE) && waiting.message != WM_QUIT) app.PumpMessage();
  };
  altZ();
  ASSERT_EQ(sheets, 1);
  RecordImpulse();
  altZ();
  EXPECT_EQ(sheets, 1);
  EXPECT_TRUE(app.m_bImpulse);
}

// Load, Import and Set all values to defaults leave impulse mode first (the
// locator's recorder closed) and stop the analyzer: O starts it again on the
// live input, and I then opens the locator once more and records.
TEST_F(LocatorInProgram, ConfigurationCommandsLeaveImpulseMode) {
  const std::string file = test_registry::folder() + "/before.reg";
  {
    ModalHandlers modals;
    modals.otherwise([&](HWND dialog) {
      katesting::SetItemText(dialog, edt1, file);
      PressButton(dialog, IDOK);
    });
    Command(CKaView::kCmdExportCfg);
  }
  ASSERT_TRUE(std::filesystem::exists(file));
  struct Case {
    const char* name;
    UINT command;
  };
  for (const Case& c : {Case{"Load", CKaView::kCmdLoadCfg}, Case{"Import", CKaView::kCmdImportCfg},
                        Case{"Defaults", CKaView::kCmdDefaultsCfg}}) {
    SCOPED_TRACE(c.name);
    if (!app.m_bGenerating) Command(CKaView::kCmdGenerate);
    if (!app.m_bRunning) Command(CKaView::kCmdAnalyzerOnOff);
    ASSERT_TRUE(app.m_bRunning);
    Pump(300);
    Key('I');
    for (int i = 0; i < 50 && ViewState().locatorRecording; ++i) Pump(100);
    ASSERT_TRUE(app.m_bImpulse);
    ASSERT_TRUE(ViewState().impulseValid);
    ASSERT_NE(app.m_pDoc->Recorder().handle(), nullptr);

    ModalHandlers modals;
    modals.on(CLoadConfigDlg::IDD, [&](HWND dialog) {
      ::SendDlgItemMessageA(dialog, CLoadConfigDlg::kListId, LB_SETCURSEL, 0, 0);
      ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(CLoadConfigDlg::kListId, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(::GetDlgItem(dialog, CLoadConfigDlg::kListId)));
      PressButton(dialog, IDOK);
    });
    modals.otherwise([&](HWND dialog) {  // Import's file dialog
      katesting::SetItemText(dialog, edt1, file);
      PressButton(dialog, IDOK);
    });
    Command(c.command);
    EXPECT_FALSE(app.m_bImpulse);
    EXPECT_FALSE(app.m_bRunning);
    EXPECT_EQ(app.m_pDoc->Recorder().handle(), nullptr);
    EXPECT_FALSE(app.m_bBusy);
    Command(CKaView::kCmdAnalyzerOnOff);
    ASSERT_TRUE(app.m_bRunning);
    Pump(300);
    EXPECT_TRUE(app.LiveInput() && app.LiveInput()->IsRecording());
  }
}

// The options sheet in impulse mode stops the recording and closes the
// locator's recorder while it is open (its pages may change the locator's
// rate and size), and opens the recorder again after OK or Cancel.
TEST_F(LocatorInProgram, OptionsSheetClosesAndReopensTheLocator) {
  RecordImpulse();
  Key('R');
  ASSERT_TRUE(ViewState().locatorRecording);
  for (int button : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(button);
    bool seen = false;
    ModalHandlers modals;
    modals.otherwise([&](HWND sheet) {
      seen = true;
      EXPECT_FALSE(ViewState().locatorRecording);
      EXPECT_EQ(app.m_pDoc->Recorder().handle(), nullptr);
      PressButton(sheet, button);
    });
    Command(CKaView::kCmdOptionsAll);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(app.m_bImpulse);
    ASSERT_NE(app.m_pDoc->Recorder().handle(), nullptr);
    EXPECT_TRUE(app.m_pDoc->Recorder().isMonitoring());
  }
}

// The delay steps and presets outside impulse mode, with their limits; F2
// stores the delay in the current system preset; the typed delay.
TEST_F(LocatorInProgram, DelayStepsPresetsAndTheTypedDelay) {
  struct Step {
    float time, increment;
    UINT key;
    float expected;
  };
  const Step steps[] = {
      {0.01f, 0.02f, VK_F3, 0.01f},  {749.99f, 0.02f, VK_F4, 749.99f}, {650.0f, 100.0f, VK_F4, 750.0f},
      {650.01f, 100.0f, VK_F4, 650.01f}, {1.0f, 0.02f, VK_F3, 0.98f},   {1.0f, 0.02f, VK_F4, 1.02f},
  };
  for (const Step& step : steps) {
    app.m_delayTime = step.time;
    app.m_delayIncrement = step.increment;
    Key(step.key);
    EXPECT_FLOAT_EQ(app.m_delayTime, step.expected) << step.time << " " << step.increment;
  }
  app.m_delayPresets[0].m_time = 10.0f;
  Key(VK_F6);
  EXPECT_FLOAT_EQ(app.m_delayTime, 10.0f);
  EXPECT_FALSE(app.m_delayPresets[0].m_bShown);
  EXPECT_EQ(app.LiveInput()->GetDelaySamples(), std::lround(10.0 * app.m_samplerate0 / 1000.0));
  app.m_delayPresets[4].m_time = 250.0f;
  Key(VK_F10);
  EXPECT_FLOAT_EQ(app.m_delayTime, 250.0f);
  Key(VK_F5);
  EXPECT_EQ(app.m_delayTime, 0.0f);

  // F2: nothing without a current preset; else the preset takes the delay.
  app.m_currentPreset = -1;
  app.m_delayTime = 7.25f;
  Key(VK_F2);
  app.m_currentPreset = 4;
  app.m_presets[4].delayKeep = 1;
  app.m_presets[4].delayTime = 1.0f;
  app.m_bPresetModified = 1;
  Key(VK_F2);
  EXPECT_FLOAT_EQ(app.m_presets[4].delayTime, 7.25f);
  EXPECT_FALSE(app.m_presets[4].delayKeep);
  EXPECT_FALSE(app.m_bPresetModified);

  // The delay value on the bar: a typed value within 0..750 ms is taken, others are ignored.
  for (const char* typed : {"800", "-1", "20.125"}) {
    ModalHandlers modals;
    modals.on(440, [&](HWND dialog) {
      EXPECT_EQ(katesting::WindowText(dialog), "Delay");
      katesting::SetItemText(dialog, 1627, typed);
      PressButton(dialog, IDOK);
    });
    Command(CKaView::kCmdDelayValue);
  }
  EXPECT_FLOAT_EQ(app.m_delayTime, 20.125f);
  EXPECT_TRUE(app.m_bPresetModified);
}

// Saving the shown impulse: onto the file it comes from changes nothing, to
// another name copies it, to a folder that does not exist says so, and a
// ".BIR" name writes the room-acoustics format. A file that is no impulse
// does not open; an opened impulse is not overwritten by the next recording.
TEST_F(LocatorInProgram, ImpulseFilesAreSavedWithoutLoss) {
  namespace fs = std::filesystem;
  const std::string folder = test_registry::folder() + "/impulses";
  fs::create_directories(folder);
  RecordImpulse();
  const std::string original = app.m_locatorOutFile;
  std::string recorded = original;
  for (char& c : recorded)
    if (c == '\\') c = '/';
  const auto size = fs::file_size(recorded);
  ASSERT_GT(size, 0u);
  auto saveAs = [&](const std::string& path) {
    ModalHandlers modals;
    modals.otherwise([&](HWND dialog) {
      katesting::SetItemText(dialog, edt1, path);
      PressButton(dialog, IDOK);
    });
    Command(CKaView::kCmdSaveImpulse);
  };
  saveAs(recorded);
  EXPECT_EQ(fs::file_size(recorded), size);
  EXPECT_TRUE(app.shown.empty());
  const std::string copy = folder + "/Stage Left.wav";
  saveAs(copy);
  EXPECT_EQ(fs::file_size(copy), size);
  EXPECT_EQ(ViewState().displayedImpulse, copy);
  EXPECT_STREQ(app.m_lastSave, copy.c_str());  // as typed, case and all
  saveAs(folder + "/missing/x.wav");
  ASSERT_EQ(app.shown.size(), 1u);
  EXPECT_EQ(app.shown.back(), "Error saving \"" + folder + "/missing/x.wav\"\n");
  EXPECT_EQ(ViewState().displayedImpulse, copy);
  saveAs(folder + "/room.BIR");
  EXPECT_TRUE(fs::exists(folder + "/room.BIR"));
  EXPECT_EQ(app.shown.size(), 1u);

  auto open = [&](const std::string& path) {
    ModalHandlers modals;
    modals.otherwise([&](HWND dialog) {
      katesting::SetItemText(dialog, edt1, path);
      PressButton(dialog, IDOK);
    });
    Command(CKaView::kCmdOpenImpulse);
  };
  const std::string text = folder + "/notes.wav";
  std::ofstream(text) << "not a wave file";
  open(text);
  ASSERT_EQ(app.shown.size(), 2u);
  EXPECT_EQ(app.shown.back(), "Unable to open the specified file.");
  EXPECT_EQ(std::string(app.m_locatorOutFile), original);
  open(copy);
  EXPECT_EQ(std::string(app.m_locatorOutFile), copy);
  EXPECT_EQ(ViewState().displayedImpulse, copy);
  const auto written = fs::last_write_time(copy);
  Key('R');
  for (int i = 0; i < 50 && ViewState().locatorRecording; ++i) Pump(100);
  EXPECT_EQ(fs::last_write_time(copy), written);
  EXPECT_EQ(std::string(app.m_locatorOutFile), original);
  EXPECT_EQ(app.shown.size(), 2u);
}

// Generate Options sets the signal, levels and frequencies of the generator,
// switches it, and the settings are stored under "generate".
TEST_F(LocatorInProgram, GenerateOptionsSetTheGenerator) {
  app.m_genType = 7;  // red sweep: not offered in spectrum mode
  Command(CKaView::kCmdGeneratorLevel);
  CGenOptions* options = view->m_genOptions;
  ASSERT_NE(options, nullptr);
  HWND dialog = options->m_hWnd;
  EXPECT_EQ(katesting::WindowText(dialog), "Generate Options");
  EXPECT_EQ(::SendDlgItemMessageA(dialog, CGenOptions::kSignal, CB_GETCOUNT, 0, 0), 6);
  EXPECT_EQ(app.m_genType, 5);
  EXPECT_EQ(katesting::ItemText(dialog, CGenOptions::kSignal), "Pink Sweep");
  Command(CKaView::kCmdGeneratorLevel);  // the open window only takes the focus
  EXPECT_EQ(view->m_genOptions, options);

  ASSERT_TRUE(katesting::ChooseComboItem(dialog, CGenOptions::kSignal, "Sine Wave"));
  EXPECT_EQ(app.m_genType, 1);
  EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog, CGenOptions::kFreq1)));
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, CGenOptions::kFile)));
  katesting::SetItemText(dialog, CGenOptions::kLevel1, "-2");
  katesting::SetItemText(dialog, CGenOptions::kFreq1, "440");
  ::SetFocus(::GetDlgItem(dialog, CGenOptions::kSignal));  // leaving the fields stores them
  EXPECT_DOUBLE_EQ(app.m_toneLevel, -2.0);
  EXPECT_DOUBLE_EQ(app.m_toneFrequency, 440.0);
  katesting::StepUpDown(dialog, CGenOptions::kLevel1Spin, -1);
  EXPECT_DOUBLE_EQ(app.m_toneLevel, 0.0);
  for (int i = 0; i < 33; ++i) katesting::StepUpDown(dialog, CGenOptions::kLevel1Spin, 1);
  EXPECT_DOUBLE_EQ(app.m_toneLevel, -96.0);
  // The slider at its right end: half the sample rate.
  HWND slider = ::GetDlgItem(dialog, CGenOptions::kSlider1);
  ::SendMessageA(slider, TBM_SETPOS, TRUE, 100);
  ::SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
  EXPECT_DOUBLE_EQ(app.m_toneFrequency, app.m_samplerate0 / 2);
  EXPECT_EQ(katesting::ItemText(dialog, CGenOptions::kFreq1), std::to_string(app.m_samplerate0 / 2));

  // The loop file keeps its name as chosen, capitals and all, and the generator plays it.
  const std::string loop = test_registry::folder() + "/Loops/Pink Loop.WAV";
  std::filesystem::create_directories(test_registry::folder() + "/Loops");
  ASSERT_TRUE(WriteWaveFile(loop, 1, static_cast<int>(app.m_samplerate0), std::vector<int16_t>(4800, 1000)));
  ASSERT_TRUE(katesting::ChooseComboItem(dialog, CGenOptions::kSignal, "File Loop"));
  EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog, CGenOptions::kBrowse)));
  {
    ModalHandlers modals;
    modals.otherwise([&](HWND files) {
      EXPECT_EQ(katesting::WindowText(files), "Select Signal File");
      katesting::SetItemText(files, edt1, loop);
      PressButton(files, IDOK);
    });
    PressButton(dialog, CGenOptions::kBrowse);
  }
  EXPECT_STREQ(app.m_loopFile, loop.c_str());
  EXPECT_EQ(katesting::ItemText(dialog, CGenOptions::kFile), loop);
  PressButton(dialog, CGenOptions::kGeneratorOn);
  EXPECT_TRUE(app.m_bGenerating);
  EXPECT_TRUE(app.shown.empty()) << app.shown.front();
  PressButton(dialog, CGenOptions::kGeneratorOn);
  EXPECT_FALSE(app.m_bGenerating);
  ASSERT_TRUE(katesting::ChooseComboItem(dialog, CGenOptions::kSignal, "Sine Wave"));

  // A level outside -96..0 is refused by the window, which stays open.
  katesting::SetItemText(dialog, CGenOptions::kLevel1, "-20");
  PressButton(dialog, CGenOptions::kGeneratorOn);
  EXPECT_TRUE(app.m_bGenerating);
  EXPECT_DOUBLE_EQ(app.m_toneLevel, -20.0);
  EXPECT_EQ(::IsDlgButtonChecked(dialog, CGenOptions::kGeneratorOn), BST_CHECKED);
  Command(CKaView::kCmdGenerate);  // switched elsewhere: the window follows
  EXPECT_EQ(::IsDlgButtonChecked(dialog, CGenOptions::kGeneratorOn), BST_UNCHECKED);
  {
    katesting::MessageBoxes boxes;
    katesting::SetItemText(dialog, CGenOptions::kLevel2, "5");
    PressButton(dialog, IDOK);
    EXPECT_EQ(view->m_genOptions, options);
    EXPECT_EQ(boxes.count(), 1);
  }
  katesting::SetItemText(dialog, CGenOptions::kLevel2, "-10");
  PressButton(dialog, IDOK);
  EXPECT_EQ(view->m_genOptions, nullptr);
  EXPECT_DOUBLE_EQ(app.m_distortLevel2, -10.0);

  app.SaveSettings();
  const std::string key = std::string(kProductKey) + "\\DuriRova\\" + app.m_configName + "\\generate";
  EXPECT_EQ(test_registry::rawValue(key, "type"), "1");
  EXPECT_EQ(std::stod(test_registry::rawValue(key, "toneLevel")), -20.0);
  EXPECT_EQ(std::stod(test_registry::rawValue(key, "toneFrequency")), app.m_samplerate0 / 2);
}

// A typing slip in a field is told once when the field is left, whatever comes next: the focus goes back into
// the field to be corrected, and the other fields left on the way (the box's focus, the field's) are not checked
// again. Cancel (Escape, the close box) closes the window without a word; nothing of the slip is stored.
TEST_F(LocatorInProgram, ARefusedGeneratorFieldIsToldOnceAndCancelClosesWithoutAWord) {
  app.m_genType = 2;  // two sines: every level and frequency field in use
  app.m_distortFrequency1 = 1000.0;
  Command(CKaView::kCmdGeneratorLevel);
  ASSERT_NE(view->m_genOptions, nullptr);
  HWND dialog = view->m_genOptions->m_hWnd;
  HWND freq1 = ::GetDlgItem(dialog, CGenOptions::kFreq1);
  struct Case {
    const char* how;
    std::function<void()> next;
  };
  const Case cases[] = {
      {"a click into Level1", [&] { ::SetFocus(::GetDlgItem(dialog, CGenOptions::kLevel1)); }},
      {"a click into Level2", [&] { ::SetFocus(::GetDlgItem(dialog, CGenOptions::kLevel2)); }},
      {"Tab to the slider", [&] { ::SetFocus(::GetDlgItem(dialog, CGenOptions::kSlider1)); }},
      {"OK", [&] { PressButton(dialog, IDOK); }},
  };
  for (const Case& c : cases) {
    katesting::SetItemText(dialog, CGenOptions::kFreq1, "v");
    katesting::MessageBoxes boxes;
    c.next();
    ASSERT_EQ(boxes.count(), 1) << c.how;
    EXPECT_EQ(boxes.at(0).text, "Please enter an integer.") << c.how;
    EXPECT_EQ(::GetFocus(), freq1) << c.how;
    EXPECT_EQ(view->m_genOptions != nullptr, true) << c.how;
  }
  katesting::SetItemText(dialog, CGenOptions::kFreq1, "v");
  katesting::MessageBoxes boxes;
  ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);  // Escape
  EXPECT_EQ(boxes.count(), 0);
  EXPECT_EQ(view->m_genOptions, nullptr);
  EXPECT_DOUBLE_EQ(app.m_distortFrequency1, 1000.0);
}

// The bar's generator level arrows step the level shown by an open Generate
// Options window too: the window's next read of its fields keeps the step.
TEST_F(LocatorInProgram, GeneratorArrowsRefreshTheOpenOptionsWindow) {
  app.m_genType = 1;
  app.m_toneLevel = -20.0;
  Command(CKaView::kCmdGeneratorLevel);
  CGenOptions* options = view->m_genOptions;
  ASSERT_NE(options, nullptr);
  HWND dialog = options->m_hWnd;
  ASSERT_EQ(katesting::ItemText(dialog, CGenOptions::kLevel1), "-20");
  Command(CKaView::kCmdGeneratorLevelUp);
  EXPECT_DOUBLE_EQ(app.m_toneLevel, -17.0);
  EXPECT_EQ(katesting::ItemText(dialog, CGenOptions::kLevel1), "-17");
  PressButton(dialog, IDOK);
  EXPECT_EQ(view->m_genOptions, nullptr);
  EXPECT_DOUBLE_EQ(app.m_toneLevel, -17.0);
}

}  // namespace
