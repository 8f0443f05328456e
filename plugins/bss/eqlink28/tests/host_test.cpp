// The eqlink28 and eqlink29 libraries as the program drives them: found by
// the device host in its Devices folder, created through their COM
// registration, opened as the configured device, talking through the host's
// MIDI ports to a simulated 280 processor on a virtual MIDI port, ticked by
// the host's timer on the manual clock.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <katesting/plugin_host_test.h>
#include <kaunits/jbl_unit.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();
constexpr unsigned kPort = 1;

// The main frame's part of the pump: MIDI input from the host's port to the host.
class PumpingServices : public FakeServices {
public:
  CTqeqHost* eq = nullptr;
  int pumps = 0;
  void PumpMainWindow(UINT, UINT) override {
    ++pumps;
    W32ClockAdvance(10);
    for (const MSG& m : katesting::TakeMessages(mainWindow, MM_MIM_LONGDATA, MM_MIM_LONGDATA))
      if (eq) eq->ProcessExclusive(reinterpret_cast<MIDIHDR*>(m.lParam));
  }
};

struct Build {
  const char* file;
  const char* path;
  const char* type;
  const char* clsid;
};
const Build kJbl = {"eqlink28", EQLINK28_PATH, "JBL eqlink28", "{690C1081-8765-11d1-B2E4-444553540000}"};
const Build kFds = {"eqlink29", EQLINK29_PATH, "BSS FDS-388", "{690C1080-8765-11d1-B2E4-444553540000}"};

class JblHost : public katesting::PluginHostTest<PumpingServices> {
protected:
  void Start(const Build& build, const char* rack = "Rack") {
    ASSERT_TRUE(kHeadless);
    services.midiPort = kPort;
    ASSERT_TRUE(katesting::InstallPlugin(services.ProgramFolder(), build.path, build.file, build.clsid));
    katesting::ConfigureDevice(services.Config(), build.type, "MIDI 1",
                               {{rack, 255, 0}, {"Left A", 0, 1}, {"Left B", 1, 1}});
    unit.Edit() = kaunits::JblUnit::MakeProgram("MAIN", 120);
    unit.Memory(3) = kaunits::JblUnit::MakeProgram("SPEECH", 100);
    StartHost();
  }
  void HostMade() override { services.eq = eq.get(); }
  std::vector<EqFilterHandle> List(HRESULT (IEqDevice::*query)(EqFilterHandle**, DWORD*)) {
    EqFilterHandle* handles = nullptr;
    DWORD count = 0;
    (Device()->*query)(&handles, &count);
    return std::vector<EqFilterHandle>(handles, handles + count);
  }
  using Nrpn = kaunits::JblUnit::Nrpn;

  kaunits::JblUnit unit;
  kaunits::JblMidiUnit wire{unit, kPort};
};

