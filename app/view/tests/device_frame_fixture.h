// External-device mode in the running program: the main frame with its view
// and the application's own plug-in hosts, the DMS 1 plug-in found in the
// program's Devices folder ("Rack" with the channels "Left Top" and "Right
// Top"), talking through the host's MIDI ports to a simulated unit.
#pragma once

#include "frame_fixture.h"

#include "CTqeqHost.h"
#include "Graphs.h"
#include "dms_install.h"

#include <katesting/dialog_driver.h>
#include <kaunits/bss_unit.h>
#include <plugins/eq_device.h>

#include <filesystem>
#include <string>

inline constexpr unsigned kDevicePort = 1;

class DeviceOverlayInFrame : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    folder = std::filesystem::temp_directory_path() / ("ka_devices_" + std::to_string(::getpid()));
    app.programFolder = folder.string() + "/";
    ASSERT_TRUE(dms_install::InstallPlugin(app.programFolder, EQLINK12_PATH));
    dms_install::ConfigureRack(app.m_config);
    std::snprintf(app.m_midiInName, sizeof app.m_midiInName, "Virtual MIDI %u", kDevicePort + 1);
    std::snprintf(app.m_midiOutName, sizeof app.m_midiOutName, "Virtual MIDI %u", kDevicePort + 1);
    unit.EditBuffer() = kaunits::BssUnit::MakeProgram(1, {120, 60}, "STAGE");

    appHosts = true;
    app.m_bStarted = 1;
    MakeFrame();
    ASSERT_EQ(app.eqHost->Init(), 1);
    app.eqHost->LoadCfg();
    app.eqHost->RebuildDeviceMenu();
    app.eqHost->Open(app.m_lastDev, app.m_lastChannel);  // as start-up does
  }
  void TearDown() override {
    app.eqHost->Term();
    FrameFixture::TearDown();
    std::filesystem::remove_all(folder);
  }
  // The frame's timer and its MIDI input pump, on the manual clock.
  void Run(int ms) {
    for (int t = 0; t < ms; t += 50) {
      katesting::PumpPending();
      W32ClockAdvance(50);
      frame->DoTimerTick();
    }
    katesting::PumpPending();
  }
  void Command(UINT id) {
    frame->SendMessage(WM_COMMAND, id, 0);
    katesting::PumpPending();
  }
  IEqDevice* Device() { return app.eqHost->m_pCurrentType ? app.eqHost->m_pCurrentType->device : nullptr; }
  Graphs* Magnitude() {
    CKaView* view = CKaView::GetView();
    for (Graphs* g : {view->GetGraph1(), view->GetGraph2()})
      if (g && g->IsMagnitude()) return g;
    return nullptr;
  }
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

  std::filesystem::path folder;
  kaunits::BssUnit unit{0x3C, 0x11, 0x03};
  kaunits::BssMidiUnit wire{unit, kDevicePort};
};
