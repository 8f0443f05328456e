// External-device mode in the running program: the main frame with its view
// and the application's own plug-in hosts, the DMS 1 plug-in found in the
// program's Devices folder, talking through the host's MIDI ports to a
// simulated unit.
#pragma once

#include "frame_fixture.h"

#include "CTqeqHost.h"
#include "Graphs.h"
#include "dms_install.h"

#include <katesting/dialog_driver.h>
#include <katesting/run_until.h>
#include <kaunits/bss_unit.h>
#include <plugins/eq_device.h>
#include <win32/controls.h>

#include <filesystem>

// The main frame with the application's own plug-in hosts, driven on the manual clock.
class HostsFrameFixture : public FrameFixture {
protected:
  // A serial unit answers what reached it between the frame's timer ticks (a MIDI unit answers at once).
  virtual void PumpUnit() {}
  // The frame's timer, its MIDI input pump and the unit, on the manual clock.
  void Run(int ms) {
    for (int t = 0; t < ms; t += 50) {
      PumpUnit();
      katesting::PumpPending();
      W32ClockAdvance(50);
      frame->DoTimerTick();
    }
    katesting::PumpPending();
  }
  // Runs until done() holds or limitMs of the manual clock pass; whether it held.
  template <class Done>
  bool RunUntil(Done&& done, int limitMs = 20000) {
    return katesting::RunUntil([this](int ms) { Run(ms); }, done, limitMs);
  }
  void Command(UINT id) {
    frame->SendMessage(WM_COMMAND, id, 0);
    katesting::PumpPending();
  }
  Graphs* Magnitude() {
    CKaView* view = CKaView::GetView();
    for (Graphs* g : {view->GetGraph1(), view->GetGraph2()})
      if (g && g->IsMagnitude()) return g;
    return nullptr;
  }
};

class DeviceFrameFixture : public HostsFrameFixture {
protected:
  static constexpr unsigned kPort = 1;

  void SetUp() override {
    HostsFrameFixture::SetUp();
    folder = std::filesystem::temp_directory_path() / ("ka_devices_" + std::to_string(::getpid()));
    app.programFolder = folder.string() + "/";
    ASSERT_TRUE(dms_install::InstallPlugin(app.programFolder, EQLINK12_PATH));
    dms_install::ConfigureRack(app.m_config);
    ConfigureMore();
    if (HasFatalFailure()) return;
    std::snprintf(app.m_midiInName, sizeof app.m_midiInName, "Virtual MIDI %u", kPort + 1);
    std::snprintf(app.m_midiOutName, sizeof app.m_midiOutName, "Virtual MIDI %u", kPort + 1);
    unit.EditBuffer() = kaunits::BssUnit::MakeProgram(1, {120, 60}, "STAGE");

    appHosts = true;
    app.m_bStarted = 1;
    MakeFrame();
    ASSERT_EQ(app.eqHost->Init(), 1);
    app.eqHost->LoadCfg();
    frame->CreateDelayEqBars();  // the device panels, as the frame's creation makes them once the hosts know their plug-ins
    app.eqHost->RebuildDeviceMenu();
    app.eqHost->Open(app.m_lastDev, app.m_lastChannel);  // as start-up does
  }
  void TearDown() override {
    app.eqHost->Term();
    HostsFrameFixture::TearDown();
    std::filesystem::remove_all(folder);
  }
  // Further plug-ins and devices beside the DMS 1, before the host reads them.
  virtual void ConfigureMore() {}
  IEqDevice* Device() { return app.eqHost->m_pCurrentType ? app.eqHost->m_pCurrentType->device.get() : nullptr; }
  // Whether a chart object is drawn with that data set.
  static bool Shows(Graphs* g, WORD object, int set) {
    ObjDesc* d = GetObjDesc(g->Desc(), object, nullptr);
    return d && d->bVisible && reinterpret_cast<PlotObj*>(d)->nDataSet == set;
  }

  // Transfer mode, then the channel "Left Top" from the Devices menu, the
  // unit's program read.
  IEqDevice* EnterDeviceMode() {
    Command(CKaView::kCmdControlTransfer);
    size_t entry = 0;
    const auto& entries = frame->DeviceEntries();
    while (entry < entries.size() && entries[entry].channel != "Left Top") ++entry;
    if (entry == entries.size()) return nullptr;
    Command(CMainFrame::kFirstDeviceCommand + static_cast<UINT>(entry));
    Run(1500);
    return Device();
  }

  // The top-level shown window that holds the controls with ids a and b (a plug-in's window).
  static HWND WindowWith(int a, int b) {
    struct Look {
      int a, b;
      HWND found;
    } look{a, b, nullptr};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
          auto* l = reinterpret_cast<Look*>(p);
          if (!GetDlgItem(w, l->a) || !GetDlgItem(w, l->b)) return TRUE;
          l->found = w;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&look));
    return look.found;
  }
  // A key as the program's message loop hands it over: to the application's pre-translation first.
  void Key(HWND target, UINT key) {
    MSG m{};
    m.hwnd = target;
    m.message = WM_KEYDOWN;
    m.wParam = key;
    if (!app.PreTranslateMessage(&m)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    katesting::PumpPending();
  }
  // Text typed into a field of a plug-in's window, then Enter.
  void Type(HWND window, int id, const std::string& text) {
    katesting::SetItemText(window, id, text);
    Key(GetDlgItem(window, id), VK_RETURN);
  }
  // One step of an up-down control as the control reports it (delta below 0: up).
  static void Step(HWND window, int id, int delta) { katesting::StepUpDown(window, id, delta); }
  // A parameter message of the unit's protocol, and whether the unit received it.
  static std::vector<uint8_t> Parameter(uint8_t code, int number, uint32_t value) {
    std::vector<uint8_t> m = {0xF0, 0x00, 0x20, 0x18, 0x00, 0x0E, code, static_cast<uint8_t>(number & 0x7F),
                              static_cast<uint8_t>(number >> 7)};
    for (int i = 0; i < 4 && (value >> (7 * i)) != 0; ++i) m.push_back(static_cast<uint8_t>((value >> (7 * i)) & 0x7F));
    m.push_back(0xF7);
    return m;
  }
  bool UnitGot(const std::vector<uint8_t>& message) const {
    for (const auto& m : unit.Received())
      if (m == message) return true;
    return false;
  }

  std::filesystem::path folder;
  kaunits::BssUnit unit{0x3C, 0x11, 0x03};
  kaunits::BssMidiUnit wire{unit, kPort};
};
