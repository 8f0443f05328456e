// The eqlink31 library as the program drives it: found by the device host in
// its Devices folder, created through its COM registration, opened as the
// configured device on a serial port that is a pseudo-terminal with the
// simulated DFR11EQ behind it, ticked by the host's timer on the manual clock.
#include <gtest/gtest.h>

#include <dfr_coefficients.h>
#include <dfr_wire.h>
#include <katesting/dialog_driver.h>
#include <katesting/plugin_host_test.h>
#include <katesting/temp_registry.h>
#include <kaunits/dfr_unit.h>
#include <kaunits/serial_registry.h>

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

// The registry of each test comes first: the host's settings and the serial ports live in it.
struct PrivateRegistry {
  katesting::TempRegistry registry;
};

class DfrHostEndToEnd : private PrivateRegistry, public katesting::PluginHostTest<> {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    PluginHostTest::SetUp();
    OnSerialLine(2, wire);
    Install({EQLINK31_PATH, "eqlink31", "{690C1062-8765-11d1-B2E4-444553540000}", "Shure DFR11EQ"},
            "COM 2, ID 5", {{"Stage EQ", 255, 1}});
    // The unit answers while the plug-in waits for it in a drain (its sleeps move the clock).
    m_listener = W32ClockAddListener(
        [](void* test) {
          kaunits::PumpLineInRealTime(static_cast<DfrHostEndToEnd*>(test)->wire);
        },
        this);
    StartHost();
  }
  void TearDown() override {
    W32ClockRemoveListener(m_listener);
    PluginHostTest::TearDown();
  }
  double BandGainOnUnit(int band) { return dfr::GainFromByte(unit.Data(band + 13)[6]); }

  kaunits::DfrUnit unit{5, 7};
  kaunits::DfrSerialUnit wire{unit};
  int m_listener = -1;
};

// A unit that stops is shown lost within seconds and an edit it was sent and never answered goes back
// to its gain; while it is lost a band edited from the plot stays in the model and is not sent.
TEST_F(DfrHostEndToEnd, AnEditTheLostUnitNeverAnsweredGoesBackOneMadeWhileLostStays) {
  unit.Data(13 + 19)[6] = dfr::GainByte(2.5);
  ASSERT_EQ(eq->Open("Stage EQ", ""), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; },
                       20000, 2000));
  unit.SetSilent(true);
  const DWORD stopped = GetTickCount();
  EXPECT_EQ(device->SetGain(19, 4.0f), S_OK);  // queued for a unit that no longer answers
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() != S_OK; }, 60000));
  EXPECT_LE(GetTickCount() - stopped, 20000u);
  float gain = 0;
  ASSERT_EQ(device->GetGain(&gain, 19), S_OK);
  EXPECT_FLOAT_EQ(gain, 2.5f);
  unit.ClearReceived();
  EXPECT_EQ(device->SetGain(19, -6.0f), -1);
  Run(10000);
  ASSERT_EQ(device->GetGain(&gain, 19), S_OK);
  EXPECT_FLOAT_EQ(gain, -6.0f);
  EXPECT_EQ(BandGainOnUnit(19), 2.5);
  EXPECT_TRUE(unit.WrittenCodes().empty());
  eq->Close();
}

