// Starting and ending the program in this process the way `ka` does: the
// application object makes its own frame, document and view on the loopback
// sound card, the headless display and the manual clock.
#pragma once

#include "frame_fixture.h"

#include <afx/CWinApp.h>
#include <gtest/gtest.h>
#include <katesting/ui_driver.h>
#include <tqchart.h>
#include <win32/mm.h>

#include <cstdlib>

// A second start looks for a first one among the windows of every program of
// this user: this process's program looks only among its own.
[[maybe_unused]] inline const bool kPrivateRuntimeDir = [] {
  return setenv("KA_RUNTIME_DIR", (test_registry::folder() + "/run").c_str(), 1) == 0;
}();

// Starts app with "/jump /nosplash" and lets the view's start-up message run.
// loopback: the card's simulated system, by default a quiet room where the
// inputs carry the generator's signal only.
inline void StartProgram(FrameTestApp& app, const char* loopback = "noise_db=-200") {
  setenv(W32_LOOPBACK_ENV, loopback, 1);
  static char name[] = "ka", jump[] = "/jump", nosplash[] = "/nosplash";
  char* argv[] = {name, jump, nosplash};
  AfxSetCommandArguments(3, argv);
  ASSERT_EQ(::FindWindowA(kMainWindowClass, nullptr), nullptr);
  ASSERT_TRUE(app.InitInstance()) << (app.shown.empty() ? "no message" : app.shown.back());
  ASSERT_NE(app.m_pMainFrame, nullptr);
  ASSERT_NE(app.m_pView, nullptr);
  // A second start finds this frame (and no helper window of its class).
  EXPECT_EQ(::FindWindowA(kMainWindowClass, nullptr), app.m_pMainFrame->m_hWnd);
  katesting::PumpFor(100);  // the view's start-up message
  ASSERT_TRUE(app.m_bStarted);
}

// Closes the main window and ends the program as its exit does.
inline void StopProgram(FrameTestApp& app) {
  if (app.m_pMainWnd && ::IsWindow(app.m_pMainWnd->m_hWnd)) app.m_pMainWnd->DestroyWindow();
  katesting::DiscardQuit();  // the closed main window asked the program to quit
  app.ExitInstance();
  unsetenv(W32_LOOPBACK_ENV);
  // The plot library lives as long as the process: a program started after
  // this one must not find the mouse where this one last saw it.
  if (DevDesc* dev = GetDevDesc()) dev->xMouse = dev->yMouse = -1;
}
