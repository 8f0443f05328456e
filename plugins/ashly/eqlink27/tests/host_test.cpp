// The eqlink27 library as the program drives it: found by the device host in
// its Devices folder, created through its COM registration, opened as the
// configured device, talking to a simulated unit through the host's MIDI
// ports (or over a serial line), ticked by the host's timer on the manual
// clock.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <katesting/plugin_host_test.h>
#include <katesting/unit_refusals.h>
#include <kaunits/ashly_unit.h>
#include <kaunits/serial_registry.h>

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();
constexpr unsigned kPort = 1;
constexpr int kCom = 3;

class AshlyHost : public katesting::PluginHostTest<katesting::AccelServices> {
protected:
  void Start(const char* port) {
    ASSERT_TRUE(kHeadless);
    services.midiPort = kPort;
    Install({EQLINK27_PATH, "eqlink27", "{690C1064-8765-11d1-B2E4-444553540000}", "Ashly eqlink27"},
            port, {{"Rack", 255, 0}, {"Ch 1", 0, 1}, {"Ch 2", 1, 1}, {"Ch 3", 2, 1}, {"Ch 4", 3, 1}});
    StartHost();
  }
  std::vector<EqFilterHandle> List(HRESULT (IEqDevice::*query)(EqFilterHandle**, DWORD*)) {
    EqFilterHandle* handles = nullptr;
    DWORD count = 0;
    (Device()->*query)(&handles, &count);
    return std::vector<EqFilterHandle>(handles, handles + count);
  }
  int DumpRequestsFor(int model) const {
    int n = 0;
    for (const auto& m : unit.Received()) n += m.size() == 9 && m[5] == 0x00 && m[4] == model;
    return n;
  }

  kaunits::AshlyUnit unit{ashly::kModelGraphic, {0, 1, 2, 3}};
  kaunits::AshlyMidiUnit wire{unit, kPort};
};

TEST_F(AshlyHost, ReadsEditsAndLosesAGraphicUnit) {
  unit.Channel(1).graphic[5] = 70;
  unit.Channel(1).mute = true;
  Start("MIDI 1,2,3,4");
  ASSERT_EQ(eq->Open("Rack", "Ch 2"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; }, 20000, 500));
  EXPECT_EQ(unit.Received().at(0), (std::vector<uint8_t>{0xF0, 0x00, 0x01, 0x2A, 0x01, 0x00, 0x01, 0x01, 0xF7}));

  // 28 bands in order, both edges; the unit's values.
  std::vector<EqFilterHandle> bands(28);
  for (int b = 0; b < 28; ++b) bands[b] = static_cast<EqFilterHandle>(b);
  EXPECT_EQ(List(&IEqDevice::GetFilters), bands);
  EXPECT_EQ(List(&IEqDevice::GetEdges), (std::vector<EqFilterHandle>{28, 29}));
  float value = 0;
  ASSERT_EQ(device->GetGain(&value, 5), S_OK);
  EXPECT_FLOAT_EQ(value, 1.5f);
  ASSERT_EQ(device->GetFreq(&value, 5), S_OK);
  EXPECT_FLOAT_EQ(value, 100.0f);
  char name[100] = "";
  WORD modified = 1;
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "<No Program>");
  EXPECT_EQ(modified, 0);

  // Edits go out as controller messages on channel 2 and reach the unit.
  unit.ClearReceived();
  ASSERT_EQ(device->SetGain(5, -3.0f), S_OK);
  ASSERT_EQ(device->SetFreq(29, 100.0f), S_OK);
  EXPECT_EQ(unit.Received(), (std::vector<std::vector<uint8_t>>{{0xB1, 5, 52}, {0xB1, 34, 32}}));
  EXPECT_EQ(unit.Channel(1).graphic[5], 52);
  EXPECT_EQ(device->SetFreq(3, 500.0f), -1);  // bands are fixed
  EXPECT_EQ(device->SetGain(28, 0.0f), -1);   // edges have no gain
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_EQ(modified, 1);

  // The program change of the host's preset recall; the next poll reads the unit again.
  unit.Program(1, 5).graphic[0] = 100;
  unit.ClearReceived();
  ASSERT_EQ(eq->SendProgramChange(1, 5), 1);
  EXPECT_EQ(unit.Received().at(0), (std::vector<uint8_t>{0xC1, 0x04}));
  Run(3500);
  ASSERT_EQ(device->GetGain(&value, 0), S_OK);
  EXPECT_FLOAT_EQ(value, 9.0f);

  // Silent: the third counted poll without a reply loses the unit; it is found again when it answers.
  unit.SetSilent(true);
  const int before = unit.DumpRequests();
  Run(3 * 3000 + 500);
  EXPECT_EQ(device->IsDetected(), S_OK);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == -1 && device->IsProgramPending() == S_OK; }, 20000, 3500));
  EXPECT_EQ(unit.DumpRequests() - before, 3);
  unit.SetSilent(false);
  Run(3500);
  EXPECT_EQ(device->IsDetected(), S_OK);

  // Another channel of the same unit.
  ASSERT_EQ(eq->Open("Rack", "Ch 4"), 1);
  Run(500);
  device = Device();
  BYTE minor = 0;
  device->GetMinorDevice(&minor);
  EXPECT_EQ(minor, 3);
  ASSERT_EQ(device->GetGain(&value, 5), S_OK);
  EXPECT_FLOAT_EQ(value, 0.0f);
  eq->Close();
}

