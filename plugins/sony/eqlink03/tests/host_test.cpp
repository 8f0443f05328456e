// The eqlink03 library as the program drives it: found by the device host in
// its Devices folder, created through its COM registration, opened as the
// configured device on a serial port that is a pseudo-terminal with the
// simulated SRP-F300 behind it, ticked by the host's timer on the manual clock.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <katesting/plugin_host_test.h>
#include <katesting/temp_registry.h>
#include <katesting/unit_refusals.h>
#include <kaunits/serial_registry.h>
#include <kaunits/sony_unit.h>

#include <algorithm>
#include <memory>
#include <unistd.h>

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

// The registry of each test comes first: the host's settings and the serial ports live in it.
struct PrivateRegistry {
  katesting::TempRegistry registry;
};

class SonyHostEndToEnd : private PrivateRegistry, public katesting::PluginHostTest<> {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    PluginHostTest::SetUp();
    OnSerialLine(3, wire);
    Install({EQLINK03_PATH, "eqlink03", "{A4AC9A6B-5C5F-11d3-9D4C-0050046ED4E6}", "Sony SRP-F300"},
            "COM 3, ID 1", {{"Rack", 255, 0}, {"Main L", 2, 1}, {"Main R", 3, 1}, {"Mix In", 0, 1}});
    sony::SonyImage& s = unit.Setup();
    uint8_t* f = s.bytes + sony::OutputFilterAt(0, 0);
    f[0] = 1, f[1] = 93, f[2] = 30, f[3] = 40;
    s[sony::OutputAt(0) + sony::kLowCutFreq] = 25;
    StartHost();
  }
  // The unit answers what reached it between the host's timer ticks.

  kaunits::SonyUnit unit;
  kaunits::SonySerialUnit wire{unit};
};

TEST_F(SonyHostEndToEnd, ConfiguredUnitIsIdentifiedReadEditedLostAndFound) {
  ASSERT_EQ(eq->Open("Rack", "Main L"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; },
                       20000, 1000));
  ASSERT_GE(unit.Received().size(), 2u);
  EXPECT_EQ(unit.Received()[0], "(01hello");
  EXPECT_EQ(unit.Received()[1], "(01Q000");
  char description[32];
  ASSERT_EQ(device->GetPortDescription(description, sizeof description), S_OK);
  EXPECT_STREQ(description, "COM 3, ID 1");

  // Filters and the low cut of the output, as the view asks for them.
  EXPECT_EQ(Handles(false), (std::vector<EqFilterHandle>{1, 2, 0}));
  EXPECT_EQ(Handles(true), (std::vector<EqFilterHandle>{31}));
  float hz = 0;
  ASSERT_EQ(device->GetFreq(&hz, 0), S_OK);
  EXPECT_FLOAT_EQ(hz, 4000.0f);

  // Edits from the plot go out as the exact frames and reach the unit.
  unit.ClearReceived();
  ASSERT_EQ(device->SetGain(0, -6.0f), S_OK);
  ASSERT_EQ(device->SetFreq(31, 100.0f), S_OK);
  EXPECT_TRUE(RunUntil([&] {
    return unit.Received().size() >= 2 && unit.Setup()[sony::OutputAt(0) + sony::kLowCutFreq] == 29;
  }));
  ASSERT_GE(unit.Received().size(), 2u);
  EXPECT_EQ(unit.Received()[0], "(01$047000012");
  EXPECT_EQ(unit.Received()[1], "(01$0420029");
  EXPECT_EQ(unit.Setup()[sony::OutputFilterAt(0, 0) + sony::kFilterGain], 12);
  EXPECT_EQ(unit.Setup()[sony::OutputAt(0) + sony::kLowCutFreq], 29);
  char name[32];
  WORD modified = 0;
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "<No Memory>");
  EXPECT_EQ(modified, 1);

  // The unit goes silent: lost after three unanswered writes; found when back.
  unit.SetSilent(true);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == -1 && device->IsProgramPending() == S_OK; }, 20000, 26000));
  unit.SetSilent(false);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; },
                       20000, 16000));

  eq->Close();
}

