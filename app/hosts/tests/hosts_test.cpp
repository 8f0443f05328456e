// The three plug-in hosts: discovery through COM, their lists and storage,
// and the callback interfaces the plug-ins call.
#include "CSwitchHost.h"
#include "CTqeqHost.h"
#include "CWizards.h"
#include "fake_plugins.h"
#include "fake_services.h"

#include <gtest/gtest.h>
#include <tqlog.h>

#include <algorithm>

namespace {
// Class ids of the fake plug-ins (registered only in this process).
constexpr CLSID kDeviceA = {0x7A11D001, 0x0001, 0x0001, {1, 2, 3, 4, 5, 6, 7, 1}};
constexpr CLSID kDeviceB = {0x7A11D001, 0x0001, 0x0001, {1, 2, 3, 4, 5, 6, 7, 2}};
constexpr CLSID kSwitcher = {0x7A11D001, 0x0001, 0x0001, {1, 2, 3, 4, 5, 6, 7, 3}};
constexpr CLSID kWizardA = {0x7A11D001, 0x0001, 0x0001, {1, 2, 3, 4, 5, 6, 7, 4}};
constexpr CLSID kWizardB = {0x7A11D001, 0x0001, 0x0001, {1, 2, 3, 4, 5, 6, 7, 5}};
constexpr CLSID kWizardC = {0x7A11D001, 0x0001, 0x0001, {1, 2, 3, 4, 5, 6, 7, 6}};
constexpr CLSID kUnregistered = {0x7A11D001, 0x0001, 0x0001, {1, 2, 3, 4, 5, 6, 7, 9}};

std::string Description(const CLSID& clsid, const char* file) {
  return "; test plug-in\nclsid " + W32GuidToText(clsid) + "\nfile " + file + "\n";
}

class HostsTest : public ::testing::Test {
protected:
  void SetUp() override { CoInitialize(nullptr); }
  void TearDown() override { CoUninitialize(); }
  FakeServices services;
};
}  // namespace

TEST_F(HostsTest, NoFoldersMeanNoPluginsAndNoMessages) {
  CTqeqHost eq(services);
  CSwitchHost switches(services);
  CWizards wizards(services);
  EXPECT_EQ(eq.Init(), 1);
  EXPECT_EQ(switches.Init(), 1);
  EXPECT_EQ(wizards.Init(), 1);
  EXPECT_TRUE(eq.m_types.empty());
  EXPECT_TRUE(switches.m_types.empty());
  EXPECT_EQ(wizards.RunWizard("Anything"), -1);
  EXPECT_EQ(services.wizardMenus, 0);  // an empty tree builds no menu
  EXPECT_TRUE(services.messages.empty());
  EXPECT_EQ(eq.IsDeviceSelected(), 1);
  EXPECT_EQ(switches.IsReady(), 1);
  EXPECT_EQ(wizards.IsReady(), 0);  // the tree has been read, empty as it is
}

