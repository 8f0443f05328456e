// The eqlink04 library as the program drives it: found by the device host in
// its Devices folder, created through its COM registration, opened as the
// configured device on a serial port that is a pseudo-terminal with the
// simulated WZ-DM35 behind it, ticked by the host's timer on the manual clock.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <katesting/plugin_host_test.h>
#include <katesting/temp_registry.h>
#include <katesting/unit_refusals.h>
#include <kaunits/ramsa_unit.h>
#include <kaunits/serial_registry.h>
#include <ramsa_channel.h>

#include <unistd.h>

#include <algorithm>

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

// The registry of each test comes first: the host's settings and the serial ports live in it.
struct PrivateRegistry {
  katesting::TempRegistry registry;
};

class RamsaHostEndToEnd : private PrivateRegistry, public katesting::PluginHostTest<katesting::AccelServices> {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    PluginHostTest::SetUp();
    OnSerialLine(4, wire);
    Install({EQLINK04_PATH, "eqlink04", "{A4AC9A78-5C5F-11d3-9D4C-0050046ED4E6}", "RAMSA WZ-DM35"},
            "COM 4, SPEED 19200, ID 2", {{"Rack", 255, 0}, {"Input A", 0, 1}, {"Sub", 3, 1}, {"Top", 4, 1}});
    ramsa::RamsaImage& p = unit.Program();
    p[ramsa::kConfiguration] = 2;  // crossover with eight bands per output
    p[ramsa::OutputAt(1) + ramsa::kLowPass] = 83;  // the sub's low-pass at 200 Hz
    p[ramsa::OutputBandAt(1, 0) + ramsa::kBandGain] = 20;
    StartHost();
  }
  // The unit answers what reached it between the host's timer ticks.

  kaunits::RamsaUnit unit{2};
  kaunits::RamsaSerialUnit wire{unit};
};

TEST_F(RamsaHostEndToEnd, ConfiguredUnitIsReadEditedLostAndFound) {
  ASSERT_EQ(eq->Open("Rack", "Sub"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; },
                       20000, 1500));
  ASSERT_FALSE(unit.Received().empty());
  EXPECT_EQ(unit.Received()[0], "X");
  char description[40];
  ASSERT_EQ(device->GetPortDescription(description, sizeof description), S_OK);
  EXPECT_STREQ(description, "COM 4, SPEED 19200, ID 2");
  BYTE channel = 0;
  device->GetMinorDevice(&channel);
  EXPECT_EQ(channel, 3);

  // The sub's eight bands and its low-pass edge, as the view asks for them.
  EXPECT_EQ(Handles(false), (std::vector<EqFilterHandle>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(Handles(true), (std::vector<EqFilterHandle>{ramsa::kLowPassHandle}));
  float value = 0;
  ASSERT_EQ(device->GetFreq(&value, ramsa::kLowPassHandle), S_OK);
  EXPECT_FLOAT_EQ(value, 200.0f);
  ASSERT_EQ(device->GetGain(&value, 0), S_OK);
  EXPECT_FLOAT_EQ(value, -5.0f);

  // Edits from the plot reach the unit.
  unit.ClearReceived();
  ASSERT_EQ(device->SetGain(0, 4.0f), S_OK);
  ASSERT_EQ(device->StepFreq(ramsa::kLowPassHandle, 1), S_OK);
  EXPECT_TRUE(RunUntil([&] {
    return unit.Program()[ramsa::OutputBandAt(1, 0) + ramsa::kBandGain] == 38 &&
           unit.Program()[ramsa::OutputAt(1) + ramsa::kLowPass] == 85;
  }));
  char name[32];
  WORD modified = 0;
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "<No Memory>");
  EXPECT_EQ(modified, 1);

  // The System Control window opens over the program and shows the unit's values.
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  HWND window = katesting::WindowWith(nullptr, 1060);
  ASSERT_NE(window, nullptr);
  HWND levels = katesting::WindowWith(window, 1403);
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(katesting::ItemText(levels, 1065), "(2) Sub");
  EXPECT_EQ(katesting::ItemText(levels, 1066), "(3) Top");
  EXPECT_EQ(katesting::ItemText(levels, 1403), "0.0");
  EXPECT_EQ(device->CloseSystemControl(), S_OK);
  EXPECT_EQ(device->IsSystemControlOpen(), -1);

  // The unit goes silent: lost after five unanswered tries; found when back.
  unit.SetSilent(true);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == -1 && device->IsProgramPending() == S_OK; }, 20000, 12000));
  unit.SetSilent(false);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; },
                       20000, 8000));
  EXPECT_EQ(device->Close(), S_OK);
  eq->Close();
}

