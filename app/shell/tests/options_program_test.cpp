// The options sheet in the running program: each page driven through the
// dialog driver, its values checked in the settings and in the view after OK,
// and nothing changed by Cancel.
#include "pending_timed_log.h"
#include "program_dialogs.h"

#include <Graphs.h>
#include <KaApp.h>
#include <Page1.h>
#include <CConfig.h>
#include <ColorPage.h>
#include <ColorSchemeDlg.h>
#include <AdvancedDeviceDlg.h>
#include <DelayPage.h>
#include <DevicesPage.h>
#include <GraphPage.h>
#include <InputPage.h>
#include <PrintTextFields.h>
#include <LocatorPage.h>
#include <SpectrographPage.h>
#include <SplHistoryPage.h>
#include <OptionsSheet.h>
#include <katesting/ui_driver.h>
#include <spl_meter.h>
#include <wave_out.h>
#include <win32/crt.h>
#include <win32/mm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using OptionsInProgram = ProgramWithDialogs;

// Opens the options sheet with a command and runs the handler on the page
// that holds control id; a message box over the sheet is answered with OK.
void WithPage(ProgramWithDialogs& test, UINT command, int id, const std::function<void(HWND sheet, HWND page)>& handler) {
  bool seen = false;
  HWND sheetWindow = nullptr;
  ModalHandlers modals;
  modals.otherwise([&](HWND modal) {
    if (sheetWindow) {  // a message box over the sheet; dialogs from templates are the test's
      UINT templateId = 0;
      std::string name;
      if (!W32GetDialogTemplateId(modal, &templateId, &name) || !templateId) PressButton(modal, IDOK);
      return;
    }
    sheetWindow = modal;
    HWND page = ChildDialogWith(modal, id);
    seen = page != nullptr;
    if (!page) {
      PressButton(modal, IDCANCEL);
      return;
    }
    handler(modal, page);
  });
  test.Command(command);
  EXPECT_TRUE(seen) << "no page with control " << id;
}

// Types a text into a field of a page, as the user does with the field in the focus.
void TypeInto(HWND page, int id, const char* text) {
  ::SetFocus(::GetDlgItem(page, id));
  katesting::PumpPending();
  SetItemText(page, id, text);
}

// Leaves the focused field by Tab.
void LeaveByTab() {
  ::W32InjectKey(VK_TAB, TRUE);
  ::W32InjectKey(VK_TAB, FALSE);
  PumpAsTheModalLoop();
}

// A click on the sheet's OK button; whether the sheet is still open after it.
bool ClickOkStaysOpen(HWND sheet) {
  HWND ok = ::GetDlgItem(sheet, IDOK);
  RECT r{};
  ::GetClientRect(ok, &r);
  katesting::Click(ok, r.right / 2, r.bottom / 2);
  katesting::PumpPending();
  return ::IsWindow(sheet) && ::IsWindowVisible(sheet);
}

// Zoom: presets with a "Nyquist" maximum, the minimum-below-maximum check,
// Cancel keeping the presets and the range links taking effect at the click.
TEST_F(OptionsInProgram, ZoomPage) {
  FrameTestApp& a = *app;
  const float min3 = a.m_zoomMin[2], max3 = a.m_zoomMax[2];
  WithPage(*this, CKaView::kCmdOptionsZoom, 108, [&](HWND sheet, HWND page) {
    EXPECT_EQ(a.m_lastTab, kOptionsZoom);
    const std::string max4 = katesting::ItemText(page, 122);
    SetItemText(page, 108, "31.5");
    SetItemText(page, 118, "nyq");
    SetItemText(page, 121, "1000");
    SetItemText(page, 122, "N");  // not "Nyquist": 0, below the minimum
    const size_t shown = a.shown.size();
    PressButton(sheet, IDOK);
    ASSERT_EQ(a.shown.size(), shown + 1);
    EXPECT_EQ(a.shown.back(),
              "Minimum must be less than maximum (or current Nyquist if \"Nyquist\" is chosen for maximum).");
    // The refused preset shows its last good pair again; the others keep what was typed.
    EXPECT_EQ(katesting::ItemText(page, 122), max4);
    EXPECT_EQ(katesting::ItemText(page, 118), "nyq");
    SetItemText(page, 121, "1000");
    SetItemText(page, 122, "16000");
    PressButton(sheet, IDOK);
  });
  EXPECT_FLOAT_EQ(a.m_zoomMin[0], 31.5f);
  EXPECT_TRUE(a.m_bZoomNyquist[0]);
  EXPECT_FLOAT_EQ(a.m_zoomMax[0], static_cast<float>(a.m_samplerate0) * 0.5f);  // the Nyquist update after OK
  EXPECT_FLOAT_EQ(a.m_zoomMin[3], 1000.0f);
  EXPECT_FLOAT_EQ(a.m_zoomMax[3], 16000.0f);
  EXPECT_FALSE(a.m_bZoomNyquist[3]);
  EXPECT_FLOAT_EQ(a.m_zoomMin[2], min3);
  EXPECT_FLOAT_EQ(a.m_zoomMax[2], max3);

  // Cancel changes no preset; a range link copies the leading range at once.
  a.m_bSpecFollowsRta = 0;
  a.m_xZoomMin = 100.0f;
  a.m_xZoomMax = 5000.0f;
  a.m_lastTab = kOptionsZoom;  // "All" opens on the page last shown
  WithPage(*this, CKaView::kCmdOptionsAll, 108, [&](HWND sheet, HWND page) {
    EXPECT_EQ(katesting::ItemText(page, 108), "31.5");
    EXPECT_EQ(katesting::ItemText(page, 118), "Nyquist");
    SetItemText(page, 113, "20");
    PressButton(page, 1039);
    PressButton(sheet, IDCANCEL);
  });
  EXPECT_NE(a.m_zoomMin[1], 20.0f);
  EXPECT_TRUE(a.m_bSpecFollowsRta);
  EXPECT_FLOAT_EQ(a.m_spectroMinY, 100.0f);
  EXPECT_FLOAT_EQ(a.m_spectroMaxY, 5000.0f);
  EXPECT_FALSE(a.m_bBusy);
}

