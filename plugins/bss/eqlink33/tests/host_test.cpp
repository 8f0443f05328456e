// The eqlink33 library as the program drives it: found by the device host in
// its Devices folder, created through its COM registration, opened as the
// configured device in one of its access modes, talking through the host's
// MIDI ports to a simulated equalizer on a virtual MIDI port, ticked by the
// host's timer on the manual clock.
#include <gtest/gtest.h>

#include <algorithm>

#include <katesting/dialog_driver.h>
#include <katesting/plugin_host_test.h>
#include <testing/midi_pump.h>
#include <kaunits/varicurve_unit.h>

#include "dialog_templates.h"

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();
constexpr unsigned kPort = 1;

using PumpingServices = MidiPumpingServices;

class VaricurveHost : public katesting::PluginHostTest<PumpingServices> {
protected:
  void Start() {
    ASSERT_TRUE(kHeadless);
    services.midiPort = kPort;
    Install({EQLINK33_PATH, "eqlink33", "{690C1060-8765-11d1-B2E4-444553540000}", "BSS Varicurve FCS-920/926"},
            "MIDI 2", {{"Rack", 255, 0}, {"Left", 0, 1}, {"Right", 1, 1}, {"Both", 2, 1}, {"One", 3, 1}});
    StartHost();
  }
  void HostMade() override { services.eq = eq.get(); }
  // Opened as the current device; the view asks for identification as the external-device mode starts.
  IEqDevice* OpenAs(const char* channel) {
    if (eq->Open("Rack", channel) != 1 || !Device()) return nullptr;
    Device()->RequestId();
    return Device();
  }
  std::vector<EqFilterHandle> List(HRESULT (IEqDevice::*query)(EqFilterHandle**, DWORD*)) {
    EqFilterHandle* handles = nullptr;
    DWORD count = 0;
    (Device()->*query)(&handles, &count);
    return std::vector<EqFilterHandle>(handles, handles + count);
  }
  using Nrpn = kaunits::VaricurveUnit::Nrpn;

  kaunits::VaricurveUnit unit{varicurve::kTypeFcs926, 1};
  kaunits::VaricurveMidiUnit wire{unit, kPort};
};

