// The configured external devices and the current device, driven through the
// device host with plug-ins created by COM under their own class ids.
#include "device_host_rig.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

MinorDevice Channel(BYTE id, const char* name, BYTE flags = kMinorDeviceActive) {
  MinorDevice entry{};
  entry.id = id;
  entry.flags = flags;
  std::snprintf(entry.name, sizeof entry.name, "%s", name);
  return entry;
}

// What the configuration dialog of a fake plug-in hands back: a configuration and channels.
struct DialogAnswer {
  std::string config;
  std::vector<MinorDevice> channels;
};

class DeviceHostTest : public DeviceHostRig {
protected:
  DeviceType* TypeOf(const FakeBehaviour& behaviour) {
    for (DeviceType& type : eq->m_types)
      if (reinterpret_cast<EqHostCookie>(&type) == behaviour.cookie) return &type;
    return nullptr;
  }
  // The plug-in's dialog accepts with the answer (kept alive here: the plug-in owns its array).
  void Answer(FakeBehaviour& behaviour, DialogAnswer answer) {
    answers.push_back(std::make_unique<DialogAnswer>(std::move(answer)));
    DialogAnswer* kept = answers.back().get();
    behaviour.configure = [kept](char* config, WORD size, WORD* count, MinorDevice** entries, EqDeviceHandle) {
      std::snprintf(config, size, "%s", kept->config.c_str());
      *count = static_cast<WORD>(kept->channels.size());
      *entries = kept->channels.data();
      return S_OK;
    };
  }
  ExternalDevice* Add(FakeBehaviour& behaviour, DialogAnswer answer) {
    Answer(behaviour, std::move(answer));
    return eq->AddDevice(TypeOf(behaviour));
  }
  ExternalDevice* Find(const char* name) {
    ExternalDevice* device = nullptr;
    BYTE id = 0;
    eq->nameToDevice(name, "", &device, &id);
    return device;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const ExternalDevice& d : eq->m_devices) names.emplace_back(d.GetName());
    return names;
  }

  std::vector<std::unique_ptr<DialogAnswer>> answers;
};
}  // namespace

TEST_F(DeviceHostTest, DevicesSurviveARestartWhateverTheirNames) {
  std::string longConfig(1023, 'c');
  longConfig.front() = 'M';
  ASSERT_NE(Add(a, {longConfig, {Channel(255, "Main"), Channel(0, "Rack\\Left"), Channel(1, "Right", 0)}}),
            nullptr);
  // Names differing only in letter case are different names.
  EXPECT_EQ(eq->Host2Face()->IsDeviceNameInUse("main", 0), 0);
  EXPECT_EQ(eq->HostFace()->IsMinorNameInUse("rack\\left", 0), 0);
  EXPECT_EQ(eq->HostFace()->IsMinorNameInUse("Rack\\Left", 0), -1);
  ASSERT_NE(Add(b, {"MIDI 2", {Channel(255, "main"), Channel(0, "rack\\left")}}), nullptr);
  // At exit the application has left its own store at the root, where it writes "$cfg": the
  // devices go to the configuration all the same.
  services.config.Init("DuriRova", services.ProductKey());
  eq->SaveCfg();
  services.config.Init("DuriRova\\Test", services.ProductKey());

  CTqeqHost again(services);
  again.Init();
  again.LoadCfg();
  std::vector<std::string> loaded;
  for (ExternalDevice& record : again.m_devices) {
    ExternalDevice* d = &record;
    std::string text = d->typeName.operator const char*() + std::string(":") + d->GetName() + ":";
    for (int i = 0; i < d->count; ++i)
      text += std::string(" ") + d->entries[i].name + "/" + std::to_string(d->entries[i].id) + "/" +
              std::to_string(d->entries[i].flags);
    loaded.push_back(text);
    if (std::strcmp(d->GetName(), "Main") == 0) {
      EXPECT_EQ(std::string(d->config), longConfig);
    }
  }
  std::sort(loaded.begin(), loaded.end());
  EXPECT_EQ(loaded, (std::vector<std::string>{"EQ A:Main: Main/255/1 Rack\\Left/0/1 Right/1/0",
                                              "EQ B:main: main/255/1 rack\\left/0/1"}));
  again.Term();
}