// A unit that stops answering: an edit sent since its last answer goes back to its value when it is
// found gone. While it is gone a band and the gain and mute applied in System Control stay in the
// record and nothing goes out for them, also ticks later; a store on it is refused.
TEST_F(AshlyHost, EditsAndAStoreForAStoppedUnitAreNotShownAsDone) {
  unit.Channel(1).graphic[5] = 70;
  Start("MIDI 1,2,3,4");
  ASSERT_EQ(eq->Open("Rack", "Ch 2"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; }, 20000, 500));
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  HWND control = katesting::WindowWith(nullptr, 1411);
  ASSERT_NE(control, nullptr);
  const std::string gain = katesting::ItemText(control, 1411);
  const UINT muted = IsDlgButtonChecked(control, 1436);

  unit.SetSilent(true);
  Run(500);
  ASSERT_EQ(device->SetGain(5, -3.0f), S_OK);  // sent: a stopped unit never takes it
  unit.Channel(1).graphic[5] = 70;              // (the simulated one does; put back)
  ASSERT_LE(katesting::MsUntilLost(device, [&](int ms) { Run(ms); }), 20000u);
  float value = 0;
  ASSERT_EQ(device->GetGain(&value, 5), S_OK);
  EXPECT_FLOAT_EQ(value, 1.5f);

  unit.ClearReceived();
  device->SetGain(5, 6.0f);
  katesting::SetItemText(control, 1411, "-6");
  katesting::ClickButton(control, 1436);
  katesting::PressButton(control, 3);
  Run(5000);
  ASSERT_EQ(device->GetGain(&value, 5), S_OK);
  EXPECT_FLOAT_EQ(value, 6.0f);
  EXPECT_NE(katesting::ItemText(control, 1411), gain);
  EXPECT_NE(IsDlgButtonChecked(control, 1436), muted);
  device->CloseSystemControl();

  StoreRefusedFromBar("2", "", "Program 2 could not be stored: the eqlink27 Graphic does not answer.");
  for (const std::vector<uint8_t>& message : unit.Received())
    EXPECT_TRUE(message.size() == 9 && message[5] == 0x00) << "not a dump request: " << message.size();
  EXPECT_EQ(unit.Channel(1).graphic[5], 70);
  EXPECT_FALSE(unit.Channel(1).mute);
  eq->Close();
}

