// The eqlink06 library as the program drives it: found by the device host in
// its Devices folder beside its description, created through its COM
// registration, opened as the configured device, talking to a simulated
// DP2xx unit on a pseudo-terminal entered as a serial port, ticked by the
// host's timer on the manual clock.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <katesting/plugin_host_test.h>
#include <kaunits/dp2xx_unit.h>
#include <kaunits/serial_registry.h>
#include <win32/comm.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();
constexpr int kCom = 3;
using Bytes = std::vector<uint8_t>;

class Dp2xxHost : public katesting::PluginHostTest<> {
protected:
  void Start(const char* port) {
    ASSERT_TRUE(kHeadless);
    ASSERT_TRUE(kaunits::RegisterSerialPort(kCom, line.DevicePath()));
    Install({EQLINK06_PATH, "eqlink06", "{690C1068-8765-11d1-B2E4-444553540000}", "eqlink06 DP2xx"},
            port, {{"Rack", 255, 0}, {"In 1", 0, 1}, {"Out 1", 2, 1}, {"Out 2", 3, 1}});
    StartHost();
  }
  std::vector<EqFilterHandle> List(HRESULT (IEqDevice::*query)(EqFilterHandle**, DWORD*)) {
    EqFilterHandle* handles = nullptr;
    DWORD count = 0;
    (Device()->*query)(&handles, &count);
    return std::vector<EqFilterHandle>(handles, handles + count);
  }
  // The frames the unit received since the last call.
  std::vector<dp2xx::ParsedFrame> Received() {
    auto hold = line.Lock();
    std::vector<dp2xx::ParsedFrame> frames = unit.received;
    unit.received.clear();
    return frames;
  }
  static int Count(const std::vector<dp2xx::ParsedFrame>& frames, uint8_t code) {
    return static_cast<int>(std::count_if(frames.begin(), frames.end(), [code](auto& f) { return f.code == code; }));
  }

  kaunits::Dp2xxUnit unit{dp2xx::kTypeDP226, 1, 1};
  kaunits::Dp2xxSerialUnit line{unit, dp2xx::kRs232};
};

TEST_F(Dp2xxHost, ReadsEditsLosesAndFindsAUnitOverRs232) {
  unit.program.filters[2].filter[3].gain = 60;  // output 1, filter 4: +6 dB
  unit.program.channel[2].highPass.freq = 120;
  Start("COM 3, ID 1, TYPE DP226");
  ASSERT_EQ(eq->Open("Rack", "Out 1"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  // The open reads the unit at once; a reply that its thread, kept off the
  // processor, sent too late for the plug-in's wait is asked for by a poll.
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK; }, 30000));
  EXPECT_EQ(device->IsProgramPending(), -1);
  std::vector<dp2xx::ParsedFrame> frames = Received();
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames[0].code, dp2xx::kRequestHello);
  EXPECT_EQ(frames[0].type, 0);  // the first Hello does not know the type yet
  EXPECT_EQ(Count(frames, dp2xx::kRequestForm) % 8, 0);  // every channel of the unit
  EXPECT_EQ(Count(frames, dp2xx::kRequestFilter) % 10, 0);  // every filter of output 1

  // Filters by frequency, both edges; values as the unit has them.
  EXPECT_EQ(List(&IEqDevice::GetFilters), (std::vector<EqFilterHandle>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(List(&IEqDevice::GetEdges), (std::vector<EqFilterHandle>{30, 31}));
  float value = 0;
  ASSERT_EQ(device->GetGain(&value, 3), S_OK);
  EXPECT_FLOAT_EQ(value, 6.0f);
  ASSERT_EQ(device->GetBandwidth(&value, 3), S_OK);
  EXPECT_FLOAT_EQ(value, 1.0f);
  ASSERT_EQ(device->GetFreq(&value, 30), S_OK);
  EXPECT_NEAR(value, 7.8125 * std::pow(2.0, 120 / 36.0), 0.01);
  EXPECT_EQ(device->GetGain(&value, 30), -1);  // edges have no gain
  IEqDevice2* device2 = nullptr;
  ASSERT_EQ(device->QueryInterface(IID_IEqDevice2, reinterpret_cast<void**>(&device2)), S_OK);
  DWORD mode = 0, type = 0;
  device2->GetMode(&mode);
  EXPECT_EQ(mode & 4, 4u);
  device2->GetFilterType(&type, 31);
  EXPECT_EQ(type, 0x220002u);
  device2->Release();

  // An edit from the plot: the filter goes out at once, with its exact bytes, and reaches the unit.
  ASSERT_EQ(device->SetGain(3, -3.0f), S_OK);
  frames = Received();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].code, 0x0C);
  EXPECT_EQ(frames[0].payload, (Bytes{0x01, 0x34, 0x05, 0x16, 0x54}));
  {
    auto hold = line.Lock();
    EXPECT_EQ(unit.program.filters[2].filter[3].gain, -30);
  }
  char name[100] = "";
  WORD modified = 0;
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "<No Program>");
  EXPECT_EQ(modified, 1);
  // A quarter second later the unit is read again.
  Run(300);
  EXPECT_EQ(Count(Received(), dp2xx::kRequestHello), 1);

  // Silent: the polls every 10 s fail quietly and the model keeps its values.
  unit.silent = true;
  Run(10100);
  EXPECT_EQ(Count(Received(), dp2xx::kRequestHello), 1);
  EXPECT_EQ(device->IsDetected(), S_OK);
  ASSERT_EQ(device->GetGain(&value, 3), S_OK);
  EXPECT_FLOAT_EQ(value, -3.0f);
  // Back: the next poll reads what the unit has now.
  {
    auto hold = line.Lock();
    unit.program.filters[2].filter[3].gain = 15;
  }
  unit.silent = false;
  // Read at the next poll, or at a later one where the unit's own thread answered too late.
  EXPECT_TRUE(RunUntil([&] { return device->GetGain(&value, 3) == S_OK && value == 1.5f; }, 40000, 10100));
  ASSERT_EQ(device->GetGain(&value, 3), S_OK);
  EXPECT_FLOAT_EQ(value, 1.5f);
  eq->Close();
}