// The sheet's ten tabs do not fit one row: the row shows its arrows at the right end, and every tab,
// "Zoom" last, is reached by clicks (the arrows, then the tab) and by the arrow keys.
namespace tabs {
HWND Arrows(HWND tab) {
  for (HWND c = ::GetWindow(tab, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    char cls[32] = "";
    ::GetClassNameA(c, cls, sizeof cls);
    if (std::strcmp(cls, UPDOWN_CLASS) == 0 && ::IsWindowVisible(c)) return c;
  }
  return nullptr;
}
RECT ItemRect(HWND tab, int i) {
  RECT r{};
  ::SendMessageA(tab, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
  return r;
}
// Whether the whole tab lies in the row left of the arrows.
bool InRow(HWND tab, HWND arrows, int i) {
  RECT r = ItemRect(tab, i), a{};
  ::GetWindowRect(arrows, &a);
  ::MapWindowPoints(nullptr, tab, reinterpret_cast<POINT*>(&a), 2);
  return r.left >= 0 && r.right <= a.left;
}
}  // namespace tabs

TEST_F(OptionsInProgram, EveryTabIsReachedByClicksAndKeys) {
  auto walk = [](HWND sheet) {
    HWND tab = ::GetDlgItem(sheet, AFX_IDC_TAB_CONTROL);
    ASSERT_NE(tab, nullptr);
    const int count = static_cast<int>(::SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
    ASSERT_EQ(count, 10);
    EXPECT_EQ(katesting::TabText(tab, count - 1), "Zoom");
    RECT client{};
    ::GetClientRect(tab, &client);
    EXPECT_GT(tabs::ItemRect(tab, count - 1).right - tabs::ItemRect(tab, 0).left, client.right)
        << "the ten tabs fit one row; nothing here to scroll";
    HWND arrows = tabs::Arrows(tab);
    ASSERT_NE(arrows, nullptr) << "the overflowing row shows no arrows";
    RECT a{};
    ::GetClientRect(arrows, &a);
    EXPECT_TRUE(tabs::InRow(tab, arrows, count - 1)) << "the sheet opened on Zoom but does not show its tab";

    for (int i : {0, 4, count - 1, 1, count - 2}) {
      for (int clicks = 0; clicks < count && !tabs::InRow(tab, arrows, i); ++clicks) {
        const bool right = tabs::ItemRect(tab, i).left >= 0;
        katesting::Click(arrows, right ? a.right * 3 / 4 : a.right / 4, a.bottom / 2);
      }
      ASSERT_TRUE(tabs::InRow(tab, arrows, i)) << "the arrows never bring tab " << i << " into the row";
      const RECT r = tabs::ItemRect(tab, i);
      katesting::Click(tab, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
      EXPECT_EQ(::SendMessageA(tab, TCM_GETCURSEL, 0, 0), i) << katesting::TabText(tab, i);
    }

    // Keys: from the first tab to the last one and back, each shown in the row as it is chosen.
    ::SetFocus(tab);
    katesting::PressKey(VK_HOME);
    ASSERT_EQ(::SendMessageA(tab, TCM_GETCURSEL, 0, 0), 0);
    for (int i = 1; i < count; ++i) {
      katesting::PressKey(VK_RIGHT);
      EXPECT_EQ(::SendMessageA(tab, TCM_GETCURSEL, 0, 0), i);
      EXPECT_TRUE(tabs::InRow(tab, arrows, i)) << katesting::TabText(tab, i);
    }
    for (int i = count - 2; i >= 0; --i) katesting::PressKey(VK_LEFT);
    EXPECT_EQ(::SendMessageA(tab, TCM_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(tabs::InRow(tab, arrows, 0));
  };
  WithPage(*this, CKaView::kCmdOptionsZoom, 108, [&](HWND sheet, HWND) {
    walk(sheet);
    PressButton(sheet, IDCANCEL);
  });
}

// Ctrl+Tab and Ctrl+Page Down show the next page, Ctrl+Shift+Tab and Ctrl+Page
// Up the previous one, round the ends, with the focus in a page's control; a
// page that does not let go keeps its tab.
TEST_F(OptionsInProgram, CtrlKeysChangePages) {
  // A key as the sheet's message loop hands it over, with Ctrl (and Shift) held.
  auto press = [](UINT key, bool shift) {
    W32InjectKey(VK_CONTROL, TRUE);
    if (shift) W32InjectKey(VK_SHIFT, TRUE);
    katesting::PumpPending();
    MSG m{::GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
    if (!AfxGetApp()->PreTranslateMessage(&m)) {
      ::TranslateMessage(&m);
      ::DispatchMessageA(&m);
    }
    if (shift) W32InjectKey(VK_SHIFT, FALSE);
    W32InjectKey(VK_CONTROL, FALSE);
    katesting::PumpPending();
  };
  FrameTestApp& a = *app;
  a.m_plotWidth = 800;
  WithPage(*this, CKaView::kCmdOptionsZoom, 108, [&](HWND sheet, HWND page) {
    HWND tab = ::GetDlgItem(sheet, AFX_IDC_TAB_CONTROL);
    auto current = [&] { return static_cast<int>(::SendMessageA(tab, TCM_GETCURSEL, 0, 0)); };
    ASSERT_EQ(current(), 9);
    ::SetFocus(::GetDlgItem(page, 108));
    struct Step {
      UINT key;
      bool shift;
      int page;
    };
    for (const Step& step : {Step{VK_TAB, false, 0}, Step{VK_NEXT, false, 1}, Step{VK_TAB, true, 0},
                             Step{VK_PRIOR, false, 9}, Step{VK_PRIOR, false, 8}, Step{VK_TAB, true, 7}}) {
      SCOPED_TRACE(testing::Message() << "key " << step.key << " shift " << step.shift);
      press(step.key, step.shift);
      EXPECT_EQ(current(), step.page);
      EXPECT_EQ(a.m_lastTab, step.page);
    }
    // The Spectrograph page with too many frames stays.
    HWND spectrograph = ChildDialogWith(sheet, CTabLiveSpec::kFrames);
    ASSERT_NE(spectrograph, nullptr);
    SetItemText(spectrograph, CTabLiveSpec::kFrames, "5000");
    const size_t shown = a.shown.size();
    press(VK_NEXT, false);
    EXPECT_EQ(current(), 7);
    EXPECT_EQ(a.shown.size(), shown + 1);
    PressButton(sheet, IDCANCEL);
  });
}

// A steady tone measured across the sheet, closed each way: the generator
// plays on, on the same output, while the sheet is open, and no reading after
// it falls from the signal's level, with or without a change that leaves the
// signal path alone. A new rate starts the generator again at that rate.
TEST_F(OptionsInProgram, SheetLeavesTheMeasuredLevelAsTheSignalIs) {
  FrameTestApp& a = *app;
  a.m_engDB = 100.0f;  // calibrated: the meter reads
  a.m_genType = 1;
  a.m_toneFrequency = 1000.0;
  a.m_toneLevel = -20.0;
  a.m_splAveraged = 1;  // Slow
  Command(CKaView::kCmdGenerate);
  Command(CKaView::kCmdAnalyzerOnOff);
  ASSERT_TRUE(a.m_bGenerating);
  ASSERT_TRUE(a.m_bRunning);
  ASSERT_NE(a.m_pSplMeter, nullptr);
  katesting::PumpFor(4000);
  const double steady = a.m_pSplMeter->Spl();
  ASSERT_GT(steady, 50.0);  // far above the quiet room's floor
  struct Visit {
    const char* name;
    UINT command;
    int control;  // a control of the page to find it by
    int button;
    const char* title;  // a new title on the Graph page, or none
  } visits[] = {
      {"Cancel", CKaView::kCmdOptionsZoom, 108, IDCANCEL, nullptr},
      {"OK, nothing changed", CKaView::kCmdOptionsZoom, 108, IDOK, nullptr},
      {"OK, a new title", CKaView::kCmdOptionsGraph, CTabGraphLt::kTitle, IDOK, "Level check"},
  };
  for (const Visit& v : visits) {
    SCOPED_TRACE(v.name);
    const HWAVEOUT output = a.m_waveOut.device();
    bool playedOn = false;
    WithPage(*this, v.command, v.control, [&](HWND sheet, HWND page) {
      katesting::PumpFor(3000);  // the sheet stays open a while
      playedOn = a.m_bGenerating && a.m_waveOut.device() == output && a.m_waveOut.isPlaying();
      if (v.title) SetItemText(page, CTabGraphLt::kTitle, v.title);
      PressButton(sheet, v.button);
    });
    EXPECT_TRUE(playedOn);
    EXPECT_EQ(a.m_waveOut.device(), output);
    double lowest = 1.0e9;
    for (int i = 0; i < 40; ++i) {
      katesting::PumpFor(100);
      lowest = std::min(lowest, a.m_pSplMeter->Spl());
    }
    EXPECT_NEAR(lowest, steady, 0.5);
  }

  const int rate = a.m_samplerate0 == 48000 ? 44100 : 48000;
  WithPage(*this, CKaView::kCmdOptionsInput, CTabInputLt::kAverage0, [&](HWND sheet, HWND page) {
    ASSERT_TRUE(katesting::ChooseComboItem(page, CTabInputLt::kRate, std::to_string(rate)));
    PressButton(sheet, IDOK);
  });
  ASSERT_EQ(a.m_samplerate0, rate);
  EXPECT_TRUE(a.m_bGenerating);
  EXPECT_EQ(a.m_genSampleRate, rate);
  AudioFormat playing;
  ASSERT_TRUE(a.m_waveOut.getFormat(&playing));
  EXPECT_EQ(playing.SampleRate(), static_cast<uint32_t>(rate));
  EXPECT_TRUE(a.m_waveOut.isPlaying());
  Command(CKaView::kCmdGenerate);
}

// The generator's shown state is what the card plays. Pink noise started by
// hand or by a pending timed measurement's trigger (which fires while the
// sheet is open), the sheet closed: no message, the generator shown on, and
// the command stops it for good, with the card free again.
TEST_F(OptionsInProgram, GeneratorStartedByHandOrByATimedMeasurementStopsWithItsCommand) {
  FrameTestApp& a = *app;
  a.m_genType = 0;
  for (const bool byHand : {true, false}) {
    SCOPED_TRACE(byHand ? "by hand" : "by the trigger");
    if (byHand) Command(CKaView::kCmdGenerate);
    ASSERT_EQ(a.m_bGenerating != 0, byHand);
    HWND progress = PendTimedLeqLog(a, true, 7, 60);
    const size_t shown = a.shown.size();
    WithPage(*this, CKaView::kCmdOptionsZoom, 108, [&](HWND sheet, HWND) {
      // The trigger's moment (five seconds before the start) passes under the sheet.
      while (a.m_timedStart - w32_time(nullptr) > 3) katesting::PumpFor(250);
      PressButton(sheet, IDOK);
    });
    katesting::PumpFor(1000);
    EXPECT_EQ(a.shown.size(), shown);
    EXPECT_TRUE(a.m_bGenerating);
    EXPECT_TRUE(a.m_waveOut.isPlaying());
    Command(CKaView::kCmdGenerate);
    // The log starts and runs: its trigger, spent, leaves the generator off.
    while (a.m_timedStart >= w32_time(nullptr) - 1) katesting::PumpFor(250);
    EXPECT_FALSE(a.m_bGenerating);
    EXPECT_EQ(a.m_waveOut.device(), nullptr);
    HWAVEOUT other = nullptr;
    WAVEFORMATEX plain{WAVE_FORMAT_PCM, 2, 48000, 48000 * 4, 4, 16, 0};
    ASSERT_EQ(waveOutOpen(&other, static_cast<UINT>(a.WaveOutDeviceId()), &plain, 0, 0, CALLBACK_NULL),
              MMSYSERR_NOERROR) << "the card still plays";
    waveOutClose(other);
    // G starts it again, as shown.
    Command(CKaView::kCmdGenerate);
    EXPECT_TRUE(a.m_bGenerating);
    EXPECT_EQ(a.shown.size(), shown);
    Command(CKaView::kCmdGenerate);
    a.m_timedStart = a.m_timedStop = 0;
    katesting::PumpFor(1500);
    EXPECT_FALSE(::IsWindow(progress));
  }
  a.m_bLogGenTrigger = 0;
  a.m_logCurrentType = 0;
}

// Delay: the time, channel, presets and increment are stored on OK and the
// live input is set up for the new delay; Cancel stores nothing.
TEST_F(OptionsInProgram, DelayPage) {
  FrameTestApp& a = *app;
  a.m_delayTime = 1.5f;
  a.m_delayChannel = 1;
  a.m_currentPreset = 0;
  a.m_bPresetModified = 0;
  WithPage(*this, CKaView::kCmdOptionsDelay, 295, [&](HWND sheet, HWND page) {
    EXPECT_EQ(a.m_lastTab, kOptionsDelay);
    EXPECT_EQ(::IsDlgButtonChecked(page, 298), BST_CHECKED);
    SetItemText(page, 295, "12.25");
    PressButton(page, 303);
    PressButton(page, 297);
    SetItemText(page, 296, "0.5");
    PressButton(sheet, IDOK);
  });
  EXPECT_FLOAT_EQ(a.m_delayTime, 12.25f);
  EXPECT_EQ(a.m_delayChannel, 0);
  EXPECT_FLOAT_EQ(a.m_delayPresets[0].m_time, 12.25f);
  EXPECT_FLOAT_EQ(a.m_delayIncrement, 0.5f);
  EXPECT_TRUE(a.m_bPresetModified);
  EXPECT_FLOAT_EQ(a.m_pView->GetGraph1()->MarkerAt(Graphs::kDelayPreset0).x[0], 12.25);

  WithPage(*this, CKaView::kCmdOptionsAll, 295, [&](HWND sheet, HWND page) {
    SetItemText(page, 295, "40");
    PressButton(sheet, IDCANCEL);
  });
  EXPECT_FLOAT_EQ(a.m_delayTime, 12.25f);

  // A preset above 500 ms is refused with the range message and the sheet stays open.
  katesting::MessageBoxes boxes;
  bool open = false;
  WithPage(*this, CKaView::kCmdOptionsDelay, 295, [&](HWND sheet, HWND page) {
    SetItemText(page, 295, "600");
    PressButton(page, 303);  // the delay field itself allows 750 ms
    PressButton(sheet, IDOK);
    open = ::IsWindow(sheet) && ::IsWindowVisible(sheet);
    PressButton(sheet, IDCANCEL);
  });
  EXPECT_TRUE(open);
  ASSERT_EQ(boxes.count(), 1);
  EXPECT_NE(boxes.at(0).text.find("500"), std::string::npos) << boxes.at(0).text;
  EXPECT_FLOAT_EQ(a.m_delayPresets[0].m_time, 12.25f);
}


// Graph: the level pair of the mode with its range message, the phase pair of
// the chosen phase display, the title and steps stored on OK; a narrowband
// scale becomes third octaves once narrowband RTA is switched off; the title
// button opens the page.
TEST_F(OptionsInProgram, GraphPage) {
  FrameTestApp& a = *app;
  ASSERT_TRUE(a.IsSpectrumMode());
  a.m_bGroupDelay = 0;
  a.m_bUnwrap = 0;
  a.m_yMaxGD = 25.0f;
  a.m_yMinGD = -25.0f;
  a.m_bNarrowbandRta = 1;
  a.m_xScale = 1;
  a.m_bPresetModified = 0;
  WithPage(*this, CKaView::kCmdTitleButton, CTabGraphLt::kTitle, [&](HWND sheet, HWND page) {
    EXPECT_EQ(a.m_lastTab, kOptionsGraph);
    EXPECT_EQ(katesting::ItemText(page, CTabGraphLt::kLevelMaxLabel), "RTA M&ax:");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, CTabGraphLt::kPhaseMax)));  // the wrapped range is fixed
    const std::string levelMin = katesting::ItemText(page, CTabGraphLt::kLevelMin);
    SetItemText(page, CTabGraphLt::kTitle, "Main hang");
    SetItemText(page, CTabGraphLt::kLevelMax, "-40");
    SetItemText(page, CTabGraphLt::kLevelMin, "-40");
    const size_t shown = a.shown.size();
    PressButton(sheet, IDOK);
    ASSERT_EQ(a.shown.size(), shown + 1);
    EXPECT_EQ(a.shown.back(), "Max must be greater than Min in Y Range");
    // The refused pair shows its last good values again.
    EXPECT_EQ(katesting::ItemText(page, CTabGraphLt::kLevelMin), levelMin);
    SetItemText(page, CTabGraphLt::kLevelMin, "-40");
    SetItemText(page, CTabGraphLt::kLevelMax, "10");
    // Group delay shows its own pair in ms; the unwrap switch is off meanwhile.
    SetItemText(page, CTabGraphLt::kPhaseMax, "90");  // dropped: the wrapped pair is not editable
    PressButton(page, CTabGraphLt::kGroupDelay);
    EXPECT_EQ(katesting::ItemText(page, CTabGraphLt::kPhaseMax), "25");
    EXPECT_EQ(katesting::ItemText(page, CTabGraphLt::kPhaseMaxUnit), "ms");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, CTabGraphLt::kUnwrap)));
    SetItemText(page, CTabGraphLt::kPhaseMin, "-5");
    SetItemText(page, CTabGraphLt::kRtaZoomStep, "6");
    PressButton(page, CTabGraphLt::kBars3d);
    PressButton(page, CTabGraphLt::kNarrowbandRta);
    PressButton(sheet, IDOK);
  });
  EXPECT_STREQ(a.m_projectName, "Main hang");
  EXPECT_FLOAT_EQ(a.m_yNormalMax, 10.0f);
  EXPECT_FLOAT_EQ(a.m_yNormalMin, -40.0f);
  EXPECT_TRUE(a.m_bGroupDelay);
  EXPECT_FLOAT_EQ(a.m_yMaxGD, 25.0f);
  EXPECT_FLOAT_EQ(a.m_yMinGD, -5.0f);
  EXPECT_EQ(a.m_normalIncrement, 6);
  EXPECT_EQ(a.m_octaveBarType, 3);
  EXPECT_FALSE(a.m_bNarrowbandRta);
  EXPECT_EQ(a.m_xScale, 3);
  EXPECT_TRUE(a.m_bPresetModified);
  EXPECT_EQ(Title().rfind("Main hang", 0), 0u) << Title();

  // Cancel keeps everything; a range message on leaving the tab keeps it active.
  WithPage(*this, CKaView::kCmdOptionsGraph, CTabGraphLt::kTitle, [&](HWND sheet, HWND page) {
    EXPECT_EQ(katesting::ItemText(page, CTabGraphLt::kPhaseMaxUnit), "ms");
    SetItemText(page, CTabGraphLt::kTitle, "Other");
    PressButton(sheet, IDCANCEL);
  });
  EXPECT_STREQ(a.m_projectName, "Main hang");
}


// Spectrograph: colour limits shown with the SPL offset and clamped, the
// colour count with nothing chosen, the default colours at a click, and a
// frame count above the plot's width refused and corrected.
TEST_F(OptionsInProgram, SpectrographPage) {
  FrameTestApp& a = *app;
  a.m_engDB = 100.0f;
  a.m_dynamicMax = -30.0f;
  a.m_dynamicMin = -66.0f;
  a.m_maxColor = 0x123456;
  a.m_minColor = 0x654321;
  a.m_spectroFrames = 200;
  a.m_plotWidth = 800;  // the most frames the last history display showed
  WithPage(*this, CKaView::kCmdOptionsSpectrograph, CTabLiveSpec::kFrames, [&](HWND sheet, HWND page) {
    EXPECT_EQ(a.m_lastTab, kOptionsSpectrograph);
    EXPECT_EQ(katesting::ItemText(page, CTabLiveSpec::kColorMax), "70");
    SetItemText(page, CTabLiveSpec::kColorMax, "200");
    SetItemText(page, CTabLiveSpec::kColorMin, "-300");
    ::SendDlgItemMessageA(page, CTabLiveSpec::kColorCount, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    PressButton(page, CTabLiveSpec::kDefaultColors);
    PressButton(page, CTabLiveSpec::kMaximumValue);
    SetItemText(page, CTabLiveSpec::kFrames, "5000");
    const size_t shown = a.shown.size();
    PressButton(sheet, IDOK);
    ASSERT_EQ(a.shown.size(), shown + 1);
    EXPECT_EQ(a.shown.back(), "The maximum number of frames that can be displayed using the current plot size is 800.");
    EXPECT_EQ(katesting::ItemText(page, CTabLiveSpec::kFrames), "800");
    PressButton(sheet, IDOK);
  });
  EXPECT_FLOAT_EQ(a.m_dynamicMax, 80.0f);    // 180 shown
  EXPECT_FLOAT_EQ(a.m_dynamicMin, -280.0f);  // -180 shown
  EXPECT_EQ(a.m_numColors, 64);
  EXPECT_EQ(a.m_maxColor, 0x0000FF);
  EXPECT_EQ(a.m_minColor, 0xFF0000);
  EXPECT_FALSE(a.m_bPowerAverage);
  EXPECT_EQ(a.m_spectroFrames, 800);

  // A minimum above the maximum becomes the maximum less 1 dB; the narrowband
  // mode stays as clicked when the sheet is cancelled.
  WithPage(*this, CKaView::kCmdOptionsSpectrograph, CTabLiveSpec::kFrames, [&](HWND sheet, HWND page) {
    PressButton(page, CTabLiveSpec::kPowerAveraged);
    PressButton(sheet, IDCANCEL);
  });
  EXPECT_TRUE(a.m_bPowerAverage);
  WithPage(*this, CKaView::kCmdOptionsSpectrograph, CTabLiveSpec::kFrames, [&](HWND sheet, HWND page) {
    SetItemText(page, CTabLiveSpec::kColorMax, "-10");
    SetItemText(page, CTabLiveSpec::kColorMin, "0");
    PressButton(sheet, IDOK);
  });
  EXPECT_FLOAT_EQ(a.m_dynamicMax, -110.0f);
  EXPECT_FLOAT_EQ(a.m_dynamicMin, -111.0f);
}

// The colour count selects its own entry of the list, not the first that
// starts with it; a count the list does not hold selects nothing.
TEST_F(OptionsInProgram, SpectrographColourCountSelectsItsOwnEntry) {
  struct Case {
    int count;
    int entry;  // of "8", "16", "32", "48", "64", "96", "128", "192", "236"
  };
  for (const Case& c : {Case{48, 3}, Case{192, 7}, Case{4, -1}, Case{19, -1}, Case{1, -1}}) {
    SCOPED_TRACE(c.count);
    app->m_numColors = c.count;
    WithPage(*this, CKaView::kCmdOptionsSpectrograph, CTabLiveSpec::kFrames, [&](HWND sheet, HWND page) {
      EXPECT_EQ(::SendDlgItemMessageA(page, CTabLiveSpec::kColorCount, CB_GETCURSEL, 0, 0), c.entry);
      PressButton(sheet, IDCANCEL);
    });
  }
}

// SPL history: the range as whole numbers, the plot style at a click, the
// summary of the read-out settings and the frame-count check.
TEST_F(OptionsInProgram, SplHistoryPage) {
  FrameTestApp& a = *app;
  a.m_splHistoryMaxDb = 119.6f;
  a.m_splHistoryMinDb = 40.2f;
  a.m_splHistoryFrames = 100;
  a.m_bSolidSplHistory = 1;
  a.m_splType = 0;
  a.m_splAveraged = 1;
  a.m_alarmShortLevel = 103;
  a.m_plotWidth = 800;  // the most frames the last history display showed
  // Accepted without edits: nothing changes.
  WithPage(*this, CKaView::kCmdOptionsSplHistory, CTabLiveSPL::kFrames, [&](HWND sheet, HWND page) {
    EXPECT_EQ(a.m_lastTab, kOptionsSplHistory);
    EXPECT_EQ(katesting::ItemText(page, CTabLiveSPL::kMax), "120");
    EXPECT_EQ(katesting::ItemText(page, CTabLiveSPL::kWeight), "Weight:  A Weight");
    EXPECT_EQ(katesting::ItemText(page, CTabLiveSPL::kSpeed), "Integration Speed:  Slow");
    EXPECT_EQ(katesting::ItemText(page, CTabLiveSPL::kAlarm1), "Alarm 1 Level:  103");
    EXPECT_EQ(::IsDlgButtonChecked(page, CTabLiveSPL::kSolid), BST_CHECKED);
    PressButton(sheet, IDOK);
  });
  EXPECT_FLOAT_EQ(a.m_splHistoryMaxDb, 119.6f);
  EXPECT_FLOAT_EQ(a.m_splHistoryMinDb, 40.2f);

  WithPage(*this, CKaView::kCmdOptionsSplHistory, CTabLiveSPL::kFrames, [&](HWND sheet, HWND page) {
    PressButton(page, CTabLiveSPL::kLine);
    PressButton(sheet, IDCANCEL);
  });
  EXPECT_FALSE(a.m_bSolidSplHistory);  // the style is taken at the click

  WithPage(*this, CKaView::kCmdOptionsSplHistory, CTabLiveSPL::kFrames, [&](HWND sheet, HWND page) {
    SetItemText(page, CTabLiveSPL::kMax, "110");
    SetItemText(page, CTabLiveSPL::kMin, "30");
    SetItemText(page, CTabLiveSPL::kFrames, "801");
    PressButton(sheet, IDOK);
    EXPECT_EQ(katesting::ItemText(page, CTabLiveSPL::kFrames), "800");
    PressButton(sheet, IDOK);
  });
  EXPECT_FLOAT_EQ(a.m_splHistoryMaxDb, 110.0f);
  EXPECT_FLOAT_EQ(a.m_splHistoryMinDb, 30.0f);
  EXPECT_EQ(a.m_splHistoryFrames, 800);
}


// A range typed with its Min not below its Max (a slip such as a minus left
// out) is told once on OK, the sheet staying open, and nothing is stored: the
// settings keep a stored pair only in order.
TEST_F(OptionsInProgram, HistoryPagesRefuseARangeOutOfOrder) {
  FrameTestApp& a = *app;
  a.m_plotWidth = 800;
  a.m_splHistoryMaxDb = 0.0f;
  a.m_splHistoryMinDb = -100.0f;
  a.m_spectroMaxY = 22050.0f;
  a.m_spectroMinY = 20.0f;
  struct Case {
    UINT command;
    int maxField, minField;
    const char *max, *min, *told;
  };
  const Case cases[] = {
      {CKaView::kCmdOptionsSplHistory, CTabLiveSPL::kMax, CTabLiveSPL::kMin, "0", "100",
       "Max must be greater than Min in Y Range"},
      {CKaView::kCmdOptionsSplHistory, CTabLiveSPL::kMax, CTabLiveSPL::kMin, "-20", "-20",
       "Max must be greater than Min in Y Range"},
      {CKaView::kCmdOptionsSpectrograph, CTabLiveSpec::kMaxFrequency, CTabLiveSpec::kMinFrequency, "2000", "20000",
       "Max Frequency must be greater than Min Frequency"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.min);
    const size_t shown = a.shown.size();
    bool open = false;
    WithPage(*this, c.command, c.minField, [&](HWND sheet, HWND page) {
      SetItemText(page, c.maxField, c.max);
      SetItemText(page, c.minField, c.min);
      PressButton(sheet, IDOK);
      open = ::IsWindow(sheet) && ::IsWindowVisible(sheet);
      PressButton(sheet, IDCANCEL);
    });
    EXPECT_TRUE(open);
    ASSERT_EQ(a.shown.size(), shown + 1);
    EXPECT_EQ(a.shown.back(), c.told);
    EXPECT_FLOAT_EQ(a.m_splHistoryMaxDb, 0.0f);
    EXPECT_FLOAT_EQ(a.m_splHistoryMinDb, -100.0f);
    EXPECT_FLOAT_EQ(a.m_spectroMaxY, 22050.0f);
    EXPECT_FLOAT_EQ(a.m_spectroMinY, 20.0f);
  }
}

// A range below zero shows as stored (the nearest whole dB either side of
// zero), and OK after another change stores what was shown: saving twice
// leaves the range where it was.
TEST_F(OptionsInProgram, SplHistoryRangeBelowZeroStaysAsStored) {
  FrameTestApp& a = *app;
  a.m_plotWidth = 800;
  const struct {
    float stored;
    const char* shown;
  } cases[] = {{-100.0f, "-100"}, {-99.6f, "-100"}, {-0.4f, "0"}, {-20.5f, "-21"}, {-3.0f, "-3"}};
  for (const auto& c : cases) {
    a.m_splHistoryMinDb = c.stored;
    a.m_splHistoryMaxDb = c.stored + 60.0f;
    a.m_splHistoryFrames = 100;
    for (const char* frames : {"120", "100"}) {
      WithPage(*this, CKaView::kCmdOptionsSplHistory, CTabLiveSPL::kFrames, [&](HWND sheet, HWND page) {
        EXPECT_EQ(katesting::ItemText(page, CTabLiveSPL::kMin), c.shown) << c.stored;
        SetItemText(page, CTabLiveSPL::kFrames, frames);
        PressButton(sheet, IDOK);
      });
      EXPECT_FLOAT_EQ(a.m_splHistoryMinDb, static_cast<float>(std::atoi(c.shown))) << c.stored;
    }
  }
}

// Locator: speed of sound and temperature in both unit systems, the time
// constant of a set, switching sets keeping both sets' edits, and Cancel
// storing none of them.
TEST_F(OptionsInProgram, LocatorPage) {
  FrameTestApp& a = *app;
  a.m_speedOfSound = 343.6f;
  a.m_bUnitsInFeet = 0;
  a.m_bTempInFahrenheit = 0;
  a.m_locateSet = 1;
  a.m_largeFrames = 3;
  a.m_smallFrames = 4;
  a.m_smallSR = 44100;
  a.m_smallFFT = 16384;
  WithPage(*this, CKaView::kCmdOptionsLocator, CLocatorLt::kSpeed, [&](HWND sheet, HWND page) {
    EXPECT_EQ(a.m_lastTab, kOptionsLocator);
    EXPECT_EQ(katesting::ItemText(page, CLocatorLt::kSpeed), "343.6");
    EXPECT_EQ(katesting::ItemText(page, CLocatorLt::kTemperature), "20.0");
    PressButton(page, CLocatorLt::kFeet);
    PressButton(page, CLocatorLt::kFahrenheit);
    EXPECT_EQ(katesting::ItemText(page, CLocatorLt::kSpeed), "1127.4");
    EXPECT_EQ(katesting::ItemText(page, CLocatorLt::kSpeedUnit), "feet / sec.");
    EXPECT_EQ(katesting::ItemText(page, CLocatorLt::kTemperature), "68.0");
    SetItemText(page, CLocatorLt::kAverages, "7");
    PressButton(page, CLocatorLt::kSmall);
    EXPECT_EQ(katesting::ItemText(page, CLocatorLt::kAverages), "4");
    EXPECT_EQ(katesting::ItemText(page, CLocatorLt::kTimeConstant), "16384 / 44100 = 371 ms");
    SetItemText(page, CLocatorLt::kAverages, "9");
    PressButton(page, CLocatorLt::kLarge);
    EXPECT_EQ(katesting::ItemText(page, CLocatorLt::kAverages), "7");
    PressButton(page, CLocatorLt::kNeither);
    SetItemText(page, CLocatorLt::kSpeed, "1127");  // taken on OK although the edit keeps the focus
    PressButton(sheet, IDOK);
  });
  EXPECT_NEAR(a.m_speedOfSound, 343.49f, 0.01f);
  EXPECT_TRUE(a.m_bUnitsInFeet);
  EXPECT_TRUE(a.m_bTempInFahrenheit);
  EXPECT_EQ(a.m_largeFrames, 7);
  EXPECT_EQ(a.m_smallFrames, 9);
  EXPECT_EQ(a.m_locateSet, 1);
  EXPECT_FALSE(a.m_bWarnNot0);
  EXPECT_FALSE(a.m_bSetTo0);

  // A temperature below absolute zero is raised to it; Cancel stores nothing.
  WithPage(*this, CKaView::kCmdOptionsLocator, CLocatorLt::kSpeed, [&](HWND sheet, HWND page) {
    PressButton(page, CLocatorLt::kCelsius);
    PressButton(page, CLocatorLt::kMeters);
    SetItemText(page, CLocatorLt::kTemperature, "-300");
    ::SetFocus(::GetDlgItem(page, CLocatorLt::kAverages));
    katesting::PumpPending();
    EXPECT_EQ(katesting::ItemText(page, CLocatorLt::kTemperature), "-273.2");
    EXPECT_EQ(katesting::ItemText(page, CLocatorLt::kSpeed), "164.7");
    SetItemText(page, CLocatorLt::kAverages, "50");
    PressButton(page, CLocatorLt::kSmall);
    PressButton(sheet, IDCANCEL);
  });
  EXPECT_NEAR(a.m_speedOfSound, 343.49f, 0.01f);
  EXPECT_EQ(a.m_largeFrames, 7);
  EXPECT_TRUE(a.m_bUnitsInFeet);
}


// A slip in the speed of sound or the temperature (no number, or a value
// outside what the page takes: a speed slower than sound at the lowest
// temperature or faster than the setting keeps, a temperature above that of
// the fastest speed) changes nothing when its field is left by Tab, and a
// click on OK then, as one without leaving the field, tells it once: the
// sheet stays open, the field in the focus shows the last good value, and
// that value is what the page stores.
TEST_F(OptionsInProgram, LocatorPageRefusesASlipInTheSpeedOrTemperature) {
  FrameTestApp& a = *app;
  a.m_speedOfSound = 343.6f;
  a.m_bUnitsInFeet = 1;
  a.m_bTempInFahrenheit = 1;
  struct Case {
    int field;
    const char* typed;
    bool tab;  // left by Tab before the click on OK
    const char* told;
  };
  const char* const notANumber = "Please enter a number.";
  const char* const speedRange = "Please enter a number between 540.5 and 6562.";
  const char* const temperatureRange = "Please enter a number between -459.8 and 4955.7.";
  const Case cases[] = {{CLocatorLt::kSpeed, "abc", true, notANumber},
                        {CLocatorLt::kSpeed, "abc", false, notANumber},
                        {CLocatorLt::kSpeed, "1127,4", true, notANumber},
                        {CLocatorLt::kSpeed, "-5", true, speedRange},
                        {CLocatorLt::kSpeed, "0", false, speedRange},
                        {CLocatorLt::kSpeed, "540", true, speedRange},
                        {CLocatorLt::kSpeed, "6563", true, speedRange},
                        {CLocatorLt::kSpeed, "1e9", true, speedRange},
                        {CLocatorLt::kSpeed, "11274", false, speedRange},  // the point left out
                        {CLocatorLt::kTemperature, "abc", true, notANumber},
                        {CLocatorLt::kTemperature, "1e9", true, temperatureRange},
                        {CLocatorLt::kTemperature, "4955.8", false, temperatureRange}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.tab ? ", Tab" : ""));
    katesting::MessageBoxes boxes;
    bool open = false;
    WithPage(*this, CKaView::kCmdOptionsLocator, CLocatorLt::kSpeed, [&](HWND sheet, HWND page) {
      HWND field = ::GetDlgItem(page, c.field);
      TypeInto(page, c.field, c.typed);
      if (c.tab) {
        LeaveByTab();
        EXPECT_NE(::GetFocus(), field);
        EXPECT_EQ(katesting::ItemText(page, c.field), c.typed);
        EXPECT_EQ(boxes.count(), 0);
      }
      open = ClickOkStaysOpen(sheet);
      if (!open) return;
      EXPECT_EQ(::GetFocus(), field);
      EXPECT_EQ(katesting::ItemText(page, CLocatorLt::kSpeed), "1127.4");
      EXPECT_EQ(katesting::ItemText(page, CLocatorLt::kTemperature), "68.0");
      PressButton(sheet, IDCANCEL);
    });
    EXPECT_TRUE(open);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.at(0).text, c.told);
    EXPECT_FLOAT_EQ(a.m_speedOfSound, 343.6f);
  }

  // The slowest speed the page shows is taken (as sound at -273.2 degrees C);
  // after a slip, the units shown again and OK keep the last good speed.
  WithPage(*this, CKaView::kCmdOptionsLocator, CLocatorLt::kSpeed, [&](HWND sheet, HWND page) {
    SetItemText(page, CLocatorLt::kSpeed, "540.5");
    ::SetFocus(::GetDlgItem(page, CLocatorLt::kAverages));
    katesting::PumpPending();
    EXPECT_EQ(katesting::ItemText(page, CLocatorLt::kTemperature), "-459.8");
    SetItemText(page, CLocatorLt::kSpeed, "1127");
    ::SetFocus(::GetDlgItem(page, CLocatorLt::kAverages));
    SetItemText(page, CLocatorLt::kSpeed, "x");
    ::SetFocus(::GetDlgItem(page, CLocatorLt::kAverages));
    katesting::PumpPending();
    PressButton(page, CLocatorLt::kMeters);
    EXPECT_EQ(katesting::ItemText(page, CLocatorLt::kSpeed), "343.5");
    PressButton(sheet, IDOK);
  });
  EXPECT_NEAR(a.m_speedOfSound, 343.49f, 0.01f);
  EXPECT_FALSE(a.m_bUnitsInFeet);

  // The highest temperature the page shows is taken as the fastest speed.
  WithPage(*this, CKaView::kCmdOptionsLocator, CLocatorLt::kSpeed, [&](HWND sheet, HWND page) {
    SetItemText(page, CLocatorLt::kTemperature, "4955.7");
    ::SetFocus(::GetDlgItem(page, CLocatorLt::kAverages));
    katesting::PumpPending();
    EXPECT_EQ(katesting::ItemText(page, CLocatorLt::kSpeed), "2000.0");
    PressButton(sheet, IDOK);
  });
  EXPECT_NEAR(a.m_speedOfSound, 2000.0f, 0.1f);
}