TEST_F(AshlyHost, LearnsAParametricUnitAndDrawsItsShelves) {
  unit = kaunits::AshlyUnit(ashly::kModelParametric);
  unit.Channel(0).SetFreqIndex(0, 240);
  unit.Channel(0).SetShelfSteep(ashly::kLowShelf, true);
  Start("MIDI 1,2,3,4");
  ASSERT_EQ(eq->Open("Rack", "Ch 1"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == -1; }, 20000, 500));  // asked for the graphic model first
  Run(3500);  // the next poll asks for the parametric model
  ASSERT_EQ(device->IsDetected(), S_OK);
  EXPECT_EQ(DumpRequestsFor(1), 1);
  EXPECT_EQ(DumpRequestsFor(2), 1);

  // Filters by frequency, shelves among them; bell 0 at 20 kHz comes last.
  const std::vector<EqFilterHandle> filters = List(&IEqDevice::GetFilters);
  ASSERT_EQ(filters.size(), 14u);
  EXPECT_EQ(filters.front(), 13);  // the low shelf
  EXPECT_EQ(filters.back(), 0);
  EXPECT_EQ(List(&IEqDevice::GetEdges), (std::vector<EqFilterHandle>{14, 15}));

  IEqDevice2* device2 = nullptr;
  ASSERT_EQ(device->QueryInterface(IID_IEqDevice2, reinterpret_cast<void**>(&device2)), S_OK);
  DWORD type = 0;
  ASSERT_EQ(device2->GetFilterType(&type, 13), S_OK);
  EXPECT_EQ(type, 0x80040002u);  // second order, switched out
  const double hz[] = {10.0, 100000.0};
  double response[2] = {};
  double* out = response;
  EXPECT_EQ(device2->ComputeResponse(100.0, -12.0, 0, 0x40002, 2, hz, &out), S_OK);
  EXPECT_NEAR(response[0], -12.04, 0.02);
  EXPECT_EQ(device2->ComputeResponse(1000.0, 6.0, 1.0, 0x10000, 2, hz, &out), -1);
  device2->Release();

  // A bell goes out as one filter message; a shelf as its two controllers.
  unit.ClearReceived();
  ASSERT_EQ(device->SetBandwidth(2, 3.333f), S_OK);
  ASSERT_EQ(device->StepBandwidth(2, 1), S_OK);
  ASSERT_EQ(device->SetGain(12, 3.0f), S_OK);
  ASSERT_EQ(unit.Received().size(), 4u);
  EXPECT_EQ(unit.Received()[1], (std::vector<uint8_t>{0xF0, 0x00, 0x01, 0x2A, 0x02, 0x26, 0x00, 0x02, 68, 0, 32, 40,
                                                      0xF7}));
  EXPECT_EQ(unit.Received()[2], (std::vector<uint8_t>{0xB0, 88, 63}));
  EXPECT_EQ(unit.Received()[3], (std::vector<uint8_t>{0xB0, 89, 36}));
  EXPECT_EQ(unit.Channel(0).GainIndex(ashly::kHighShelf), 36);
  eq->Close();
}