TEST_F(DeviceHostTest, AddRemoveAndSort) {
  // A cancelled dialog leaves no record behind.
  EXPECT_EQ(eq->AddDevice(TypeOf(a)), nullptr);
  EXPECT_TRUE(eq->m_devices.empty());
  EXPECT_EQ(a.calls, std::vector<std::string>{"Configure"});

  // The first device added while none is current is selected on its first active channel.
  services.buttons[2] = {"Zeta", "Z1", "Z", 1};
  services.buttons[3] = {"Zeta", "", "switcher of that name", 0};
  ExternalDevice* zeta = Add(a, {"COM1", {Channel(255, "Zeta", 0), Channel(4, "Z1")}});
  ASSERT_NE(zeta, nullptr);
  EXPECT_EQ(eq->m_pCurrentDevice, zeta);
  EXPECT_EQ(a.minorId, 4);
  EXPECT_EQ(services.storedChannel, "Z1");
  Add(b, {"COM2", {Channel(255, "Alpha")}});
  Add(a, {"COM3", {Channel(255, "Mid")}});
  Add(b, {"COM4", {Channel(255, "Alpha"), Channel(0, "Second")}});  // an equal name keeps its place
  ExternalDevice* laterAlpha = &eq->m_devices.front();
  EXPECT_EQ(eq->m_pCurrentDevice, zeta);  // later additions do not change the selection
  eq->RebuildDeviceMenu();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Alpha", "Mid", "Zeta"}));
  EXPECT_EQ(&eq->m_devices.front(), laterAlpha);  // sorting moves no record

  // Removing the current device closes it first and clears its device buttons only.
  a.calls.clear();
  eq->RemoveDevice(zeta);
  EXPECT_EQ(eq->m_pCurrentDevice, nullptr);
  EXPECT_EQ(eq->IsDeviceSelected(), 1);
  EXPECT_EQ(a.calls, (std::vector<std::string>{"CancelRequests", "Close", "ShowPanel 0"}));
  EXPECT_EQ(services.buttons[2].name, "");
  EXPECT_EQ(services.buttons[3].label, "switcher of that name");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Alpha", "Mid"}));

  eq->RemoveAllDevices();
  EXPECT_TRUE(eq->m_devices.empty());
}

TEST_F(DeviceHostTest, ConfiguringKeepsPresetsInStepAndReselects) {
  ExternalDevice* rack = Add(a, {"COM1", {Channel(255, "Rack"), Channel(0, "Left"), Channel(1, "Right")}});
  eq->SetDevice("Rack", "Right");
  EXPECT_EQ(a.minorId, 1);
  services.presets[2] = {"Rack", "Left", {}};
  services.presets[11] = {"Rack", "Left", {}};
  services.presets[5] = {"Rack", "Right", {}};
  services.presets[6] = {"Other", "Left", {}};
  EXPECT_EQ(rack->GetPresetUsage(services, "Left"), "3, 12");
  EXPECT_EQ(rack->GetPresetUsage(services, "Right"), "6");
  EXPECT_EQ(rack->GetPresetUsage(services, "Nowhere"), "");

  // Rename the device and "Left", drop "Right": the current channel is gone, so the
  // device is selected again on its last active channel.
  a.calls.clear();
  Answer(a, {"COM9", {Channel(255, "Stage"), Channel(0, "Front"), Channel(2, "Fill"), Channel(3, "Off", 0)}});
  EXPECT_EQ(eq->ConfigureDevice(a.cookie), 0);
  EXPECT_EQ(rack->config, "COM9");
  EXPECT_EQ(services.presets[2].device, "Stage");
  EXPECT_EQ(services.presets[2].channel, "Front");
  EXPECT_EQ(services.presets[11].channel, "Front");
  EXPECT_EQ(services.presets[5].device, "<Don't Change>");
  EXPECT_EQ(services.presets[5].channel, "<Don't Change>");
  EXPECT_EQ(services.presets[6].device, "Other");
  ASSERT_GE(a.calls.size(), 3u);
  EXPECT_EQ(a.calls[1], "Connect COM9");
  EXPECT_EQ(a.minorId, 2);
  EXPECT_EQ(services.storedDevice, "Stage");
  EXPECT_EQ(services.storedChannel, "Fill");
  EXPECT_EQ(services.busy, 0);  // restored after the dialog

  // A cancelled dialog changes nothing; a cookie of another type is refused.
  a.configure = nullptr;
  EXPECT_EQ(eq->ConfigureDevice(a.cookie), -1);
  EXPECT_EQ(rack->config, "COM9");
  EXPECT_EQ(eq->ConfigureDevice(b.cookie), -1);
  // The channel array handed out is the host's own.
  WORD count = 0;
  MinorDevice* entries = nullptr;
  EXPECT_EQ(eq->GetMinorDevices(a.cookie, &count, &entries), 0);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(entries, rack->entries);
}

