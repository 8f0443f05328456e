// The eqlink15 library as the program drives it: found by the device host in
// its Devices folder, created through its COM registration, opened as the
// configured device on a serial port that is a pseudo-terminal with the
// simulated 9022 behind it, ticked by the host's timer on the manual clock.
#include <gtest/gtest.h>

#include <cstdlib>

#include <katesting/dialog_driver.h>
#include <katesting/plugin_host_test.h>
#include <katesting/temp_registry.h>
#include <kaunits/serial_registry.h>
#include <kaunits/symetrix_unit.h>
#include <symetrix_protocol.h>

#include <unistd.h>

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

// The registry of each test comes first: the host's settings and the serial ports live in it.
struct PrivateRegistry {
  katesting::TempRegistry registry;
};

class SymetrixHostEndToEnd : private PrivateRegistry, public katesting::PluginHostTest<> {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    PluginHostTest::SetUp();
    OnSerialLine(3, wire);
    Install({EQLINK15_PATH, "eqlink15", "{A4AC9A6D-5C5F-11d3-9D4C-0050046ED4E6}", "Symetrix 9022"},
            "COM 3, SPEED 38400, ID 1", {{"9022", 255, 0}, {"Mains", 0, 1}, {"Fills", 1, 1}});
    unit.Image()[131] = 86;  // low-pass A at 8 kHz
    StartHost();
  }

  kaunits::SymetrixUnit unit;
  kaunits::SymetrixSerialUnit wire{unit};
};

TEST_F(SymetrixHostEndToEnd, ConfiguredUnitIsReadEditedLostAndFound) {
  ASSERT_EQ(eq->Open("9022", "Mains"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; },
                       20000, 1000));
  ASSERT_FALSE(unit.Received().empty());
  EXPECT_EQ(unit.Received()[0], (std::vector<uint8_t>{0xFB, 0x01, 0x00, 0x05, 0x20, 0x00, 0x00, 0xC3, 0x18}));
  char text[64];
  ASSERT_EQ(device->GetPortDescription(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "COM 3, SPEED 38400, ID 1");
  ASSERT_EQ(device->GetLongName(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "Symetrix 9022");

  // The graphic bands of EQ A and the cut filters of output 1, as the view asks for them.
  EXPECT_EQ(Handles(false).size(), 31u);
  EXPECT_EQ(Handles(true), (std::vector<EqFilterHandle>{62, 64}));
  float hz = 0;
  ASSERT_EQ(device->GetFreq(&hz, 64), S_OK);
  EXPECT_FLOAT_EQ(hz, 8000.0f);

  // Edits from the plot reach the unit.
  unit.ClearReceived();
  ASSERT_EQ(device->SetGain(20, -6.0f), S_OK);  // 2 kHz band
  ASSERT_EQ(device->StepFreq(62, 1), S_OK);
  EXPECT_TRUE(RunUntil([&] { return unit.Image()[24] == 18 && unit.Image()[134] == 1; }));
  WORD modified = 0;
  device->GetProgramName(text, sizeof text, &modified);
  EXPECT_STREQ(text, "<No Memory>");
  EXPECT_EQ(modified, 1);

  // The unit goes silent: lost after five unanswered sends; found when back.
  unit.SetSilent(true);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == -1 && device->IsProgramPending() == S_OK; }, 20000, 12000));
  unit.SetSilent(false);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; },
                       20000, 8000));

  // Output 2 shows EQ B and its own cut filters.
  ASSERT_EQ(eq->Open("9022", "Fills"), 1);
  EXPECT_TRUE(RunUntil([&] { return Handles(true) == std::vector<EqFilterHandle>{63, 65}; }));

  // System Control: a typed output gain applied with Enter reaches the unit.
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  HWND control = katesting::WindowWith(nullptr, 1048);
  ASSERT_NE(control, nullptr);
  HWND general = katesting::WindowWith(control, 1451);
  ASSERT_NE(general, nullptr);
  katesting::SetItemText(general, 1414, "-3");
  MSG enter{GetDlgItem(general, 1414), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  EXPECT_EQ(device->PreTranslateMessage(&enter), S_OK);
  EXPECT_TRUE(RunUntil([&] { return unit.Image()[193] == static_cast<uint8_t>(34 + 152); }));
  EXPECT_EQ(device->CloseSystemControl(), S_OK);
  EXPECT_EQ(device->IsSystemControlOpen(), -1);

  katesting::ModalHandlers modals;
  std::string version;
  modals.on(355, [&](HWND about) {
    version = katesting::ItemText(about, 1004);
    katesting::PressButton(about, IDOK);
  });
  EXPECT_EQ(device->About(), S_OK);
  EXPECT_EQ(version, "DLL Version 4.0.4");
  eq->Close();
}

