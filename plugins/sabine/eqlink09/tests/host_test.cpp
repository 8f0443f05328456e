// The eqlink09 library as the program drives it: found by the device host in
// its Devices folder, created through its COM registration, opened as the
// configured device on a serial port that is a pseudo-terminal with the
// simulated GRAPHI-Q behind it, ticked by the host's timer on the manual clock.
#include <gtest/gtest.h>

#include <cstdlib>

#include <katesting/dialog_driver.h>
#include <katesting/plugin_host_test.h>
#include <katesting/temp_registry.h>
#include <kaunits/sabine_unit.h>
#include <kaunits/serial_registry.h>
#include <sabine_dialog_ids.h>

#include <unistd.h>

namespace {

using namespace sabine;

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

// The registry of each test comes first: the host's settings and the serial ports live in it.
struct PrivateRegistry {
  katesting::TempRegistry registry;
};

class SabineHostEndToEnd : private PrivateRegistry, public katesting::PluginHostTest<> {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    PluginHostTest::SetUp();
    OnSerialLine(3, wire);
    Install({EQLINK09_PATH, "eqlink09", "{A4AC9A67-5C5F-11d3-9D4C-0050046ED4E6}", "Sabine GRAPHI-Q"},
            "COM 3, CHANNELS 2, ID 5", {{"Stage", 255, 0}, {"Wedge A", 0, 1}, {"Wedge B", 1, 1}});
    SabineChannel& a = unit.Setup().channel[0];
    a.bands[17] = 85;  // 1000 Hz at +4 dB
    a.lowCutFreq = 80;
    StartHost();
  }
  // The unit answers what reached it between the host's timer ticks.

  kaunits::SabineUnit unit{5, 2};
  kaunits::SabineSerialUnit wire{{&unit}};
};

TEST_F(SabineHostEndToEnd, ConfiguredUnitIsReadEditedLostAndFound) {
  ASSERT_EQ(eq->Open("Stage", "Wedge A"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; },
                       20000, 2000));
  const std::vector<int> read = unit.ReceivedCodes();
  ASSERT_GE(read.size(), 7u);
  EXPECT_EQ(std::vector<int>(read.begin(), read.begin() + 7),
            (std::vector<int>{kGetEq, kGetFbx, kGetGlobal, kGetEq, kGetFbx, kGetGlobal, kGetLastSave}));
  char description[40];
  ASSERT_EQ(device->GetPortDescription(description, sizeof description), S_OK);
  EXPECT_STREQ(description, "COM 3, CHANNELS 2, ID 5");

  // The 31 bands and the Low Cut edge of channel A, as the view asks for them.
  EXPECT_EQ(Handles(false).size(), 31u);
  EXPECT_EQ(Handles(true), (std::vector<EqFilterHandle>{31}));
  float value = 0;
  ASSERT_EQ(device->GetFreq(&value, 17), S_OK);
  EXPECT_FLOAT_EQ(value, 1000.0f);
  ASSERT_EQ(device->GetGain(&value, 17), S_OK);
  EXPECT_NEAR(value, 4.0, 0.01);
  ASSERT_EQ(device->GetFreq(&value, 31), S_OK);
  EXPECT_FLOAT_EQ(value, 80.0f);

  // Edits from the plot reach the unit.
  unit.ClearReceived();
  ASSERT_EQ(device->SetGain(17, -6.0f), S_OK);
  ASSERT_EQ(device->SetFreq(31, 5000.0f), S_OK);
  EXPECT_TRUE(RunUntil([&] {
    return unit.Setup().channel[0].bands[17] == 33 && unit.Setup().channel[0].lowCutFreq == 1000;
  }));
  EXPECT_EQ(unit.Setup().channel[1].bands[17], 64);  // two channels: B keeps its own
  char name[32];
  WORD modified = 0;
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "<No Memory>");
  EXPECT_EQ(modified, 1);

  // The unit goes silent: lost after five unanswered sends; found when back.
  unit.SetSilent(true);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == -1 && device->IsProgramPending() == S_OK; }, 20000, 16000));
  unit.SetSilent(false);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; },
                       20000, 12000));

  eq->Close();
}

TEST_F(SabineHostEndToEnd, SystemControlAppliesToTheUnitInTheProgram) {
  ASSERT_EQ(eq->Open("Stage", "Wedge A"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsProgramPending() != S_OK; }, 20000, 2000));
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  HWND window = katesting::WindowWith(nullptr, 1044);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(katesting::WindowText(window), "Sabine System Control Options");
  HWND page = katesting::WindowWith(window, 1142);
  ASSERT_NE(page, nullptr);
  katesting::SetItemText(page, 1142, "10");
  katesting::PressButton(window, 3);
  EXPECT_TRUE(RunUntil([&] { return unit.Setup().channel[0].delay == 431; }));
  ASSERT_EQ(device->CloseSystemControl(), S_OK);
  EXPECT_EQ(device->IsSystemControlOpen(), -1);
  eq->Close();
}

