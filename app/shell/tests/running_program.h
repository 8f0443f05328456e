// The program started the way `ka` starts it (its own frame, document and
// view, the loopback sound card, the plug-in hosts and the libraries of the
// program folder) on the headless display and the manual clock.
#pragma once

#include "frame_fixture.h"
#include "program_start.h"

#include <CBarButton.h>
#include <KaView.h>
#include <afx/CWinApp.h>
#include <gtest/gtest.h>
#include <katesting/temp_registry.h>
#include <katesting/ui_driver.h>
#include <win32/mm.h>

#include <cstdlib>
#include <string>

class RunningProgram : public ::testing::Test {
protected:
  void SetUp() override {
    StartProgram(app, Loopback());
    frame = app.m_pMainFrame;
    view = app.m_pView;
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override { StopProgram(app); }

  // The card's simulated system: by default a quiet room, the inputs carry
  // the generator's signal only.
  virtual const char* Loopback() const { return "noise_db=-200"; }

  void Command(UINT id) {
    frame->SendMessage(WM_COMMAND, id, 0);
    katesting::PumpPending();
  }
  // A key pressed on the main window, as the message loop hands it to the
  // frame's accelerators (alt: with the Alt key held).
  void Key(UINT virtualKey, bool alt = false) {
    MSG msg{frame->m_hWnd, static_cast<UINT>(alt ? WM_SYSKEYDOWN : WM_KEYDOWN), virtualKey,
            alt ? (1 << 29) : 0, 0, {}};
    frame->PreTranslateMessage(&msg);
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

  // Each test starts the program on a registry of its own, as on a fresh
  // installation: what an earlier test set never reaches the next one.
  katesting::TempRegistry registry;
  katesting::ManualClock clock;
  FrameTestApp app;  // message boxes recorded rather than shown
  CMainFrame* frame = nullptr;
  CKaView* view = nullptr;
};