TEST_F(AshlyHost, EqWindowRecallsAProgramAndTheConfigurationReachesTheHost) {
  unit.Program(0, 7).graphic[10] = 100;
  Start("MIDI 1,2,3,4");
  ASSERT_EQ(eq->Open("Rack", "Ch 1"), 1);
  Run(500);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  void* panelFace = nullptr;
  ASSERT_EQ(device->QueryInterface(IID_IEqPanel, &panelFace), S_OK);
  IEqPanel* panel = static_cast<IEqPanel*>(panelFace);
  ASSERT_EQ(panel->CreatePanel(services.mainWindow), S_OK);
  ASSERT_EQ(panel->ShowPanel(1), S_OK);
  HWND window = nullptr;
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w && !window; w = GetWindow(w, GW_HWNDNEXT))
    if (GetDlgItem(w, 4425) && GetDlgItem(w, 4407) && IsWindowVisible(w)) window = w;
  ASSERT_NE(window, nullptr);
  device->SelectFilter(10);
  EXPECT_EQ(katesting::ItemText(window, 4400), "315.0");
  EXPECT_EQ(katesting::ItemText(window, 4412), "Ch 1 (MIDI 1)");

  // Recall: program 7 by program change; the next poll reads it.
  katesting::ModalHandlers modals;
  modals.on(350, [&](HWND dialog) {
    katesting::SetItemText(dialog, 1181, "7");
    katesting::PressButton(dialog, 1262);
  });
  unit.ClearReceived();
  katesting::PressButton(window, 34403);
  EXPECT_EQ(unit.Received().at(0), (std::vector<uint8_t>{0xC0, 0x06}));
  Run(1500);
  float gain = 0;
  device->GetGain(&gain, 10);
  EXPECT_FLOAT_EQ(gain, 9.0f);

  // "Config" from the panel: the host runs the configuration, which offers System Control; the new
  // channel names and MIDI channels come back to the host.
  bool offered = false;
  modals.on(354, [&](HWND config) {
    offered = IsWindowVisible(GetDlgItem(config, 1093)) != 0;
    katesting::SetItemText(config, 1005, "Main L");
    katesting::SetItemText(config, 1002, "5");
    katesting::PressButton(config, IDOK);
  });
  katesting::PressButton(window, 4420);
  EXPECT_TRUE(offered);
  char port[64] = "";
  Device()->GetPortDescription(port, sizeof port);
  EXPECT_STREQ(port, "MIDI 5,2,3,4");
  EXPECT_EQ(eq->Open("Rack", "Main L"), 1);

  // Escape leaves the external-device mode and the window stays.
  katesting::TakeMessages(services.mainWindow, WM_COMMAND, WM_COMMAND);
  SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
  bool left = false;
  for (const MSG& m : katesting::TakeMessages(services.mainWindow, WM_COMMAND, WM_COMMAND)) left = left || m.wParam == 32906;
  EXPECT_TRUE(left);
  panel->Release();
  eq->Close();
}

// Return takes a value typed into the EQ window, and the next Return presses nothing: the unit's
// other bands stay as they are ("All Flat" would set them to 0 dB).
TEST_F(AshlyHost, ReturnInTheEqWindowTakesTheTypedValueAndFlattensNothing) {
  unit.Channel(0).graphic[3] = 100;  // +9 dB
  Start("MIDI 1,2,3,4");
  ASSERT_EQ(eq->Open("Rack", "Ch 1"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; }, 20000, 500));
  HWND window = ShowEqWindow(4407);
  ASSERT_NE(window, nullptr);
  device->SelectFilter(10);
  TypeAndPressReturnTwice(window, 4404, "3");
  EXPECT_TRUE(RunUntil([&] { return unit.Channel(0).graphic[10] == 76; }));
  Run(1500);
  EXPECT_EQ(unit.Channel(0).graphic[10], 76);
  EXPECT_EQ(unit.Channel(0).graphic[3], 100);
  eq->Close();
}

TEST_F(AshlyHost, TheDeviceBarShowsAndEditsTheChannel) {
  Start("MIDI 1,2,3,4");
  ASSERT_EQ(eq->Open("Rack", "Ch 3"), 1);
  Run(500);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4412), "Ch 3 (MIDI 3)");
  EXPECT_EQ(katesting::ItemText(bar, 4409), "No Filter Selected");
  EXPECT_GT(SendDlgItemMessageA(bar, 4411, CB_GETCOUNT, 0, 0), 0);  // the host's channel list
  device->SelectFilter(28);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4409), "High Pass");
  EXPECT_EQ(katesting::ItemText(bar, 4400), "20.9");
  Notify(bar, 4423, BN_CLICKED);
  EXPECT_EQ(barHandled, 1u);
  EXPECT_TRUE(unit.Channel(2).mute);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(IsDlgButtonChecked(bar, 4423), BST_CHECKED);
  DestroyWindow(bar);
  eq->Close();
}

