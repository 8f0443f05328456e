// A build's library over its own image layout as the program drives it:
// found by the device host from its description, created through its COM
// registration, opened as the configured device on its first stereo
// configuration with the link on, talking through the host's MIDI ports to
// a simulated processor of its layout, ticked by the host's timer on the
// manual clock.
#include <gtest/gtest.h>

#include "CTqeqHost.h"
#include "dms_install.h"
#include "fake_services.h"
#include "message_window.h"

#include <build_identity.h>
#include <katesting/dialog_driver.h>
#include <katesting/ui_driver.h>
#include <kaunits/bss_unit.h>

#include <cstdio>
#include <memory>

namespace {

using dms::kBuild;

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();
constexpr unsigned kPort = 1;

const dms::Layout& L() { return *kBuild.layout; }
// Set by the fixture of the crossover warning's test before SetUp.
bool kShowNotes = false;

std::string ClassIdText() {
  const CLSID& c = kBuild.clsid;
  char text[64];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", static_cast<unsigned>(c.Data1),
                c.Data2, c.Data3, c.Data4[0], c.Data4[1], c.Data4[2], c.Data4[3], c.Data4[4], c.Data4[5], c.Data4[6],
                c.Data4[7]);
  return text;
}

std::string BuildName() { return std::string(kBuild.fileName, std::strlen(kBuild.fileName) - 4); }

class VariantHost : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    CoInitialize(nullptr);
    services.mainWindow = mmtest::MakeMessageWindow();
    services.midiPort = kPort;
    ASSERT_TRUE(dms_install::InstallPlugin(services.ProgramFolder(), PLUGIN_PATH, BuildName(), ClassIdText()));

    // A rack on the first stereo configuration: a linked output and its partner.
    channel = -1;
    for (int c = 1; c < L().configurations && channel < 0; ++c) {
      configuration = c;
      channel = L().partners[c][L().firstMinor + 1] >= 0 ? L().firstMinor + 1 : -1;
    }
    ASSERT_GE(channel, 0);
    CConfig& config = services.Config();
    config.SetCfgStr("ExternalDevices\\Device0", "type", kBuild.names.longName);
    config.SetCfgStr("ExternalDevices\\Device0", "cfg",
                     (std::string("MIDI 1, ") + L().ConfigurationName(configuration)).c_str());
    const struct {
      const char* name;
      int id, flags;
    } channels[] = {{"Rack", 255, 0}, {"Low", channel, 1}, {"Other Low", L().partners[configuration][channel], 1}};
    for (int i = 0; i < 3; ++i) {
      const std::string key = "ExternalDevices\\Device0\\MinorDevices\\Channel" + std::to_string(i);
      config.SetCfgStr(key.c_str(), "name", channels[i].name);
      config.SetCfgInt(key.c_str(), "device", channels[i].id);
      config.SetCfgInt(key.c_str(), "flags", channels[i].flags);
    }

    // Two filters on the rack's first output, the link on.
    kaunits::BssProgram program = kaunits::BssUnit::MakeProgram(L(), static_cast<uint8_t>(configuration), {}, "STAGE");
    program.image[L().link] = 1;
    for (uint8_t freq : {120, 60}) {
      uint8_t* rec = program.Filter(program.filterCount++);
      rec[L().filter.channel] = L().ChannelCode(channel);
      rec[L().filter.type] = 2;
      rec[L().filter.freq] = freq;
      rec[L().filter.gain] = static_cast<uint8_t>(L().gain.zero);
      rec[L().filter.bandwidth] = 19;
    }
    const int other = L().OutputIndex(L().partners[configuration][channel]);
    program.Output(other)[L().out.upperFreq] = 150;  // the partner's low-pass
    unit.EditBuffer() = program;
    unit.Memory(3) = kaunits::BssUnit::MakeProgram(L(), static_cast<uint8_t>(configuration), {90}, "SPEECH");

    // The crossover warning of the FDS-336 and FDS-334 is tested on its own.
    config.SetCfgBool(kBuild.names.shortName, "noxoverwarn", kBuild.crossoverWarning && !kShowNotes ? 1 : 0);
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
  void Run(int ms) {
    for (int t = 0; t < ms; t += 50) {
      for (const MSG& m : mmtest::TakeMessages(services.mainWindow, MM_MIM_LONGDATA, MM_MIM_LONGDATA))
        eq->ProcessExclusive(reinterpret_cast<MIDIHDR*>(m.lParam));
      W32ClockAdvance(50);
      eq->TickDevice(50);
    }
  }
  IEqDevice* Device() { return eq->m_pCurrentType ? eq->m_pCurrentType->device.get() : nullptr; }

  katesting::ManualClock clock;
  FakeServices services;
  kaunits::BssUnit unit{L(), kBuild.deviceType, kBuild.dumpFunction, kBuild.parameterFunction};
  kaunits::BssMidiUnit wire{unit, kPort};
  std::unique_ptr<CTqeqHost> eq;
  int configuration = 0;
  int channel = -1;
};