TEST_F(HostsTest, DeviceDiscoveryCreatesUsablePluginsAndReportsTheRest) {
  FakeBehaviour a, b, refusing;
  a.maxMessageSize = 4096;
  b.maxMessageSize = 512;
  refusing.initResult = -1;
  const CLSID kRefusing = {0x7A11D001, 0x0001, 0x0001, {1, 2, 3, 4, 5, 6, 7, 7}};
  FakeClass ca(kDeviceA, FakeClass::kDevice, a), cb(kDeviceB, FakeClass::kDevice, b),
      cr(kRefusing, FakeClass::kDevice, refusing);
  services.WriteFile("Devices/a.tdv", Description(kDeviceA, "eqlinka.dll") + "reg\n");
  services.WriteFile("Devices/b.tdv", Description(kDeviceB, "eqlinkb.dll"));
  services.WriteFile("Devices/comments.tdv", "; nothing here\n");
  services.WriteFile("Devices/missing.tdv", Description(kUnregistered, "eqlink99.dll"));
  services.WriteFile("Devices/refusing.tdv", Description(kRefusing, "eqlinkr.dll"));
  services.WriteFile("Devices/other.txt", Description(kDeviceB, "ignored.dll"));

  std::vector<std::string> logged;
  tqlogSetSink(
      [](void* lines, uint32_t, const char* text, size_t length) {
        static_cast<std::vector<std::string>*>(lines)->emplace_back(text, length);
      },
      &logged);
  _initLogging(nullptr, 0, 1, 0);
  CTqeqHost eq(services);
  eq.Init();
  _initLogging(nullptr, 0, 0, 0);
  tqlogSetSink(nullptr, nullptr);
  EXPECT_EQ(eq.m_types.size(), 2u);
  EXPECT_EQ(a.created, 1);
  EXPECT_EQ(b.created, 1);
  EXPECT_EQ(eq.m_midiBufferSize, 4096u);
  // Registration goes first, with the library beside the description.
  ASSERT_EQ(services.registered.size(), 1u);
  EXPECT_NE(services.registered[0].find("Devices\\eqlinka.dll"), std::string::npos);
  // The not-compatible message names the library, not the description, as
  // the file that was looked for on this system; it goes to the log as well
  // (a run without a display shows no box).
  const std::string devices = std::string(services.ProgramFolder()) + "Devices/";
  std::vector<std::string> expected = {
      "The external device file \"" + devices + "eqlink99.so\" is not compatible with this version of VEL Quentro",
      "The external device file \"" + devices + "eqlinkr.so\" is not compatible with this version of VEL Quentro"};
  std::sort(services.messages.begin(), services.messages.end());
  EXPECT_EQ(services.messages, expected);
  for (const std::string& message : expected)
    EXPECT_NE(std::find(logged.begin(), logged.end(), "CTqeqHost::Init: " + message + "\n"), logged.end()) << message;
  EXPECT_EQ(refusing.liveReferences, 0);  // the refusing object was released

  eq.Term();
  EXPECT_EQ(a.liveReferences, 0);  // every interface released exactly once
  EXPECT_EQ(b.liveReferences, 0);
}

TEST_F(HostsTest, SmallMessageSizesLeaveTheBufferAt256) {
  FakeBehaviour a;
  a.maxMessageSize = 100;
  FakeClass ca(kDeviceA, FakeClass::kDevice, a);
  services.WriteFile("Devices/a.tdv", Description(kDeviceA, "a.dll"));
  CTqeqHost eq(services);
  eq.Init();
  EXPECT_EQ(eq.m_midiBufferSize, 256u);
  eq.Term();
}

TEST_F(HostsTest, StoredDevicesOfMissingTypesAreDroppedAndForgottenAtSave) {
  FakeBehaviour a;
  a.name = "Fake EQ";
  FakeClass ca(kDeviceA, FakeClass::kDevice, a);
  services.WriteFile("Devices/a.tdv", Description(kDeviceA, "a.dll"));
  CConfig& config = services.config;
  config.SetCfgStr("ExternalDevices\\Gone", "type", "Uninstalled EQ");
  config.SetCfgInt("ExternalDevices\\Gone\\MinorDevices\\Gone", "device", 255);
  config.SetCfgStr("ExternalDevices\\Main", "type", "Fake EQ");
  config.SetCfgStr("ExternalDevices\\Main", "cfg", "MIDI 1, Mono");
  config.SetCfgInt("ExternalDevices\\Main\\MinorDevices\\Main", "device", 255);
  config.SetCfgInt("ExternalDevices\\Main\\MinorDevices\\AVeryLongChannelNameOf25", "device", 0);
  config.SetCfgInt("ExternalDevices\\Main\\MinorDevices\\AVeryLongChannelNameOf25", "flags", 1);
  config.SetCfgStr("ExternalDevices\\NoChannels", "type", "Fake EQ");
  config.SetCfgStr("DeviceBar", "label3", "Amp");

  CTqeqHost eq(services);
  eq.Init();
  services.storedDevice = "Not there";
  eq.LoadCfg();
  ASSERT_EQ(eq.m_devices.size(), 1u);  // only "Main" is left
  ExternalDevice* main = &eq.m_devices.front();
  EXPECT_STREQ(main->GetName(), "Main");
  EXPECT_EQ(main->config, "MIDI 1, Mono");
  ASSERT_EQ(main->count, 2);
  bool cut = false;
  for (int i = 0; i < main->count; ++i) cut |= std::strcmp(main->entries[i].name, "AVeryLongChannelNam") == 0;
  EXPECT_TRUE(cut);  // sub-key names load as their first 19 characters
  EXPECT_EQ(eq.m_pCurrentDevice, main);  // the stored device is absent: the head becomes current
  EXPECT_EQ(services.buttons[3].label, "Amp");
  EXPECT_EQ(services.validations, 1);

  // Stored again in the layout of numbered keys, the names as values.
  eq.Term();
  EXPECT_FALSE(config.KeyExists("ExternalDevices\\Gone"));
  EXPECT_FALSE(config.KeyExists("ExternalDevices\\Main"));
  EXPECT_FALSE(config.KeyExists("ExternalDevices\\NoChannels"));
  char text[64];
  config.GetCfgStr("ExternalDevices\\Device0", "type", "", text, sizeof text);
  EXPECT_STREQ(text, "Fake EQ");
  config.GetCfgStr("ExternalDevices\\Device0\\MinorDevices\\Channel1", "name", "", text, sizeof text);
  EXPECT_STREQ(text, main->entries[1].name);
  EXPECT_EQ(a.liveReferences, 0);
}