TEST_F(JblHost, DetectsReadsEditsRecallsAndLosesTheUnit) {
  Start(kJbl);
  ASSERT_EQ(eq->Open("Rack", "Left A"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; },
                       20000, 1000));
  EXPECT_NE(std::string(eq->GetTitleText()).find("MAIN"), std::string::npos) << eq->GetTitleText();

  // Filters and edges of output A, and its Right partner while linked.
  EXPECT_EQ(List(&IEqDevice::GetFilters), (std::vector<EqFilterHandle>{0, 1}));
  EXPECT_EQ(List(&IEqDevice::GetLinkedFilters), (std::vector<EqFilterHandle>{8, 9}));
  EXPECT_EQ(List(&IEqDevice::GetEdges), (std::vector<EqFilterHandle>{16, 17}));
  EXPECT_EQ(List(&IEqDevice::GetLinkedEdges), (std::vector<EqFilterHandle>{24, 25}));
  float hz = 0, bw = 0;
  ASSERT_EQ(device->GetFreq(&hz, 0), S_OK);
  EXPECT_FLOAT_EQ(hz, 1000.0f);
  ASSERT_EQ(device->GetBandwidth(&bw, 17), S_OK);
  EXPECT_FLOAT_EQ(bw, -1237.0f);

  // Edits go out as NRPN writes, Left then Right.
  unit.ClearReceived();
  ASSERT_EQ(device->SetGain(0, -6.0f), S_OK);
  ASSERT_EQ(device->StepFreq(17, 1), S_OK);
  ASSERT_EQ(device->SetBandwidth(1, 1.0f), S_OK);
  EXPECT_EQ(unit.Nrpns(), (std::vector<Nrpn>{{128, 18, 0}, {384, 18, 0}, {148, 1, 53}, {404, 1, 53},
                                              {121, 19, 0}, {377, 19, 0}}));
  for (const auto& m : unit.Received()) EXPECT_EQ(m[0], 0xB0);
  EXPECT_EQ(device->SetGain(16, 0.0f), -1);  // edges have no gain
  EXPECT_EQ(device->StepFreq(32, 1), -1);    // not a handle

  // The poll after the edits re-reads the program; the unit took the edits.
  EXPECT_TRUE(RunUntil([&] { return unit.Edit()[162 + 24] == 18 && unit.Edit()[52 + 55] == 181; }, 20000, 4000));
  EXPECT_EQ(unit.Edit()[162 + 24], 18);
  EXPECT_EQ(unit.Edit()[52 + 55], 181);
  float gain = 0;
  device->GetGain(&gain, 8);
  EXPECT_FLOAT_EQ(gain, -6.0f);

  // A program change from the host's preset recall; the poll reads the new program.
  unit.ClearReceived();
  ASSERT_EQ(eq->SendProgramChange(0, 3), 1);
  EXPECT_EQ(unit.Received().at(0), (std::vector<uint8_t>{0xC0, 0x02}));
  EXPECT_TRUE(RunUntil([&] { return std::string(eq->GetTitleText()).find("SPEECH") != std::string::npos; }, 20000, 4000));
  EXPECT_NE(std::string(eq->GetTitleText()).find("SPEECH"), std::string::npos) << eq->GetTitleText();

  // Corrupt dumps are dropped: the model stays and the unit stays detected.
  unit.Edit() = kaunits::JblUnit::MakeProgram("BROKEN", 90);
  unit.SetBadChecksum(true);
  Run(8000);
  EXPECT_EQ(device->IsDetected(), S_OK);
  device->GetFreq(&hz, 0);
  EXPECT_FLOAT_EQ(hz, 500.0f);
  unit.SetBadChecksum(false);

  // Silent: lost after three missed polls (some 12 s, as the other devices), found again when it answers.
  unit.SetSilent(true);
  const int before = unit.IdRequests();
  Run(4000);
  EXPECT_EQ(device->IsDetected(), S_OK);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == -1 && device->IsProgramPending() == S_OK; }, 20000));
  EXPECT_EQ(unit.IdRequests() - before, 3);
  unit.SetSilent(false);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; },
                       20000, 5000));
  EXPECT_NE(std::string(eq->GetTitleText()).find("BROKEN"), std::string::npos) << eq->GetTitleText();
  eq->Close();
}

TEST_F(JblHost, TheFdsBuildTakesAnotherNameAndAcceptsBothUnitTypes) {
  unit.SetType('P');
  Start(kFds);
  ASSERT_EQ(eq->Open("Rack", "Left B"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK; }, 20000, 1000));
  EXPECT_EQ(device->IsDetected(), S_OK);
  char name[32] = "";
  device->GetShortName(name, sizeof name);
  EXPECT_STREQ(name, "FDS-388");
  EXPECT_EQ(List(&IEqDevice::GetFilters), (std::vector<EqFilterHandle>{2, 3}));
  void* device2 = nullptr;
  EXPECT_EQ(device->QueryInterface(IID_IEqDevice2, &device2), E_NOINTERFACE);
  eq->Close();
}

