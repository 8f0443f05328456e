// The eqlink36 library as the program drives it: found by the device host in
// its Devices folder, created through its COM registration, opened as the
// configured device, talking through the host's MIDI ports to a simulated
// TC 1128 on a virtual MIDI port, ticked by the host's timer on the manual
// clock; its bar and EQ window.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <katesting/plugin_host_test.h>
#include <kaunits/tc1128_unit.h>
#include <tc_wire.h>

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();
constexpr unsigned kPort = 1;

// The main frame's part of the pump: MIDI input from the host's port to the host.
class PumpingServices : public FakeServices {
public:
  CTqeqHost* eq = nullptr;
  void PumpMainWindow(UINT, UINT) override {
    W32ClockAdvance(10);
    for (const MSG& m : katesting::TakeMessages(mainWindow, MM_MIM_LONGDATA, MM_MIM_LONGDATA))
      if (eq) eq->ProcessExclusive(reinterpret_cast<MIDIHDR*>(m.lParam));
  }
};

class TcHost : public katesting::PluginHostTest<PumpingServices> {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    PluginHostTest::SetUp();
    services.midiPort = kPort;
    Install({EQLINK36_PATH, "eqlink36", "{690C1061-8765-11d1-B2E4-444553540000}", "t.c. electronic TC 1128"},
            "MIDI 3", {{"Stage EQ", 255, 1}});
    unit.Program()[10] = 31;  // band 11, 315 Hz, +6 dB
    StartHost();
  }
  void HostMade() override { services.eq = eq.get(); }

  kaunits::Tc1128Unit unit{2};
  kaunits::Tc1128MidiUnit wire{unit, kPort};
};

TEST_F(TcHost, ConfiguredUnitIsReadEditedLostAndFound) {
  ASSERT_EQ(eq->Open("Stage EQ", ""), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; },
                       20000, 1000));
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  ASSERT_EQ(device->GetFilters(&handles, &count), S_OK);
  EXPECT_EQ(count, 28u);
  float value = 0;
  ASSERT_EQ(device->GetGain(&value, 10), S_OK);
  EXPECT_FLOAT_EQ(value, 6.0f);

  unit.ClearReceived();
  ASSERT_EQ(device->SetGain(10, -3.0f), S_OK);
  EXPECT_TRUE(RunUntil([&] { return unit.Program()[10] == 22; }));
  char name[32];
  WORD modified = 0;
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "<No Program>");
  EXPECT_EQ(modified, 1);

  // The About box names the unit's version.
  katesting::ModalHandlers modals;
  std::string about;
  modals.on(355, [&](HWND box) {
    about = katesting::WindowText(box) + "|" + katesting::ItemText(box, 1004) + "|" + katesting::ItemText(box, 1005);
    katesting::PressButton(box, IDOK);
  });
  ASSERT_EQ(device->About(), S_OK);
  EXPECT_EQ(about, "About VEL Tessra DLL For t.c. electronic TC 1128|DLL Version 4.0.5|TC 1128 Version 2.13");

  unit.SetSilent(true);
  Run(3 * 4000 + 500);
  EXPECT_EQ(device->IsDetected(), -1);
  EXPECT_EQ(device->IsProgramPending(), S_OK);
  // While it is lost an edit stays in the model and is not sent; a store is refused aloud and names
  // nothing. Found again, the unit is read whole.
  unit.ClearReceived();
  EXPECT_EQ(device->SetGain(10, 3.0f), S_OK);
  ASSERT_EQ(device->GetGain(&value, 10), S_OK);
  EXPECT_FLOAT_EQ(value, 3.0f);
  StoreRefusedFromBar("2", "", "Program 2 could not be stored: the TC1128 does not answer.");
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "<No Program>");
  for (const std::vector<uint8_t>& message : unit.Received())
    EXPECT_TRUE(message.size() > 4 && (message[3] == tc::kIdRequest || message[3] == tc::kProgramRequest)) << "not a request";
  unit.SetSilent(false);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; },
                       20000, 4000));
  ASSERT_EQ(device->GetGain(&value, 10), S_OK);
  EXPECT_FLOAT_EQ(value, -3.0f);
  eq->Close();
}

TEST_F(TcHost, PanelInTheHostsBarAndTheEqWindowDriveTheUnit) {
  ASSERT_EQ(eq->Open("Stage EQ", ""), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsProgramPending() != S_OK; }, 20000, 1000));
  DWORD id = 0;
  HMODULE module = nullptr;
  ASSERT_EQ(device->GetPanelTemplate(&id, &module), S_OK);
  EXPECT_EQ(id, 129u);
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4425), "LOGO");
  EXPECT_EQ(katesting::ItemText(bar, 4409), "No Filter Selected");
  EXPECT_GE(SendDlgItemMessageA(bar, 4411, CB_GETCOUNT, 0, 0), 1);  // the host's channel names

  // EQ In switched off in the bar reaches the unit.
  Notify(bar, 4420, BN_CLICKED);
  EXPECT_EQ(barHandled, 1u);
  EXPECT_TRUE(RunUntil([&] { return unit.Program()[tc::kEqIn] == 0; }));
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(IsDlgButtonChecked(bar, 4420), BST_UNCHECKED);
  DestroyWindow(bar);

  // The EQ window, titled with the device's name: a band gain stepped there goes out.
  IEqPanel* panel = nullptr;
  ASSERT_EQ(device->QueryInterface(IID_IEqPanel, reinterpret_cast<void**>(&panel)), S_OK);
  ASSERT_EQ(panel->CreatePanel(services.mainWindow), S_OK);
  ASSERT_EQ(panel->ShowPanel(1), S_OK);
  HWND window = katesting::WindowWith(nullptr, 4423);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(katesting::WindowText(window), "Stage EQ");
  device->SelectFilter(10);
  EXPECT_EQ(katesting::ItemText(window, 4400), "315.00");
  EXPECT_EQ(katesting::ItemText(window, 4404), "6.00");
  katesting::StepUpDown(window, 4405, -1);
  EXPECT_TRUE(RunUntil([&] { return unit.Program()[10] == 32; }));
  MSG escape{GetDlgItem(window, 4404), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
  EXPECT_EQ(device->PreTranslateMessage(&escape), S_OK);
  MSG posted{};
  ASSERT_TRUE(PeekMessageA(&posted, services.mainWindow, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(posted.wParam), 32906);
  EXPECT_TRUE(IsWindowVisible(window));
  panel->Release();
  eq->Close();
}

}  // namespace