TEST_F(RamsaHostEndToEnd, PanelInTheHostsBarAndTheEqWindowDriveTheUnit) {
  ASSERT_EQ(eq->Open("Rack", "Sub"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsProgramPending() != S_OK; }, 20000, 1500));
  DWORD id = 0;
  HMODULE module = nullptr;
  ASSERT_EQ(device->GetPanelTemplate(&id, &module), S_OK);
  EXPECT_EQ(id, 352u);
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4457), "RAMSALOGO");
  EXPECT_EQ(katesting::ItemText(bar, 4443), "Output 2");
  EXPECT_EQ(katesting::ItemText(bar, 4431), "No Filter Selected");
  EXPECT_GE(SendDlgItemMessageA(bar, 4401, CB_GETCOUNT, 0, 0), 1);  // the host's channel names

  // The low-pass edge selected on the plot shows in the bar; a mute there reaches the unit.
  device->SelectFilter(ramsa::kLowPassHandle);
  EXPECT_EQ(katesting::ItemText(bar, 4421), "200");
  EXPECT_EQ(katesting::ItemText(bar, 4431), "Low Pass");
  Notify(bar, 4452, BN_CLICKED);
  EXPECT_EQ(barHandled, 1u);
  EXPECT_TRUE(RunUntil([&] { return unit.Program()[ramsa::kMute + 1] == 1; }));
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(IsDlgButtonChecked(bar, 4452), BST_CHECKED);
  DestroyWindow(bar);

  // The EQ window, titled with the host's name of the output: a frequency stepped there goes out.
  IEqPanel* panel = nullptr;
  ASSERT_EQ(device->QueryInterface(IID_IEqPanel, reinterpret_cast<void**>(&panel)), S_OK);
  ASSERT_EQ(panel->CreatePanel(services.mainWindow), S_OK);
  ASSERT_EQ(panel->ShowPanel(1), S_OK);
  HWND window = katesting::WindowWith(nullptr, 4444);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(katesting::WindowText(window), "Sub");
  EXPECT_EQ(katesting::ItemText(window, 4421), "200");
  katesting::StepUpDown(window, 4422, -1);
  EXPECT_TRUE(RunUntil([&] { return unit.Program()[ramsa::OutputAt(1) + ramsa::kLowPass] != 83; }, 20000, 1500));
  EXPECT_EQ(unit.Program()[ramsa::OutputAt(1) + ramsa::kLowPass], 85);  // the edges move two indexes a step
  MSG escape{GetDlgItem(window, 4421), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
  EXPECT_EQ(device->PreTranslateMessage(&escape), S_OK);
  MSG posted{};
  ASSERT_TRUE(PeekMessageA(&posted, services.mainWindow, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(posted.wParam), 32906);
  EXPECT_TRUE(IsWindowVisible(window));
  panel->Release();
  eq->Close();
}

// The sub read, its fourth band at +5 dB, its EQ window shown.
class RamsaEqWindowKeys : public RamsaHostEndToEnd {
protected:
  void SetUp() override {
    RamsaHostEndToEnd::SetUp();
    unit.Program()[ramsa::OutputBandAt(1, 3) + ramsa::kBandGain] = 40;
    ASSERT_EQ(eq->Open("Rack", "Sub"), 1);
    ASSERT_TRUE(RunUntil([&] { return Device()->IsProgramPending() != S_OK; }, 20000, 1500));
    window = ShowEqWindow(4444);
    ASSERT_NE(window, nullptr);
  }
  // "All Flat" was not pressed: the fourth band is as it was.
  void ExpectFourthBandKept() {
    Run(1500);
    EXPECT_EQ(unit.Program()[ramsa::OutputBandAt(1, 3) + ramsa::kBandGain], 40);
    eq->Close();
  }
  HWND window = nullptr;
};

// Return takes a value typed into the EQ window, and the next Return presses nothing.
TEST_F(RamsaEqWindowKeys, ReturnTakesTheTypedValueAndFlattensNothing) {
  Device()->SelectFilter(0);
  TypeAndPressReturnTwice(window, 4425, "3");
  EXPECT_TRUE(RunUntil([&] { return unit.Program()[ramsa::OutputBandAt(1, 0) + ramsa::kBandGain] == 36; }));
  ExpectFourthBandKept();
}

// Activated with no filter selected, its fields off, the window does not give the keyboard to its
// first button, "All Flat", so that Return flattens nothing.
TEST_F(RamsaEqWindowKeys, ActivatedWithNoFilterSelectedItKeepsTheKeyboardOffAllFlat) {
  Device()->SelectFilter(-1);
  WithEqPanel([](IEqPanel* panel) { return panel->UpdatePanel() == S_OK; });
  SetActiveWindow(services.mainWindow);
  SetActiveWindow(window);
  EXPECT_NE(GetFocus(), GetDlgItem(window, 4434));
  MSG enter{GetFocus() ? GetFocus() : window, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  Device()->PreTranslateMessage(&enter);
  ExpectFourthBandKept();
}

// A unit that stops answering: an edit it never took goes back to its value when it is found gone.
// While it is gone a band and a level applied in System Control stay in the image and nothing goes
// out for them, also ticks later; a store on it is refused and names nothing.
TEST_F(RamsaHostEndToEnd, EditsAndAStoreForAStoppedUnitAreNotShownAsDone) {
  ASSERT_EQ(eq->Open("Rack", "Sub"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; }, 20000, 1500));
  float before = 0, value = 0;
  ASSERT_EQ(device->GetGain(&before, 0), S_OK);
  HWND levels = katesting::SystemControlPage(device, 1060, 1403);
  ASSERT_NE(levels, nullptr);
  const std::string level = katesting::ItemText(levels, 1403);

  katesting::ExpectGainTakenBackOnLoss(device, 0, before + 4.0f, [&] { unit.SetSilent(true); }, [&](int ms) { Run(ms); });

  unit.ClearReceived();
  device->SetGain(0, before - 4.0f);
  katesting::SetItemText(levels, 1403, "-6");
  katesting::PressButton(katesting::WindowWith(nullptr, 1060), 3);
  Run(5000);
  ASSERT_EQ(device->GetGain(&value, 0), S_OK);
  EXPECT_EQ(value, before - 4.0f);
  EXPECT_NE(katesting::ItemText(levels, 1403), level);
  for (const std::string& block : unit.Received()) EXPECT_EQ(block, "X");
  device->CloseSystemControl();

  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::StoreOnUnitRefused(bar, 4442, {1078, 0, 1072}, "12", ""), (std::vector<UINT>{351}));
  DestroyWindow(bar);
  EXPECT_NE(std::find(services.messages.begin(), services.messages.end(),
                      "Memory 12 could not be stored: the RAMSA does not answer."),
            services.messages.end());
  Run(500);
  EXPECT_EQ(std::string(eq->GetTitleText()).find("Program 12"), std::string::npos) << eq->GetTitleText();
  eq->Close();
}