TEST_F(JblHost, ConfigurationShowsTheDeviceRefusesBadNamesAndHandsTheHostTheNewSettings) {
  Start(kJbl);
  ASSERT_EQ(eq->Open("Rack", "Left A"), 1);
  Run(1000);
  katesting::ModalHandlers modals;
  katesting::MessageBoxes boxes;
  modals.on(354, [&](HWND dialog) {
    EXPECT_EQ(katesting::WindowText(dialog), "JBL eqlink28 Configuration");
    EXPECT_EQ(katesting::ItemText(dialog, 1019), "Rack");
    EXPECT_EQ(katesting::ItemText(dialog, 1002), "1");
    EXPECT_EQ(katesting::ItemText(dialog, 1005), "Left A");
    EXPECT_EQ(katesting::ItemText(dialog, 1006), "Left B");
    EXPECT_EQ(katesting::ItemText(dialog, 1009), "");
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1011), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1020), BST_UNCHECKED);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 1093)));  // not opened from the panel

    katesting::SetItemText(dialog, 1002, "17");
    katesting::PressButton(dialog, IDOK);
    EXPECT_EQ(boxes.count(), 1);  // the field's own range message
    katesting::SetItemText(dialog, 1002, "2");
    CheckDlgButton(dialog, 1011, BST_UNCHECKED);
    CheckDlgButton(dialog, 1012, BST_UNCHECKED);
    katesting::PressButton(dialog, IDOK);
    CheckDlgButton(dialog, 1011, BST_CHECKED);
    CheckDlgButton(dialog, 1030, BST_CHECKED);  // Right D has no name
    katesting::PressButton(dialog, IDOK);
    CheckDlgButton(dialog, 1030, BST_UNCHECKED);
    katesting::SetItemText(dialog, 1009, "Left B");
    katesting::PressButton(dialog, IDOK);
    katesting::SetItemText(dialog, 1019, "");
    katesting::PressButton(dialog, IDOK);
    katesting::SetItemText(dialog, 1019, "Rack");
    katesting::SetItemText(dialog, 1009, "Right A");
    CheckDlgButton(dialog, 1020, BST_CHECKED);
    katesting::PressButton(dialog, IDOK);
  });
  ExternalDevice* record = eq->m_pCurrentDevice;
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->Configure(*eq), 1);
  EXPECT_EQ(services.messages,
            (std::vector<std::string>{"You must show at least one name in the drop-down list.",
                                      "All selected logical devices must have names.",
                                      "All channel names must be unique.",
                                      "Please specify a primary device name.  This name will be used to identify the "
                                      "device in the \"External Device Information\" dialog.  You may choose not to "
                                      "display this name in the external device drop-down list"}));
  EXPECT_EQ(std::string(record->config), "MIDI 2");
  ASSERT_EQ(record->count, 4);
  EXPECT_EQ(std::string(record->entries[0].name), "Rack");
  EXPECT_EQ(record->entries[0].id, 255);
  EXPECT_EQ(std::string(record->entries[3].name), "Right A");
  EXPECT_EQ(record->entries[3].id, 4);
  EXPECT_EQ(record->entries[3].flags & kMinorDeviceActive, kMinorDeviceActive);
  // The host reconnected the device on the new channel: the unit on channel 1 no longer answers it.
  char text[16] = "";
  ASSERT_EQ(Device()->GetPortDescription(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "MIDI 2");

  // Cancel changes nothing.
  modals.on(354, [](HWND dialog) { katesting::PressButton(dialog, IDCANCEL); });
  EXPECT_EQ(record->Configure(*eq), 0);
  EXPECT_EQ(std::string(record->config), "MIDI 2");
}