TEST_F(DeviceHostTest, SwitchingDevicesAndChannels) {
  // The naming entries are not offered as channels here.
  Add(a, {"COM1", {Channel(255, "A1", 0), Channel(0, "A1 left"), Channel(1, "A1 right", 0)}});
  Add(a, {"COM2", {Channel(255, "A2", 0), Channel(0, "A2 mono")}});
  Add(b, {"COM3", {Channel(255, "B1", 0), Channel(7, "B1 mono")}});
  services.eqMode = TRUE;
  eq->SetDevice("A1", "A1 left");
  a.systemControlOpen = true;
  a.calls.clear();
  int updates = services.eqStatusUpdates;

  // Same type: the panel stays, System Control follows; only active channels are listed.
  eq->SetDevice("A2", "");
  EXPECT_EQ(a.calls, (std::vector<std::string>{"CloseSystemControl", "CancelRequests", "Close", "Open COM2 255",
                                               "RequestId", "SetChannelList A2: B1 mono A2 mono A1 left",
                                               "OpenSystemControl"}));
  EXPECT_EQ(services.eqStatusUpdates, updates + 1);
  EXPECT_EQ(services.panelShows.back(), 1);

  // Another type: the old panel is hidden and System Control moves to the new device.
  a.calls.clear();
  eq->SetDevice("B1", "B1 mono");
  EXPECT_EQ(a.calls, (std::vector<std::string>{"CloseSystemControl", "CancelRequests", "Close", "ShowPanel 0"}));
  EXPECT_EQ(b.calls.back(), "OpenSystemControl");
  EXPECT_EQ(b.minorId, 7);
  EXPECT_EQ(eq->m_pCurrentType, TypeOf(b));

  // A name no record has: the head of the list with id 0.
  eq->SetDevice("Nobody", "x");
  EXPECT_EQ(eq->m_pCurrentDevice, &eq->m_devices.front());
  EXPECT_EQ(b.minorId, 0);

  // The current names; an inactive current channel falls back to the last active one.
  eq->SetDevice("A1", "A1 right");
  CString device, channel;
  eq->GetCurrentNames(device, channel);
  EXPECT_EQ(device, "A1");
  EXPECT_EQ(channel, "A1 left");

  // Open at start-up has no fall-back; Close keeps the stored names.
  eq->Close();
  EXPECT_EQ(eq->IsDeviceSelected(), 1);
  EXPECT_EQ(services.storedDevice, "A1");
  EXPECT_EQ(eq->Open("Nobody", ""), 0);
  EXPECT_EQ(eq->m_pCurrentDevice, nullptr);
  EXPECT_EQ(eq->Open("A2", "A2 mono"), 1);
  EXPECT_EQ(a.minorId, 0);

  // With no device at all nothing is current and the view is still told.
  eq->RemoveAllDevices();
  updates = services.eqStatusUpdates;
  eq->SetDevice("A1", "");
  EXPECT_EQ(eq->m_pCurrentDevice, nullptr);
  EXPECT_EQ(services.eqStatusUpdates, updates + 1);
}

TEST_F(DeviceHostTest, TitleText) {
  EXPECT_EQ(eq->GetTitleText(), " [No Quentro EQ Device] ");
  Add(a, {"COM1", {Channel(255, "A1")}});
  struct Case {
    const char* program;
    WORD modified;
    HRESULT detected;
    int inverted;
    const char* text;
  } cases[] = {
      {"Club", 0, S_OK, 0, " Club"},
      {"Club", 1, S_OK, 1, "[INV] Club*"},
      {"Club", 0, -1, 0, " [No Device Found] Club"},
      {"A program name of 31 characters", 1, S_OK, 0, " A program name of 31 charac...*"},
      {"Exactly thirty characters here", 0, S_OK, 0, " Exactly thirty characters here"},
      // A letter across the 27th byte is left out whole.
      {"A program named 26 letters\xC3\xA9 and more", 0, S_OK, 0, " A program named 26 letters..."},
  };
  for (const Case& c : cases) {
    a.programName = c.program;
    a.modified = c.modified;
    a.detected = c.detected;
    services.eqCurveMode = c.inverted;
    EXPECT_EQ(eq->GetTitleText(), c.text) << c.program;
  }
}