// Every options page refuses a slip as the Impulse / Locator page does: left by Tab it stays as typed, a click
// on OK tells it once and keeps the sheet open with the field in the focus showing its last good value again,
// and a second OK takes that value.
TEST_F(OptionsInProgram, EveryPageShowsTheLastGoodValueAfterARefusedSlip) {
  struct Case {
    UINT command;
    int field;
    const char* typed;
    int enabledBy;  // a check box that enables the field first, or 0
  };
  const Case cases[] = {{CKaView::kCmdOptionsDelay, CTabDelayLt::kDelay, "999", 0},
                        {CKaView::kCmdOptionsZoom, 108, "abc", 0},
                        {CKaView::kCmdOptionsGraph, CTabGraphLt::kShiftStep, "abc", 0},
                        {CKaView::kCmdOptionsSpectrograph, CTabLiveSpec::kFrames, "0", 0},
                        {CKaView::kCmdOptionsSplHistory, CTabLiveSPL::kFrames, "abc", 0},
                        {CKaView::kCmdOptionsInput, CTabInputLt::kOffset0, "abc", 0},
                        {CKaView::kCmdOptionsDevices, CTabDevice::kChannel, "99", CTabDevice::kReceivePc}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + ": " + c.typed);
    katesting::MessageBoxes boxes;
    bool open = false, closed = false;
    WithPage(*this, c.command, c.field, [&](HWND sheet, HWND page) {
      if (c.enabledBy) katesting::ClickButton(page, c.enabledBy);
      HWND field = ::GetDlgItem(page, c.field);
      ASSERT_TRUE(::IsWindowEnabled(field));
      const std::string good = katesting::ItemText(page, c.field);
      TypeInto(page, c.field, c.typed);
      LeaveByTab();
      EXPECT_NE(::GetFocus(), field);
      EXPECT_EQ(katesting::ItemText(page, c.field), c.typed);
      EXPECT_EQ(boxes.count(), 0);
      open = ClickOkStaysOpen(sheet);
      if (!open) return;
      EXPECT_EQ(::GetFocus(), field);
      EXPECT_EQ(katesting::ItemText(page, c.field), good);
      closed = !ClickOkStaysOpen(sheet);
      if (!closed) PressButton(sheet, IDCANCEL);
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(closed) << "the last good value taken";
    EXPECT_EQ(boxes.count(), 1);
  }
}

// A value refused on OK, by its own field's check or by a check across fields (a Max not above its Min, more
// frames than the plot shows), gives way to the last value the page accepted or set (the frames' maximum, a
// Clear, the pair of the phase display just chosen); a later slip in that field gives way to the same value,
// not to the refused one, and OK then stores it.
TEST_F(OptionsInProgram, ARefusedValueGivesWayToTheLastValueThePageAcceptedOrSet) {
  FrameTestApp& a = *app;
  const char* const yRange = "Max must be greater than Min in Y Range";
  const char* const frames800 =
      "The maximum number of frames that can be displayed using the current plot size is 800.";
  struct Case {
    const char* name;
    UINT command;
    std::function<void(FrameTestApp&)> prepare;
    int button;  // clicked on the page first, or 0
    int field;
    const char* refused;
    const char* told;   // the message; nullptr: the field's own check (any text)
    const char* shown;  // what the field shows after it; nullptr: what it showed before
    int focus;          // the field with the keyboard after it, or 0
    std::function<float(FrameTestApp&)> stored;
    float expected;
  };
  const Case cases[] = {
      {"averages", CKaView::kCmdOptionsLocator, [](FrameTestApp& s) { s.m_locateSet = 1; s.m_largeFrames = 3; }, 0,
       CLocatorLt::kAverages, "500", "Please enter an integer between 1 and 100.", nullptr, CLocatorLt::kAverages,
       [](FrameTestApp& s) { return static_cast<float>(s.m_largeFrames); }, 3.0f},
      {"delay after Clear", CKaView::kCmdOptionsDelay, [](FrameTestApp& s) { s.m_delayTime = 3.99f; },
       CTabDelayLt::kClear, CTabDelayLt::kDelay, "999", nullptr, "0", CTabDelayLt::kDelay,
       [](FrameTestApp& s) { return s.m_delayTime; }, 0.0f},
      {"RTA Max under Min", CKaView::kCmdOptionsGraph,
       [](FrameTestApp& s) { s.m_yNormalMin = -100; s.m_yNormalMax = 0; }, 0, CTabGraphLt::kLevelMax, "-150", yRange,
       nullptr, CTabGraphLt::kLevelMax, [](FrameTestApp& s) { return s.m_yNormalMax; }, 0.0f},
      {"unwrapped phase Max under Min", CKaView::kCmdOptionsGraph,
       [](FrameTestApp& s) {
         s.m_bUnwrap = 0;
         s.m_bGroupDelay = 0;
         s.m_yMinW = -180;
         s.m_yMaxW = 180;
         s.m_yMinU = -720;
         s.m_yMaxU = 720;
       },
       CTabGraphLt::kUnwrap, CTabGraphLt::kPhaseMax, "-800", "Max must be greater than Min in Phase Y Range", "720",
       CTabGraphLt::kPhaseMax, [](FrameTestApp& s) { return s.m_yMaxU; }, 720.0f},
      {"spectrograph Min above Max", CKaView::kCmdOptionsSpectrograph,
       [](FrameTestApp& s) { s.m_spectroMinY = 20; s.m_spectroMaxY = 20000; }, 0, CTabLiveSpec::kMinFrequency, "30000",
       "Max Frequency must be greater than Min Frequency", nullptr, CTabLiveSpec::kMinFrequency,
       [](FrameTestApp& s) { return s.m_spectroMinY; }, 20.0f},
      {"spectrograph frames", CKaView::kCmdOptionsSpectrograph,
       [](FrameTestApp& s) { s.m_spectroFrames = 200; s.m_plotWidth = 800; }, 0, CTabLiveSpec::kFrames, "5000",
       frames800, "800", 0, [](FrameTestApp& s) { return static_cast<float>(s.m_spectroFrames); }, 800.0f},
      {"SPL history Max under Min", CKaView::kCmdOptionsSplHistory,
       [](FrameTestApp& s) { s.m_splHistoryMinDb = -100; s.m_splHistoryMaxDb = 0; }, 0, CTabLiveSPL::kMax, "-150",
       yRange, nullptr, CTabLiveSPL::kMax, [](FrameTestApp& s) { return s.m_splHistoryMaxDb; }, 0.0f},
      {"SPL history frames", CKaView::kCmdOptionsSplHistory,
       [](FrameTestApp& s) { s.m_splHistoryFrames = 100; s.m_plotWidth = 800; }, 0, CTabLiveSPL::kFrames, "5000",
       frames800, "800", 0, [](FrameTestApp& s) { return static_cast<float>(s.m_splHistoryFrames); }, 800.0f},
      {"zoom maximum not a number", CKaView::kCmdOptionsZoom,
       [](FrameTestApp& s) { s.m_zoomMin[0] = 20; s.m_zoomMax[0] = 20000; s.m_bZoomNyquist[0] = 0; }, 0, 118, "N",
       "Minimum must be less than maximum (or current Nyquist if \"Nyquist\" is chosen for maximum).", nullptr, 108,
       [](FrameTestApp& s) { return s.m_zoomMax[0]; }, 20000.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare(a);
    katesting::MessageBoxes boxes;
    const size_t before = a.shown.size();
    auto told = [&] {
      std::vector<std::string> texts(a.shown.begin() + static_cast<std::ptrdiff_t>(before), a.shown.end());
      for (int i = 0; i < boxes.count(); ++i) texts.push_back(boxes.at(i).text);
      return texts;
    };
    bool closed = false;
    WithPage(*this, c.command, c.field, [&](HWND sheet, HWND page) {
      if (c.button) katesting::ClickButton(page, c.button);
      const std::string good = c.shown ? c.shown : katesting::ItemText(page, c.field);
      TypeInto(page, c.field, c.refused);
      ASSERT_TRUE(ClickOkStaysOpen(sheet));
      EXPECT_EQ(katesting::ItemText(page, c.field), good);
      if (c.focus) {
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(page, c.focus));
      }
      const std::vector<std::string> first = told();
      ASSERT_EQ(first.size(), 1u);
      if (c.told) {
        EXPECT_EQ(first[0], c.told);
      }
      TypeInto(page, c.field, "abc");
      ASSERT_TRUE(ClickOkStaysOpen(sheet));
      EXPECT_EQ(katesting::ItemText(page, c.field), good) << "a later slip";
      EXPECT_EQ(told().size(), 2u);
      closed = !ClickOkStaysOpen(sheet);
      if (!closed) PressButton(sheet, IDCANCEL);
    });
    EXPECT_TRUE(closed) << "the last good value taken";
    EXPECT_FLOAT_EQ(c.stored(a), c.expected);
  }
}

// Input given before a modal sheet opened acts on nothing under it: a click on the "Delay" label opens the
// Options sheet, and what follows at once (a click on the delay read-out, the label clicked again,
// Ctrl+Shift+0 of the main window's keys) finds the main window disabled under the sheet. Only the sheet
// opens: no "Delay" input box, no second sheet, no preset dialog.
TEST_F(OptionsInProgram, InputGivenBeforeTheSheetOpensActsOnNothingUnderIt) {
  FrameTestApp& a = *app;
  CBarButton* label = a.m_pMainFrame->Control(kRightBar, CKaView::kCmdDelayLabel);
  CBarButton* readout = a.m_pMainFrame->Control(kRightBar, CKaView::kCmdDelayValue);
  ASSERT_TRUE(label && readout);
  auto centre = [](HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  };
  const POINT labelAt = centre(label->m_hWnd), readoutAt = centre(readout->m_hWnd);
  std::vector<std::string> opened;
  ModalHandlers modals;
  modals.otherwise([&](HWND modal) {
    opened.push_back(katesting::WindowText(modal));
    if (opened.size() == 1) PumpAsTheModalLoop();  // the rest of the input, under the sheet
    PressButton(modal, IDCANCEL);
  });
  ::SetActiveWindow(a.m_pMainFrame->m_hWnd);
  for (const POINT& at : {labelAt, readoutAt, labelAt}) {
    ::W32InjectMouseButton(0, TRUE, at.x, at.y);
    ::W32InjectMouseButton(0, FALSE, at.x, at.y);
  }
  for (UINT key : {UINT{VK_CONTROL}, UINT{VK_SHIFT}, UINT{'0'}}) ::W32InjectKey(key, TRUE);
  for (UINT key : {UINT{'0'}, UINT{VK_SHIFT}, UINT{VK_CONTROL}}) ::W32InjectKey(key, FALSE);
  ASSERT_TRUE(katesting::PumpUntil([&] {
    PumpAsTheModalLoop();
    return !opened.empty();
  })) << "no sheet";
  PumpAsTheModalLoop();
  EXPECT_EQ(opened, std::vector<std::string>{"Options"});
  EXPECT_FALSE(a.m_bBusy);
}

// In impulse mode the sheet's command first closes the delay locator's recorder, which takes the sound card's
// finished buffers out of the queue: keys typed meanwhile wait their turn and reach the sheet, not the disabled
// main window. Alt+D then Alt+L open one sheet, and the locator has the card back after it with no box.
TEST_F(OptionsInProgram, KeysTypedWhileImpulseModeOpensTheSheetActOnNothingUnderIt) {
  FrameTestApp& a = *app;
  Command(CKaView::kCmdControlImpulse);
  ASSERT_TRUE(a.m_bImpulse);
  a.shown.clear();
  std::vector<std::string> opened;
  ModalHandlers modals;
  modals.otherwise([&](HWND modal) {
    opened.push_back(katesting::WindowText(modal));
    if (opened.size() == 1) PumpAsTheModalLoop();  // the rest of the keys, under the sheet
    PressButton(modal, IDCANCEL);
  });
  ::SetActiveWindow(a.m_pMainFrame->m_hWnd);
  for (UINT key : {UINT{'D'}, UINT{'L'}}) {
    ::W32InjectKey(VK_MENU, TRUE);
    ::W32InjectKey(key, TRUE);
    ::W32InjectKey(key, FALSE);
    ::W32InjectKey(VK_MENU, FALSE);
  }
  // Taken as the program's message loop takes them.
  MSG waiting;
  while (opened.empty() && ::PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE) && waiting.message != WM_QUIT)
    a.PumpMessage();
  PumpAsTheModalLoop();
  EXPECT_EQ(opened, std::vector<std::string>{"Options"});
  EXPECT_EQ(a.shown, std::vector<std::string>{});
  EXPECT_TRUE(a.m_bImpulse);
  EXPECT_FALSE(a.m_bBusy);
}