// A unit that stops is shown lost within seconds, as the other devices are; while it is lost the model
// is the user's: filter edits (answered -1), an output gain, a delay and a mute applied in System
// Control are kept and shown, nothing goes out, and a store on the unit is refused and names nothing.
TEST_F(Dp2xxHost, EditsWhileTheUnitIsLostAreKeptUnsentAndAStoreIsRefused) {
  unit.program.filters[2].filter[3].gain = 60;  // output 1, filter 4: +6 dB
  Start("COM 3, ID 1, TYPE DP226");
  ASSERT_EQ(eq->Open("Rack", "Out 1"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK; }, 30000));
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  HWND control = katesting::WindowWith(nullptr, 1362);
  ASSERT_NE(control, nullptr);
  const UINT muted = IsDlgButtonChecked(control, 1356);

  unit.silent = true;
  const DWORD stopped = GetTickCount();
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() != S_OK; }, 60000));
  EXPECT_LE(GetTickCount() - stopped, 20000u);
  Received();

  float value = 0, width = 0;
  EXPECT_EQ(device->SetGain(3, -3.0f), -1);
  EXPECT_EQ(device->StepGain(3, 1), -1);
  EXPECT_EQ(device->StepBandwidth(3, 1), -1);
  Run(500);
  ASSERT_EQ(device->GetGain(&value, 3), S_OK);
  EXPECT_NEAR(value, -2.9f, 0.01f);
  ASSERT_EQ(device->GetBandwidth(&width, 3), S_OK);
  EXPECT_NE(width, 1.0f);

  katesting::SetItemText(control, 1362, "-6");
  katesting::SetItemText(control, 1309, "7.5");
  katesting::ClickButton(control, 1356);
  katesting::PressButton(control, 3);
  Run(500);
  EXPECT_NEAR(std::atof(katesting::ItemText(control, 1362).c_str()), -6.0, 0.05) << katesting::ItemText(control, 1362);
  EXPECT_NEAR(std::atof(katesting::ItemText(control, 1309).c_str()), 7.5, 0.01) << katesting::ItemText(control, 1309);
  EXPECT_NE(IsDlgButtonChecked(control, 1356), muted);
  device->CloseSystemControl();

  StoreRefusedFromBar("2", "TEST2", "Memory 2 could not be stored: the DP226 does not answer.");
  char name[100] = "";
  WORD modified = 0;
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "<No Program>");
  for (const dp2xx::ParsedFrame& frame : Received()) EXPECT_GE(frame.code, dp2xx::kRequestHello) << "sent " << int(frame.code);
  eq->Close();
}

