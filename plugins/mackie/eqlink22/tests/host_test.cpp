// The eqlink22 library as the program drives it: found by the device host in
// its Devices folder, created through its COM registration, opened as the
// configured device on a serial port that is a pseudo-terminal with the
// simulated DX8 behind it, ticked by the host's timer on the manual clock.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <katesting/plugin_host_test.h>
#include <katesting/temp_registry.h>
#include <kaunits/mackie_unit.h>
#include <kaunits/serial_registry.h>
#include <mackie_protocol.h>
#include <mackie_tables.h>

#include <unistd.h>

using namespace mackie;

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

// The registry of each test comes first: the host's settings and the serial ports live in it.
struct PrivateRegistry {
  katesting::TempRegistry registry;
};

class MackieHostEndToEnd : private PrivateRegistry, public katesting::PluginHostTest<> {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    PluginHostTest::SetUp();
    OnSerialLine(3, wire);
    Install({EQLINK22_PATH, "eqlink22", "{A4AC9A6A-5C5F-11d3-9D4C-0050046ED4E6}", "Mackie DX8"},
            "COM 3, ID 300", {{"DX8300", 255, 0}, {"Vocals", 0, 1}, {"Mains", 8, 1}, {"Fills", 9, 1}});
    unit.Image().At(OutputOffset(0, field::kGraphicBands + 9)) = 200;  // Output A, 160 Hz band
    unit.Image().At(RecordOffset(0, field::kHighFreq)) = 255;          // Input 1's high shelf at 20 kHz
    StartHost();
  }
  std::vector<EqFilterHandle> Filters() {
    EqFilterHandle* handles = nullptr;
    DWORD count = 0;
    Device()->GetFilters(&handles, &count);
    return std::vector<EqFilterHandle>(handles, handles + count);
  }

  kaunits::MackieUnit unit{300};
  kaunits::MackieSerialUnit wire{unit};
};

TEST_F(MackieHostEndToEnd, ConfiguredMixerIsReadEditedLostAndFound) {
  ASSERT_EQ(eq->Open("DX8300", "Mains"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  // The first burst reads every value, one request a tick (Output A's 160 Hz band among them).
  float band = 0;
  ASSERT_TRUE(RunUntil([&] {
    return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK && device->GetGain(&band, 9) == S_OK &&
           band == GainFromIndex(200);
  }));
  ASSERT_FALSE(unit.Received().empty());
  // The first burst reads everything, the compressors first; unit 300 goes out as 0xFF 0x2D.
  EXPECT_EQ(unit.Received()[0], (std::vector<uint8_t>{0xA5, 0xFF, 0x2D, 0x6F, 0x78, 7, 1, 1}));
  char text[64];
  ASSERT_EQ(device->GetPortDescription(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "COM 3, ID 300");

  // Output A: 31 graphic bands, 5 parametric bands and 2 shelves, the unit's values.
  EXPECT_EQ(Filters().size(), 38u);
  float value = 0;
  ASSERT_EQ(device->GetGain(&value, 9), S_OK);
  EXPECT_FLOAT_EQ(value, GainFromIndex(200));
  ASSERT_EQ(device->GetFreq(&value, 9), S_OK);
  EXPECT_FLOAT_EQ(value, 160.0f);

  // Edits from the plot reach the mixer.
  unit.ClearReceived();
  ASSERT_EQ(device->SetGain(20, -6.0f), S_OK);
  ASSERT_EQ(device->SetFreq(31, 1000.0f), S_OK);
  ASSERT_EQ(device->StepBandwidth(31, 1), S_OK);
  EXPECT_TRUE(RunUntil([&] { return unit.Image().At(BandOffset(0, 0, 2)) == kWidthDefault + 1; }));
  EXPECT_EQ(unit.Image().At(OutputOffset(0, field::kGraphicBands + 20)), GainToIndex(-6.0f));
  EXPECT_EQ(unit.Image().At(BandOffset(0, 0, 1)), ParametricFreqToIndex(1000.0f));
  EXPECT_EQ(unit.Image().At(BandOffset(0, 0, 2)), kWidthDefault + 1);
  WORD modified = 0;
  device->GetProgramName(text, sizeof text, &modified);
  EXPECT_STREQ(text, "<No Memory>");
  EXPECT_EQ(modified, 1);

  // The mixer goes silent: lost after five unanswered writes, edits refused; found again when back.
  unit.SetSilent(true);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == -1 && device->IsProgramPending() == S_OK; }, 20000, 12000));
  EXPECT_EQ(device->SetGain(3, 2.0f), -1);
  unit.SetSilent(false);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; },
                       20000, 8000));

  // An input has its two shelves only, read from the mixer.
  ASSERT_EQ(eq->Open("DX8300", "Vocals"), 1);
  EXPECT_TRUE(RunUntil([&] {
    return Filters() == std::vector<EqFilterHandle>{36, 37} && device->GetFreq(&value, 37) == S_OK && value == 20000.0f;
  }));
  ASSERT_EQ(device->GetFreq(&value, 37), S_OK);
  EXPECT_FLOAT_EQ(value, 20000.0f);
  EXPECT_EQ(device->GetBandwidth(&value, 36), -1);

  katesting::ModalHandlers modals;
  std::string version;
  modals.on(355, [&](HWND about) {
    version = katesting::ItemText(about, 1004);
    katesting::PressButton(about, IDOK);
  });
  EXPECT_EQ(device->About(), S_OK);
  EXPECT_EQ(version, "DLL Version 4.0.5");
  eq->Close();
}

