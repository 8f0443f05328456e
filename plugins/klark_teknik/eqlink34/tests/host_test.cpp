// The eqlink34 library as the program drives it: found by the device host in
// its Devices folder, created through its COM registration, opened on one
// of its channels, talking through the host's MIDI ports to a simulated
// graphic equalizer on a virtual MIDI port, ticked by the host's timer on the
// manual clock.
#include <gtest/gtest.h>

#include <algorithm>

#include <katesting/dialog_driver.h>
#include <katesting/plugin_host_test.h>
#include <testing/midi_pump.h>
#include <kaunits/kt_unit.h>

#include "dialog_templates.h"
#include "kt_image.h"

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();
constexpr unsigned kPort = 1;

using PumpingServices = MidiPumpingServices;

class KtHost : public katesting::PluginHostTest<PumpingServices> {
protected:
  void Start() {
    ASSERT_TRUE(kHeadless);
    services.midiPort = kPort;
    Install({EQLINK34_PATH, "eqlink34", "{690C1063-8765-11d1-B2E4-444553540000}", "Klark Teknik eqlink34"},
            "Addr 3", {{"Graphic", 255, 0}, {"Left", 0, 1}, {"Right", 1, 1}});
    StartHost();
  }
  void HostMade() override { services.eq = eq.get(); }

  kaunits::KtUnit unit{3};
  kaunits::KtMidiUnit wire{unit, kPort};
};

TEST_F(KtHost, DetectsEditsAndSwitchesChannels) {
  unit.Settings()[38 + 20] = 41;  // channel B's 2.5 kHz fader at +8 dB
  Start();
  ASSERT_EQ(eq->Open("Graphic", "Left"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(device->RequestId(), S_OK);  // as the view does when the external-device mode starts
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK; }, 20000, 1000));
  EXPECT_NE(device->IsProgramPending(), S_OK);

  unit.ClearReceived();
  ASSERT_EQ(device->SetGain(20, -4.0f), S_OK);
  ASSERT_EQ(unit.Received().size(), 1u);
  EXPECT_EQ(unit.Received()[0][6], kt::kFaderBlock);
  EXPECT_EQ(unit.Settings()[20], 17);
  EXPECT_NE(std::string(eq->GetTitleText()).find("*"), std::string::npos) << eq->GetTitleText();

  ASSERT_EQ(eq->SetDevice("Graphic", "Right"), 1);
  float gain = 0;
  EXPECT_TRUE(RunUntil([&] { return device->GetGain(&gain, 34 + 20) == S_OK && gain == 8.0f; }));
  BYTE minor = 0;
  device->GetMinorDevice(&minor);
  EXPECT_EQ(minor, 1);
  eq->Close();
}

// While the unit is lost a fader moved from the graph stays where it was moved and is not sent, and a
// store on it is refused aloud: nothing goes out.
TEST_F(KtHost, AnEditOrAStoreWhileTheUnitIsLostIsNotShownAsDone) {
  unit.Settings()[20] = 41;  // channel A's 2.5 kHz fader at +8 dB
  Start();
  ASSERT_EQ(eq->Open("Graphic", "Left"), 1);
  IEqDevice* device = Device();
  ASSERT_EQ(device->RequestId(), S_OK);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK; }, 20000, 1000));
  unit.SetSilent(true);
  const DWORD stopped = GetTickCount();
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() != S_OK; }, 60000));
  EXPECT_LE(GetTickCount() - stopped, 20000u);
  unit.ClearReceived();

  EXPECT_EQ(device->SetGain(20, -4.0f), -1);
  float gain = 0;
  ASSERT_EQ(device->GetGain(&gain, 20), S_OK);
  EXPECT_FLOAT_EQ(gain, -4.0f);

  StoreRefusedFromBar("2", nullptr, "Memory 2 could not be stored: the eqlink34 does not answer.", false);
  for (const std::vector<uint8_t>& message : unit.Received())
    EXPECT_TRUE(message.size() > 6 && message[6] != kt::kFaderBlock && message[6] != kt::kSetParameter &&
                message[6] != kt::kSaveMemory) << "sent " << int(message[6]);
  EXPECT_EQ(unit.Settings()[20], 41);
  eq->Close();
}

// The panel in the host's bar, made from the plug-in's template with its
// commands routed back: Bypass pressed there reaches the unit, for channel A.
TEST_F(KtHost, PanelInTheHostsBarBypassesTheChannel) {
  Start();
  ASSERT_EQ(eq->Open("Graphic", "Left"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(device->RequestId(), S_OK);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK; }, 20000, 1000));
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(unit.Settings()[kt::kBypass] & 0x01, 0);
  Notify(bar, IDC_KT_BYPASS, BN_CLICKED);
  EXPECT_EQ(barHandled, 1u);
  EXPECT_TRUE(RunUntil([&] { return (unit.Settings()[kt::kBypass] & 0x01) == 0x01; }));
  DestroyWindow(bar);
  eq->Close();
}

}  // namespace