std::vector<std::string> SchemeNames(const CKaApp& a) {
  std::vector<std::string> names;
  for (const CColorScheme* s = a.m_pSchemes; s; s = s->m_pNext) names.push_back(s->m_name);
  return names;
}

// Color: a new scheme from the one in use, its name checked; Edit keeps the
// name and takes the colours; deleting a scheme still in use is refused
// (also when another is chosen on the page), deleting "Dark" leaves "Dark
// Blue" in the combo boxes; the display choice applies on OK.
TEST_F(OptionsInProgram, ColorPage) {
  FrameTestApp& a = *app;
  ASSERT_NE(a.m_pCurrentScheme, nullptr);
  const std::string inUse = a.m_pCurrentScheme->m_name;
  const int count = a.m_numSchemes;
  int dialogs = 0;
  ModalHandlers editor;
  editor.on(CColorSchemeDlg::IDD, [&](HWND dialog) {
    switch (dialogs++) {
      case 0:  // New: an empty name, then a taken one, then a fresh one
        EXPECT_EQ(katesting::ItemText(dialog, CColorSchemeDlg::kName), "");
        PressButton(dialog, IDOK);
        SetItemText(dialog, CColorSchemeDlg::kName, inUse);
        PressButton(dialog, IDOK);
        SetItemText(dialog, CColorSchemeDlg::kName, "Dark Blue");
        SetItemText(dialog, CColorSchemeDlg::kLineWidth, "11");
        PressButton(dialog, IDOK);
        break;
      case 1:
        SetItemText(dialog, CColorSchemeDlg::kName, "Dark");
        PressButton(dialog, IDOK);
        break;
      case 2:  // Edit: a rename is not taken; Standard buttons reset their colours
        EXPECT_EQ(katesting::ItemText(dialog, CColorSchemeDlg::kName), "Dark");
        SetItemText(dialog, CColorSchemeDlg::kName, "Renamed");
        SetItemText(dialog, CColorSchemeDlg::kLineWidth, "1");
        PressButton(dialog, CColorSchemeDlg::kStandardButtons);
        PressButton(dialog, IDOK);
        break;
      default: PressButton(dialog, IDCANCEL);
    }
  });
  WithPage(*this, CKaView::kCmdOptionsColor, CTabColor::kList, [&](HWND sheet, HWND page) {
    EXPECT_EQ(a.m_lastTab, kOptionsColor);
    EXPECT_EQ(katesting::ItemText(page, CTabColor::kDisplay), inUse);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, CTabColor::kEdit)));  // nothing selected
    size_t shown = a.shown.size();
    PressButton(page, CTabColor::kNew);
    ASSERT_EQ(a.shown.size(), shown + 2);
    EXPECT_EQ(a.shown[shown], "Please enter a name for this color scheme.");
    EXPECT_EQ(a.shown[shown + 1], "Another color scheme is using that name.  Please select a different name.");
    PressButton(page, CTabColor::kNew);
    EXPECT_EQ(SchemeNames(a).front(), "Dark");
    EXPECT_EQ(a.m_pSchemes->m_pNext->m_lineWidth, 10);  // 11 is at most 10
    EXPECT_EQ(a.m_numSchemes, count + 2);
    SelectListItem(page, CTabColor::kList, "Dark");
    ASSERT_TRUE(::IsWindowEnabled(::GetDlgItem(page, CTabColor::kEdit)));
    a.m_pSchemes->m_colors[30] = 0x123456;
    PressButton(page, CTabColor::kEdit);
    EXPECT_STREQ(a.m_pSchemes->m_name, "Dark");
    EXPECT_EQ(a.m_pSchemes->m_lineWidth, 0);  // 1 is the thinnest
    EXPECT_EQ(a.m_pSchemes->m_colors[30], 0x808080u);
    katesting::ChooseComboItem(page, CTabColor::kDisplay, "Dark Blue");
    SelectListItem(page, CTabColor::kList, "Dark");
    PressButton(page, CTabColor::kDelete);
    EXPECT_EQ(::SendDlgItemMessageA(page, CTabColor::kDisplay, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>("Dark Blue")) >= 0, true);
    EXPECT_EQ(katesting::ItemText(page, CTabColor::kDisplay), "Dark Blue");
    PressButton(sheet, IDOK);
  });
  EXPECT_EQ(SchemeNames(a).front(), "Dark Blue");
  EXPECT_EQ(a.m_numSchemes, count + 1);
  EXPECT_STREQ(a.m_displaySchemeName, "Dark Blue");
  EXPECT_EQ(a.m_pCurrentScheme, a.m_pSchemes);
  EXPECT_EQ(a.m_pView->GetPage1()->scheme, a.m_pSchemes);

  // The scheme in use cannot be deleted, even with another chosen on the page.
  WithPage(*this, CKaView::kCmdOptionsColor, CTabColor::kList, [&](HWND sheet, HWND page) {
    katesting::ChooseComboItem(page, CTabColor::kDisplay, inUse);
    SelectListItem(page, CTabColor::kList, "Dark Blue");
    const size_t shown = a.shown.size();
    PressButton(page, CTabColor::kDelete);
    ASSERT_EQ(a.shown.size(), shown + 1);
    EXPECT_EQ(a.shown.back().rfind("The color scheme is in use.", 0), 0u);
    PressButton(sheet, IDCANCEL);
  });
  EXPECT_EQ(SchemeNames(a).front(), "Dark Blue");
  EXPECT_STREQ(a.m_displaySchemeName, "Dark Blue");
}


