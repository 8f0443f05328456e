// The eqlink35 library as the program drives it: found by the device host in
// its Devices folder, created through its COM registration, opened as the
// configured device on a channel, on a serial port that is a
// pseudo-terminal with the simulated RPE 228 behind it, ticked by the host's
// timer on the manual clock.
#include <gtest/gtest.h>

#include <algorithm>

#include <katesting/dialog_driver.h>
#include <katesting/plugin_host_test.h>
#include <katesting/temp_registry.h>
#include <kaunits/rane_unit.h>
#include <kaunits/serial_registry.h>
#include <rpe_wire.h>

#include "dialog_templates.h"

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

// The registry of each test comes first: the host's settings and the serial ports live in it.
struct PrivateRegistry {
  katesting::TempRegistry registry;
};

class RpeHost : private PrivateRegistry, public katesting::PluginHostTest<> {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    PluginHostTest::SetUp();
    ASSERT_TRUE(kaunits::RegisterSerialPort(2, wire.DevicePath()));
    Install({EQLINK35_PATH, "eqlink35", "{690C1065-8765-11d1-B2E4-444553540000}", "Rane RPE 228"},
            "COM 2, Addr 5", {{"Stage", 255, 0}, {"Left", 0, 1}, {"Right", 1, 1}});
    // The unit answers while the plug-in waits for it inside an exchange (its sleeps move the clock).
    m_listener = W32ClockAddListener(
        [](void* test) { kaunits::PumpLineInRealTime(static_cast<RpeHost*>(test)->wire); }, this);
    StartHost();
  }
  void TearDown() override {
    W32ClockRemoveListener(m_listener);
    PluginHostTest::TearDown();
  }
  void PumpUnit() override { kaunits::PumpLineInRealTime(wire); }

  kaunits::RaneUnit unit{5, 3, 21};
  kaunits::RaneSerialUnit wire{unit};
  int m_listener = -1;
};

TEST_F(RpeHost, ConfiguredUnitIsReadEditedFromThePlotAndShownInTheBar) {
  rpe::SetSigned(unit.Working(1), 15, 8);  // channel 2, 1 kHz at +4 dB
  unit.Working(1)[rpe::kHighCut] = 9;      // high cut at 12 kHz
  ASSERT_EQ(eq->Open("Stage", "Right"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; }, 20000, 500));
  char text[64];
  ASSERT_EQ(device->GetPortDescription(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "COM 2, Addr 5");
  // What the host draws over the transfer function: 28 bands and the high cut as an edge.
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  device->GetFilters(&handles, &count);
  EXPECT_EQ(count, 28u);
  float value = 0;
  ASSERT_EQ(device->GetGain(&value, 15), S_OK);
  EXPECT_FLOAT_EQ(value, 4.0f);
  device->GetEdges(&handles, &count);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(handles[0], 29);
  ASSERT_EQ(device->GetFreq(&value, 29), S_OK);
  EXPECT_FLOAT_EQ(value, 12000.0f);

  // A band dragged on the plot reaches channel 2 of the unit; the title shows the change.
  ASSERT_EQ(device->SetGain(3, -6.0f), S_OK);
  EXPECT_EQ(rpe::SignedAt(unit.Working(1), 3), -12);
  EXPECT_NE(std::string(eq->GetTitleText()).find("*"), std::string::npos) << eq->GetTitleText();
  ASSERT_EQ(device->SetFreq(29, 5200.0f), S_OK);
  EXPECT_EQ(unit.Working(1)[rpe::kHighCut], 16);

  // The host's bar: the selected band's values; Mute pressed there mutes channel 2.
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, IDC_RPE_ADDRESS_TEXT), "Address 5, Ch 2");
  device->SelectFilter(3);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, IDC_RPE_STATUS), "Filter 4");
  EXPECT_EQ(katesting::ItemText(bar, IDC_RPE_GAIN), "-6.0");
  Notify(bar, IDC_RPE_MUTE, BN_CLICKED);
  EXPECT_EQ(barHandled, 1u);
  EXPECT_EQ(unit.Working(1)[rpe::kMute], 1);
  EXPECT_EQ(unit.Working(0)[rpe::kMute], 0);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(IsDlgButtonChecked(bar, IDC_RPE_MUTE), BST_CHECKED);
  DestroyWindow(bar);

  // Lost while the cable is out, found again by the next poll.
  unit.SetSilent(true);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == -1; }, 20000, 3500));
  // While it is lost an edit stays in the model and is not sent; a store is refused aloud. Found again,
  // the unit is read whole.
  EXPECT_EQ(device->SetGain(3, 0.0f), -1);
  ASSERT_EQ(device->GetGain(&value, 3), S_OK);
  EXPECT_FLOAT_EQ(value, 0.0f);
  StoreRefusedFromBar("2", nullptr, "Program 2 could not be stored: the Rane RPE does not answer.", false);
  EXPECT_EQ(rpe::SignedAt(unit.Memory(1, 2), 3), 0);
  EXPECT_EQ(rpe::SignedAt(unit.Working(1), 3), -12);
  unit.SetSilent(false);
  Run(3500);
  EXPECT_EQ(device->IsDetected(), S_OK);
  ASSERT_EQ(device->GetGain(&value, 3), S_OK);
  EXPECT_FLOAT_EQ(value, -6.0f);

  katesting::ModalHandlers modals;
  std::string caption, lines;
  modals.on(355, [&](HWND about) {
    caption = katesting::WindowText(about);
    lines = katesting::ItemText(about, 1004) + "|" + katesting::ItemText(about, 1005) + "|" +
            katesting::ItemText(about, 1006);
    katesting::PressButton(about, IDOK);
  });
  EXPECT_EQ(device->About(), S_OK);
  EXPECT_EQ(caption, "About VEL Tessra DLL For Rane RPE");
  EXPECT_EQ(lines, "DLL Version 4.0.5|Hardware Rev 3|Firmware Rev 2.1");
  eq->Close();
}

}  // namespace