TEST_F(Dp2xxHost, CodeFormatZeroPacksTheEdgesOfItsOwn) {
  unit.codeFormat = 0;
  for (int c = 0; c < dp2xx::kChannels; ++c) unit.program.channel[c].highPass.form = 1;  // coarse scale
  Start("COM 3, ID 1, TYPE DP226");
  ASSERT_EQ(eq->Open("Rack", "Out 1"), 1);
  IEqDevice* device = Device();
  // Read at the open, or by a poll when the unit's thread answered too late.
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK; }, 30000));
  // The high-pass at its lowest index: 0 travels as 255. The unit takes the
  // frame on its own thread, which may come to it after the plug-in's wait.
  ASSERT_EQ(device->SetFreq(30, 1.0f), S_OK);
  std::vector<dp2xx::ParsedFrame> sent;
  ASSERT_TRUE(RunUntil([&] {
    for (const dp2xx::ParsedFrame& frame : Received())
      if (frame.code == dp2xx::kSendHighPass) sent.push_back(frame);
    return !sent.empty();
  }));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].payload, (Bytes{0x01, 0x7F, 0x08}));
  {
    auto hold = line.Lock();
    EXPECT_EQ(unit.program.channel[2].highPass.freq, 0);
  }
  Run(300);
  float hz = 0;
  ASSERT_EQ(device->GetFreq(&hz, 30), S_OK);
  EXPECT_FLOAT_EQ(hz, 10.0f);
  eq->Close();
}

TEST_F(Dp2xxHost, AUnitOfAnotherTypeAsksForTheConfigurationAtEveryRead) {
  unit.type = dp2xx::kTypeDP224;
  unit.outputs = 4;
  katesting::ModalHandlers modals;
  int configurations = 0;
  modals.on(354, [&](HWND dialog) {
    ++configurations;
    katesting::PressButton(dialog, IDCANCEL);
  });
  Start("COM 3, ID 1, TYPE DP226");
  ASSERT_EQ(eq->Open("Rack", "Out 1"), 1);
  ASSERT_GE(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0],
               "The unit detected is a DP224 but the Tessra device is configured as a DP226.\n"
               "Please reconfigure the Tessra device to a DP224.");
  const int shown = static_cast<int>(services.messages.size());
  EXPECT_EQ(configurations, shown);
  EXPECT_EQ(Device()->IsDetected(), S_OK);  // read all the same
  // The next poll; the unit answers from a thread of its own, and a poll it
  // answered too late for the plug-in's wait is made again 10 s later.
  EXPECT_TRUE(RunUntil([&] { return static_cast<int>(services.messages.size()) > shown; }, 40000, 10100));
  EXPECT_EQ(static_cast<int>(services.messages.size()), shown + 1);
  EXPECT_EQ(configurations, shown + 1);
  eq->Close();
}