// Input, spectrum mode: averaging with its half-life rules, hold times and
// labels, a banded scale offering the Hanning window only, and a new FFT size
// and rate that the analysis takes after OK.
TEST_F(OptionsInProgram, InputPageSpectrum) {
  FrameTestApp& a = *app;
  ASSERT_TRUE(a.IsSpectrumMode());
  a.m_xScale = 3;
  a.m_bNarrowbandRta = 1;
  a.m_bPeakHold0 = 1;
  a.m_bInfinitePeak0 = 0;
  WithPage(*this, CKaView::kCmdOptionsInput, CTabInputLt::kAverage0, [&](HWND sheet, HWND page) {
    EXPECT_EQ(a.m_lastTab, kOptionsInput);
    EXPECT_EQ(::SendDlgItemMessageA(page, CTabInputLt::kWindow, CB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(katesting::ItemText(page, CTabInputLt::kWindow), "Hanning");
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(page, CTabInputLt::kAverageType)));
    ASSERT_TRUE(katesting::ChooseComboItem(page, CTabInputLt::kAverage0, "Fast"));
    EXPECT_EQ(katesting::ItemText(page, CTabInputLt::kHalfLife0), "0.125");
    EXPECT_TRUE(::GetWindowLongA(::GetDlgItem(page, CTabInputLt::kHalfLife0), GWL_STYLE) & ES_READONLY);
    ASSERT_TRUE(katesting::ChooseComboItem(page, CTabInputLt::kAverage0, "Exp"));
    EXPECT_FALSE(::GetWindowLongA(::GetDlgItem(page, CTabInputLt::kHalfLife0), GWL_STYLE) & ES_READONLY);
    SetItemText(page, CTabInputLt::kHalfLife0, "0.001");
    SetItemText(page, CTabInputLt::kHold0, "0");
    SetItemText(page, CTabInputLt::kHold1, "500");
    SetItemText(page, CTabInputLt::kLabel0, "Left");
    ASSERT_TRUE(katesting::ChooseComboItem(page, CTabInputLt::kFft, "16K"));
    ASSERT_TRUE(katesting::ChooseComboItem(page, CTabInputLt::kRate, "48000"));
    EXPECT_EQ(katesting::ItemText(page, CTabInputLt::kResolution), "FR: 2.9 Hz");
    PressButton(sheet, IDOK);
  });
  EXPECT_EQ(a.m_average0rta, 2048);
  EXPECT_FLOAT_EQ(a.m_expFactor0, 0.01f);
  EXPECT_EQ(a.m_peakDuration0, 1);
  EXPECT_EQ(a.m_peakDuration1, 120);
  EXPECT_STREQ(a.m_tr0Label, "Left");
  EXPECT_EQ(a.m_fftRta, 16384);
  EXPECT_EQ(a.m_srRta, 48000);
  EXPECT_EQ(a.m_fftsize0, 16384);
  EXPECT_EQ(a.m_samplerate0, 48000);
  EXPECT_EQ(a.m_window, 2);

  // Cancel keeps the size.
  WithPage(*this, CKaView::kCmdOptionsInput, CTabInputLt::kAverage0, [&](HWND sheet, HWND page) {
    katesting::ChooseComboItem(page, CTabInputLt::kFft, "1K");
    PressButton(sheet, IDCANCEL);
  });
  EXPECT_EQ(a.m_fftRta, 16384);
}