TEST_F(HostsTest, TermWithoutALoadedConfigurationStoresNothing) {
  CConfig& config = services.config;
  config.SetCfgStr("ExternalDevices\\Kept", "type", "Some EQ");
  config.SetCfgStr("Switchers\\Kept", "type", "Some switcher");
  {
    CTqeqHost eq(services);
    CSwitchHost switches(services);
    eq.Init();
    switches.Init();
    eq.Term();  // a start-up that failed before loading the configuration
    switches.Term();
  }
  EXPECT_TRUE(config.KeyExists("ExternalDevices\\Kept"));
  EXPECT_TRUE(config.KeyExists("Switchers\\Kept"));
  EXPECT_FALSE(config.KeyExists("DeviceBar"));
}

TEST_F(HostsTest, DeviceHostCallbacks) {
  CTqeqHost eq(services);
  IEqHost* host = eq.HostFace();
  // Counting only: Release never destroys the host.
  EXPECT_EQ(host->Release(), static_cast<ULONG>(-1));
  EXPECT_EQ(host->AddRef(), 0u);
  void* face = nullptr;
  EXPECT_EQ(eq.Host2Face()->QueryInterface(IID_IEqHost, &face), S_OK);
  EXPECT_EQ(face, static_cast<void*>(host));
  EXPECT_EQ(host->QueryInterface(IID_IEqDevice, &face), E_NOINTERFACE);
  // Busy flag round trip.
  short previous = 7;
  EXPECT_EQ(host->SetBusy(1, &previous), 0);
  EXPECT_EQ(previous, 0);
  EXPECT_EQ(services.busy, 1);
  host->SetBusy(previous, nullptr);
  EXPECT_EQ(services.busy, 0);
  // Names: "<Don't Change>" is never free; case matters.
  EXPECT_EQ(host->IsMinorNameInUse("<Don't Change>", 0), -1);
  EXPECT_EQ(eq.Host2Face()->IsDeviceNameInUse("<Don't Change>", 0), -1);
  EXPECT_EQ(host->IsMinorNameInUse("Left", 0), 0);
  // No MIDI out and no current device: sends and cookie calls are refused.
  EXPECT_EQ(host->SendShortMessage(0x1234, 2, 0xC0, 5, 0), 1);
  EXPECT_EQ(host->SendLongMessage(0x1234, nullptr), 1);
  EXPECT_EQ(host->UpdateEqStatus(0x1234, 1), 1);
  EXPECT_EQ(host->ConfigureDevice(0x1234), -1);
  WORD count = 9;
  EXPECT_EQ(host->GetMinorDevices(0x1234, &count, nullptr), -1);
  EXPECT_EQ(count, 9);
  // Without a main window there is no accelerator table to swap.
  EXPECT_EQ(host->UseAccelTable(1), -1);
  EXPECT_EQ(host->RestoreAccelTable(), -1);
  // The EQ-curve mode goes to the application.
  host->SetEqCurveMode(1);
  short mode = 0;
  host->GetEqCurveMode(&mode);
  EXPECT_EQ(mode, 1);
}

