// The eqlink11 library as the program drives it: found by the device host in
// its Devices folder, created through its COM registration, opened as the
// configured device and ticked by the host's timer on the manual clock,
// talking to the simulated processor either on a serial port that is a
// pseudo-terminal or through the host's MIDI ports on a virtual MIDI port.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <katesting/plugin_host_test.h>
#include <katesting/temp_registry.h>
#include <katesting/unit_refusals.h>
#include <kaunits/eaw_unit.h>
#include <kaunits/serial_registry.h>

#include <unistd.h>

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();
constexpr unsigned kMidiPort = 1;

// The registry of each test comes first: the host's settings and the serial ports live in it.
struct PrivateRegistry {
  katesting::TempRegistry registry;
};

class EawHost : private PrivateRegistry, public katesting::PluginHostTest<katesting::AccelServices> {
protected:
  void Start(const char* portText) {
    ASSERT_TRUE(kHeadless);
    services.midiPort = kMidiPort;
    OnSerialLine(3, serial);
    Install({EQLINK11_PATH, "eqlink11", "{A4AC9A6C-5C5F-11d3-9D4C-0050046ED4E6}", "EAW eqlink11"},
            portText, {{"Stage", 255, 0}, {"Main L", 2, 1}, {"Sub", 6, 1}, {"Mix In", 0, 1}});
    eaw::EawOutputChannel& out = unit.Program().outputs[0];
    out.bands[0] = {160, 30, 8252, 0, 0};
    out.hpFreq = 40;
    StartHost();
  }
  // A serial unit answers what reached it between the host's timer ticks; a MIDI unit at once.
  std::vector<EqFilterHandle> Edges() {
    EqFilterHandle* handles = nullptr;
    DWORD count = 0;
    Device()->GetEdges(&handles, &count);
    return std::vector<EqFilterHandle>(handles, handles + count);
  }

  // The program's main road for either transport.
  void ReadEditLoseAndFind() {
    ASSERT_EQ(eq->Open("Stage", "Main L"), 1);
    IEqDevice* device = Device();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; },
                         20000, 1000));
    ASSERT_FALSE(unit.Received().empty());
    EXPECT_EQ(unit.Received()[0][6], 0x05);

    // Output 1's filters and edges as the view asks for them.
    float hz = 0, db = 0;
    ASSERT_EQ(device->GetFreq(&hz, 0), S_OK);
    EXPECT_FLOAT_EQ(hz, static_cast<float>(eaw::IndexToFreq(160)));
    ASSERT_EQ(device->GetGain(&db, 0), S_OK);
    EXPECT_NEAR(db, 6.0f, 1e-4);
    EXPECT_EQ(Edges(), (std::vector<EqFilterHandle>{6, 7}));
    ASSERT_EQ(device->GetFreq(&hz, 6), S_OK);
    EXPECT_FLOAT_EQ(hz, static_cast<float>(eaw::IndexToFreq(40)));

    // Edits from the plot reach the processor.
    unit.ClearReceived();
    ASSERT_EQ(device->SetGain(0, -3.0f), S_OK);
    ASSERT_EQ(device->SetFreq(6, 100.0f), S_OK);
    EXPECT_TRUE(RunUntil([&] {
      return unit.Program().outputs[0].bands[0].gain == 8162 &&
             unit.Program().outputs[0].hpFreq == eaw::FreqToIndex(100.0, 6, 0);
    }));
    EXPECT_NE(std::string(eq->GetTitleText()).find("<No Memory>"), std::string::npos) << eq->GetTitleText();

    // Silent: the idle read goes unanswered five times and the processor counts as lost; found when back.
    unit.SetSilent(true);
    EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == -1 && device->IsProgramPending() == S_OK; },
                         20000, 14000));
    unit.SetSilent(false);
    EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; },
                         20000, 11000));
    eq->Close();
  }

  kaunits::EawUnit unit;
  kaunits::EawSerialUnit serial{unit};
  kaunits::EawMidiUnit midi{unit, kMidiPort};
};