// A scheme's background picture named by the path of another machine's program folder is found in this
// program's own "Backgrounds"; one that is nowhere is told once, and the scheme keeps it over an exit.
TEST_F(OptionsInProgram, SchemeBackgroundsOfAnotherFolderAreFoundAndAMissingOneIsTold) {
  const std::string key = std::string(kProductKey) + "\\DuriRova\\Quentro1\\colorSchemes\\Tour";
  auto startWith = [&](const char* bitmap) {
    Stop();
    CConfig stored;
    stored.Init("DuriRova\\Quentro1", kProductKey);
    stored.SetCfgStr("colorSchemes\\Tour", "sBitmap", bitmap);
    stored.SetCfgBool("colorSchemes\\Tour", "bBgBitmap", 1);
    stored.SetCfgStr("currentColors", "display", "Tour");
    Start();
    katesting::PumpPending();
  };
  auto texture = [&] { return app->m_pMainFrame->Bar(kTopBar).Texture(); };

  startWith("D:\\Programme\\VEL\\Quentro\\Backgrounds\\darkMetal.bmp");
  ASSERT_STREQ(app->m_pCurrentScheme->m_name, "Tour");
  EXPECT_NE(texture(), nullptr);
  EXPECT_TRUE(app->shown.empty()) << app->shown.front();
  Stop();
  EXPECT_EQ(test_registry::rawValue(key, "sBitmap"), "D:\\Programme\\VEL\\Quentro\\Backgrounds\\darkMetal.bmp");

  const std::string gone = test_registry::folder() + "/Backgrounds\\gone.bmp";
  startWith(gone.c_str());
  EXPECT_EQ(texture(), nullptr);
  EXPECT_EQ(app->shown, std::vector<std::string>{"The background picture \"" + gone +
                                                 "\" of the colour scheme \"Tour\" cannot be found or read.\n\n"
                                                 "The scheme keeps it and shows a solid background until the "
                                                 "picture is there."});
  app->m_pMainFrame->ApplyColorScheme();  // the colours applied again: told once
  katesting::PumpPending();
  EXPECT_EQ(app->shown.size(), 1u);
  EXPECT_EQ(app->m_pCurrentScheme->m_bBgBitmap, 1);
  Stop();
  EXPECT_EQ(test_registry::rawValue(key, "sBitmap"), gone);
  EXPECT_EQ(test_registry::rawValue(key, "bBgBitmap"), "1");
}

