// A device plug-in library as the program drives it, for tests: COM, a
// hidden main window whose queue takes the host's MIDI input, the program's
// services faked on the manual clock, and the program's device host over
// them. A test installs its library, configures its devices and starts the
// host; the host's timer then ticks the device while the simulated unit
// answers in between.
#pragma once

#include <gtest/gtest.h>

#include "CTqeqHost.h"
#include "fake_services.h"
#include <katesting/message_window.h>

#include <katesting/plugin_install.h>
#include <katesting/ui_driver.h>

#include <memory>
#include <string>

namespace katesting {

template <class Services = FakeServices>
class PluginHostTest : public ::testing::Test {
protected:
  void SetUp() override {
    CoInitialize(nullptr);
    services.mainWindow = katesting::MakeMessageWindow();
  }
  void TearDown() override {
    if (eq) eq->Term();
    eq.reset();
    if (services.mainWindow) DestroyWindow(services.mainWindow);
    services.mainWindow = nullptr;
    CoUninitialize();
  }
  // The host made over the services, initialised and its settings read.
  void StartHost() {
    eq = std::make_unique<CTqeqHost>(services);
    HostMade();
    ASSERT_EQ(eq->Init(), 1);
    eq->LoadCfg();
  }
  // The host's timer ticks the device for ms in 50 ms steps; before each
  // step the unit answers and the MIDI input in the main window's queue
  // goes to the host.
  void Run(int ms) {
    for (int t = 0; t < ms; t += 50) {
      PumpUnit();
      HandMidiInput();
      W32ClockAdvance(50);
      eq->TickDevice(50);
    }
    RunEnded();
  }
  void HandMidiInput() {
    for (const MSG& m : katesting::TakeMessages(services.mainWindow, MM_MIM_LONGDATA, MM_MIM_LONGDATA))
      eq->ProcessExclusive(reinterpret_cast<MIDIHDR*>(m.lParam));
  }
  IEqDevice* Device() { return eq && eq->m_pCurrentType ? eq->m_pCurrentType->device.get() : nullptr; }

  // The program's device bar as the host builds it: a dialog made from the
  // current device's panel template (or templateId), its commands routed back
  // through the device's OnCmdMsg; barHandled holds the device's answer to the
  // last one.
  HWND MakeBar(UINT templateId = 0) {
    HMODULE module = nullptr;
    DWORD barTemplate = 0;
    barDevice = Device();
    if (!barDevice || barDevice->GetPanelTemplate(&barTemplate, &module) != S_OK) return nullptr;
    barHandled = 0;
    auto proc = [](HWND bar, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
      if (message == WM_COMMAND && barDevice)
        barDevice->OnCmdMsg(bar, LOWORD(wParam), HIWORD(wParam), nullptr, nullptr, &barHandled);
      return FALSE;
    };
    return CreateDialogParamA(module, MAKEINTRESOURCEA(templateId ? templateId : barTemplate), services.mainWindow,
                              proc, 0);
  }
  // A control's notification to its dialog, as the control sends it.
  static void Notify(HWND dialog, int id, int code) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
  }
  static inline IEqDevice* barDevice = nullptr;
  static inline DWORD barHandled = 0;

  // A serial unit answers here what reached it; a MIDI unit answers by itself.
  virtual void PumpUnit() {}
  virtual void RunEnded() {}
  virtual void HostMade() {}

  ManualClock clock;
  Services services;
  std::unique_ptr<CTqeqHost> eq;
};

}  // namespace katesting