// A fader applied in System Control and a store as the mixer stops go back when the mixer is found lost.
// While it is lost the model is the user's: a fader there, the plot's gain and the bar's output gain
// are kept and shown (the plot's edit answers -1), nothing but requests goes out, and a store on the
// mixer says it could not be made and names nothing.
TEST_F(MackieHostEndToEnd, EditsSentAsTheMixerStopsGoBackThoseWhileItIsLostAreKeptUnsent) {
  ASSERT_EQ(eq->Open("DX8300", "Mains"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; }, 20000,
                       8000));
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  HWND control = katesting::WindowWith(nullptr, 1044);
  HWND mixer = katesting::WindowWith(control, 1421);
  ASSERT_NE(mixer, nullptr);
  const std::string fader = katesting::ItemText(mixer, 1421);
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  // The mixer acknowledges no store: one written as it stops is said to have failed once it is found
  // lost without having answered since, and names nothing.
  auto storeFromBar = [&](const char* number, const char* name, bool stays) {
    katesting::ModalHandlers modals;
    modals.on(351, [&](HWND dialog) {
      katesting::SetItemText(dialog, 1202, number);
      katesting::SetItemText(dialog, 1183, name);
      katesting::PressButton(dialog, 1270);
      if (!stays) return;  // taken: the dialog ends itself
      EXPECT_TRUE(IsWindow(dialog));
      if (IsWindow(dialog)) katesting::PressButton(dialog, IDCANCEL);
    });
    Notify(bar, 4418, BN_CLICKED);
  };
  unit.SetSilent(true);
  katesting::SetItemText(mixer, 1421, "Off");
  katesting::PressButton(control, 3);
  storeFromBar("3", "LATE", false);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() != S_OK; }, 20000));
  EXPECT_TRUE(RunUntil([&] { return katesting::ItemText(mixer, 1421) == fader; }));
  EXPECT_NE(std::find(services.messages.begin(), services.messages.end(),
                      "Memory 3 could not be stored: the DX8 does not answer."),
            services.messages.end());
  EXPECT_EQ(std::string(eq->GetTitleText()).find("LATE"), std::string::npos) << eq->GetTitleText();

  unit.ClearReceived();
  katesting::SetItemText(mixer, 1421, "Off");
  katesting::PressButton(control, 3);
  Run(500);
  EXPECT_EQ(katesting::ItemText(mixer, 1421), "Off");
  device->CloseSystemControl();
  float band = 0;
  EXPECT_NE(device->SetGain(9, -6.0f), S_OK);
  Run(500);
  ASSERT_EQ(device->GetGain(&band, 9), S_OK);
  EXPECT_FLOAT_EQ(band, GainFromIndex(GainToIndex(-6.0f)));

  const std::string output = katesting::ItemText(bar, 4420);
  katesting::StepUpDown(bar, 4421, -1);
  Run(500);
  EXPECT_NE(katesting::ItemText(bar, 4420), output);

  storeFromBar("2", "TEST2", true);
  EXPECT_NE(std::find(services.messages.begin(), services.messages.end(),
                      "Memory 2 could not be stored: the DX8 does not answer."),
            services.messages.end());
  Run(500);
  EXPECT_EQ(std::string(eq->GetTitleText()).find("TEST2"), std::string::npos) << eq->GetTitleText();
  for (const std::vector<uint8_t>& frame : unit.Received())
    EXPECT_TRUE(frame.size() > 3 && mackie::PriorityOf(frame[3]) == 0) << "not a request: " << frame.size();
  DestroyWindow(bar);
  eq->Close();
}