TEST_F(JblHost, ConfigurationOfANamelessDeviceProposesTheDefaults) {
  Start(kFds);
  ASSERT_EQ(eq->Open("Rack", "Left A"), 1);
  ExternalDevice* record = eq->m_pCurrentDevice;
  ASSERT_NE(record, nullptr);
  record->entries[0].name[0] = '\0';
  katesting::ModalHandlers modals;
  std::vector<std::string> names;
  std::vector<int> shown;
  modals.on(354, [&](HWND dialog) {
    for (int id : {1019, 1005, 1006, 1007, 1008, 1009, 1010, 1026, 1031}) names.push_back(katesting::ItemText(dialog, id));
    for (int id : {1011, 1012, 1013, 1014, 1020, 1022, 1025, 1030}) shown.push_back(IsDlgButtonChecked(dialog, id));
    katesting::PressButton(dialog, IDOK);
  });
  ASSERT_EQ(record->Configure(*eq), 1);
  EXPECT_EQ(names, (std::vector<std::string>{"fds1", "A L", "B L", "C L", "D L", "A R", "B R", "C R", "D R"}));
  EXPECT_EQ(shown, (std::vector<int>{1, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(record->count, 9);
}

// A second device of the type counts its default name from the two devices of the type and passes
// the taken one over without a word.
TEST_F(JblHost, ASecondDeviceIsOfferedTheNextFreeNameWithoutAMessage) {
  Start(kJbl, "xeq2");
  ASSERT_EQ(eq->Open("xeq2", "Left A"), 1);
  katesting::ModalHandlers modals;
  std::string name;
  modals.on(354, [&](HWND dialog) {
    name = katesting::ItemText(dialog, 1019);
    katesting::PressButton(dialog, IDOK);
  });
  ExternalDevice* added = eq->AddDevice(eq->m_pCurrentType);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(name, "xeq3");
  EXPECT_EQ(services.messages, std::vector<std::string>{});
}

TEST_F(JblHost, AboutNamesTheBuildAndTheUnitItFound) {
  unit.SetType('P');
  Start(kFds);
  katesting::ModalHandlers modals;
  std::vector<std::string> seen;
  modals.on(355, [&](HWND dialog) {
    seen = {katesting::WindowText(dialog), katesting::ItemText(dialog, 1004), katesting::ItemText(dialog, 1005),
            katesting::ItemText(dialog, 4419)};
    katesting::PressButton(dialog, IDOK);
  });
  ASSERT_EQ(eq->m_types.front().device->About(), S_OK);  // not opened: no unit
  EXPECT_EQ(seen, (std::vector<std::string>{"About VEL Tessra DLL For BSS FDS-388", "DLL Version 4.0.11",
                                            "< No FDS-388 Detected >", "BSSLOGO"}));
  ASSERT_EQ(eq->Open("Rack", "Left A"), 1);
  ASSERT_NE(Device(), nullptr);
  EXPECT_TRUE(RunUntil([&] { return Device()->IsDetected() == S_OK; }, 20000, 1000));
  ASSERT_EQ(Device()->About(), S_OK);
  EXPECT_EQ(seen[2], "FDS-380 Version 1.02");
  unit.SetType('X');
  Run(4000);
  ASSERT_EQ(Device()->About(), S_OK);
  EXPECT_EQ(seen[2], "FDS-388 Version 1.02");
}

// A limiter the unit never read back goes when it is found lost. While it is lost a filter edit and
// a System Control value are the user's: the model and the window keep them and nothing but requests
// goes out; a store on the unit is refused aloud and names nothing.
TEST_F(JblHost, EditsWhileTheUnitIsLostStayAndAStoreOnItIsRefused) {
  Start(kJbl);
  ASSERT_EQ(eq->Open("Rack", "Left B"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; }, 20000, 1000));
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  HWND dialog = FindWindowA(nullptr, "eqlink28 System Control");
  ASSERT_NE(dialog, nullptr);
  const std::string limit = katesting::ItemText(dialog, 1429);
  float gain = 0;
  ASSERT_EQ(device->GetGain(&gain, 2), S_OK);

  // A limiter applied just as the unit stops never reaches it: it goes when the unit is found lost.
  unit.SetSilent(true);
  const DWORD stopped = GetTickCount();
  katesting::SetItemText(dialog, 1429, "2");
  katesting::PressButton(dialog, 3);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() != S_OK; }, 60000));
  EXPECT_LE(GetTickCount() - stopped, 20000u);
  EXPECT_TRUE(RunUntil([&] { return katesting::ItemText(dialog, 1429) == limit; }));

  unit.ClearReceived();
  EXPECT_EQ(device->SetGain(2, gain - 6.0f), S_OK);
  EXPECT_EQ(device->StepGain(2, 1), S_OK);
  katesting::SetItemText(dialog, 1429, "4");
  katesting::PressButton(dialog, 3);
  Run(500);
  const std::string applied = katesting::ItemText(dialog, 1429);
  EXPECT_NE(applied, limit);
  Run(10000);
  float now = 0;
  ASSERT_EQ(device->GetGain(&now, 2), S_OK);
  EXPECT_FLOAT_EQ(now, gain - 5.5f);
  EXPECT_EQ(katesting::ItemText(dialog, 1429), applied);
  EXPECT_NE(std::string(eq->GetTitleText()).find("[No Device Found]"), std::string::npos) << eq->GetTitleText();
  device->CloseSystemControl();

  StoreRefusedFromBar("2", "TEST2", "Program 2 could not be stored: the eqlink28 does not answer.");
  Run(500);
  EXPECT_EQ(std::string(eq->GetTitleText()).find("TEST2"), std::string::npos) << eq->GetTitleText();

  for (const std::vector<uint8_t>& message : unit.Received())
    EXPECT_TRUE(message.size() == 8 && message[0] == 0xF0) << "not a request: " << message.size();
  eq->Close();
}

