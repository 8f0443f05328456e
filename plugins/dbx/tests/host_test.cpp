// The eqlink02 library as the program drives it: found by the device host in
// its Devices folder, created through its COM registration, opened as the
// configured device on a COM port that leads to a simulated dbx 240 on a
// pseudo-terminal, ticked by the host's timer on the manual clock.
#include <gtest/gtest.h>

#include "CTqeqHost.h"
#include "fake_services.h"
#include "message_window.h"

#include <katesting/ui_driver.h>
#include <kaunits/dbx_unit.h>
#include <kaunits/serial_registry.h>

#include <filesystem>
#include <memory>

namespace {

class DbxHostEndToEnd : public ::testing::Test {
protected:
  void SetUp() override {
    CoInitialize(nullptr);
    services.mainWindow = mmtest::MakeMessageWindow();
    services.WriteFile("Devices/eqlink02.tdv", "clsid {A4AC9A7C-5C5F-11d3-9D4C-0050046ED4E6}\nfile eqlink02.dll\nreg\n");
    const std::string library = std::string(services.ProgramFolder()) + "Devices/eqlink02.so";
    std::filesystem::create_symlink(EQLINK02_PATH, library);
    HMODULE module = LoadLibrary(library.c_str());
    ASSERT_NE(module, nullptr);
    auto reg = reinterpret_cast<HRESULT (*)()>(reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
    ASSERT_EQ(reg(), S_OK);
    FreeLibrary(module);

    // COM2 leads to the unit's terminal.
    ASSERT_TRUE(kaunits::RegisterSerialPort(2, unit.DevicePath()));

    // One configured dbx 240 with its first input and first output as channels.
    CConfig& config = services.Config();
    config.SetCfgStr("ExternalDevices\\Device0", "type", "dbx eqlink01 240");
    config.SetCfgStr("ExternalDevices\\Device0", "cfg", "COM 2, ID 5");
    const struct {
      const char* name;
      int id, flags;
    } channels[] = {{"Drive Rack", 255, 0}, {"Main In", 0, 1}, {"Top Left", 2, 1}};
    for (int i = 0; i < 3; ++i) {
      const std::string key = "ExternalDevices\\Device0\\MinorDevices\\Channel" + std::to_string(i);
      config.SetCfgStr(key.c_str(), "name", channels[i].name);
      config.SetCfgInt(key.c_str(), "device", channels[i].id);
      config.SetCfgInt(key.c_str(), "flags", channels[i].flags);
    }
    eq = std::make_unique<CTqeqHost>(services);
    ASSERT_EQ(eq->Init(), 1);
    eq->LoadCfg();
  }
  void TearDown() override {
    eq->Term();
    eq.reset();
    DestroyWindow(services.mainWindow);
    CoUninitialize();
  }
  // The main frame's timer ticks the device; the unit answers in between.
  void Run(int ms) {
    for (int t = 0; t < ms; t += 50) {
      unit.Pump(50, 2);
      W32ClockAdvance(50);
      eq->TickDevice(50);
    }
    unit.Pump(0, 2);
  }
  IEqDevice* Device() { return eq->m_pCurrentType ? eq->m_pCurrentType->device : nullptr; }

  katesting::ManualClock clock;
  FakeServices services;
  kaunits::DbxUnit unit{false, 5};
  std::unique_ptr<CTqeqHost> eq;
};

TEST_F(DbxHostEndToEnd, ConnectsReadsEditsFlattensIsLostAndFound) {
  ASSERT_EQ(eq->Open("Drive Rack", "Top Left"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  unit.Pump(0, 2);
  unit.Announce();
  Run(3000);
  ASSERT_EQ(device->IsDetected(), S_OK);
  ASSERT_NE(device->IsProgramPending(), S_OK);
  const std::vector<int> ids = unit.ReceivedIds();
  ASSERT_GE(ids.size(), 3u);
  EXPECT_EQ(ids[0], 3);
  EXPECT_EQ(ids[1], 31);
  EXPECT_EQ(ids[2], 80);

  // Output 1: four parametric filters and both crossover edges.
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  device->GetFilters(&handles, &count);
  EXPECT_EQ(count, 4u);
  device->GetEdges(&handles, &count);
  EXPECT_EQ(count, 2u);
  float hz = 0;
  ASSERT_EQ(device->GetFreq(&hz, 32), S_OK);
  EXPECT_FLOAT_EQ(hz, 100.0f);

  // An edit from the host's graph: gain word 3h+4 of the output's parametric block 5.
  unit.ClearReceived();
  ASSERT_EQ(device->SetGain(1, 4.5f), S_OK);
  Run(300);
  ASSERT_FALSE(unit.Received().empty());
  const std::vector<uint8_t>& edit = unit.Received()[0];
  EXPECT_EQ((std::vector<uint8_t>(edit.begin(), edit.begin() + 2)), (std::vector<uint8_t>{5, 0xF7}));
  EXPECT_EQ((std::vector<uint8_t>(edit.begin() + 3, edit.end() - 1)), (std::vector<uint8_t>{6, 148, 0, 5, 7, 33, 0}));
  EXPECT_EQ(unit.Image().Word(5, 7), 33);
  EXPECT_NE(std::string(eq->GetTitleText()).find("*"), std::string::npos) << eq->GetTitleText();

  // Flatten all of the output: its parametric block written whole.
  unit.ClearReceived();
  ASSERT_EQ(device->FlattenAll(), S_OK);
  Run(300);
  EXPECT_EQ(unit.ReceivedIds(), std::vector<int>{145});
  EXPECT_EQ(unit.Image().Word(5, 7), 24);

  // The unit goes quiet: lost after five seconds, found when it announces itself again.
  unit.SetSilent(true);
  Run(6000);
  EXPECT_EQ(device->IsDetected(), -1);
  EXPECT_EQ(device->IsProgramPending(), S_OK);
  unit.SetSilent(false);
  unit.Announce();
  Run(3000);
  EXPECT_EQ(device->IsDetected(), S_OK);
  EXPECT_NE(device->IsProgramPending(), S_OK);
  eq->Close();
}

}  // namespace
