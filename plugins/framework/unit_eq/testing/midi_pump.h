// The host tests' main window pump: MIDI input from the device host's port goes to the host.
#pragma once

#include <katesting/plugin_host_test.h>

class MidiPumpingServices : public FakeServices {
public:
  CTqeqHost* eq = nullptr;
  void PumpMainWindow(UINT, UINT) override {
    W32ClockAdvance(10);
    for (const MSG& m : katesting::TakeMessages(mainWindow, MM_MIM_LONGDATA, MM_MIM_LONGDATA))
      if (eq) eq->ProcessExclusive(reinterpret_cast<MIDIHDR*>(m.lParam));
  }
};