// The bar's Recall and Store buttons run the memory dialogs over the unit.
TEST_F(RamsaHostEndToEnd, MemoryDialogsFromTheHostsBarReachTheUnit) {
  unit.Memory(5)[ramsa::OutputAt(1) + ramsa::kOutputLevel] = 90;
  ASSERT_EQ(eq->Open("Rack", "Sub"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsProgramPending() != S_OK; }, 20000, 1500));
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  katesting::ModalHandlers modals;
  modals.on(350, [](HWND dialog) {
    katesting::SetItemText(dialog, 1078, "5");
    katesting::PressButton(dialog, 1070);
  });
  Notify(bar, 4441, BN_CLICKED);
  EXPECT_EQ(barHandled, 1u);
  EXPECT_EQ(modals.seen(), (std::vector<UINT>{350}));
  EXPECT_TRUE(RunUntil([&] { return unit.Program()[ramsa::OutputAt(1) + ramsa::kOutputLevel] == 90; }));

  unit.ClearReceived();
  modals.on(351, [](HWND dialog) {
    katesting::SetItemText(dialog, 1078, "12");
    katesting::PressButton(dialog, 1072);
  });
  Notify(bar, 4442, BN_CLICKED);
  EXPECT_TRUE(RunUntil([&] { return unit.Memory(12)[ramsa::OutputAt(1) + ramsa::kOutputLevel] == 90; }));
  const std::vector<std::string>& got = unit.Received();
  EXPECT_NE(std::find(got.begin(), got.end(), "80B"), got.end());  // stored as memory 12
  DestroyWindow(bar);
  eq->Close();
}

// A memory recalled from the bar is the program once its settings have been read back.
TEST_F(RamsaHostEndToEnd, RecalledMemoryIsNotMarkedChangedByItsReadBack) {
  ASSERT_EQ(eq->Open("Rack", "Sub"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsProgramPending() != S_OK; }, 20000, 1500));
  unit.Memory(5) = unit.Program();
  const float stored = EditGainBeforeRecall(0, -6.0f);
  HWND bar = MakeBar();
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  RecallFromBar(bar, 4441, 1078, 1070, "5");
  ExpectRecalledProgramUnmarked(0, stored, -6.0f, [] { return true; });
  DestroyWindow(bar);
  eq->Close();
}

}  // namespace