// Letters typed one by one into a field, as the keyboard gives them (whole characters, any script).
void TypeLetters(HWND page, int id, const std::u32string& letters) {
  HWND field = ::GetDlgItem(page, id);
  ::SetFocus(field);
  ::SendMessageA(field, EM_SETSEL, 0, -1);
  for (char32_t c : letters) ::SendMessageA(field, WM_CHAR, c, 0);
}

// A field whose text is kept at any length holds its limit in letters of every script: the Input page's label
// 8, a colour scheme's name 39; the letter after them is refused. Both are kept whole over a restart.
TEST_F(OptionsInProgram, LimitsInLettersHoldThatManyLettersOfAnyScript) {
  std::string name39;
  for (int i = 0; i < 39; ++i) name39 += "Ж";
  ModalHandlers editor;
  editor.on(CColorSchemeDlg::IDD, [&](HWND dialog) {
    TypeLetters(dialog, CColorSchemeDlg::kName, std::u32string(40, U'Ж'));
    EXPECT_EQ(katesting::ItemText(dialog, CColorSchemeDlg::kName), name39);
    PressButton(dialog, IDOK);
  });
  WithPage(*this, CKaView::kCmdOptionsColor, CTabColor::kList, [&](HWND sheet, HWND page) {
    PressButton(page, CTabColor::kNew);
    PressButton(sheet, IDOK);
  });
  EXPECT_EQ(SchemeNames(*app).front(), name39);
  WithPage(*this, CKaView::kCmdOptionsInput, CTabInputLt::kAverage0, [&](HWND sheet, HWND page) {
    TypeLetters(page, CTabInputLt::kLabel0, U"Mikrofönx");
    TypeLetters(page, CTabInputLt::kLabel1, U"Réf😀😀😀😀😀x");
    EXPECT_EQ(katesting::ItemText(page, CTabInputLt::kLabel0), "Mikrofön");
    EXPECT_EQ(katesting::ItemText(page, CTabInputLt::kLabel1), "Réf😀😀😀😀😀");
    PressButton(sheet, IDOK);
  });
  EXPECT_STREQ(app->m_tr0Label, "Mikrofön");
  EXPECT_STREQ(app->m_tr1Label, "Réf😀😀😀😀😀");
  Stop();
  Start();
  EXPECT_STREQ(app->m_tr0Label, "Mikrofön");
  EXPECT_STREQ(app->m_tr1Label, "Réf😀😀😀😀😀");
  EXPECT_EQ(SchemeNames(*app).front(), name39);
}