TEST_F(EawHost, ProcessorOnASerialPort) {
  Start("COM 3, ID 1");
  ReadEditLoseAndFind();
}

TEST_F(EawHost, ProcessorOnTheHostsMidiPorts) {
  Start("MIDI, ID 1");
  ReadEditLoseAndFind();
}

TEST_F(EawHost, PanelInTheHostsBarTheEqWindowSystemControlAndAboutRunInTheProgram) {
  Start("MIDI, ID 1");
  ASSERT_EQ(eq->Open("Stage", "Sub"), 1);  // Output 5
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsProgramPending() != S_OK; }, 20000, 1000));

  // The bar made from the plug-in's template routes its commands to the device.
  DWORD id = 0;
  HMODULE module = nullptr;
  ASSERT_EQ(device->GetPanelTemplate(&id, &module), S_OK);
  EXPECT_EQ(id, 353u);
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4432), "EAWLOGO");
  EXPECT_EQ(katesting::ItemText(bar, 4415), "Channel 5");
  EXPECT_EQ(katesting::ItemText(bar, 4414), "No Filter Selected");
  EXPECT_GE(SendDlgItemMessageA(bar, 4411, CB_GETCOUNT, 0, 0), 1);  // the host's channel names
  unit.ClearReceived();
  Notify(bar, 4428, BN_CLICKED);
  EXPECT_EQ(barHandled, 1u);
  EXPECT_TRUE(RunUntil([&] { return unit.Program().outputs[7].mute == 1u; }));
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(IsDlgButtonChecked(bar, 4428), BST_CHECKED);
  katesting::ModalHandlers modals;
  bool recallShown = false;
  modals.on(350, [&](HWND dialog) {
    recallShown = true;
    katesting::PressButton(dialog, IDCANCEL);
  });
  Notify(bar, 34403, BN_CLICKED);
  EXPECT_TRUE(recallShown);
  DestroyWindow(bar);

  // The EQ window: titled by the host's channel name; a spin there reaches the processor.
  IEqPanel* panel = nullptr;
  ASSERT_EQ(device->QueryInterface(IID_IEqPanel, reinterpret_cast<void**>(&panel)), S_OK);
  ASSERT_EQ(panel->CreatePanel(services.mainWindow), S_OK);
  ASSERT_EQ(panel->ShowPanel(1), S_OK);
  HWND window = katesting::WindowWith(nullptr, 4408);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(katesting::WindowText(window), "Sub");
  device->SelectFilter(7);
  katesting::StepUpDown(window, 4409, 1);  // the low-pass one step down
  Run(500);  // all the step sends, before the System Control's silence below is looked at
  EXPECT_EQ(unit.Program().outputs[4].lpFreq, 253);
  MSG escape{GetDlgItem(window, 4408), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
  EXPECT_EQ(device->PreTranslateMessage(&escape), S_OK);
  MSG posted{};
  ASSERT_TRUE(PeekMessageA(&posted, services.mainWindow, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(posted.wParam), 32906);
  panel->Release();

  // System Control: a typed delay waits for Apply, a tick takes effect at once.
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  HWND control = katesting::WindowWith(nullptr, 1017);
  ASSERT_NE(control, nullptr);
  EXPECT_TRUE(IsWindowVisible(control)) << "opened, the window shows";
  EXPECT_EQ(katesting::WindowText(control), "EAW System Control Options");
  HWND general = katesting::WindowWith(control, 1142);
  ASSERT_NE(general, nullptr);
  EXPECT_EQ(katesting::ItemText(general, 1140), "1.46");
  unit.ClearReceived();
  katesting::SetItemText(general, 1142, "5");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(control, 3)));
  Run(500);
  EXPECT_TRUE(unit.Received().empty());
  katesting::PressButton(control, 3);
  EXPECT_TRUE(RunUntil([&] { return unit.Program().outputs[0].delay == 240u; }));
  katesting::PressButton(general, 1114);  // Output 3 muted
  EXPECT_TRUE(RunUntil([&] { return unit.Program().outputs[2].mute == 1u; }));
  EXPECT_EQ(device->CloseSystemControl(), S_OK);
  EXPECT_EQ(device->IsSystemControlOpen(), -1);

  std::string version;
  modals.on(355, [&](HWND about) {
    version = katesting::ItemText(about, 1001);
    katesting::PressButton(about, IDOK);
  });
  EXPECT_EQ(device->About(), S_OK);
  EXPECT_EQ(version, "DLL Version 4.0.5");
  eq->Close();
}