TEST_F(HostsTest, ProgramChangeRecallsAPresetOnTheConfiguredChannel) {
  CTqeqHost eq(services);
  services.receivePc = TRUE;
  eq.ProcessShort(0xCC, 5, 0);   // channel 12, program 5: preset index 5
  eq.ProcessShort(0xCB, 6, 0);   // another channel
  eq.ProcessShort(0xCC, 100, 0); // no preset 100
  eq.ProcessShort(0x9C, 5, 0);   // not a program change
  EXPECT_EQ(services.recalled, std::vector<int>{5});
  services.receivePc = FALSE;
  eq.ProcessShort(0xCC, 7, 0);
  EXPECT_EQ(services.recalled.size(), 1u);
  // A system-exclusive header that is not one of the host's buffers is refused.
  MIDIHDR foreign{};
  EXPECT_EQ(eq.ProcessExclusive(&foreign), 0);
}

TEST_F(HostsTest, SwitcherHost) {
  FakeBehaviour s;
  s.name = "Matrix";
  FakeClass cs(kSwitcher, FakeClass::kSwitcher, s);
  services.WriteFile("Switchers/m.tsw", Description(kSwitcher, "sw.dll"));
  services.WriteFile("Switchers/x.tsw", Description(kUnregistered, "sw99.dll"));
  services.config.SetCfgStr("Switchers\\S1", "type", "Matrix");
  services.config.SetCfgStr("Switchers\\S1", "Name", "S1");
  services.config.SetCfgStr("Switchers\\S2", "type", "Gone");

  CSwitchHost switches(services);
  switches.Init();
  EXPECT_EQ(switches.IsReady(), 0);
  EXPECT_EQ(services.messages,
            std::vector<std::string>{"The switcher file \"" + std::string(services.ProgramFolder()) +
                                     "Switchers/sw99.so\" is not compatible with this version of VEL Quentro"});
  switches.LoadCfg();
  ASSERT_NE(switches.FindSwitcher("S1"), nullptr);
  EXPECT_EQ(switches.FindSwitcher("S2"), nullptr);
  EXPECT_EQ(switches.FindSwitcher("s1"), nullptr);
  EXPECT_EQ(switches.IsSwitcherNameInUse("S1", 0), -1);
  EXPECT_EQ(switches.IsSwitcherNameInUse("S1", reinterpret_cast<SwitcherHandle>(switches.FindSwitcher("S1"))), 0);
  EXPECT_EQ(switches.IsSwitcherNameInUse("a<b", 0), -1);
  EXPECT_EQ(switches.IsSwitcherNameInUse("<Don't Change>", 0), -1);
  EXPECT_EQ(switches.IsSwitcherNameInUse("Free", 0), 0);
  EXPECT_EQ(switches.ConfigureSwitcher(0x1234), -1);  // not one of the host's records
  EXPECT_EQ(switches.Open(), 1);
  EXPECT_EQ(services.switcherMenus, 1);
  switches.Term();
  EXPECT_EQ(s.liveReferences, 0);
  EXPECT_FALSE(services.config.KeyExists("Switchers\\S2"));
}