// A unit that stops answering is shown gone within 20 s; an edit it never accepted goes back to its
// value then. While it is gone a filter edit and an output gain taken in System Control stay in the
// setup and nothing goes out for them, also ticks later; a store on it is refused and names nothing.
TEST_F(SonyHostEndToEnd, EditsAndAStoreForAStoppedUnitAreNotShownAsDone) {
  ASSERT_EQ(eq->Open("Rack", "Main L"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; }, 20000, 1000));
  float before = 0, value = 0;
  ASSERT_EQ(device->GetGain(&before, 0), S_OK);
  HWND output = katesting::SystemControlPage(device, 1044, 1134);
  ASSERT_NE(output, nullptr);
  const std::string gain = katesting::ItemText(output, 1134);

  katesting::ExpectGainTakenBackOnLoss(device, 0, before + 3.0f, [&] { unit.SetSilent(true); }, [&](int ms) { Run(ms); });

  unit.ClearReceived();
  device->SetGain(0, before - 6.0f);
  katesting::SetItemText(output, 1134, "-3");
  MSG enter{GetDlgItem(output, 1134), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  device->PreTranslateMessage(&enter);
  Run(5000);
  ASSERT_EQ(device->GetGain(&value, 0), S_OK);
  EXPECT_EQ(value, before - 6.0f);
  EXPECT_NE(katesting::ItemText(output, 1134), gain);
  device->CloseSystemControl();

  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::StoreOnUnitRefused(bar, 34404, {1403, 1400, 1470}, "4", "HALL"), (std::vector<UINT>{351}));
  DestroyWindow(bar);
  EXPECT_NE(std::find(services.messages.begin(), services.messages.end(),
                      "Memory 4 could not be stored: the Sony does not answer."),
            services.messages.end());
  Run(500);
  EXPECT_EQ(std::string(eq->GetTitleText()).find("HALL"), std::string::npos) << eq->GetTitleText();
  for (const std::string& frame : unit.Received()) EXPECT_TRUE(frame.find("hello") != std::string::npos || frame[3] == 'Q') << frame;
  eq->Close();
}

TEST_F(SonyHostEndToEnd, SystemControlAndAboutRunInTheProgram) {
  ASSERT_EQ(eq->Open("Rack", "Main L"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsProgramPending() != S_OK; }, 20000, 1000));

  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  HWND window = katesting::WindowWith(nullptr, 1044);
  ASSERT_NE(window, nullptr);
  char caption[64] = "";
  GetWindowTextA(window, caption, sizeof caption);
  EXPECT_STREQ(caption, "Sony System Control Options");
  HWND output = katesting::WindowWith(window, 1134);
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(katesting::ItemText(output, 1104), "(A) Main L");
  unit.ClearReceived();
  katesting::SetItemText(output, 1134, "-3");
  MSG enter{GetDlgItem(output, 1134), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  EXPECT_EQ(device->PreTranslateMessage(&enter), S_OK);
  EXPECT_TRUE(RunUntil([&] { return unit.Setup()[sony::OutputAt(0) + sony::kOutputGain] == 175; }));
  ASSERT_FALSE(unit.Received().empty());
  EXPECT_EQ(unit.Received()[0], "(01$0490175");
  EXPECT_EQ(unit.Setup()[sony::OutputAt(0) + sony::kOutputGain], 175);
  EXPECT_EQ(device->CloseSystemControl(), S_OK);
  EXPECT_EQ(device->IsSystemControlOpen(), -1);
  EXPECT_EQ(katesting::WindowWith(nullptr, 1044), nullptr);

  katesting::ModalHandlers modals;
  std::string version;
  modals.on(355, [&](HWND about) {
    version = katesting::ItemText(about, 1004);
    katesting::PressButton(about, IDOK);
  });
  EXPECT_EQ(device->About(), S_OK);
  EXPECT_EQ(version, "DLL Version 4.0.8");
  eq->Close();
}