TEST_F(JblHost, SystemControlWritesTheUnitFollowsItsProgramAndOpensTheConfiguration) {
  Start(kJbl);
  ASSERT_EQ(eq->Open("Rack", "Left B"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; }, 20000, 1000));
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  ASSERT_EQ(device->IsSystemControlOpen(), S_OK);
  HWND dialog = FindWindowA(nullptr, "eqlink28 System Control");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(katesting::ItemText(dialog, 1062), "RACK");
  EXPECT_EQ(katesting::ItemText(dialog, 1401), "(B) Left B");

  // Output B's limiter at 2 dBu, on both sides while linked; the unit holds it after the poll.
  katesting::SetItemText(dialog, 1429, "2");
  katesting::PressButton(dialog, 3);
  EXPECT_TRUE(RunUntil([&] { return unit.Edit()[52 + 87 + 1] == 60 && unit.Edit()[162 + 87 + 1] == 60; }, 20000, 1000));
  EXPECT_EQ(unit.Edit()[52 + 87 + 1], 60);
  EXPECT_EQ(unit.Edit()[162 + 87 + 1], 60);

  // The unit's own change reaches the window with the next program read; a value being typed in
  // another field stays as the user typed it, and is applied as typed.
  SetWindowTextA(GetDlgItem(dialog, 1433), "-3");
  unit.Edit()[52 + 87 + 1] = 80;
  EXPECT_TRUE(RunUntil([&] { return katesting::ItemText(dialog, 1429) == "6"; }, 20000, 4000));
  EXPECT_EQ(katesting::ItemText(dialog, 1429), "6");
  EXPECT_EQ(katesting::ItemText(dialog, 1433), "-3");
  katesting::PressButton(dialog, 3);
  EXPECT_TRUE(RunUntil([&] { return katesting::ItemText(dialog, 1433) == "-3" && unit.Edit()[52 + 83 + 1] < 75; }));
  EXPECT_EQ(unit.Edit()[52 + 87 + 1], 80);

  // A slope list dropped and moved by the keys stays as the user holds it through the program reads: the
  // window shows the unit's news once the list is closed.
  HWND slope = GetDlgItem(dialog, 1416);
  const LRESULT before = SendMessageA(slope, CB_GETCURSEL, 0, 0);
  SetFocus(slope);
  SendMessageA(slope, WM_KEYDOWN, VK_F4, 0);
  SendMessageA(slope, WM_KEYDOWN, before > 0 ? VK_UP : VK_DOWN, 0);
  const LRESULT moved = SendMessageA(slope, CB_GETCURSEL, 0, 0);
  ASSERT_NE(moved, before);
  unit.Edit()[52 + 87 + 1] = 60;
  // Two reads of the unit's program while the list is dropped: the unit answers each at once, and the plug-in
  // asks again only once it has taken the answer to the first, so the window has had the unit's news.
  unit.ClearReceived();
  const auto programReads = [&] {
    return std::count(unit.Received().begin(), unit.Received().end(),
                      std::vector<uint8_t>{0xF0, 0x00, 0x20, 0x18, 0x00, 0x02, 0x00, 0xF7});
  };
  EXPECT_TRUE(RunUntil([&] { return programReads() >= 2; }, 20000)) << "no program read while the list was dropped";
  EXPECT_EQ(SendMessageA(slope, CB_GETCURSEL, 0, 0), moved) << "a program read reset the list the user holds";
  EXPECT_TRUE(SendMessageA(slope, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(katesting::ItemText(dialog, 1429), "6");
  SendMessageA(slope, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(SendMessageA(slope, CB_GETCURSEL, 0, 0), before);
  EXPECT_TRUE(RunUntil([&] { return katesting::ItemText(dialog, 1429) == "2"; }, 20000));

  // "Config..." opens the configuration, which offers "System Control..." from here.
  katesting::ModalHandlers modals;
  bool offered = false;
  modals.on(354, [&](HWND config) {
    offered = IsWindowVisible(GetDlgItem(config, 1093)) != 0;
    katesting::PressButton(config, IDCANCEL);
  });
  katesting::PressButton(dialog, 1092);
  EXPECT_TRUE(offered);
  EXPECT_EQ(device->CloseSystemControl(), S_OK);
  EXPECT_EQ(device->IsSystemControlOpen(), -1);
  eq->Close();
}

TEST_F(JblHost, EqWindowRecallsAProgramOpensSystemControlAndEscapeLeavesTheMode) {
  unit.SetType('P');
  Start(kFds);
  ASSERT_EQ(eq->Open("Rack", "Left A"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; }, 20000, 1000));
  void* panelFace = nullptr;
  ASSERT_EQ(device->QueryInterface(IID_IEqPanel, &panelFace), S_OK);
  IEqPanel* panel = static_cast<IEqPanel*>(panelFace);
  ASSERT_EQ(panel->CreatePanel(services.mainWindow), S_OK);
  ASSERT_EQ(panel->ShowPanel(1), S_OK);
  HWND window = nullptr;
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w && !window; w = GetWindow(w, GW_HWNDNEXT))
    if (GetDlgItem(w, 4425) && GetDlgItem(w, 4431) && IsWindowVisible(w)) window = w;
  ASSERT_NE(window, nullptr);
  device->SelectFilter(0);
  EXPECT_EQ(katesting::ItemText(window, 4409), "EQ #1");
  EXPECT_EQ(katesting::ItemText(window, 4412), "Band A Left(Right)");

  // Recall: the memory dialog reads program 3 through the host's pump and recalls it.
  katesting::ModalHandlers modals;
  std::string shown;
  modals.on(350, [&](HWND dialog) {
    katesting::SetItemText(dialog, 1181, "3");
    shown = katesting::ItemText(dialog, 1183);
    katesting::PressButton(dialog, 1262);
  });
  unit.ClearReceived();
  katesting::PressButton(window, 34403);
  EXPECT_EQ(shown, "SPEECH  ");
  EXPECT_EQ(unit.Received().back(), (std::vector<uint8_t>{0xC0, 0x02}));
  EXPECT_TRUE(RunUntil([&] { return std::string(eq->GetTitleText()).find("SPEECH") != std::string::npos; }, 20000, 2000));
  EXPECT_NE(std::string(eq->GetTitleText()).find("SPEECH"), std::string::npos) << eq->GetTitleText();

  katesting::PressButton(window, 4421);
  EXPECT_EQ(device->IsSystemControlOpen(), S_OK);
  device->CloseSystemControl();

  // Escape leaves the external-device mode and the window stays.
  katesting::TakeMessages(services.mainWindow, WM_COMMAND, WM_COMMAND);
  SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
  bool left = false;
  for (const MSG& m : katesting::TakeMessages(services.mainWindow, WM_COMMAND, WM_COMMAND)) left = left || m.wParam == 32906;
  EXPECT_TRUE(left);
  EXPECT_TRUE(IsWindow(window));
  panel->Release();
  eq->Close();
}

