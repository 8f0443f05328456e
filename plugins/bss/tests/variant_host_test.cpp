// A build's library over its own image layout as the program drives it:
// found by the device host from its description, created through its COM
// registration, opened as the configured device on its first stereo
// configuration with the link on, talking through the host's MIDI ports to
// a simulated processor of its layout, ticked by the host's timer on the
// manual clock.
#include "variant_host.h"

#include <katesting/temp_registry.h>

namespace {

using namespace variant_host;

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

// While the processor is lost a filter edit from the graph is the user's: the model keeps it and
// nothing goes out; a store is refused aloud and names nothing.
TEST_F(VariantHost, AnEditWhileTheProcessorIsLostStaysAndAStoreIsRefused) {
  ASSERT_EQ(eq->Open("Rack", "Low"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; }, 20000, 1000));
  float before = 0, gain = 0;
  ASSERT_EQ(device->GetGain(&before, 0), S_OK);
  unit.SetSilent(true);
  const DWORD stopped = GetTickCount();
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() != S_OK; }, 60000));
  EXPECT_LE(GetTickCount() - stopped, 20000u);
  unit.ClearReceived();
  EXPECT_EQ(device->SetGain(0, before - 4 * L().gain.step), S_OK);
  Run(10000);
  ASSERT_EQ(device->GetGain(&gain, 0), S_OK);
  EXPECT_FLOAT_EQ(gain, before - 4 * L().gain.step);
  EXPECT_NE(std::string(eq->GetTitleText()).find("[No Device Found]"), std::string::npos) << eq->GetTitleText();
  StoreRefusedFromBar("2", "TEST2", std::string("Program 2 could not be stored: the ") + kBuild.names.shortName +
                                        " does not answer.");
  Run(500);
  EXPECT_EQ(std::string(eq->GetTitleText()).find("TEST2"), std::string::npos) << eq->GetTitleText();
  for (const std::vector<uint8_t>& message : unit.Received())
    EXPECT_TRUE(message.size() > 5 && (message[5] == 0x06 || message[5] == 0x02)) << "not a request: " << message.size();
  eq->Close();
}

TEST_F(VariantHost, PanelInAHostsBarMutesEveryOutputAndListsTheLayoutsShapes) {
  ASSERT_EQ(eq->Open("Rack", "Low"), 1);
  Run(1000);
  IEqDevice* device = Device();
  DWORD id = 0;
  HMODULE module = nullptr;
  ASSERT_EQ(device->GetPanelTemplate(&id, &module), S_OK);
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4419), "BSSLOGO");
  // The last output's mute box: the build's mute parameter on that output's code.
  const int last = L().outputs - 1;
  const int box = 4428 + last;
  unit.ClearReceived();
  Notify(bar, box, BN_CLICKED);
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