// Over a serial line the plug-in waits for each reply while it sends.
class AshlySerialHost : public AshlyHost {
protected:
  void SetUp() override {
    AshlyHost::SetUp();
    OnSerialLine(kCom, serial);
    m_listener = W32ClockAddListener(
        [](void* self) {
          kaunits::PumpLineInRealTime(static_cast<AshlySerialHost*>(self)->serial);
        },
        this);
  }
  void TearDown() override {
    W32ClockRemoveListener(m_listener);
    AshlyHost::TearDown();
  }

  kaunits::AshlySerialUnit serial{unit};
  int m_listener = -1;
};

TEST_F(AshlySerialHost, ReadsAndEditsOverTheSerialLine) {
  unit.Channel(0).graphic[1] = 90;
  Start("COM 3, MIDI 1,2,3,4");
  ASSERT_EQ(eq->Open("Rack", "Ch 1"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK; }, 20000, 200));
  float gain = 0;
  ASSERT_EQ(device->GetGain(&gain, 1), S_OK);
  EXPECT_FLOAT_EQ(gain, 6.5f);

  unit.ClearReceived();
  ASSERT_EQ(device->StepGain(1, 1), S_OK);
  Run(200);
  ASSERT_FALSE(unit.Received().empty());
  EXPECT_EQ(unit.Received()[0], (std::vector<uint8_t>{0xB0, 1, 92}));
  EXPECT_EQ(unit.Channel(0).graphic[1], 92);

  // A silent unit: each request is given up after a second; after three polls unanswered the unit is
  // shown gone, and it is found (and read) again when it answers.
  unit.SetSilent(true);
  const DWORD start = GetTickCount();
  EXPECT_EQ(device->RequestId(), S_OK);
  EXPECT_GE(GetTickCount() - start, 1000u);
  Run(5000);
  EXPECT_EQ(device->IsDetected(), S_OK);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() != S_OK; }, 20000));
  EXPECT_EQ(device->IsProgramPending(), S_OK);
  unit.Channel(0).graphic[1] = 80;
  unit.SetSilent(false);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->GetGain(&gain, 1) == S_OK && gain == 4.0f; }));
  eq->Close();
}

// Right after the serial port opens, before the unit's first answer, a program change from the EQ
// window goes out; once the unit has left its polls unanswered a recall is refused aloud and sends
// nothing.
TEST_F(AshlySerialHost, AProgramChangeGoesBeforeTheFirstAnswerAndIsRefusedOnceTheUnitStaysSilent) {
  unit.SetSilent(true);
  Start("COM 3, MIDI 1,2,3,4");
  ASSERT_EQ(eq->Open("Rack", "Ch 1"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  HWND window = ShowEqWindow(4425);
  ASSERT_NE(window, nullptr);
  katesting::ModalHandlers modals;
  modals.on(350, [&](HWND dialog) {
    katesting::SetItemText(dialog, 1181, "5");
    katesting::PressButton(dialog, 1262);
    if (IsWindow(dialog)) katesting::PressButton(dialog, IDCANCEL);
  });
  const auto programChanges = [&] {
    int n = 0;
    for (const std::vector<uint8_t>& message : unit.Received()) n += !message.empty() && (message[0] & 0xF0) == 0xC0;
    return n;
  };

  unit.ClearReceived();
  katesting::PressButton(window, 34403);
  ASSERT_EQ(programChanges(), 1);
  for (const std::vector<uint8_t>& message : unit.Received()) {
    if ((message[0] & 0xF0) == 0xC0) {
      EXPECT_EQ(message, (std::vector<uint8_t>{0xC0, 0x04}));
    }
  }
  EXPECT_TRUE(services.messages.empty());

  Run(20000);
  ASSERT_NE(device->IsDetected(), S_OK);
  unit.ClearReceived();
  katesting::PressButton(window, 34403);
  EXPECT_EQ(programChanges(), 0);
  EXPECT_NE(std::find(services.messages.begin(), services.messages.end(),
                      "Program 5 could not be recalled: the eqlink27 does not answer."),
            services.messages.end());
  EXPECT_EQ(std::string(eq->GetTitleText()).find("Program 5"), std::string::npos) << eq->GetTitleText();
  eq->Close();
}

}  // namespace