TEST_F(SymetrixHostEndToEnd, PanelInTheHostsBarAndTheEqWindowDriveTheUnit) {
  ASSERT_EQ(eq->Open("9022", "Mains"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsProgramPending() != S_OK; }, 20000, 1000));
  DWORD id = 0;
  HMODULE module = nullptr;
  ASSERT_EQ(device->GetPanelTemplate(&id, &module), S_OK);
  EXPECT_EQ(id, 353u);
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4456), "SYMETRIXLOGO");
  EXPECT_EQ(katesting::ItemText(bar, 4443), "Output 1");
  EXPECT_EQ(katesting::ItemText(bar, 4431), "No Filter Selected");
  EXPECT_GE(SendDlgItemMessageA(bar, 4401, CB_GETCOUNT, 0, 0), 1);  // the host's channel names

  // A bypass in the bar reaches the unit.
  Notify(bar, 4451, BN_CLICKED);
  EXPECT_EQ(barHandled, 1u);
  EXPECT_TRUE(RunUntil([&] { return unit.Bypass() == 1; }));
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(IsDlgButtonChecked(bar, 4451), BST_CHECKED);
  DestroyWindow(bar);

  // The EQ window, titled with the host's name of the output: a gain stepped there goes out.
  IEqPanel* panel = nullptr;
  ASSERT_EQ(device->QueryInterface(IID_IEqPanel, reinterpret_cast<void**>(&panel)), S_OK);
  ASSERT_EQ(panel->CreatePanel(services.mainWindow), S_OK);
  ASSERT_EQ(panel->ShowPanel(1), S_OK);
  HWND window = katesting::WindowWith(nullptr, 4444);
  ASSERT_NE(window, nullptr);
  char title[32] = "";
  GetWindowTextA(window, title, sizeof title);
  EXPECT_STREQ(title, "Mains");
  device->SelectFilter(17);
  EXPECT_EQ(katesting::ItemText(window, 4421), "1000");
  katesting::StepUpDown(window, 4427, -1);
  EXPECT_TRUE(RunUntil([&] { return unit.Image()[4 + 17] == 31; }));
  panel->Release();
  eq->Close();
}