TEST_F(DeviceHostTest, ProgramChangesOutOfRangeNeverLeave) {
  Add(a, {"COM1", {Channel(255, "A1")}});
  services.eqMode = TRUE;
  // No MIDI output: nothing is sent, the plug-in still reads its program.
  a.calls.clear();
  EXPECT_EQ(eq->SendProgramChange(0, 1), 0);
  EXPECT_EQ(a.calls, std::vector<std::string>{"RequestProgram"});
  // Out of range: refused before anything else happens.
  a.calls.clear();
  const int refused[][2] = {{0, 0}, {0, 129}, {-1, 5}, {16, 5}};
  for (const auto& numbers : refused) EXPECT_EQ(eq->SendProgramChange(numbers[0], numbers[1]), 0);
  EXPECT_TRUE(a.calls.empty());
}

TEST_F(DeviceHostTest, ARecallWhileBusyWaitsForTheTickToSwitchDevices) {
  Add(a, {"COM1", {Channel(255, "A1")}});
  Add(b, {"COM2", {Channel(255, "B1")}});
  eq->SetDevice("A1", "");
  services.receivePc = TRUE;
  services.onRecall = [this](int) { eq->SetDevice("B1", ""); };
  a.calls.clear();
  // A plug-in dialog holds the busy flag: the preset is recalled, the device stays open.
  services.busy = 1;
  eq->ProcessShort(0xCC, 3, 0);
  EXPECT_EQ(services.recalled, std::vector<int>{3});
  EXPECT_TRUE(a.calls.empty());
  EXPECT_TRUE(a.shortMessages.empty());  // nor does the busy plug-in get the message
  EXPECT_TRUE(eq->HasPendingSwitch());
  EXPECT_EQ(eq->m_pCurrentType, TypeOf(a));
  // Once the flag is clear the next tick switches.
  services.busy = 0;
  eq->TickDevice(100);
  EXPECT_FALSE(eq->HasPendingSwitch());
  EXPECT_EQ(eq->m_pCurrentType, TypeOf(b));
  EXPECT_EQ(a.calls.front(), "CancelRequests");
  // Not busy: the recall switches at once, and the new plug-in sees the message after it.
  services.onRecall = [this](int) { eq->SetDevice("A1", ""); };
  eq->ProcessShort(0xCC, 4, 0);
  EXPECT_EQ(eq->m_pCurrentType, TypeOf(a));
  EXPECT_EQ(a.shortMessages, std::vector<std::string>{"CC 04 00"});
}

// Closing and opening again around a change of the device options: the panel of the device closed stays
// up through it and goes afterwards only when external-device mode is not back on with that type; an
// ordinary closing hides it at once.
TEST_F(DeviceHostTest, AHeldClosingLeavesThePanelUpWhileTheModeComesBackOnThatType) {
  Add(a, {"COM1", {Channel(255, "A1")}});
  Add(b, {"COM2", {Channel(255, "B1")}});
  struct Case {
    const char* reopened;  // the name opened again ("Gone": no record has it)
    BOOL modeAfter;
    bool hidden;
  } cases[] = {
      {"A1", TRUE, false},
      {"A1", FALSE, true},
      {"B1", TRUE, true},
      {"Gone", TRUE, true},
  };
  for (const Case& c : cases) {
    eq->SetDevice("A1", "");
    a.calls.clear();
    eq->HoldPanel();
    eq->Close();
    eq->Open(c.reopened, "");
    EXPECT_EQ(std::count(a.calls.begin(), a.calls.end(), "ShowPanel 0"), 0) << c.reopened;
    services.eqMode = c.modeAfter;
    eq->ReleasePanel();
    EXPECT_EQ(std::count(a.calls.begin(), a.calls.end(), "ShowPanel 0"), c.hidden ? 1 : 0)
        << c.reopened << " mode " << c.modeAfter;
  }
  // Released, the next closing is an ordinary one again.
  eq->SetDevice("A1", "");
  services.eqMode = TRUE;
  a.calls.clear();
  eq->Close();
  EXPECT_EQ(a.calls, (std::vector<std::string>{"Close", "ShowPanel 0"}));
}