TEST_F(VariantHost, ConfiguredDeviceIsIdentifiedReadEditedRecalledLostAndFound) {
  ASSERT_EQ(eq->Open("Rack", "Low"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  Run(1000);
  ASSERT_EQ(device->IsDetected(), S_OK);
  ASSERT_NE(device->IsProgramPending(), S_OK);
  EXPECT_NE(std::string(eq->GetTitleText()).find("STAGE"), std::string::npos) << eq->GetTitleText();

  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  device->GetFilters(&handles, &count);
  EXPECT_EQ((std::vector<EqFilterHandle>(handles, handles + count)), (std::vector<EqFilterHandle>{1, 0}));
  device->GetLinkedEdges(&handles, &count);
  ASSERT_EQ(count, 1u);
  const int other = L().OutputIndex(L().partners[configuration][channel]);
  EXPECT_EQ(handles[0], dms::kFirstEdgeHandle + 2 * other + 1);

  // An edit from the host's graph: the exact message of the build.
  unit.ClearReceived();
  const int number = L().outputFilterParameter + 2;
  const int index = L().gain.zero - 4;
  ASSERT_EQ(device->SetGain(0, -4 * L().gain.step), S_OK);
  ASSERT_FALSE(unit.Received().empty());
  EXPECT_EQ(unit.Received()[0],
            (std::vector<uint8_t>{0xF0, 0x00, 0x20, 0x18, 0x00, kBuild.parameterFunction, L().ChannelCode(channel),
                                  static_cast<uint8_t>(number & 0x7F), static_cast<uint8_t>(number >> 7),
                                  static_cast<uint8_t>(index), 0x02, 0xF7}));
  Run(4000);
  EXPECT_EQ(unit.EditBuffer().Filter(0)[L().filter.gain], index);
  float gain = 0;
  device->GetGain(&gain, 0);
  EXPECT_FLOAT_EQ(gain, -4 * L().gain.step);

  // A program change from the host reaches the processor and its program comes back.
  unit.ClearReceived();
  ASSERT_EQ(eq->SendProgramChange(0, 3), 1);
  ASSERT_EQ(unit.Received().size(), 1u);
  EXPECT_EQ(unit.Received()[0], (std::vector<uint8_t>{0xC0, 0x02}));
  Run(4000);
  EXPECT_NE(std::string(eq->GetTitleText()).find("SPEECH"), std::string::npos) << eq->GetTitleText();

  unit.SetSilent(true);
  Run(16000);
  EXPECT_EQ(device->IsDetected(), -1);
  EXPECT_EQ(device->IsProgramPending(), S_OK);
  unit.SetSilent(false);
  Run(6000);
  EXPECT_EQ(device->IsDetected(), S_OK);
  EXPECT_NE(device->IsProgramPending(), S_OK);
  eq->Close();
}

TEST_F(VariantHost, PanelInAHostsBarMutesEveryOutputAndListsTheLayoutsShapes) {
  ASSERT_EQ(eq->Open("Rack", "Low"), 1);
  Run(1000);
  IEqDevice* device = Device();
  DWORD id = 0;
  HMODULE module = nullptr;
  ASSERT_EQ(device->GetPanelTemplate(&id, &module), S_OK);
  static IEqDevice* routed = nullptr;
  routed = device;
  auto proc = [](HWND bar, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
    DWORD handled = 0;
    if (message == WM_COMMAND) routed->OnCmdMsg(bar, LOWORD(wParam), HIWORD(wParam), nullptr, nullptr, &handled);
    return FALSE;
  };
  HWND bar = CreateDialogParamA(module, MAKEINTRESOURCEA(id), services.mainWindow, proc, 0);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4419), "BSSLOGO");
  // The last output's mute box: the build's mute parameter on that output's code.
  const int last = L().outputs - 1;
  const int box = 4428 + last;
  unit.ClearReceived();
  SendMessageA(bar, WM_COMMAND, MAKEWPARAM(box, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(bar, box)));
  ASSERT_FALSE(unit.Received().empty());
  const int number = L().muteParameter;
  EXPECT_EQ(unit.Received()[0],
            (std::vector<uint8_t>{0xF0, 0x00, 0x20, 0x18, 0x00, kBuild.parameterFunction,
                                  L().ChannelCode(L().firstMinor + last), static_cast<uint8_t>(number & 0x7F),
                                  static_cast<uint8_t>(number >> 7), 0x01, 0xF7}));
  EXPECT_EQ(IsDlgButtonChecked(bar, box), BST_CHECKED);
  Run(3000);
  EXPECT_EQ(unit.EditBuffer().Output(last)[L().out.mute], 1);
  // The opened output's lower edge on: the type combo lists the layout's shapes.
  const int lower = dms::kFirstEdgeHandle + 2 * L().OutputIndex(channel);
  ASSERT_EQ(device->SetFreq(lower, 100.0f), S_OK);
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  device->GetEdges(&handles, &count);
  ASSERT_EQ(count, 1u);
  device->SelectFilter(lower);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(SendDlgItemMessageA(bar, 4424, CB_GETCOUNT, 0, 0), L().shapes);
  DestroyWindow(bar);
}