TEST_F(SonyHostEndToEnd, PanelInTheHostsBarAndTheEqWindowDriveTheUnit) {
  ASSERT_EQ(eq->Open("Rack", "Main L"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsProgramPending() != S_OK; }, 20000, 1000));
  DWORD id = 0;
  HMODULE module = nullptr;
  ASSERT_EQ(device->GetPanelTemplate(&id, &module), S_OK);
  EXPECT_EQ(id, 353u);
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4425), "SONYLOGO");
  EXPECT_EQ(katesting::ItemText(bar, 4413), "Output A");
  EXPECT_EQ(katesting::ItemText(bar, 4411), "No Filter Selected");
  EXPECT_GE(SendDlgItemMessageA(bar, 4401, CB_GETCOUNT, 0, 0), 1);  // the host's channel names

  // A mute in the bar reaches the unit.
  unit.ClearReceived();
  Notify(bar, 4416, BN_CLICKED);
  EXPECT_EQ(barHandled, 1u);
  EXPECT_TRUE(RunUntil([&] { return !unit.Received().empty(); }));
  ASSERT_FALSE(unit.Received().empty());
  EXPECT_EQ(unit.Received()[0], "(01$0530000");
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(IsDlgButtonChecked(bar, 4416), BST_CHECKED);

  // The bar's Recall button opens the Recall Memory dialog with the host busy.
  katesting::ModalHandlers modals;
  bool recallShown = false;
  modals.on(350, [&](HWND dialog) {
    recallShown = true;
    katesting::PressButton(dialog, IDCANCEL);
  });
  Notify(bar, 34403, BN_CLICKED);
  EXPECT_TRUE(recallShown);
  DestroyWindow(bar);

  // The EQ window: the selected filter's gain stepped there goes out (typed values apply when the field
  // loses the focus, which needs the main frame's accelerators: the panel tests cover them); Escape leaves
  // external-device mode.
  IEqPanel* panel = nullptr;
  ASSERT_EQ(device->QueryInterface(IID_IEqPanel, reinterpret_cast<void**>(&panel)), S_OK);
  ASSERT_EQ(panel->CreatePanel(services.mainWindow), S_OK);
  ASSERT_EQ(panel->ShowPanel(1), S_OK);
  HWND window = katesting::WindowWith(nullptr, 4404);
  ASSERT_NE(window, nullptr);
  char title[32] = "";
  GetWindowTextA(window, title, sizeof title);
  EXPECT_STREQ(title, "Main L");  // the host's name of the current channel
  device->SelectFilter(0);
  EXPECT_EQ(katesting::ItemText(window, 4404), "4000");
  unit.ClearReceived();
  katesting::StepUpDown(window, 4409, -1);
  EXPECT_TRUE(RunUntil([&] { return unit.Setup()[sony::OutputFilterAt(0, 0) + sony::kFilterGain] == 31; }));
  // (behind the memory name the Recall dialog's requests have in flight)
  EXPECT_NE(std::find(unit.Received().begin(), unit.Received().end(), "(01$047000031"), unit.Received().end());
  panel->UpdatePanel();  // as the main frame does on the host's status update
  EXPECT_EQ(katesting::ItemText(window, 4408), "3.50");
  MSG escape{GetDlgItem(window, 4408), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
  EXPECT_EQ(device->PreTranslateMessage(&escape), S_OK);
  MSG posted{};
  ASSERT_TRUE(PeekMessageA(&posted, services.mainWindow, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(posted.wParam), 32906);
  EXPECT_TRUE(IsWindowVisible(window));
  panel->Release();
  eq->Close();
}

TEST_F(SonyHostEndToEnd, BarIsRefusedWithoutWindowOrDeviceListAndLeftAloneWhileTypedIn) {
  ASSERT_EQ(eq->Open("Rack", "Main L"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; }));
  EXPECT_EQ(device->SetDialogBar(nullptr), -1);
  HWND noList = MakeBar(367);  // the EQ window's controls lack the device list
  ASSERT_NE(noList, nullptr);
  EXPECT_EQ(device->SetDialogBar(noList), -1);
  DestroyWindow(noList);

  HWND bar = MakeBar();
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4411), "No Filter Selected");
  // While the gain is being typed, a new selection does not reach the bar; it does once the field is left.
  Notify(bar, 4408, EN_SETFOCUS);
  device->SelectFilter(0);
  EXPECT_EQ(katesting::ItemText(bar, 4411), "No Filter Selected");
  Notify(bar, 4408, EN_KILLFOCUS);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4411), "Parametric EQ 1");

  // A new channel list from the host refills the device list with the current channel chosen.
  const ChannelListName names[] = {"Main L", "Main R", "Mix In"};
  ASSERT_EQ(device->SetChannelList(3, names, "Main R"), S_OK);
  EXPECT_EQ(SendDlgItemMessageA(bar, 4401, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendDlgItemMessageA(bar, 4401, CB_GETCURSEL, 0, 0), 1);
  DestroyWindow(bar);
  eq->Close();
}

// A memory recalled from the bar is the program once its settings have been read back.
TEST_F(SonyHostEndToEnd, RecalledMemoryIsNotMarkedChangedByItsReadBack) {
  ASSERT_EQ(eq->Open("Rack", "Main L"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsProgramPending() != S_OK; }, 20000, 1000));
  unit.Memory(3).used = true;
  unit.Memory(3).setup = unit.Setup();
  const float stored = EditGainBeforeRecall(0, -6.0f);
  HWND bar = MakeBar();
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  RecallFromBar(bar, 34403, 1403, 1094, "3");
  ExpectRecalledProgramUnmarked(0, stored, -6.0f, [] { return true; });
  DestroyWindow(bar);
  eq->Close();
}

}  // namespace