TEST_F(VariantHost, ConfigurationDialogIsTheBuildsOwnWithItsRowsChoicesAndDefaults) {
  ASSERT_NE(kBuild.dialogs, nullptr);
  const dms::BuildDialogs& d = *kBuild.dialogs;
  ASSERT_EQ(eq->Open("Rack", "Low"), 1);
  Run(1000);
  katesting::ModalHandlers modals;
  std::vector<std::string> choices;
  LRESULT shown = -1;
  modals.on(d.configTemplate, [&](HWND dialog) {
    EXPECT_EQ(katesting::WindowText(dialog), std::string(kBuild.names.longName) + " Configuration");
    for (LRESULT i = 0; i < SendDlgItemMessageA(dialog, 1201, CB_GETCOUNT, 0, 0); ++i) {
      char text[64] = "";
      SendDlgItemMessageA(dialog, 1201, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      choices.push_back(text);
    }
    shown = SendDlgItemMessageA(dialog, 1201, CB_GETCURSEL, 0, 0);
    // A row per channel of the processor: its outputs, and Input C where it has one.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(GetDlgItem(dialog, 1213 + k) != nullptr, k < L().outputs) << k;
    EXPECT_EQ(GetDlgItem(dialog, 1212) != nullptr, L().inputChannels == 3);
    // Mono, with its default names: the device keeps its free name.
    SendDlgItemMessageA(dialog, 1201, CB_SETCURSEL, 0, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1201, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1201)));
    EXPECT_EQ(katesting::ItemText(dialog, 1200), "Rack");
    katesting::PressButton(dialog, IDOK);
  });
  services.answers = {IDYES};
  ExternalDevice* record = eq->m_pCurrentDevice;
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->Configure(*eq), 1);
  EXPECT_EQ(choices, std::vector<std::string>(d.choiceNames, d.choiceNames + d.choices));
  EXPECT_EQ(shown, d.configurationChoice[configuration]);
  ASSERT_FALSE(services.messages.empty());
  EXPECT_EQ(services.messages.back(), "Would you like the default name settings for \"Mono\"?");
  EXPECT_EQ(std::string(record->config), "MIDI 1, Mono");
  // The device, then every channel by its minor device: outputs first, then the inputs.
  ASSERT_EQ(record->count, 1 + L().outputs + L().inputChannels);
  EXPECT_EQ(record->entries[0].id, 255);
  const int order[3] = {0, 1, 8};  // the dialog's rows of Input A, B and C
  for (int i = 1; i < record->count; ++i) {
    const int minor = L().firstMinor + i - 1;
    const int row = L().OutputIndex(minor) >= 0 ? L().OutputIndex(minor) + 2 : order[minor - L().firstMinor - L().outputs];
    EXPECT_EQ(record->entries[i].id, minor);
    EXPECT_STREQ(record->entries[i].name, d.names[0][row]) << minor;
    EXPECT_EQ(record->entries[i].flags & kMinorDeviceActive, kMinorDeviceActive) << minor;
  }
  eq->Close();
}

// The processor runs Mono under the stereo configuration. Taking the
// processor's configuration (the box's choice as it opens) with Mono's default
// names leaves the device open on its first output, which now has another
// name: the EQ window's caption and the names of the program's headline
// follow it.
TEST_F(VariantHost, KeepingTheHardwaresConfigurationRenamesTheCaptions) {
  const dms::BuildDialogs& d = *kBuild.dialogs;
  unit.EditBuffer().image[L().configuration] = 0;
  katesting::ModalHandlers modals;
  modals.on(133, [](HWND dialog) { katesting::PressButton(dialog, IDOK); });
  modals.on(d.configTemplate, [](HWND dialog) { katesting::PressButton(dialog, IDOK); });
  services.answers = {IDYES};  // Mono's default names
  ASSERT_EQ(eq->Open("Rack", "Low"), 1);
  ASSERT_EQ(eq->m_pCurrentType->panel->CreatePanel(services.mainWindow), S_OK);
  HWND window = katesting::WindowWith(nullptr, 34400);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(katesting::WindowText(window), "Low");
  Run(3000);
  ASSERT_EQ(modals.seen(), (std::vector<UINT>{133, d.configTemplate}));
  ASSERT_EQ(std::string(eq->m_pCurrentDevice->config), "MIDI 1, Mono");
  const std::string first = d.names[0][2];  // the first output's, in the rows Input A, Input B, Output 1, ...
  EXPECT_EQ(katesting::WindowText(window), first);
  EXPECT_EQ(std::string(services.storedDevice), "Rack");
  EXPECT_EQ(std::string(services.storedChannel), first);
  eq->Close();
}

// A processor on a serial line, its answers read at the program's timer ticks.
struct OwnRegistry {
  katesting::TempRegistry registry;  // where the serial port is entered
};
class SerialVariantHost : private OwnRegistry, public VariantHost {
protected:
  SerialVariantHost() { port = "COM 3, "; }
  void SetUp() override {
    VariantHost::SetUp();
    OnSerialLine(3, line);
  }
  // The main frame's timer, at its period of 250 ms, for ms.
  void Tick(int ms) {
    for (int t = 0; t < ms; t += 250) {
      PumpUnit();
      W32ClockAdvance(250);
      eq->TickDevice(250);
    }
  }
  kaunits::BssSerialUnit line{unit};
};