TEST_F(SabineHostEndToEnd, DeviceBarEqWindowAndAboutRunInTheProgram) {
  ASSERT_EQ(eq->Open("Stage", "Wedge A"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsProgramPending() != S_OK; }, 20000, 2000));

  // The host's device bar from the plug-in's template, its commands routed back.
  DWORD id = 0;
  HMODULE module = nullptr;
  ASSERT_EQ(device->GetPanelTemplate(&id, &module), S_OK);
  EXPECT_EQ(id, 353u);
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4421), "SABINELOGO");
  EXPECT_EQ(katesting::ItemText(bar, 4414), "Channel A");
  EXPECT_EQ(katesting::ItemText(bar, 4413), "No Filter Selected");
  EXPECT_GE(SendDlgItemMessageA(bar, 4411, CB_GETCOUNT, 0, 0), 1);  // the host's channel names

  // A bypass in the bar reaches the unit.
  SendDlgItemMessageA(bar, 4417, BM_SETCHECK, BST_CHECKED, 0);
  Notify(bar, 4417, BN_CLICKED);
  EXPECT_EQ(barHandled, 1u);
  EXPECT_TRUE(RunUntil([&] { return unit.Setup().channel[0].bypass == kBypassDelay; }));
  DestroyWindow(bar);

  // The EQ window, titled with the host's name of the channel; a step there reaches the unit.
  IEqPanel* panel = nullptr;
  ASSERT_EQ(device->QueryInterface(IID_IEqPanel, reinterpret_cast<void**>(&panel)), S_OK);
  ASSERT_EQ(panel->CreatePanel(services.mainWindow), S_OK);
  ASSERT_EQ(panel->ShowPanel(1), S_OK);
  HWND window = katesting::WindowWith(nullptr, 4404);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(katesting::WindowText(window), "Wedge A");
  device->SelectFilter(17);
  EXPECT_EQ(katesting::ItemText(window, 4408), "1000");
  katesting::StepUpDown(window, 4407, -1);
  EXPECT_TRUE(RunUntil([&] { return unit.Setup().channel[0].bands[17] == 86; }));
  MSG escape{GetDlgItem(window, 4406), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
  EXPECT_EQ(device->PreTranslateMessage(&escape), S_OK);
  MSG posted{};
  ASSERT_TRUE(PeekMessageA(&posted, services.mainWindow, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(posted.wParam), 32906);
  panel->Release();

  katesting::ModalHandlers modals;
  std::string about;
  modals.on(355, [&](HWND box) {
    about = katesting::WindowText(box) + "|" + katesting::ItemText(box, 1004) + "|" + katesting::ItemText(box, 1005);
    katesting::PressButton(box, IDOK);
  });
  ASSERT_EQ(device->About(), S_OK);
  EXPECT_EQ(about, "About VEL Tessra DLL For Sabine GRAPHI-Q|DLL Version 4.0.1|Sabine GRAPHI-Q");
  eq->Close();
}

// A delay applied in System Control and a store as the unit stops are given up with the unit. While it
// is lost the model is the user's: a delay, the plot's gain, the bar's level and bypass are kept and
// shown (the plot's edit answers -1), nothing but reads goes out, and a store on the unit says it could
// not be made and names nothing.
TEST_F(SabineHostEndToEnd, EditsSentAsTheUnitStopsGoBackThoseWhileItIsLostAreKeptUnsent) {
  ASSERT_EQ(eq->Open("Stage", "Wedge A"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; },
                       20000, 2000));
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  HWND window = katesting::WindowWith(nullptr, 1044);
  HWND page = katesting::WindowWith(window, 1142);
  ASSERT_NE(page, nullptr);
  const std::string delay = katesting::ItemText(page, 1142);
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  // A store taken as the unit stops waits behind its reads: when the unit is found lost it is said to
  // have failed and names nothing.
  auto storeFromBar = [&](const char* number, const char* name, bool stays) {
    katesting::ModalHandlers modals;
    modals.on(IDD_SABINE_STORE, [&](HWND dialog) {
      katesting::SetItemText(dialog, IDC_SABINE_MEM_NUMBER, number);
      katesting::SetItemText(dialog, IDC_SABINE_MEM_NAME, name);
      katesting::PressButton(dialog, IDC_SABINE_STORE_DEVICE);
      if (!stays) return;  // taken: the dialog ends itself
      EXPECT_TRUE(IsWindow(dialog));
      if (IsWindow(dialog)) katesting::PressButton(dialog, IDCANCEL);
    });
    Notify(bar, IDC_SABINE_STORE, BN_CLICKED);
  };
  unit.SetSilent(true);
  katesting::SetItemText(page, 1142, "10");
  katesting::PressButton(window, 3);
  storeFromBar("3", "LATE", false);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() != S_OK; }, 20000));
  EXPECT_TRUE(RunUntil([&] { return katesting::ItemText(page, 1142) == delay; }));
  EXPECT_NE(std::find(services.messages.begin(), services.messages.end(),
                      "Memory 3 could not be stored: the GRAPHI-Q does not answer."),
            services.messages.end());
  EXPECT_EQ(std::string(eq->GetTitleText()).find("LATE"), std::string::npos) << eq->GetTitleText();

  unit.ClearReceived();
  katesting::SetItemText(page, 1142, "12");
  katesting::PressButton(window, 3);
  Run(500);
  EXPECT_NEAR(std::atof(katesting::ItemText(page, 1142).c_str()), 12.0, 0.2) << katesting::ItemText(page, 1142);
  device->CloseSystemControl();
  EXPECT_NE(device->SetGain(17, -6.0f), S_OK);
  Run(500);
  float gain = 0;
  ASSERT_EQ(device->GetGain(&gain, 17), S_OK);
  EXPECT_NEAR(gain, -6.0, 0.6);

  const std::string level = katesting::ItemText(bar, 4404);
  katesting::StepUpDown(bar, 4405, -1);
  SendDlgItemMessageA(bar, 4417, BM_SETCHECK, BST_CHECKED, 0);
  Notify(bar, 4417, BN_CLICKED);
  Run(500);
  EXPECT_NE(katesting::ItemText(bar, 4404), level);
  EXPECT_EQ(IsDlgButtonChecked(bar, 4417), BST_CHECKED);

  storeFromBar("2", "TEST2", true);
  EXPECT_NE(std::find(services.messages.begin(), services.messages.end(),
                      "Memory 2 could not be stored: the GRAPHI-Q does not answer."),
            services.messages.end());
  Run(500);
  EXPECT_EQ(std::string(eq->GetTitleText()).find("TEST2"), std::string::npos) << eq->GetTitleText();
  for (int code : unit.ReceivedCodes())
    EXPECT_TRUE(PriorityOf(code) == 0 && code != kSavePreset && code != kResetFilters && code != kLoadPreset)
        << "sent " << code;
  DestroyWindow(bar);
  eq->Close();
}