TEST_F(Dp2xxHost, TheDeviceBarAndTheEqWindowShowAndEditTheUnit) {
  Start("COM 3, ID 1, TYPE DP226");
  ASSERT_EQ(eq->Open("Rack", "Out 1"), 1);
  IEqDevice* device = Device();
  ASSERT_EQ(device->IsDetected(), S_OK);
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4412), "Out 1");
  EXPECT_EQ(katesting::ItemText(bar, 4409), "No Filter Selected");
  EXPECT_GT(SendDlgItemMessageA(bar, 4411, CB_GETCOUNT, 0, 0), 0);  // the host's channel list
  device->SelectFilter(31);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4409), "Low Pass");
  EXPECT_EQ(katesting::ItemText(bar, 4400), "20159");  // the fine index nearest 20 kHz
  // Output 2's mute in the bar reaches the unit.
  Notify(bar, 4425, BN_CLICKED);
  EXPECT_EQ(barHandled, 1u);
  {
    auto hold = line.Lock();
    EXPECT_EQ(unit.program.channel[3].muted, 1);
  }
  // The bar's memory and System Control buttons.
  katesting::ModalHandlers modals;
  bool recalled = false;
  modals.on(350, [&](HWND dialog) {
    recalled = true;
    katesting::PressButton(dialog, IDCANCEL);
  });
  Notify(bar, 34403, BN_CLICKED);
  EXPECT_TRUE(recalled);
  bool stored = false;
  modals.on(351, [&](HWND dialog) {
    stored = true;
    katesting::PressButton(dialog, IDCANCEL);
  });
  Notify(bar, 34404, BN_CLICKED);
  EXPECT_TRUE(stored);
  // The bar's Config button: the host's configuration of the device, with the unit's configurations live.
  bool configured = false;
  modals.on(354, [&](HWND dialog) {
    configured = true;
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, 1093)));
    EXPECT_EQ(ComboItems(dialog, 1044), (std::vector<std::string>{"3 WAY", "2 WAY + SUB"}));
    services.answers = {IDYES};
    katesting::ChooseComboItem(dialog, 1044, "2 WAY + SUB");
    katesting::PressButton(dialog, IDCANCEL);
  });
  Notify(bar, 4420, BN_CLICKED);
  EXPECT_TRUE(configured);
  {
    auto hold = line.Lock();
    EXPECT_EQ(unit.configuration, 2);
  }
  Notify(bar, 4421, BN_CLICKED);
  EXPECT_EQ(device->IsSystemControlOpen(), S_OK);
  EXPECT_NE(katesting::WindowWith(nullptr, 1330), nullptr);  // the six-output layout
  device->CloseSystemControl();

  // The EQ window over the program's main window; Escape leaves the external-device mode.
  void* face = nullptr;
  ASSERT_EQ(device->QueryInterface(IID_IEqPanel, &face), S_OK);
  IEqPanel* panel = static_cast<IEqPanel*>(face);
  ASSERT_EQ(panel->CreatePanel(services.mainWindow), S_OK);
  ASSERT_EQ(panel->ShowPanel(1), S_OK);
  HWND window = nullptr;
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w && !window; w = GetWindow(w, GW_HWNDNEXT))
    if (GetDlgItem(w, 4429) && !GetDlgItem(w, 4411) && IsWindowVisible(w)) window = w;
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(katesting::WindowText(window), "Out 1");
  EXPECT_EQ(katesting::ItemText(window, 4409), "Low Pass");
  katesting::TakeMessages(services.mainWindow, WM_COMMAND, WM_COMMAND);
  SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
  bool left = false;
  for (const MSG& m : katesting::TakeMessages(services.mainWindow, WM_COMMAND, WM_COMMAND))
    left = left || m.wParam == 32906;
  EXPECT_TRUE(left);
  EXPECT_TRUE(IsWindow(window));
  panel->Release();
  DestroyWindow(bar);
  eq->Close();
}

// The program refreshes the bar only while its full accelerators are in use,
// so the System Control window shows what it applied in the bar itself.
TEST_F(Dp2xxHost, AGainAppliedInSystemControlShowsInTheDeviceBarAtOnce) {
  Start("COM 3, ID 1, TYPE DP226");
  ASSERT_EQ(eq->Open("Rack", "Out 1"), 1);
  IEqDevice* device = Device();
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  HWND control = katesting::WindowWith(nullptr, 1362);
  ASSERT_NE(control, nullptr);
  EXPECT_NE(katesting::ItemText(bar, 4407), "-6.0");
  katesting::SetItemText(control, 1362, "-6");  // output 1, the bar's channel
  katesting::PressButton(control, 3);
  EXPECT_EQ(katesting::ItemText(bar, 4407), "-6.0");
  Run(500);
  float shown = 0;
  {
    auto hold = line.Lock();
    shown = dp2xx::IndexToOutputGain(unit.program.channel[2].gain);
  }
  EXPECT_FLOAT_EQ(shown, -6.0f);
  device->CloseSystemControl();
  DestroyWindow(bar);
  eq->Close();
}