// The processor runs Mono under a stereo configuration: keeping the processor's
// configuration opens the configuration dialog, where the stereo one is chosen
// again with its default names; the box then asks once more, and once the
// software's configuration is written to the processor it is not asked again.
TEST_F(SerialVariantHost, MismatchAsksAgainAfterKeepingTheHardwareAndNeverAfterWritingIt) {
  const dms::BuildDialogs& d = *kBuild.dialogs;
  unit.EditBuffer().image[L().configuration] = 0;
  katesting::ModalHandlers modals;
  std::vector<std::string> asked;
  modals.on(133, [&](HWND dialog) {
    asked.push_back(katesting::ItemText(dialog, 1028));
    if (asked.size() > 1) katesting::ClickButton(dialog, 1030);
    katesting::PressButton(dialog, IDOK);
  });
  modals.on(d.configTemplate, [&](HWND dialog) {
    SendDlgItemMessageA(dialog, 1201, CB_SETCURSEL, static_cast<WPARAM>(d.configurationChoice[configuration]), 0);
    Notify(dialog, 1201, CBN_SELCHANGE);
    katesting::PressButton(dialog, IDOK);
  });
  services.answers = {IDYES, IDYES};  // the default names of Mono, then of the stereo configuration
  ASSERT_EQ(eq->Open("Rack", "Low"), 1);
  Tick(15000);
  const std::string stereo = L().ConfigurationName(configuration);
  const std::string message = std::string("The ") + kBuild.names.shortName +
                              " hardware is in a \"Mono\" configuration but the current Tessra software is in a \"" +
                              stereo + "\" configuration.";
  EXPECT_EQ(asked, (std::vector<std::string>{message, message}));
  EXPECT_EQ(unit.EditBuffer().image[L().configuration], configuration);
  EXPECT_EQ(std::string(eq->m_pCurrentDevice->config), "COM 3, MIDI 1, " + stereo);
  // The default names reset the channel to the first output, which they show: the device stays open on it.
  BYTE minor = 255;
  ASSERT_EQ(Device()->GetMinorDevice(&minor), S_OK);
  EXPECT_EQ(minor, L().firstMinor);
  eq->Close();
}

// A second device of the build named by its defaults: the first free "fds" name
// counting from the devices of its type, past a taken one after saying so.
class SecondDevice : public VariantHost {
protected:
  SecondDevice() { rack = "fds2"; }
};

TEST_F(SecondDevice, DefaultNameSkipsATakenOneAfterTheInUseMessage) {
  ASSERT_EQ(eq->Open("fds2", "Low"), 1);
  Run(1000);
  DeviceType* type = eq->m_pCurrentType;
  ASSERT_NE(type, nullptr);
  katesting::ModalHandlers modals;
  std::string name;
  modals.on(kBuild.dialogs->configTemplate, [&](HWND dialog) {
    name = katesting::ItemText(dialog, 1200);
    katesting::PressButton(dialog, IDOK);
  });
  ExternalDevice* added = eq->AddDevice(type);  // the second of its type: counting from 2
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(name, "fds3");
  EXPECT_STREQ(added->GetName(), "fds3");
  EXPECT_EQ(std::count(services.messages.begin(), services.messages.end(),
                       std::string("The name \"fds2\" is in use by another device.")),
            1);
  eq->Close();
}

#ifdef BSS_SYSTEM_CONTROL
class FdsSystemControl : public VariantHost {};