// A processor that stops answering: an edit it never answered goes back to its value when it is
// found gone. While it is gone a band, a delay and a mute applied in System Control stay in the model
// (the processor takes none of them); answering again it is read whole.
TEST_F(EawHost, EditsForAStoppedProcessorAreNotShownAsDone) {
  Start("MIDI, ID 1");
  ASSERT_EQ(eq->Open("Stage", "Main L"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; }, 20000, 1000));
  float before = 0, value = 0;
  ASSERT_EQ(device->GetGain(&before, 0), S_OK);
  HWND general = katesting::SystemControlPage(device, 1017, 1142);
  ASSERT_NE(general, nullptr);
  const std::string delay = katesting::ItemText(general, 1142);
  const UINT muted = IsDlgButtonChecked(general, 1114);

  katesting::ExpectGainTakenBackOnLoss(device, 0, before + 3.0f, [&] { unit.SetSilent(true); }, [&](int ms) { Run(ms); });

  device->SetGain(0, before - 3.0f);
  katesting::SetItemText(general, 1142, "5");
  katesting::PressButton(katesting::WindowWith(nullptr, 1017), 3);
  katesting::ClickButton(general, 1114);
  Run(5000);
  ASSERT_EQ(device->GetGain(&value, 0), S_OK);
  EXPECT_EQ(value, before - 3.0f);
  EXPECT_NE(katesting::ItemText(general, 1142), delay);
  EXPECT_NE(IsDlgButtonChecked(general, 1114), muted);
  EXPECT_EQ(unit.Program().outputs[0].delay, 0u);
  EXPECT_EQ(unit.Program().outputs[2].mute, 0u);

  unit.SetSilent(false);
  EXPECT_TRUE(RunUntil([&] {
    return device->IsDetected() == S_OK && device->GetGain(&value, 0) == S_OK && value == before;
  }, 60000, 500));
  EXPECT_EQ(katesting::ItemText(general, 1142), delay);
  device->CloseSystemControl();
  eq->Close();
}

// Return takes a value typed into the EQ window, and the next Return presses nothing: the unit's
// other bands stay as they are ("All Flat" would set them to 0 dB).
TEST_F(EawHost, ReturnInTheEqWindowTakesTheTypedValueAndFlattensNothing) {
  Start("MIDI, ID 1");
  unit.Program().outputs[4].bands[2].gain = 8252;  // Output 5, band 3: +6 dB
  ASSERT_EQ(eq->Open("Stage", "Sub"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsProgramPending() != S_OK; }, 20000, 1000));
  HWND window = ShowEqWindow(4408);
  ASSERT_NE(window, nullptr);
  device->SelectFilter(0);
  TypeAndPressReturnTwice(window, 4406, "3");
  const int typed = eaw::GainToIndex(3.0, 0);
  EXPECT_TRUE(RunUntil([&] { return unit.Program().outputs[4].bands[0].gain == typed; }));
  Run(1500);
  EXPECT_EQ(unit.Program().outputs[4].bands[0].gain, typed);
  EXPECT_EQ(unit.Program().outputs[4].bands[2].gain, 8252);
  eq->Close();
}

}  // namespace
