// The running program on a loopback card whose left input is delayed by
// 12.5 ms, with the delay locator's sets at 48 kHz.
#pragma once

#include "running_program.h"

#include <MeasuringDelayDlg.h>
#include <katesting/dialog_driver.h>

#include <functional>

#include "ViewState.h"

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
    // Whatever an earlier test stored: pink noise, and a delay set to 0 before a recording.
    app.m_genType = 0;
    app.m_bSetTo0 = 1;
  }
  HWND MeasuringWindow() const { return app.m_pAutoDelayDlg ? app.m_pAutoDelayDlg->m_hWnd : nullptr; }
  // Runs a quick measurement (command) up to its result dialog, which found handles.
  void Measure(UINT command, const std::function<void(HWND)>& found) {
    katesting::ModalHandlers modals;
    bool seen = false;
    modals.on(426, [&](HWND dialog) {
      seen = true;
      found(dialog);
    });
    Command(command);
    for (int i = 0; i < 100 && !seen; ++i) Pump(100);
    EXPECT_TRUE(seen) << "no Delay Found dialog";
  }
  // Impulse mode entered with the Impulse key, its first recording done.
  void RecordImpulse() {
    RunWithNoise(300);
    Key('I');
    for (int i = 0; i < 50 && ViewState().locatorRecording; ++i) Pump(100);
    ASSERT_TRUE(app.m_bImpulse);
    ASSERT_TRUE(ViewState().impulseValid);
  }
};