TEST_F(FdsSystemControl, RowsPerOutputWriteTheUnitWithinTheBuildsScales) {
  const dms::BuildDialogs& d = *kBuild.dialogs;
  ASSERT_EQ(eq->Open("Rack", "Low"), 1);
  Run(1000);
  IEqDevice* device = Device();
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  ASSERT_EQ(device->IsSystemControlOpen(), S_OK);
  HWND dialog = FindWindowA(nullptr, (std::string(kBuild.names.shortName) + " System Control Options - Rack").c_str());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(katesting::ItemText(dialog, 1086), d.configurationTexts[configuration]);
  EXPECT_EQ(katesting::ItemText(dialog, 1087), d.pairTexts[configuration]);
  // A row per output, labelled with the output's channel name.
  const int row = L().OutputIndex(channel);
  EXPECT_EQ(katesting::ItemText(dialog, row == 0 ? 1068 : 1080 + row), "(" + std::to_string(row + 1) + ") Low");
  EXPECT_NE(GetDlgItem(dialog, 1368 + L().outputs - 1), nullptr);
  EXPECT_EQ(GetDlgItem(dialog, 1328 + L().outputs), nullptr);  // no delay field past the last output

  // The first of a linked pair leads; the second's edges, limiter and gain are the leader's to set.
  const int partner = L().OutputIndex(L().partners[configuration][channel]);
  const int lead = std::min(row, partner), follower = std::max(row, partner);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1403 + follower)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1368 + follower)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1322 + follower)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1409 + follower)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1403 + lead)));

  // The leader's limiter at +9 dBu (index 95) and gain at +15 dB (index 150); the partner moves along.
  const int limiter = L().system.limiter;
  const uint8_t leadCode = L().ChannelCode(L().firstMinor + lead);
  ASSERT_EQ(unit.EditBuffer().Output(partner)[limiter], unit.EditBuffer().Output(lead)[limiter]);
  unit.ClearReceived();
  katesting::SetItemText(dialog, 1403 + lead, "9");
  katesting::SetItemText(dialog, 1368 + lead, "15");
  katesting::PressButton(dialog, 3);
  ASSERT_FALSE(unit.Received().empty());
  const int number = L().system.limiterParameter;
  EXPECT_EQ(unit.Received()[0], (std::vector<uint8_t>{0xF0, 0x00, 0x20, 0x18, 0x00, kBuild.parameterFunction, leadCode,
                                                      static_cast<uint8_t>(number), 0x00, 95, 0xF7}));
  Run(3000);
  EXPECT_EQ(unit.EditBuffer().Output(lead)[limiter], 95);
  EXPECT_EQ(unit.EditBuffer().Output(partner)[limiter], 95);
  EXPECT_EQ(unit.EditBuffer().Output(lead)[L().out.gain], 150);
  EXPECT_EQ(katesting::ItemText(dialog, 1403 + lead), "9");
  // One dB more: the partner follows unless that takes it past the highest linked limit.
  const int moved = 100 <= d.linkedLimiterMax ? 100 : 95;
  katesting::SetItemText(dialog, 1403 + lead, "10");
  katesting::PressButton(dialog, 3);
  Run(3000);
  EXPECT_EQ(unit.EditBuffer().Output(lead)[limiter], moved);
  EXPECT_EQ(unit.EditBuffer().Output(partner)[limiter], moved);

  // Beyond the build's range: the field's message, nothing sent.
  katesting::MessageBoxes boxes;
  unit.ClearReceived();
  katesting::SetItemText(dialog, 1403 + lead, "21");
  katesting::PressButton(dialog, 3);
  EXPECT_EQ(boxes.count(), 1);
  EXPECT_TRUE(unit.Received().empty());
  katesting::SetItemText(dialog, 1403 + lead, "-10");
  katesting::PressButton(dialog, 3);
  Run(3000);
  EXPECT_EQ(unit.EditBuffer().Output(lead)[limiter], 0);

  // The columns and input of the processors that have them: phase, limiter mode, Input C.
  if (L().system.phaseParameter != 0) {
    katesting::SetItemText(dialog, 1374 + lead, "90");
    katesting::PressButton(dialog, 3);
    SendDlgItemMessageA(dialog, 1392 + lead, CB_SETCURSEL, 2, 0);  // "Fast"
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1392 + lead, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1392 + lead)));
    unit.ClearReceived();
    katesting::SetItemText(dialog, 1320, "10");  // In C: 960 samples at 96 kHz
    katesting::PressButton(dialog, 3);
    ASSERT_FALSE(unit.Received().empty());
    EXPECT_EQ(unit.Received()[0],
              (std::vector<uint8_t>{0xF0, 0x00, 0x20, 0x18, 0x00, kBuild.parameterFunction, 35, 32, 0x00, 960 & 0x7F,
                                    960 >> 7, 0xF7}));
    Run(3000);
    for (int output : {lead, partner}) {
      EXPECT_EQ(unit.EditBuffer().Output(output)[L().out.phase], 18) << output;
      EXPECT_EQ(unit.EditBuffer().Output(output)[L().system.limiterMode], 2) << output;
    }
    EXPECT_EQ(unit.EditBuffer().Input(3)[3], 960 & 0xFF);
  }

  // A mute goes out as the build's mute parameter.
  unit.ClearReceived();
  katesting::ClickButton(dialog, 1409 + lead);
  ASSERT_FALSE(unit.Received().empty());
  EXPECT_EQ(unit.Received()[0], (std::vector<uint8_t>{0xF0, 0x00, 0x20, 0x18, 0x00, kBuild.parameterFunction, leadCode,
                                                      static_cast<uint8_t>(L().muteParameter), 0x00, 0x01, 0xF7}));
  EXPECT_EQ(device->CloseSystemControl(), S_OK);
  EXPECT_EQ(device->IsSystemControlOpen(), -1);
  eq->Close();
}

