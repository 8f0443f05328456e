// The view's steps as the user meets them in the running program: a mode
// change lays the bars out the same whichever way it is asked for, the title
// marks every modifying command, the analyzer waits for timed measurements,
// the free cursor's crosshair and the read-outs' widths show on the screen.
#include "running_program.h"

#include <CBarButton.h>
#include <CoherenceThresholdDlg.h>
#include <GenOptions.h>
#include <Graphs.h>
#include <Page1.h>
#include <afx/CMenu.h>
#include <SchemeSlots.h>
#include <SplReadoutDlg.h>
#include <spl_meter.h>
#include <katesting/dialog_driver.h>
#include <win32/crt.h>
#include <win32/user.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ViewColors.h"
#include "ViewState.h"

namespace {

class ViewStepsInProgram : public RunningProgram {
protected:
  void SetUp() override {
    RunningProgram::SetUp();
    // The title names the project and the current preset.
    std::snprintf(app.m_projectName, sizeof app.m_projectName, "Hall");
    std::snprintf(app.Presets()[0].label, sizeof app.Presets()[0].label, "Stage");
    app.m_currentPreset = 0;
    app.m_bPresetInTitle = 1;
    app.m_bNoPresetOnModify = 0;
    Unmodified();
  }
  void Unmodified() {
    app.m_bPresetModified = 0;
    view->updateTitle();
  }
  std::string Title() { return BarText(kTopBar, bar_id::kTitle); }
  bool Shown(int bar, UINT id) {
    CBarButton* control = frame->Control(bar, id);
    return control && control->m_hWnd && ::IsWindowVisible(control->m_hWnd);
  }
  // A control's right edge in the frame's client area.
  LONG RightEdge(int bar, UINT id) {
    CBarButton* control = frame->Control(bar, id);
    RECT r{};
    if (!control || !control->m_hWnd) return -1;
    ::GetWindowRect(control->m_hWnd, &r);
    ::MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    return r.right;
  }
  // Where the read-outs end for the view's width as it is now.
  LONG ReadoutLimit() {
    RECT view_{}, client{};
    ::GetClientRect(view->m_hWnd, &view_);
    ::GetClientRect(frame->m_hWnd, &client);
    return client.left + static_cast<LONG>(view_.right * (app.m_bZoomed ? 0.97 : 0.99)) + 6;
  }
  void ArmTimed(int type, int startIn) {
    app.m_logCurrentType = type;
    app.m_timedStart = w32_time(nullptr) + startIn;
    app.m_timedStop = app.m_timedStart + 600;
    std::snprintf(app.m_logFilePath, sizeof app.m_logFilePath, "%s/timed.txt", test_registry::folder().c_str());
  }
  void Disarm() {
    app.m_timedStart = app.m_timedStop = 0;
    app.m_bRefAverageArmed = app.m_bLeqArmed = 0;
  }
};

// The mode commands and their keys run the same steps: the right bar shows
// the mode's controls (the coherence button in transfer mode, the pane
// button in spectrum mode), the reference status is reset and the title
// marks the change.
TEST_F(ViewStepsInProgram, ModeCommandsAndKeysLayOutTheBarsAlike) {
  struct Way {
    const char* name;
    std::function<void()> transfer, spectrum;
  };
  const Way ways[] = {
      {"commands", [&] { Command(CKaView::kCmdControlTransfer); }, [&] { Command(CKaView::kCmdControlRta); }},
      {"keys", [&] { Key('T'); }, [&] { Key('S'); }},
  };
  for (const Way& way : ways) {
    Unmodified();
    way.transfer();
    ASSERT_TRUE(app.IsTransferMode()) << way.name;
    EXPECT_TRUE(Shown(kRightBar, 32807)) << way.name;
    EXPECT_FALSE(Shown(kRightBar, CKaView::kCmdGraph1)) << way.name;
    EXPECT_TRUE(Shown(kRightBar, CKaView::kCmdShowTransfer)) << way.name;
    EXPECT_EQ(BarText(kBottomBar, bar_id::kRefComment), "< No reference register selected >") << way.name;
    EXPECT_EQ(Title(), "Hall - Stage*") << way.name;
    EXPECT_TRUE(FrameEnablesCommand(frame, CKaView::kCmdFlipInputs)) << way.name;

    Unmodified();
    way.spectrum();
    ASSERT_TRUE(app.IsSpectrumMode()) << way.name;
    EXPECT_FALSE(Shown(kRightBar, 32807)) << way.name;
    EXPECT_TRUE(Shown(kRightBar, CKaView::kCmdGraph1)) << way.name;
    EXPECT_FALSE(Shown(kRightBar, CKaView::kCmdShowTransfer)) << way.name;
    EXPECT_EQ(Title(), "Hall - Stage*") << way.name;
  }
}

// Every command that changes what a preset holds marks the title.
TEST_F(ViewStepsInProgram, ModifyingCommandsMarkTheTitle) {
  struct Step {
    const char* name;
    bool transfer;
    UINT command;
  };
  const Step steps[] = {
      {"averaging up", false, CKaView::kCmdAverageUp},
      {"instantaneous", false, CKaView::kCmdInstantaneous},
      {"spectrograph pane", false, CKaView::kCmdGraph2},
      {"averaging up", true, CKaView::kCmdAverageUp},
      {"phase pane", true, CKaView::kCmdPhase},
      {"flip", true, CKaView::kCmdFlipInputs},
      {"show transfer", true, CKaView::kCmdShowTransfer},
      {"show time window", true, CKaView::kCmdShowTimeWindow},
  };
  app.m_fftTransfer = 16384;  // the time window needs a transfer frame of fixed length
  for (const Step& step : steps) {
    if (step.transfer != (app.IsTransferMode() != 0)) Key(step.transfer ? 'T' : 'S');
    Unmodified();
    ASSERT_EQ(Title(), "Hall - Stage") << step.name;
    Command(step.command);
    EXPECT_EQ(Title(), "Hall - Stage*") << step.name;
  }
}

// While a timed LEQ log, spectrum log or reference average waits for its
// window, the analyzer is neither started nor stopped nor paused.
TEST_F(ViewStepsInProgram, OnOffAndPauseWaitForEveryTimedMeasurement) {
  for (int type : {1, 2, 3}) {
    ArmTimed(type, 300);
    Command(CKaView::kCmdAnalyzerOnOff);
    EXPECT_FALSE(app.m_bRunning) << type;
    EXPECT_FALSE(FrameEnablesCommand(frame, CKaView::kCmdAnalyzerOnOff)) << type;
    Disarm();
    Command(CKaView::kCmdAnalyzerOnOff);
    ASSERT_TRUE(app.m_bRunning) << type;
    ArmTimed(type, 300);
    Command(CKaView::kCmdPause);
    EXPECT_FALSE(app.m_bPaused) << type;
    EXPECT_FALSE(FrameEnablesCommand(frame, CKaView::kCmdPause)) << type;
    Command(CKaView::kCmdAnalyzerOnOff);
    EXPECT_TRUE(app.m_bRunning) << type;
    Disarm();
    Command(CKaView::kCmdAnalyzerOnOff);
    ASSERT_FALSE(app.m_bRunning) << type;
  }
}

// Pause lights the ON button yellow; stopping clears the sound-level alarms
// and the pause, and the title shows the state the stop left.
TEST_F(ViewStepsInProgram, PauseLampAndStop) {
  app.m_engDB = 120.0f;
  app.m_alarmShortLevel = 20.0f;  // the noise sounds the short alarm at once
  app.m_alarmShortTime = 0;
  app.m_engineHost.SyncSettings();
  RunWithNoise(1000);
  ASSERT_TRUE(app.SplMeter()->ShortAlarm());
  CBarButton* on = frame->Control(kRightBar, CKaView::kCmdAnalyzerOnOff);
  ASSERT_NE(on, nullptr);
  const COLORREF light = app.m_pCurrentScheme->m_colors[scheme_slot::kButtonLight];
  EXPECT_EQ(on->m_lampOn, light);
  Command(CKaView::kCmdPause);
  ASSERT_TRUE(app.m_bPaused);
  frame->UpdateAllControls();
  EXPECT_EQ(on->m_lampOn, 0x00FFFFu);
  Unmodified();
  app.m_bPresetModified = 1;  // changed while running
  Command(CKaView::kCmdAnalyzerOnOff);
  ASSERT_FALSE(app.m_bRunning);
  EXPECT_FALSE(app.m_bPaused);
  EXPECT_FALSE(app.SplMeter()->ShortAlarm());
  EXPECT_EQ(Title(), "Hall - Stage*");
  frame->UpdateAllControls();
  EXPECT_EQ(on->m_lampOn, light);
}

// "Show cursor always" draws the free cursor's crosshair where the mouse is.
TEST_F(ViewStepsInProgram, TheFreeCursorsCrosshairIsDrawn) {
  ASSERT_TRUE(app.m_bShowCursorAlways);
  RunWithNoise(500);
  Command(CKaView::kCmdPause);
  Graphs* g = view->GetGraph1();
  ASSERT_NE(g, nullptr);
  HWND window = WGGetGraphWindow(g->Desc());
  double lo = 0, hi = 0;
  g->GetXRange(&lo, &hi);
  POINT p{};
  ASSERT_TRUE(WGEngToPixel(g->Desc(), g->XAxis(), std::sqrt(lo * hi), g->YAxis(), -20, &p));
  const COLORREF cursor = ColorOf(g->Colors(), kColorCursor);
  // The cursor's colour along the crosshair's arms, beside its centre.
  auto armPixels = [&] {
    HDC dc = ::GetDC(window);
    int count = 0;
    for (int d = 3; d <= 8; ++d)
      for (POINT q : {POINT{p.x - d, p.y}, POINT{p.x + d, p.y}, POINT{p.x, p.y - d}, POINT{p.x, p.y + d}})
        if (::GetPixel(dc, q.x, q.y) == cursor) ++count;
    ::ReleaseDC(window, dc);
    return count;
  };
  ::SendMessage(window, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
  katesting::PumpPending();
  ASSERT_TRUE(app.m_bFreeCursor);
  // The free cursor sits on the live trace, below the mouse.
  ASSERT_TRUE(WGEngToPixel(g->Desc(), g->XAxis(), g->FreeX(), g->YAxis(), g->FreeY(), &p));
  view->Update(1);
  EXPECT_GE(armPixels(), 16);
  app.m_bShowCursorAlways = 0;
  view->Update(1);
  EXPECT_LT(armPixels(), 4);
}

// The title and cursor read-outs reach to the view's width at start and
// follow a resize of the window.
TEST_F(ViewStepsInProgram, ReadoutsSpanTheViewAtStartAndAfterAResize) {
  EXPECT_EQ(RightEdge(kTopBar, bar_id::kTitle), ReadoutLimit());
  EXPECT_EQ(RightEdge(kTopBar, bar_id::kCursorReadout), ReadoutLimit());
  RECT r{};
  frame->GetWindowRect(&r);
  frame->MoveWindow(r.left, r.top, (r.right - r.left) * 3 / 4, r.bottom - r.top, TRUE);
  katesting::PumpPending();
  const LONG limit = ReadoutLimit();
  EXPECT_EQ(RightEdge(kTopBar, bar_id::kTitle), limit);
  EXPECT_EQ(RightEdge(kTopBar, bar_id::kCursorReadout), limit);
  EXPECT_EQ(RightEdge(kBottomBar, bar_id::kRefComment), limit);
}

// A set-up change in transfer mode at fixed points per octave closes Generate
// Options (its signals depend on the frame).
TEST_F(ViewStepsInProgram, ASetUpChangeAtFixedPointsPerOctaveClosesGenerateOptions) {
  Key('T');
  ASSERT_TRUE(app.IsTransferMode());
  ASSERT_TRUE(app.IsTransferFppo());
  Command(CKaView::kCmdGeneratorLevel);
  ASSERT_NE(view->m_genOptions, nullptr);
  HWND options = view->m_genOptions->GetSafeHwnd();
  ASSERT_TRUE(::IsWindow(options));
  Key('T');
  EXPECT_EQ(view->m_genOptions, nullptr);
  EXPECT_FALSE(::IsWindow(options));
}

// Generate Options closed while minimised (its own small caption, where no
// window manager keeps it) opens again where it was, not at that caption's
// place; one kept off the screen opens centred.
TEST_F(ViewStepsInProgram, GenerateOptionsClosedMinimisedOpensWhereItWas) {
  const auto open = [&] {
    Command(CKaView::kCmdGeneratorLevel);
    return view->m_genOptions ? view->m_genOptions->GetSafeHwnd() : nullptr;
  };
  HWND options = open();
  ASSERT_TRUE(::IsWindow(options));
  RECT first{};
  ::GetWindowRect(options, &first);
  ::SetWindowPos(options, nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ::ShowWindow(options, SW_MINIMIZE);
  ASSERT_TRUE(::IsIconic(options));
  ::SendMessageA(options, WM_SYSCOMMAND, SC_CLOSE, 0);
  katesting::PumpPending();
  ASSERT_EQ(view->m_genOptions, nullptr);
  options = open();
  ASSERT_TRUE(::IsWindow(options));
  RECT again{};
  ::GetWindowRect(options, &again);
  EXPECT_EQ(again.left, 200);
  EXPECT_EQ(again.top, 150);
  EXPECT_EQ(again.right - again.left, first.right - first.left);
  ::SendMessageA(options, WM_SYSCOMMAND, SC_CLOSE, 0);
  katesting::PumpPending();

  const int width = ::GetSystemMetrics(SM_CXSCREEN);
  app.m_rectGenerate = RECT{width + 10, 150, width + 310, 450};
  options = open();
  ASSERT_TRUE(::IsWindow(options));
  ::GetWindowRect(options, &again);
  EXPECT_EQ(again.left, first.left);  // centred, as at its first opening
  EXPECT_EQ(again.top, first.top);
  ::SendMessageA(options, WM_SYSCOMMAND, SC_CLOSE, 0);
  katesting::PumpPending();
}

// The cursor commands are on the menu, the THD read-out among them.
TEST_F(ViewStepsInProgram, TheCursorCommandsHaveMenuItems) {
  CMenu* menu = frame->GetMenu();
  ASSERT_NE(menu, nullptr);
  std::function<bool(CMenu*, UINT)> has = [&](CMenu* m, UINT id) {
    for (int i = 0; i < static_cast<int>(m->GetMenuItemCount()); ++i) {
      if (CMenu* sub = m->GetSubMenu(i)) {
        if (has(sub, id)) return true;
      } else if (m->GetMenuItemID(i) == id) {
        return true;
      }
    }
    return false;
  };
  for (UINT id : {33002u, 33003u, 32852u, 32810u, 32813u, 32817u, 32818u, 32821u, 32822u, 32889u, 33129u,
                  33128u, 32983u})
    EXPECT_TRUE(has(menu, id)) << id;
}

// The SPL read-out options close on their own OK button, clicked as a user
// would, and on Escape; the Coherence Threshold window on Enter and on
// Escape. Keys go through the program's own message loops, which hand them
// to the dialog manager (a plain dispatch gives them to the edit alone).
TEST_F(ViewStepsInProgram, LevelDialogsCloseOnTheirOwnButtonsAndKeys) {
  katesting::ModalHandlers modals;
  int opened = 0;
  modals.on(439, [&](HWND dialog) {
    ++opened;
    katesting::ClickButton(dialog, IDOK);
  });
  Command(CKaView::kCmdSplReadout);
  EXPECT_EQ(opened, 1);
  modals.on(439, [&](HWND dialog) {
    ++opened;
    ::SetFocus(::GetDlgItem(dialog, CSplReadoutDlg::kHoldTime));
    W32InjectKey(VK_ESCAPE, TRUE);  // for the dialog's modal loop
    W32InjectKey(VK_ESCAPE, FALSE);
  });
  Command(CKaView::kCmdSplReadout);
  EXPECT_EQ(opened, 2);

  Key('T');
  for (UINT key : {VK_RETURN, VK_ESCAPE}) {
    Command(CKaView::kCmdScaleValue);
    CCoherenceThresholdDlg* window = CCoherenceThresholdDlg::Current();
    ASSERT_NE(window, nullptr);
    HWND hwnd = window->GetSafeHwnd();
    ::SetFocus(::GetDlgItem(hwnd, 1627));
    W32InjectKey(key, TRUE);
    W32InjectKey(key, FALSE);
    MSG waiting;
    while (::PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE) && waiting.message != WM_QUIT) app.PumpMessage();
    EXPECT_FALSE(::IsWindow(hwnd)) << key;
    EXPECT_EQ(CCoherenceThresholdDlg::Current(), nullptr) << key;
  }
}

}  // namespace