// Input, transfer mode: FPPO moves a rate it cannot use to one it can, and
// the averaging type is stored.
TEST_F(OptionsInProgram, InputPageTransfer) {
  FrameTestApp& a = *app;
  Command(CKaView::kCmdControlTransfer);
  ASSERT_TRUE(a.IsTransferMode());
  a.m_fftTransfer = 8192;
  a.m_srTransfer = 32000;
  WithPage(*this, CKaView::kCmdOptionsInput, CTabInputLt::kAverage0, [&](HWND sheet, HWND page) {
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(page, CTabInputLt::kAverageType)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(page, CTabInputLt::kLabel0)));
    ASSERT_TRUE(katesting::ChooseComboItem(page, CTabInputLt::kFft, "FPPO"));
    EXPECT_EQ(katesting::ItemText(page, CTabInputLt::kResolution), "FR: 24 PPO");
    const std::string rate = katesting::ItemText(page, CTabInputLt::kRate);
    EXPECT_TRUE(rate == "96000" || rate == "48000" || rate == "44100") << rate;
    ASSERT_TRUE(katesting::ChooseComboItem(page, CTabInputLt::kAverageType, "Vector"));
    PressButton(sheet, IDOK);
  });
  EXPECT_EQ(a.m_fftTransfer, 0xFFFF);
  EXPECT_TRUE(a.m_srTransfer == 96000 || a.m_srTransfer == 48000 || a.m_srTransfer == 44100) << a.m_srTransfer;
  EXPECT_EQ(a.m_averageTypeT, 3);
  EXPECT_EQ(a.m_fftsize0, 0xFFFF);
}


// Devices: the loopback card listed, the program-change channel stored less
// one and refused outside 1..16; Advanced refuses an empty group and keeps
// the other rate within its limits.
TEST_F(OptionsInProgram, DevicesPage) {
  FrameTestApp& a = *app;
  a.m_bReceivePc = 0;
  a.m_myPcChannel = 11;
  const int rates = a.m_sampleRatesToTest;
  int advanced = 0;
  ModalHandlers dialogs;
  dialogs.on(CAdvancedDeviceDlg::IDD, [&](HWND dialog) {
    if (advanced++ == 0) {
      for (int i = 0; i < CAdvancedDeviceDlg::kRates; ++i)
        ::CheckDlgButton(dialog, CAdvancedDeviceDlg::kFirstRate + i, BST_UNCHECKED);
      PressButton(dialog, IDOK);  // refused
      PressButton(dialog, IDCANCEL);
      return;
    }
    PressButton(dialog, CAdvancedDeviceDlg::kOther);
    SetItemText(dialog, CAdvancedDeviceDlg::kOtherRate, "5");
    PressButton(dialog, IDOK);
  });
  katesting::MessageBoxes boxes;
  WithPage(*this, CKaView::kCmdOptionsDevices, CTabDevice::kWaveIn, [&](HWND sheet, HWND page) {
    EXPECT_EQ(a.m_lastTab, kOptionsDevices);
    EXPECT_NE(katesting::ItemText(page, CTabDevice::kWaveIn), "");
    EXPECT_NE(katesting::ItemText(page, CTabDevice::kWaveIn), CTabDevice::kNoDevices);
    EXPECT_EQ(katesting::ItemText(page, CTabDevice::kChannel), "12");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, CTabDevice::kChannel)));
    PressButton(page, CTabDevice::kReceivePc);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page, CTabDevice::kChannel)));
    const size_t shown = a.shown.size();
    PressButton(page, CTabDevice::kAdvanced);
    ASSERT_EQ(a.shown.size(), shown + 1);
    EXPECT_EQ(a.shown.back(), "You must check at least one sample rate.");
    EXPECT_EQ(a.m_sampleRatesToTest, rates);
    PressButton(page, CTabDevice::kAdvanced);
    SetItemText(page, CTabDevice::kChannel, "17");
    PressButton(sheet, IDOK);  // the range message; the page stays
    SetItemText(page, CTabDevice::kChannel, "16");
    PressButton(sheet, IDOK);
  });
  EXPECT_EQ(boxes.count(), 1);
  EXPECT_EQ(a.m_otherSampleRate, 10);
  EXPECT_EQ(a.m_sampleRatesToTest, rates | (1 << 10));
  EXPECT_TRUE(a.m_bReceivePc);
  EXPECT_EQ(a.m_myPcChannel, 15);
}


// Printing: the created-by text editable only with its line printed; a new
// text marks it as the user's own; the titles are stored.
TEST_F(OptionsInProgram, PrintingPage) {
  FrameTestApp& a = *app;
  a.m_bPrintCreatedBy = 0;
  a.m_bHaveCreatedByString = 0;
  WithPage(*this, CKaView::kCmdOptionsPrinting, PrintTextFields::kTitle1, [&](HWND sheet, HWND page) {
    EXPECT_EQ(a.m_lastTab, kOptionsPrinting);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, PrintTextFields::kCreatedByText)));
    PressButton(page, PrintTextFields::kCreatedBy);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page, PrintTextFields::kCreatedByText)));
    SetItemText(page, PrintTextFields::kTitle2, "Main PA");
    SetItemText(page, PrintTextFields::kCreatedByText, "FOH");
    PressButton(sheet, IDOK);
  });
  EXPECT_STREQ(a.m_title2, "Main PA");
  EXPECT_TRUE(a.m_bPrintCreatedBy);
  EXPECT_STREQ(a.m_createdByString, "FOH");
  EXPECT_TRUE(a.m_bHaveCreatedByString);
}

}  // namespace
