// The program started the way `ka` starts it (its own frame, document and
// view, the loopback sound card, the plug-in hosts and the libraries of the
// program folder) on the headless display and the manual clock.
#pragma once

#include "frame_fixture.h"

#include <CBarButton.h>
#include <KaView.h>
#include <afx/CWinApp.h>
#include <gtest/gtest.h>
#include <katesting/ui_driver.h>
#include <win32/mm.h>

#include <cstdlib>
#include <string>

// A second start looks for a first one among the windows of every program of
// this user: this process's program looks only among its own.
[[maybe_unused]] inline const bool kPrivateRuntimeDir = [] {
  return setenv("KA_RUNTIME_DIR", (test_registry::folder() + "/run").c_str(), 1) == 0;
}();

class RunningProgram : public ::testing::Test {
protected:
  void SetUp() override {
    // A quiet room: the inputs carry the generator's signal only.
    setenv(W32_LOOPBACK_ENV, "noise_db=-200", 1);
    static char name[] = "ka", jump[] = "/jump", nosplash[] = "/nosplash";
    char* argv[] = {name, jump, nosplash};
    AfxSetCommandArguments(3, argv);
    ASSERT_EQ(::FindWindowA(kMainWindowClass, nullptr), nullptr);
    ASSERT_TRUE(app.InitInstance()) << (app.shown.empty() ? "no message" : app.shown.back());
    frame = app.m_pMainFrame;
    view = app.m_pView;
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(view, nullptr);
    // A second start finds this frame (and no helper window of its class).
    EXPECT_EQ(::FindWindowA(kMainWindowClass, nullptr), frame->m_hWnd);
    Pump(100);  // the view's start-up message
    ASSERT_TRUE(app.m_bStarted);
  }
  void TearDown() override {
    if (app.m_pMainWnd && ::IsWindow(app.m_pMainWnd->m_hWnd)) app.m_pMainWnd->DestroyWindow();
    katesting::DiscardQuit();  // the closed main window asked the program to quit
    app.ExitInstance();
    unsetenv(W32_LOOPBACK_ENV);
  }

  void Command(UINT id) {
    frame->SendMessage(WM_COMMAND, id, 0);
    katesting::PumpPending();
  }
  static void Pump(int ms) { katesting::PumpFor(static_cast<uint64_t>(ms)); }
  std::string BarText(int bar, UINT id) {
    CBarButton* control = frame->Control(bar, id);
    if (!control || !control->m_hWnd) return "<none>";
    CString text;
    control->GetWindowText(text);
    return static_cast<LPCTSTR>(text);
  }
  // Starts the analyzer and the generator's pink noise and lets them run.
  void RunWithNoise(int ms) {
    Command(CKaView::kCmdGenerate);
    Command(CKaView::kCmdAnalyzerOnOff);
    ASSERT_TRUE(app.m_bRunning);
    ASSERT_TRUE(app.m_bGenerating);
    Pump(ms);
  }

  katesting::ManualClock clock;
  FrameTestApp app;  // message boxes recorded rather than shown
  CMainFrame* frame = nullptr;
  CKaView* view = nullptr;
};