TEST_F(DfrHostEndToEnd, ConfiguredUnitIsReadEditedAndShownInThePanel) {
  unit.Data(13 + 19)[6] = dfr::GainByte(2.5);  // the 2 kHz band raised on the unit
  ASSERT_EQ(eq->Open("Stage EQ", ""), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; },
                       20000, 2000));
  char text[64];
  ASSERT_EQ(device->GetPortDescription(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "COM 2, ID 5");
  ASSERT_EQ(device->GetLongName(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "Shure DFR11EQ");
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  device->GetFilters(&handles, &count);
  EXPECT_EQ(count, 30u);
  float gain = 0;
  ASSERT_EQ(device->GetGain(&gain, 19), S_OK);
  EXPECT_FLOAT_EQ(gain, 2.5f);

  // An edit from the plot reaches the unit.
  ASSERT_EQ(device->SetGain(10, -6.0f), S_OK);
  EXPECT_TRUE(RunUntil([&] { return BandGainOnUnit(10) == -6.0; }));
  WORD modified = 0;
  device->GetProgramName(text, sizeof text, &modified);
  EXPECT_STREQ(text, "<No Program>");
  EXPECT_EQ(modified, 1);

  // The host's bar: the selected band shows its values; the frequency of a band cannot be typed.
  DWORD id = 0;
  HMODULE module = nullptr;
  ASSERT_EQ(device->GetPanelTemplate(&id, &module), S_OK);
  EXPECT_EQ(id, 130u);
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4409), "No Filter Selected");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(bar, 4400)));
  EXPECT_EQ(katesting::ItemText(bar, 4408), "1");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(bar, 4426)));  // a unit with both modes
  device->SelectFilter(10);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4409), "Filter 11");
  EXPECT_EQ(katesting::ItemText(bar, 4400), "250.00");
  EXPECT_EQ(katesting::ItemText(bar, 4404), "-6.00");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(bar, 4400)));

  // EQ Bypass pressed in the bar: the unit's EQ is bypassed and the button shows it.
  Notify(bar, 4420, BN_CLICKED);
  EXPECT_EQ(barHandled, 1u);
  EXPECT_TRUE(RunUntil([&] { return (unit.Data(dfr::kOutputCode)[6] & 0x0C) == 0; }));
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(IsDlgButtonChecked(bar, 4420), BST_CHECKED);

  // The high roll-off switched on from the bar: the host now sees it.
  Notify(bar, 4423, BN_CLICKED);
  EXPECT_EQ(barHandled, 1u);
  EXPECT_TRUE(RunUntil([&] { return unit.Data(dfr::kGraphicHighEdgeCode)[6] == dfr::kEdgeOn; }));
  device->GetEdges(&handles, &count);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(handles[0], 31);

  // Connect pressed while connected closes the port; pressed again it reopens and reads the unit.
  Notify(bar, 4425, BN_CLICKED);
  EXPECT_EQ(IsDlgButtonChecked(bar, 4425), BST_UNCHECKED);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(bar, 4407)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(bar, 4426)));
  unit.ClearReceived();
  Notify(bar, 4425, BN_CLICKED);
  EXPECT_TRUE(RunUntil([&] { return unit.Received().size() >= 35u; }));
  EXPECT_EQ(IsDlgButtonChecked(bar, 4425), BST_CHECKED);
  DestroyWindow(bar);

  // The EQ window: titled with the host's name of the device; a gain stepped there goes out.
  IEqPanel* panel = nullptr;
  ASSERT_EQ(device->QueryInterface(IID_IEqPanel, reinterpret_cast<void**>(&panel)), S_OK);
  ASSERT_EQ(panel->CreatePanel(services.mainWindow), S_OK);
  ASSERT_EQ(panel->ShowPanel(1), S_OK);
  HWND window = katesting::WindowWith(nullptr, 4424);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(katesting::WindowText(window), "Stage EQ");
  device->SelectFilter(4);
  katesting::StepUpDown(window, 4405, -1);
  EXPECT_TRUE(RunUntil([&] { return BandGainOnUnit(4) == 0.5; }));
  panel->Release();

  katesting::ModalHandlers modals;
  std::string version, dsp;
  modals.on(355, [&](HWND about) {
    version = katesting::ItemText(about, 1004);
    dsp = katesting::ItemText(about, 1005);
    katesting::PressButton(about, IDOK);
  });
  EXPECT_EQ(device->About(), S_OK);
  EXPECT_EQ(version, "DLL Version 4.0.7");
  EXPECT_EQ(dsp, "DSP Code Version 1.2.0.3");
  eq->Close();
}

}  // namespace