// A unit on COM 3 as its program starts it unless told otherwise, and a device of its type being added:
// the configuration dialog finds the unit on its port, and the text saved is the one the unit program
// says to configure ("COM 3, CHANNELS 1, ID 0" when started with --com 3).
class SabineAdded : private PrivateRegistry, public katesting::PluginHostTest<> {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    PluginHostTest::SetUp();
    OnSerialLine(3, wire);
    ASSERT_TRUE(katesting::InstallPlugin(services.ProgramFolder(), EQLINK09_PATH, "eqlink09",
                                         "{A4AC9A67-5C5F-11d3-9D4C-0050046ED4E6}"));
    StartHost();
    // Discovery waits on the clock: the unit answers whenever it moves.
    m_listener = W32ClockAddListener([](void* line) { kaunits::PumpLineInRealTime(*static_cast<kaunits::SabineSerialUnit*>(line)); }, &wire);
  }
  void TearDown() override {
    W32ClockRemoveListener(m_listener);
    PluginHostTest::TearDown();
  }

  kaunits::SabineUnit unit;
  kaunits::SabineSerialUnit wire{{&unit}};
  int m_listener = 0;
};

TEST_F(SabineAdded, UnitFoundOnItsPortIsSavedAsItsProgramSaysToConfigureIt) {
  katesting::ModalHandlers modals;
  LRESULT units = 0;
  modals.on(354, [&](HWND dialog) {
    katesting::ClickButton(dialog, 1041 + 2);  // COM 3: discovery
    units = SendDlgItemMessageA(dialog, 1003, CB_GETCOUNT, 0, 0);
    katesting::PressButton(dialog, IDOK);
  });
  ASSERT_FALSE(eq->m_types.empty());
  ExternalDevice* added = eq->AddDevice(&eq->m_types.front());
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(units, 1);
  EXPECT_EQ(std::string(added->config), "COM 3, CHANNELS 1, ID 0");
}

// A memory recalled from the bar is the program once its settings have been read back.
TEST_F(SabineHostEndToEnd, RecalledMemoryIsNotMarkedChangedByItsReadBack) {
  ASSERT_EQ(eq->Open("Stage", "Wedge A"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsProgramPending() != S_OK; }, 20000, 2000));
  unit.Memory(2) = {"Wedges", unit.Setup(), unit.SliderRange()};
  const float stored = EditGainBeforeRecall(17, -6.0f);
  HWND bar = MakeBar();
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  RecallFromBar(bar, 34403, 1202, 1107, "2");
  ExpectRecalledProgramUnmarked(17, stored, -6.0f, [] { return true; });
  DestroyWindow(bar);
  eq->Close();
}

}  // namespace