TEST_F(MackieHostEndToEnd, PanelMemoriesAndSystemControlDriveTheMixer) {
  ASSERT_EQ(eq->Open("DX8300", "Fills"), 1);
  IEqDevice* device = Device();
  ASSERT_EQ(device->RequestId(), S_OK);  // the memory names too
  ASSERT_TRUE(RunUntil([&] { return device->IsProgramPending() != S_OK; }, 20000, 8000));

  // The bar in the host's device bar: a mute there reaches the mixer.
  DWORD id = 0;
  HMODULE module = nullptr;
  ASSERT_EQ(device->GetPanelTemplate(&id, &module), S_OK);
  EXPECT_EQ(id, 353u);
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4434), "MACKIELOGO");
  EXPECT_EQ(katesting::ItemText(bar, 4419), "Output B");
  EXPECT_EQ(katesting::ItemText(bar, 4420), "0.00");
  EXPECT_EQ(katesting::ItemText(bar, 4413), "No Filter Selected");
  EXPECT_GE(SendDlgItemMessageA(bar, 4401, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(IsDlgButtonChecked(bar, 4431), BST_UNCHECKED);
  Notify(bar, 4431, BN_CLICKED);
  EXPECT_EQ(barHandled, 1u);
  EXPECT_TRUE(RunUntil([&] { return unit.Image().Flag(RecordOffset(9, field::kMute)); }));
  DestroyWindow(bar);

  // The EQ window, titled with the host's name of the output: a gain stepped there goes out.
  IEqPanel* panel = nullptr;
  ASSERT_EQ(device->QueryInterface(IID_IEqPanel, reinterpret_cast<void**>(&panel)), S_OK);
  ASSERT_EQ(panel->CreatePanel(services.mainWindow), S_OK);
  ASSERT_EQ(panel->ShowPanel(1), S_OK);
  HWND window = katesting::WindowWith(nullptr, 4420);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(katesting::WindowText(window), "Fills");
  device->SelectFilter(33);
  EXPECT_EQ(katesting::ItemText(window, 4413), "Parametric EQ 3");
  EXPECT_EQ(katesting::ItemText(window, 4409), "0.33");
  katesting::StepUpDown(window, 4412, -1);
  EXPECT_TRUE(RunUntil([&] { return unit.Image().At(BandOffset(1, 2, 0)) == kGainMiddle + 1; }));
  panel->Release();

  // System Control: a fader typed "Off" and applied reaches the mixer.
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  HWND control = katesting::WindowWith(nullptr, 1044);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(katesting::WindowText(control), "Mackie System Control Options");
  HWND mixer = katesting::WindowWith(control, 1421);
  ASSERT_NE(mixer, nullptr);
  EXPECT_EQ(katesting::ItemText(mixer, 1301), "(1) Vocals");
  EXPECT_EQ(katesting::ItemText(mixer, 1421), "0.00");
  katesting::SetItemText(mixer, 1421, "Off");
  katesting::PressButton(control, 3);
  EXPECT_TRUE(RunUntil([&] { return unit.Image().At(FaderOffset(0, 0)) == kLevelOff; }));
  EXPECT_EQ(device->CloseSystemControl(), S_OK);
  EXPECT_EQ(device->IsSystemControlOpen(), -1);

  // Recall memory 16 from the Recall dialog: the mixer loads it, the program takes its name.
  unit.Preset(16).image.At(OutputOffset(1, field::kGain)) = 100;
  katesting::ModalHandlers modals;
  modals.on(350, [](HWND recall) {
    katesting::SetItemText(recall, 1202, "16");
    katesting::PressButton(recall, 1107);
  });
  HWND window2 = katesting::WindowWith(nullptr, 4420);
  Notify(window2, 4417, BN_CLICKED);
  // The recall, then a full read of the mixer.
  char text[64];
  WORD modified = 1;
  EXPECT_TRUE(RunUntil([&] {
    device->GetProgramName(text, sizeof text, &modified);
    return unit.Image().At(OutputOffset(1, field::kGain)) == 100 && modified == 0 && device->IsProgramPending() != S_OK;
  }));
  EXPECT_STREQ(text, "Preset 16");
  EXPECT_EQ(modified, 0);
  eq->Close();
}

}  // namespace