TEST_F(HostsTest, WizardTreeIsSortedNumberedAndStartedByName) {
  FakeBehaviour a, b, c, old;
  a.name = "Alpha";
  b.name = "beta wizard (BETA)";
  c.name = "charlie";
  old.version = "5.2.0.0";
  const CLSID kOld = {0x7A11D001, 0x0001, 0x0001, {1, 2, 3, 4, 5, 6, 7, 8}};
  FakeClass ca(kWizardA, FakeClass::kWizard, a), cb(kWizardB, FakeClass::kWizard, b),
      cc(kWizardC, FakeClass::kWizard, c), co(kOld, FakeClass::kWizard, old);
  services.WriteFile("Wizards/c.twz", Description(kWizardC, "c.dll"));
  services.WriteFile("Wizards/a.twz", Description(kWizardA, "a.dll"));
  services.WriteFile("Wizards/Group/b.twz", Description(kWizardB, "b.dll"));
  services.WriteFile("Wizards/old.twz", Description(kOld, "old.dll"));
  services.WriteFile("Wizards/capital.TWZ", Description(kWizardA, "never.dll"));

  CWizards wizards(services);
  wizards.Init();
  EXPECT_EQ(a.created, 1);  // the capital extension is not read
  EXPECT_EQ(services.messages,
            std::vector<std::string>{"The wizard \"" + std::string(services.ProgramFolder()) +
                                     "Wizards/old.so\" is not compatible with this version.\n(5.2.0.0 != 5.3.0.0)"});
  EXPECT_EQ(old.liveReferences, 0);
  EXPECT_EQ(services.wizardMenus, 1);
  ASSERT_NE(wizards.m_pRoot, nullptr);
  ASSERT_EQ(wizards.m_pRoot->children.size(), 1u);
  WizardFolder& group = wizards.m_pRoot->children.front();
  EXPECT_EQ(group.name, "Group");
  ASSERT_EQ(wizards.m_pRoot->wizards.size(), 2u);
  WizardNode& alpha = wizards.m_pRoot->wizards.front();
  EXPECT_EQ(alpha.name, "Alpha");
  EXPECT_EQ(wizards.m_pRoot->wizards.back().name, "charlie");
  // Three accepted wizards numbered 0 to 2 whatever their folders.
  int numbers = 0;
  for (const WizardNode& n : wizards.m_pRoot->wizards) numbers |= 1 << n.number;
  numbers |= 1 << group.wizards.front().number;
  EXPECT_EQ(numbers, 0b111);

  // By name: " (beta)" in any case is cut before the comparison.
  EXPECT_EQ(wizards.RunWizard("beta wizard"), 0);
  EXPECT_EQ(b.starts, 1);
  EXPECT_EQ(wizards.m_pRunning, &group.wizards.front());
  EXPECT_EQ(wizards.WizardEnded(), 0);
  EXPECT_EQ(wizards.m_pRunning, nullptr);
  EXPECT_EQ(wizards.RunWizard("nobody"), -1);
  c.startResult = -1;
  EXPECT_EQ(wizards.RunWizard("charlie"), -1);
  // From the menu by number; a number no wizard has starts nothing.
  wizards.OnWizardCommand(alpha.number);
  EXPECT_EQ(a.starts, 1);
  EXPECT_EQ(wizards.m_pRunning, &alpha);
  wizards.OnWizardCommand(150);
  EXPECT_EQ(wizards.m_pRunning, &alpha);

  wizards.Term();
  EXPECT_EQ(a.liveReferences + b.liveReferences + c.liveReferences, 0);
  EXPECT_EQ(wizards.NotifyRunning(250), -1);
}

TEST_F(HostsTest, OneWizardRunsAtATime) {
  FakeBehaviour a, b;
  a.name = "Alpha";
  b.name = "Bravo";
  FakeClass ca(kWizardA, FakeClass::kWizard, a), cb(kWizardB, FakeClass::kWizard, b);
  services.WriteFile("Wizards/a.twz", Description(kWizardA, "a.dll"));
  services.WriteFile("Wizards/b.twz", Description(kWizardB, "b.dll"));
  CWizards wizards(services);
  wizards.Init();
  ASSERT_EQ(wizards.m_pRoot->wizards.size(), 2u);
  WizardNode& alpha = wizards.m_pRoot->wizards.front();
  WizardNode& bravo = wizards.m_pRoot->wizards.back();

  // Another wizard chosen while one runs is not started: the user is told, and the host follows the first.
  wizards.OnWizardCommand(alpha.number);
  wizards.OnWizardCommand(bravo.number);
  EXPECT_EQ(b.starts, 0);
  EXPECT_EQ(wizards.m_pRunning, &alpha);
  EXPECT_EQ(services.messages, std::vector<std::string>{
                                   "The wizard \"Alpha\" is running. Finish it or cancel it before starting another."});
  wizards.WizardEnded();
  wizards.OnWizardCommand(bravo.number);
  EXPECT_EQ(b.starts, 1);
  EXPECT_EQ(wizards.m_pRunning, &bravo);
  wizards.WizardEnded();

  // A wizard that ends within its start (nothing to show) is not taken as running.
  a.endsAtStart = true;
  wizards.OnWizardCommand(alpha.number);
  EXPECT_EQ(wizards.m_pRunning, nullptr);
  EXPECT_EQ(wizards.RunWizard("Alpha"), 0);
  EXPECT_EQ(wizards.m_pRunning, nullptr);
  wizards.OnWizardCommand(bravo.number);
  EXPECT_EQ(wizards.m_pRunning, &bravo);
  EXPECT_EQ(services.messages.size(), 1u);
  wizards.Term();
}