// An output gain applied in System Control as the unit stops is given up with the unit. While it is
// lost the model is the user's: a gain there, the plot's gain and the bar's output gain are kept and
// shown (the plot's edit answers -1), nothing but reads goes out, and a store on the unit says it could
// not be made and names nothing.
TEST_F(SymetrixHostEndToEnd, EditsSentAsTheUnitStopsGoBackThoseWhileItIsLostAreKeptUnsent) {
  ASSERT_EQ(eq->Open("9022", "Mains"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; },
                       20000, 1000));
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  HWND control = katesting::WindowWith(nullptr, 1048);
  HWND general = katesting::WindowWith(control, 1451);
  ASSERT_NE(general, nullptr);
  const std::string gain = katesting::ItemText(general, 1414);
  unit.SetSilent(true);
  katesting::SetItemText(general, 1414, "-3");
  katesting::PressButton(control, 3);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() != S_OK; }, 20000));
  EXPECT_TRUE(RunUntil([&] { return katesting::ItemText(general, 1414) == gain; }));

  unit.ClearReceived();
  katesting::SetItemText(general, 1414, "-6");
  katesting::PressButton(control, 3);
  Run(500);
  EXPECT_NEAR(std::atof(katesting::ItemText(general, 1414).c_str()), -6.0, 0.6) << katesting::ItemText(general, 1414);
  device->CloseSystemControl();
  float band = 0;
  EXPECT_NE(device->SetGain(20, -6.0f), S_OK);
  Run(500);
  ASSERT_EQ(device->GetGain(&band, 20), S_OK);
  EXPECT_NEAR(band, -6.0f, 0.6f);

  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  const std::string output = katesting::ItemText(bar, 4444);
  katesting::StepUpDown(bar, 4445, -1);
  Run(500);
  EXPECT_NE(katesting::ItemText(bar, 4444), output);

  katesting::ModalHandlers modals;
  modals.on(351, [&](HWND dialog) {
    katesting::SetItemText(dialog, 1202, "2");
    katesting::SetItemText(dialog, 1183, "TEST2");
    katesting::PressButton(dialog, 1270);
    EXPECT_TRUE(IsWindow(dialog));
    if (IsWindow(dialog)) katesting::PressButton(dialog, IDCANCEL);
  });
  Notify(bar, 4442, BN_CLICKED);
  EXPECT_NE(std::find(services.messages.begin(), services.messages.end(),
                      "Memory 2 could not be stored: the 9022 does not answer."),
            services.messages.end());
  Run(500);
  EXPECT_EQ(std::string(eq->GetTitleText()).find("TEST2"), std::string::npos) << eq->GetTitleText();
  for (const std::vector<uint8_t>& frame : unit.Received())
    EXPECT_TRUE(frame.size() > 4 && symetrix::PriorityOf(frame[4]) == 0) << "not a read: " << frame.size();
  DestroyWindow(bar);
  eq->Close();
}

// A memory recalled from the EQ window's Recall button: once the unit's settings have been read back, the
// program is the memory's, named after it and not marked changed; an edit then marks it.
TEST_F(SymetrixHostEndToEnd, RecalledMemoryIsNotMarkedChangedByItsReadBack) {
  kaunits::SymetrixMemory& memory = unit.Memory(3);
  memory.name = std::string("Cut 1k -6") + std::string(23, '\0');
  memory.image = unit.Image();
  memory.image[4 + 17] = 40;  // the 1 kHz band of EQ A cut
  ASSERT_EQ(eq->Open("9022", "Mains"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsProgramPending() != S_OK; }, 20000, 1000));
  ASSERT_EQ(device->RequestId(), S_OK);  // the memory names
  IEqPanel* panel = nullptr;
  ASSERT_EQ(device->QueryInterface(IID_IEqPanel, reinterpret_cast<void**>(&panel)), S_OK);
  ASSERT_EQ(panel->CreatePanel(services.mainWindow), S_OK);
  ASSERT_EQ(panel->ShowPanel(1), S_OK);
  HWND window = katesting::WindowWith(nullptr, 4444);
  ASSERT_NE(window, nullptr);
  Run(2000);  // the names read
  float before = 0, gain = 0;
  ASSERT_EQ(device->GetGain(&before, 17), S_OK);

  katesting::ModalHandlers modals;
  modals.on(136, [](HWND note) { katesting::PressButton(note, 3); });  // No: recall without storing
  modals.on(350, [](HWND dialog) {
    katesting::SetItemText(dialog, 1202, "3");
    katesting::PressButton(dialog, 1107);
  });
  katesting::PressButton(window, 4441);
  ASSERT_EQ(modals.seen(), (std::vector<UINT>{136, 350}));
  EXPECT_TRUE(RunUntil([&] { return device->GetGain(&gain, 17) == S_OK && gain != before; }));
  Run(2000);  // the read-back and the names after the dialog answered
  EXPECT_EQ(std::string(eq->GetTitleText()), " Cut 1k -6");

  ASSERT_EQ(device->SetGain(17, before), S_OK);
  EXPECT_TRUE(RunUntil([&] { return unit.Image()[4 + 17] != 40; }));
  EXPECT_EQ(std::string(eq->GetTitleText()), " Cut 1k -6*");
  panel->Release();
  eq->Close();
}

}  // namespace