TEST_F(VaricurveHost, DetectsReadsBothChannelsEditsLinkedAndLosesTheUnit) {
  unit.Active().channel[1].gain[2] = 43;  // +6 dB on channel 2, filter 3
  unit.Active().channel[0].outputGain = 29;
  Start();
  IEqDevice* device = OpenAs("Both");
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK; }, 20000, 1000));
  EXPECT_NE(device->IsProgramPending(), S_OK);
  EXPECT_EQ(List(&IEqDevice::GetFilters), (std::vector<EqFilterHandle>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(List(&IEqDevice::GetLinkedFilters), (std::vector<EqFilterHandle>{6, 7, 8, 9, 10, 11}));
  float value = 0;
  ASSERT_EQ(device->GetGain(&value, 8), S_OK);
  EXPECT_FLOAT_EQ(value, 6.0f);
  ASSERT_EQ(device->GetBandwidth(&value, 0), S_OK);
  EXPECT_FLOAT_EQ(value, 0.5f);
  EXPECT_EQ(device->GetGain(&value, 12), -1);

  // A linked edit writes the filter whole, then its partner's, moved by the same step.
  unit.ClearReceived();
  ASSERT_EQ(device->SetGain(0, -6.0f), S_OK);
  EXPECT_EQ(unit.Nrpns(), (std::vector<Nrpn>{{0, 0, 101}, {1, 4, 0}, {2, 19, 0}, {18, 0, 101}, {19, 4, 0}, {20, 19, 0}}));
  for (const auto& m : unit.Received()) EXPECT_EQ(m[0], 0xB1);
  EXPECT_EQ(unit.Active().channel[1].gain[0], 19);
  EXPECT_NE(std::string(eq->GetTitleText()).find("*"), std::string::npos) << eq->GetTitleText();

  // The poll reads the unit again: a change made at the unit shows.
  unit.Active().channel[1].gain[0] = 33;
  Run(4000);
  ASSERT_EQ(device->GetGain(&value, 6), S_OK);
  EXPECT_FLOAT_EQ(value, 1.0f);
  ASSERT_EQ(device->GetGain(&value, 0), S_OK);
  EXPECT_FLOAT_EQ(value, -6.0f);

  // Silent: lost after three missed polls.
  unit.SetSilent(true);
  Run(2 * 4000);
  EXPECT_EQ(device->IsDetected(), S_OK);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == -1 && device->IsProgramPending() == S_OK; }, 20000, 4000));
  // While it is lost an edit is the user's: the model keeps it (the slot answers as SendFilter does)
  // and nothing goes out; a store or a recall on the unit is refused aloud and names nothing.
  unit.ClearReceived();
  EXPECT_EQ(device->SetGain(0, 3.0f), -1);
  Run(8000);
  ASSERT_EQ(device->GetGain(&value, 0), S_OK);
  EXPECT_FLOAT_EQ(value, 3.0f);
  EXPECT_NE(std::string(eq->GetTitleText()).find("[No Device Found]"), std::string::npos) << eq->GetTitleText();
  StoreRefusedFromBar("2", nullptr, "Program 2 could not be stored: the FCS-920/926 does not answer.", false);
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  RecallFromBar(bar, ID_VC_RECALL, IDC_VC_PROGRAM, IDC_VC_RECALL_DEVICE, "3");
  DestroyWindow(bar);
  EXPECT_NE(std::find(services.messages.begin(), services.messages.end(),
                      "Program 3 could not be recalled: the FCS-920/926 does not answer."),
            services.messages.end());
  Run(4000);
  EXPECT_EQ(std::string(eq->GetTitleText()).find("Program 3"), std::string::npos) << eq->GetTitleText();
  EXPECT_TRUE(unit.Nrpns().empty());
  for (const std::vector<uint8_t>& m : unit.Received())
    EXPECT_FALSE(m.size() == 8 && m[5] == 0x02 && m[6] == 3) << "program 3 asked for";
  // Found again, the unit's program is read whole.
  unit.SetSilent(false);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; }, 20000));
  ASSERT_EQ(device->GetGain(&value, 0), S_OK);
  EXPECT_FLOAT_EQ(value, -6.0f);
  eq->Close();
}

TEST_F(VaricurveHost, ChoosingTheMonoDeviceSwitchesTheUnitAndReadsTwelveFilters) {
  Start();
  IEqDevice* device = OpenAs("Left");
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK; }, 20000, 1000));
  EXPECT_EQ(List(&IEqDevice::GetLinkedFilters), std::vector<EqFilterHandle>{});
  unit.ClearReceived();
  ASSERT_EQ(device->SetMinorDevice(3), S_OK);
  EXPECT_EQ(unit.Nrpns(), (std::vector<Nrpn>{{42, 0, 0}}));
  EXPECT_EQ(unit.Active().access, 0);
  Run(1000);
  EXPECT_EQ(List(&IEqDevice::GetFilters).size(), 12u);
  BYTE minor = 0;
  device->GetMinorDevice(&minor);
  EXPECT_EQ(minor, 3);
  EXPECT_NE(device->IsProgramPending(), S_OK);
  eq->Close();
}

// The panel in the host's bar, made from the plug-in's template with its
// commands routed back: EQ Out and EQ In pressed there reach the unit.
TEST_F(VaricurveHost, PanelInTheHostsBarSwitchesTheUnitsEq) {
  Start();
  IEqDevice* device = OpenAs("Left");
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK; }, 20000, 1000));
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_GE(SendDlgItemMessageA(bar, IDC_VC_DEVICE, CB_GETCOUNT, 0, 0), 1);  // the host's channel names
  Notify(bar, IDC_VC_EQ_OUT, BN_CLICKED);
  EXPECT_EQ(barHandled, 1u);
  Run(200);
  EXPECT_TRUE(unit.Active().eqOut);
  Notify(bar, IDC_VC_EQ_IN, BN_CLICKED);
  Run(200);
  EXPECT_FALSE(unit.Active().eqOut);
  DestroyWindow(bar);
  eq->Close();
}

}  // namespace