// The EQ window takes the name of the channel opened (the host's record of the current output), or the
// build's short name where the host has none; a window made before the device opens has the short name.
class JblWindowTitle : public JblHost, public ::testing::WithParamInterface<const Build*> {};

TEST_P(JblWindowTitle, IsTheOpenedChannelsNameOrTheShortName) {
  const Build& build = *GetParam();
  Start(build);
  void* face = nullptr;
  ASSERT_EQ(eq->m_types.front().device->QueryInterface(IID_IEqPanel, &face), S_OK);
  IEqPanel* panel = static_cast<IEqPanel*>(face);
  ASSERT_EQ(panel->CreatePanel(services.mainWindow), S_OK);
  HWND window = nullptr;
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w && !window; w = GetWindow(w, GW_HWNDNEXT))
    if (GetDlgItem(w, 4425) && GetDlgItem(w, 4431)) window = w;
  ASSERT_NE(window, nullptr);
  const std::string shortName = build.file == std::string("eqlink28") ? "eqlink28" : "FDS-388";
  EXPECT_EQ(katesting::WindowText(window), shortName);
  ASSERT_EQ(eq->Open("Rack", "Left B"), 1);
  EXPECT_EQ(katesting::WindowText(window), "Left B");
  eq->Close();
  IEqDevice* device = eq->m_types.front().device.get();
  ASSERT_EQ(device->Open("MIDI 1", 5, services.mainWindow), S_OK);  // output 5: no record of the host's
  EXPECT_EQ(katesting::WindowText(window), shortName);
  device->Close();
  panel->Release();
}

INSTANTIATE_TEST_SUITE_P(Builds, JblWindowTitle, ::testing::Values(&kJbl, &kFds),
                         [](const ::testing::TestParamInfo<const Build*>& info) { return std::string(info.param->file); });

}  // namespace
