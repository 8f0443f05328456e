// The eqlink02 library as the program drives it: found by the device host in
// its Devices folder, created through its COM registration, opened as the
// configured device on a COM port that leads to a simulated dbx 240 on a
// pseudo-terminal, ticked by the host's timer on the manual clock.
#include <gtest/gtest.h>

#include "CTqeqHost.h"
#include "fake_services.h"
#include "message_window.h"

#include <katesting/dialog_driver.h>
#include <katesting/ui_driver.h>
#include <kaunits/dbx_unit.h>
#include <kaunits/serial_registry.h>

#include <algorithm>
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
  IEqDevice* Device() { return eq->m_pCurrentType ? eq->m_pCurrentType->device.get() : nullptr; }
  // The unit announces itself (after an open or a new connection) and the program is read.
  void AnnounceAndRead() {
    unit.Pump(0, 2);
    unit.Announce();
    Run(3000);
  }

  katesting::ManualClock clock;
  FakeServices services;
  kaunits::DbxUnit unit{false, 5};
  std::unique_ptr<CTqeqHost> eq;
};

TEST_F(DbxHostEndToEnd, ConnectsReadsEditsFlattensIsLostAndFound) {
  ASSERT_EQ(eq->Open("Drive Rack", "Top Left"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  AnnounceAndRead();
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

TEST_F(DbxHostEndToEnd, ConfigurationAndSystemControlFromTheLibrary) {
  ASSERT_EQ(eq->Open("Drive Rack", "Top Left"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  AnnounceAndRead();
  ASSERT_NE(device->IsProgramPending(), S_OK);

  // The library's configuration dialog, asked for through the host: the
  // stored names are shown, an output is renamed, the host keeps the result.
  katesting::ModalHandlers modals;
  std::string shownName, routing;
  modals.on(354, [&](HWND dialog) {
    shownName = katesting::ItemText(dialog, 1046);
    routing = katesting::ItemText(dialog, 1034);
    katesting::SetItemText(dialog, 1047, "Top Right");
    ::SendDlgItemMessageA(dialog, 1035, BM_SETCHECK, BST_CHECKED, 0);
    katesting::PressButton(dialog, IDOK);
  });
  ASSERT_EQ(eq->ConfigureDevice(reinterpret_cast<EqHostCookie>(eq->m_pCurrentType)), 0);
  EXPECT_EQ(shownName, "Top Left");
  EXPECT_EQ(routing, "Physical Output 1   Logical Out:1");
  ExternalDevice* record = eq->m_pCurrentDevice;
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(std::string(record->config), "COM 2, ID 5");
  ASSERT_EQ(record->count, 4);
  EXPECT_STREQ(record->entries[3].name, "Top Right");
  EXPECT_EQ(record->entries[3].id, 3);

  // The System Control window (once the device is read again on its new
  // configuration): input 1's level typed, Enter through the host's
  // pre-translation applies it, and the unit gets the word.
  AnnounceAndRead();
  ASSERT_NE(device->IsProgramPending(), S_OK);
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  ASSERT_EQ(device->IsSystemControlOpen(), S_OK);
  HWND window = nullptr;
  ::EnumWindows(
      [](HWND w, LPARAM p) -> BOOL {
        if (!::GetDlgItem(w, 1026)) return TRUE;
        *reinterpret_cast<HWND*>(p) = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&window));
  ASSERT_NE(window, nullptr);
  HWND page = ::GetWindow(::GetDlgItem(window, 1026), GW_CHILD);
  ASSERT_NE(page, nullptr);
  char caption[64] = "";
  ::GetDlgItemTextA(page, 1501, caption, sizeof caption);
  EXPECT_EQ(std::string(caption), "(1) Main In");
  unit.ClearReceived();
  katesting::SetItemText(page, 1553, "-10");
  MSG enter{};
  enter.hwnd = ::GetDlgItem(page, 1553);
  enter.message = WM_KEYDOWN;
  enter.wParam = VK_RETURN;
  EXPECT_EQ(eq->PreTranslateDevice(&enter), S_OK);
  EXPECT_EQ(katesting::ItemText(page, 1553), "-10.0");
  Run(500);
  const std::vector<int> ids = unit.ReceivedIds();
  const auto write = std::find(ids.begin(), ids.end(), 148);
  ASSERT_NE(write, ids.end());
  const std::vector<uint8_t>& sent = unit.Received()[static_cast<size_t>(write - ids.begin())];
  ASSERT_EQ(sent.size(), 11u);
  EXPECT_EQ((std::vector<uint8_t>(sent.begin() + 3, sent.end() - 1)),
            (std::vector<uint8_t>{6, 148, 0, 0, 0, static_cast<uint8_t>(unit.Image().Word(0, 0)), 0}));

  EXPECT_EQ(device->CloseSystemControl(), S_OK);
  EXPECT_NE(device->IsSystemControlOpen(), S_OK);
  eq->Close();
}

}  // namespace