#ifdef BSS_CROSSOVER_NOTE
class CrossoverNote : public VariantHost {
protected:
  void SetUp() override {
    kShowNotes = true;
    VariantHost::SetUp();
    kShowNotes = false;
  }
};

TEST_F(CrossoverNote, ShownOnEveryOpenUntilItsBoxIsTickedAndOKPressed) {
  katesting::ModalHandlers modals;
  std::string caption;
  modals.on(136, [&](HWND note) {
    char text[64] = "";
    GetWindowTextA(note, text, sizeof text);
    caption = text;
    SendMessageA(note, WM_COMMAND, IDCANCEL, 0);  // Escape
  });
  ASSERT_EQ(eq->Open("Rack", "Low"), 1);
  EXPECT_EQ(caption, "Warning!");
  Run(1000);
  EXPECT_EQ(Device()->IsDetected(), S_OK);  // identified after the warning
  eq->Close();
  modals.on(136, [](HWND note) {
    katesting::ClickButton(note, 1028);
    katesting::PressButton(note, IDOK);
  });
  ASSERT_EQ(eq->Open("Rack", "Low"), 1);  // Escape last time: shown again
  eq->Close();
  ASSERT_EQ(eq->Open("Rack", "Low"), 1);
  EXPECT_EQ(modals.seen(), (std::vector<UINT>{136, 136}));
  // Kept in the settings for the next start.
  eq->SaveCfg();
  EXPECT_EQ(services.Config().GetCfgBool(kBuild.names.shortName, "noxoverwarn", 0), 1);
}
#endif  // BSS_CROSSOVER_NOTE

}  // namespace