// The partner of a linked output moves along up to 635 ms at the build's rate: with the partner at 630 ms,
// the leader raised by 5.2 ms (the partner to 635.2 ms) sends neither, by 5 ms (exactly 635 ms) both.
TEST_F(FdsSystemControl, ALinkedPartnerMovedAlongStopsAt635Ms) {
  const int row = L().OutputIndex(channel), partner = L().OutputIndex(L().partners[configuration][channel]);
  const int lead = std::min(row, partner), follower = std::max(row, partner);
  const uint32_t msSamples = static_cast<uint32_t>(L().system.sampleRate / 1000);
  uint8_t* followerDelay = unit.EditBuffer().Output(follower);
  for (int i = 0; i < 4; ++i) followerDelay[i] = static_cast<uint8_t>((630 * msSamples) >> (24 - 8 * i));
  ASSERT_EQ(eq->Open("Rack", "Low"), 1);
  Run(1000);
  ASSERT_EQ(Device()->OpenSystemControl(), S_OK);
  HWND dialog = katesting::WindowWith(nullptr, 1328 + lead);
  ASSERT_NE(dialog, nullptr);
  auto delayMessage = [](int output, uint32_t samples) {
    std::vector<uint8_t> m = {0xF0, 0x00, 0x20, 0x18, 0x00, kBuild.parameterFunction,
                              L().ChannelCode(L().firstMinor + output), static_cast<uint8_t>(L().system.delayParameter & 0x7F),
                              static_cast<uint8_t>(L().system.delayParameter >> 7)};
    for (int i = 0; i < 4 && (samples >> (7 * i)) != 0; ++i) m.push_back(static_cast<uint8_t>((samples >> (7 * i)) & 0x7F));
    m.push_back(0xF7);
    return m;
  };
  const struct {
    const char* typed;
    std::vector<std::vector<uint8_t>> sent;
  } cases[] = {
      {"5.2", {}},
      {"5", {delayMessage(lead, 5 * msSamples), delayMessage(follower, 635 * msSamples)}},
  };
  for (const auto& c : cases) {
    unit.ClearReceived();
    katesting::SetItemText(dialog, 1328 + lead, c.typed);
    katesting::PressButton(dialog, 3);
    EXPECT_EQ(unit.Received(), c.sent) << c.typed;
  }
  Device()->CloseSystemControl();
  eq->Close();
}
#endif  // BSS_SYSTEM_CONTROL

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