// On RS-485 the line is turned to sending around each frame: RTS up, the
// frame with its trailing 0x7F, the wait until the transmitter is empty, RTS
// down, as the pseudo-terminal's line log shows.
class Dp2xxRs485Host : public Dp2xxHost {
protected:
  kaunits::Dp2xxUnit unit485{dp2xx::kTypeDP226, 2, 1};
  kaunits::Dp2xxSerialUnit line485{unit485, dp2xx::kRs485};
};

TEST_F(Dp2xxRs485Host, EachFrameIsSentBetweenRtsUpAndRtsDownAfterTheLastByte) {
  ASSERT_TRUE(kaunits::RegisterSerialPort(5, line485.DevicePath()));
  W32CommClearLineLog(line485.DevicePath().c_str());
  Start("COM485 5, ID 2, TYPE DP226");
  ASSERT_EQ(eq->Open("Rack", "Out 2"), 1);
  IEqDevice* device = Device();
  ASSERT_EQ(device->IsDetected(), S_OK);
  {
    auto hold = line485.Lock();
    ASSERT_FALSE(unit485.received.empty());
    EXPECT_EQ(unit485.received[0].id, 2);
  }
  std::vector<W32COMMLINEEVENT> log(4096);
  log.resize(W32CommLineLog(line485.DevicePath().c_str(), log.data(), static_cast<DWORD>(log.size())));
  ASSERT_GE(log.size(), 8u);
  size_t frames = 0;
  for (size_t i = 0; i + 3 < log.size(); ++i) {
    if (log[i].what != SETRTS) continue;
    ++frames;
    EXPECT_EQ(log[i + 1].what, 0u);
    EXPECT_GE(log[i + 1].count, 12u);  // a request on RS-485: 11 bytes and the trailer
    EXPECT_EQ(log[i + 2].what, static_cast<DWORD>(EV_TXEMPTY));
    EXPECT_EQ(log[i + 3].what, static_cast<DWORD>(CLRRTS));
  }
  EXPECT_GT(frames, 10u);
  float gain = 0;
  ASSERT_EQ(device->SetGain(0, -6.0f), S_OK);
  {
    auto hold = line485.Lock();
    EXPECT_EQ(unit485.program.filters[3].filter[0].gain, -60);
  }
  ASSERT_EQ(device->GetGain(&gain, 0), S_OK);
  EXPECT_FLOAT_EQ(gain, -6.0f);
  eq->Close();
}

// Over the program's MIDI ports: each request waits for its reply from the
// host's MIDI input, which the main window hands to the host.
class Dp2xxMidiHost : public Dp2xxHost {
protected:
  void HostMade() override {
    self = this;
    SetWindowLongPtrA(services.mainWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MainProc));
  }
  static LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == MM_MIM_LONGDATA && self && self->eq) {
      self->eq->ProcessExclusive(reinterpret_cast<MIDIHDR*>(lParam));
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }
  static inline Dp2xxMidiHost* self = nullptr;
  kaunits::Dp2xxUnit midiUnit{dp2xx::kTypeDP224, 1, 0};
  kaunits::Dp2xxMidiUnit wire{midiUnit, 1};
};

TEST_F(Dp2xxMidiHost, ReadsAndEditsAUnitOnTheMidiPorts) {
  services.midiPort = 1;
  midiUnit.program.filters[2].filter[1].gain = -20;
  Start("MIDI, ID 1, TYPE DP224");
  ASSERT_EQ(eq->Open("Rack", "Out 1"), 1);
  IEqDevice* device = Device();
  ASSERT_EQ(device->IsDetected(), S_OK);
  float gain = 0;
  ASSERT_EQ(device->GetGain(&gain, 1), S_OK);
  EXPECT_FLOAT_EQ(gain, -2.0f);
  midiUnit.received.clear();
  ASSERT_EQ(device->SetGain(1, 3.0f), S_OK);
  ASSERT_EQ(midiUnit.received.size(), 1u);
  EXPECT_EQ(midiUnit.received[0].code, 0x0A);  // filter 2 of output 1, code format 0
  EXPECT_EQ(midiUnit.received[0].payload, (Bytes{0x01, 0x78, 0x00, 0x59, 0x54}));
  EXPECT_EQ(midiUnit.program.filters[2].filter[1].gain, 30);
  eq->Close();
}

}  // namespace
