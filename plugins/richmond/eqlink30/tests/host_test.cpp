// The eqlink30 library as the program drives it: found by the device host in
// its Devices folder, created through its COM registration, opened as the
// configured device, talking through the host's MIDI ports to a simulated
// matrix on a virtual MIDI port, ticked by the host's timer on the manual
// clock.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <katesting/layout.h>
#include <katesting/plugin_host_test.h>
#include <kaunits/richmond_unit.h>
#include <win32/controls.h>

#include <cmath>
#include <cstdlib>
#include <unistd.h>

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();
constexpr unsigned kPort = 1;

using namespace richmond;

using katesting::AccelServices;

// A value the unit holds, as the test expects it.
bool Near(float value, float expected) { return std::fabs(value - expected) < 1e-3f; }

class RichmondHost : public katesting::PluginHostTest<AccelServices> {
protected:
  void Start() {
    ASSERT_TRUE(kHeadless);
    services.midiPort = kPort;
    Install({EQLINK30_PATH, "eqlink30", "{A4AC9A64-5C5F-11d3-9D4C-0050046ED4E6}", "Richmond Sound Design eqlink30"},
            "ID 3", {{"Matrix", 255, 0}, {"In 01", 0, 1}, {"Out 02", 17, 1}});
    RichmondChannel& out = unit.State().Output(1);
    out.count = 3;
    out.filters[0] = {kParametric, {}, 2000.0f, 14.0f, 3.0f};
    out.filters[1] = {kLowShelf, {}, 100.0f, 14.0f, -4.0f};
    out.filters[2] = {kHighShelf, {}, 8000.0f, 14.0f, 2.5f};
    out.level = 90;
    // The firmware note comes up once; ticking its box keeps it away.
    modals.on(136, [](HWND note) {
      katesting::ClickButton(note, 1028);
      katesting::PressButton(note, 1);
    });
    StartHost();
  }
  std::vector<EqFilterHandle> Filters() {
    EqFilterHandle* handles = nullptr;
    DWORD count = 0;
    Device()->GetFilters(&handles, &count);
    return std::vector<EqFilterHandle>(handles, handles + count);
  }

  katesting::ModalHandlers modals;
  kaunits::RichmondUnit unit{3};
  kaunits::RichmondMidiUnit wire{unit, kPort};
};

TEST_F(RichmondHost, ReadsEditsAndLosesTheMatrix) {
  Start();
  ASSERT_EQ(eq->Open("Matrix", "Out 02"), 1);
  EXPECT_EQ(modals.seen(), (std::vector<UINT>{136}));
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  // The whole first burst: a band of every channel, the current one's all.
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; }, 20000, 3000));
  ASSERT_EQ(device->IsDetected(), S_OK);
  ASSERT_NE(device->IsProgramPending(), S_OK);
  EXPECT_NE(std::string(eq->GetTitleText()).find("<No Program>"), std::string::npos) << eq->GetTitleText();
  BYTE minor = 0;
  ASSERT_EQ(device->GetMinorDevice(&minor), S_OK);
  EXPECT_EQ(minor, 17);

  // Output 2's bands, in order of frequency, as the view asks for them.
  EXPECT_EQ(Filters(), (std::vector<EqFilterHandle>{1, 0, 2}));
  float hz = 0, db = 0, octaves = 0;
  ASSERT_EQ(device->GetFreq(&hz, 2), S_OK);
  EXPECT_FLOAT_EQ(hz, 8000.0f);
  ASSERT_EQ(device->GetGain(&db, 1), S_OK);
  EXPECT_FLOAT_EQ(db, -4.0f);
  ASSERT_EQ(device->GetBandwidth(&octaves, 0), S_OK);
  EXPECT_NEAR(octaves, 0.2, 0.005);
  EXPECT_EQ(device->GetFreq(&hz, 3), -1);

  // Edits from the plot go out as coefficients the unit loads.
  unit.ClearReceived();
  ASSERT_EQ(device->SetGain(0, -6.0f), S_OK);
  ASSERT_EQ(device->StepFreq(2, 1), S_OK);
  EXPECT_TRUE(RunUntil([&] {
    return Near(unit.State().Output(1).filters[0].gain, -6.0f) && Near(unit.State().Output(1).filters[2].frequency, 8001.0f);
  }, 20000, 1500));
  EXPECT_FLOAT_EQ(unit.State().Output(1).filters[0].gain, -6.0f);
  EXPECT_FLOAT_EQ(unit.State().Output(1).filters[2].frequency, 8001.0f);
  Coefficients expected;
  ASSERT_TRUE(ComputeCoefficients(kParametric, 2000, 14, -6.0, &expected));
  EXPECT_EQ(unit.Loaded(17, 0), expected);
  EXPECT_NE(std::string(eq->GetTitleText()).find("*"), std::string::npos) << eq->GetTitleText();

  // A new band, then all flat: spread from 31 Hz up.
  ASSERT_EQ(device->AddFilter(1000.0f, 4.0f, 0.5f), S_OK);
  EXPECT_TRUE(RunUntil([&] { return unit.State().Output(1).count == 4; }, 20000, 1000));
  EXPECT_EQ(unit.State().Output(1).count, 4);
  ASSERT_EQ(device->FlattenAll(), S_OK);
  EXPECT_TRUE(RunUntil([&] {
    return Near(unit.State().Output(1).filters[3].frequency, 88.0f) && Near(unit.State().Output(1).filters[3].gain, 0.0f);
  }, 20000, 1000));
  const float spread[] = {31, 44, 63, 88};
  for (int b = 0; b < 4; ++b) {
    EXPECT_FLOAT_EQ(unit.State().Output(1).filters[b].frequency, spread[b]) << b;
    EXPECT_FLOAT_EQ(unit.State().Output(1).filters[b].gain, 0.0f) << b;
  }

  // Another channel through the host's channel list.
  ASSERT_EQ(device->SetMinorDevice(0), S_OK);
  EXPECT_TRUE(RunUntil([&] { return Filters() == std::vector<EqFilterHandle>{0}; }, 20000, 1000));
  EXPECT_EQ(Filters(), (std::vector<EqFilterHandle>{0}));

  // Silent: a query goes out five times, then the unit counts as lost; found when back.
  unit.SetSilent(true);
  const int before = unit.Queries();
  Run(4000);
  EXPECT_EQ(device->IsDetected(), S_OK);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == -1 && device->IsProgramPending() == S_OK; }, 20000, 1000));
  EXPECT_EQ(unit.Queries() - before, 6);  // the query five times, then the next one
  unit.SetSilent(false);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; },
                       20000, 5000));
  eq->Close();
}

// A band sent as the matrix stops and never answered goes back to the matrix's value when it is found
// lost; while it is lost a band edited from the plot and a delay applied in System Control stay in the
// model and no filter goes out. Found again, the matrix is read whole.
TEST_F(RichmondHost, EditsWhileTheMatrixIsLostStayUntilItIsReadAgain) {
  Start();
  ASSERT_EQ(eq->Open("Matrix", "Out 02"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; }, 20000, 3000));
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  HWND window = katesting::WindowWith(nullptr, 1044);
  ASSERT_NE(window, nullptr);
  HWND inputs = nullptr;
  for (HWND c = GetWindow(GetDlgItem(window, 1044), GW_CHILD); c && !inputs; c = GetWindow(c, GW_HWNDNEXT))
    if (GetDlgItem(c, 1083)) inputs = c;
  ASSERT_NE(inputs, nullptr);
  const std::string delay = katesting::ItemText(inputs, 1309);
  const Coefficients loaded = unit.Loaded(17, 1);

  unit.SetSilent(true);
  const DWORD stopped = GetTickCount();
  EXPECT_EQ(device->SetGain(1, 3.0f), S_OK);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() != S_OK; }, 60000));
  EXPECT_LE(GetTickCount() - stopped, 20000u);
  float db = 0, hz = 0;
  ASSERT_EQ(device->GetGain(&db, 1), S_OK);
  EXPECT_FLOAT_EQ(db, -4.0f);
  unit.ClearReceived();

  EXPECT_EQ(device->SetGain(1, 3.0f), S_OK);
  EXPECT_EQ(device->StepFreq(2, 1), S_OK);
  katesting::SetItemText(inputs, 1309, "250");
  katesting::PressButton(window, 3);
  Run(8000);  // the delay goes out behind the query the matrix leaves unanswered, into the silence
  ASSERT_EQ(device->GetGain(&db, 1), S_OK);
  EXPECT_FLOAT_EQ(db, 3.0f);
  ASSERT_EQ(device->GetFreq(&hz, 2), S_OK);
  EXPECT_FLOAT_EQ(hz, 8001.0f);
  EXPECT_NE(katesting::ItemText(inputs, 1309), delay);
  EXPECT_EQ(unit.CountSysEx(kCmdSetCoefficients), 0);

  unit.SetSilent(false);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; }, 60000));
  Run(3000);  // the whole read that follows the first answer
  ASSERT_EQ(device->GetGain(&db, 1), S_OK);
  EXPECT_FLOAT_EQ(db, -4.0f);
  ASSERT_EQ(device->GetFreq(&hz, 2), S_OK);
  EXPECT_FLOAT_EQ(hz, 8000.0f);
  EXPECT_EQ(katesting::ItemText(inputs, 1309), delay);
  EXPECT_EQ(unit.Loaded(17, 1), loaded);
  device->CloseSystemControl();
  eq->Close();
}

TEST_F(RichmondHost, PanelInTheHostsBarAndTheEqWindow) {
  Start();
  ASSERT_EQ(eq->Open("Matrix", "Out 02"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK; }, 20000, 3000));
  // The dialog driver pumps the thread's messages: a reply then lost on the way is asked for
  // again a second later, so each step runs for a second and a half.
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4432), "RSDLOGO");
  EXPECT_EQ(katesting::ItemText(bar, 4412), "Out 2");
  EXPECT_EQ(katesting::ItemText(bar, 1043), "Output Mutes");
  EXPECT_EQ(katesting::ItemText(bar, 4409), "No Filter Selected");
  EXPECT_EQ(katesting::ItemText(bar, 4400), " ");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(bar, 4410)));
  EXPECT_GE(SendDlgItemMessageA(bar, 4411, CB_GETCOUNT, 0, 0), 2);  // the host's channel names

  // The parametric band: every field; output group 0 holds 3 + 1 per other channel.
  ASSERT_EQ(device->SelectFilter(0), S_OK);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4400), "2000");
  EXPECT_EQ(katesting::ItemText(bar, 4402), "0.20");
  EXPECT_EQ(katesting::ItemText(bar, 4404), "3.0");
  EXPECT_EQ(katesting::ItemText(bar, 4409), "EQ 1 (4 free)");
  EXPECT_EQ(SendDlgItemMessageA(bar, 4410, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendDlgItemMessageA(bar, 4410, CB_GETCURSEL, 0, 0), 2);

  // Retyped as a low shelf: the bandwidth goes blank and disabled; the unit takes the type.
  SendDlgItemMessageA(bar, 4410, CB_SETCURSEL, 0, 0);
  Notify(bar, 4410, CBN_SELCHANGE);
  EXPECT_EQ(barHandled, 1u);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4402), " ");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(bar, 4402)));
  EXPECT_TRUE(RunUntil([&] { return unit.State().Output(1).filters[0].type == kLowShelf; }, 20000, 1500));
  EXPECT_EQ(unit.State().Output(1).filters[0].type, kLowShelf);

  // A word beginning with n asks for the lowest gain the band takes.
  katesting::SetItemText(bar, 4404, "none");
  Notify(bar, 4404, EN_KILLFOCUS);
  EXPECT_TRUE(RunUntil([&] { return Near(unit.State().Output(1).filters[0].gain, -20.0f); }, 20000, 1500));
  EXPECT_FLOAT_EQ(unit.State().Output(1).filters[0].gain, -20.0f);

  // Mute of Output 5 from its check box.
  Notify(bar, 4420, BN_CLICKED);
  EXPECT_TRUE(RunUntil([&] { return unit.State().Output(4).mute == 1; }, 20000, 1500));
  EXPECT_EQ(unit.State().Output(4).mute, 1);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(IsDlgButtonChecked(bar, 4420), BST_CHECKED);

  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4409), "EQ 1 (4 free)");
  // Delete the selected band: the two above move down, the unit holds two.
  Notify(bar, 4407, BN_CLICKED);
  EXPECT_TRUE(RunUntil([&] { return unit.State().Output(1).count == 2; }, 20000, 1500));
  EXPECT_EQ(unit.State().Output(1).count, 2);
  EXPECT_EQ(unit.State().Output(1).filters[0].type, kLowShelf);
  EXPECT_FLOAT_EQ(unit.State().Output(1).filters[0].frequency, 100.0f);

  // The EQ window: titled by the host's channel name; a spin there reaches the unit.
  IEqPanel* panel = nullptr;
  ASSERT_EQ(device->QueryInterface(IID_IEqPanel, reinterpret_cast<void**>(&panel)), S_OK);
  ASSERT_EQ(panel->CreatePanel(services.mainWindow), S_OK);
  ASSERT_EQ(panel->ShowPanel(1), S_OK);
  HWND window = katesting::WindowWith(nullptr, 4434);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(katesting::WindowText(window), "Out 02");
  // "Flat" only for a selected band; both rows of mutes inside their group.
  device->SelectFilter(-1);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, 34401)));
  for (int id = 4416; id <= 4431; ++id)
    EXPECT_TRUE(katesting::InsideGroup(GetDlgItem(window, 1043), GetDlgItem(window, id))) << id;
  device->SelectFilter(1);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, 34401)));
  katesting::StepUpDown(window, 4401, -1);  // up one hertz
  EXPECT_TRUE(RunUntil([&] { return Near(unit.State().Output(1).filters[1].frequency, 8001.0f); }, 20000, 3000));
  EXPECT_FLOAT_EQ(unit.State().Output(1).filters[1].frequency, 8001.0f);
  MSG escape{GetDlgItem(window, 4400), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
  EXPECT_EQ(device->PreTranslateMessage(&escape), S_OK);
  MSG posted{};
  ASSERT_TRUE(PeekMessageA(&posted, services.mainWindow, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(posted.wParam), 32906);
  panel->Release();

  // Recall and Store open their dialogs (modal: the test's main window takes no MIDI input meanwhile).
  std::vector<UINT> shown;
  modals.on(350, [&](HWND dialog) {
    shown.push_back(350);
    katesting::PressButton(dialog, IDCANCEL);
  });
  modals.on(351, [&](HWND dialog) {
    shown.push_back(351);
    katesting::PressButton(dialog, IDCANCEL);
  });
  Notify(bar, 34403, BN_CLICKED);
  Notify(bar, 34404, BN_CLICKED);
  EXPECT_EQ(shown, (std::vector<UINT>{350, 351}));

  // System Control from the bar: Output 2's trackbar reaches the unit.
  Notify(bar, 4434, BN_CLICKED);
  ASSERT_EQ(device->IsSystemControlOpen(), S_OK);
  HWND control = katesting::WindowWith(nullptr, 1092);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(katesting::WindowText(control), "eqlink30 System Control Options");
  HWND outputs = nullptr;
  for (HWND c = GetWindow(GetDlgItem(control, 1044), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (katesting::ItemText(c, 1083) == "(1) ") outputs = c;
  ASSERT_NE(outputs, nullptr);
  EXPECT_EQ(katesting::ItemText(outputs, 1084), "(2) Out 02");
  HWND trackbar = GetDlgItem(outputs, 1326);
  SendMessageA(trackbar, TBM_SETPOS, TRUE, 64);
  SendMessageA(outputs, WM_HSCROLL, TB_THUMBTRACK, reinterpret_cast<LPARAM>(trackbar));
  EXPECT_TRUE(RunUntil([&] { return unit.State().Output(1).level == 64; }, 20000, 1500));
  EXPECT_EQ(unit.State().Output(1).level, 64);
  EXPECT_EQ(device->CloseSystemControl(), S_OK);
  EXPECT_EQ(device->IsSystemControlOpen(), -1);
  DestroyWindow(bar);

  std::string version;
  modals.on(355, [&](HWND about) {
    version = katesting::ItemText(about, 1004);
    katesting::PressButton(about, IDOK);
  });
  EXPECT_EQ(device->About(), S_OK);
  EXPECT_EQ(version, "DLL Version 4.0.4");
  eq->Close();
}

// The simulated matrix as its own program runs it: on a terminal that the
// program lists as a raw MIDI device, answering between the host's ticks.
class RichmondLineHost : public katesting::PluginHostTest<AccelServices> {
protected:
  void SetUp() override {
    katesting::PluginHostTest<AccelServices>::SetUp();
    ASSERT_NE(mkdtemp(m_folder), nullptr);
    m_link = std::string(m_folder) + "/midiC0D0";
    ASSERT_TRUE(line.LinkAt(m_link));
    setenv("KA_RAWMIDI_DIR", m_folder, 1);
    // The program lists its MIDI devices, as its settings do, before it opens one.
    ASSERT_EQ(midiOutGetNumDevs(), W32_MIDI_VIRTUAL_PORTS + 1u);
    ASSERT_EQ(midiInGetNumDevs(), W32_MIDI_VIRTUAL_PORTS + 1u);
  }
  void TearDown() override {
    katesting::PluginHostTest<AccelServices>::TearDown();
    unsetenv("KA_RAWMIDI_DIR");
    unlink(m_link.c_str());
    rmdir(m_folder);
    midiOutGetNumDevs();
    midiInGetNumDevs();
  }
  void PumpUnit() override {
    if (line.Pump(2) > 0) usleep(3000);
  }

  kaunits::RichmondUnit unit{5};
  kaunits::RichmondLineUnit line{unit};

private:
  char m_folder[32] = "/tmp/richmond-midi-XXXXXX";
  std::string m_link;
};

TEST_F(RichmondLineHost, TheMatrixOnARawMidiDevice) {
  ASSERT_TRUE(kHeadless);
  services.midiPort = W32_MIDI_VIRTUAL_PORTS;  // the first device after the virtual ports
  Install({EQLINK30_PATH, "eqlink30", "{A4AC9A64-5C5F-11d3-9D4C-0050046ED4E6}", "Richmond Sound Design eqlink30"},
          "ID 5", {{"Matrix", 255, 0}, {"In 03", 2, 1}});
  unit.State().Input(2).filters[0] = {kParametric, {}, 250.0f, 20.0f, -3.0f};
  katesting::ModalHandlers modals;
  modals.on(136, [](HWND note) { katesting::PressButton(note, 1); });
  StartHost();
  ASSERT_EQ(eq->Open("Matrix", "In 03"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  for (int t = 0; t < 10000 && device->IsDetected() != S_OK; t += 100) Run(100);
  ASSERT_EQ(device->IsDetected(), S_OK);
  for (int t = 0; t < 10000 && unit.Queries() < 40; t += 100) Run(100);
  float hz = 0;
  ASSERT_EQ(device->GetFreq(&hz, 0), S_OK);
  EXPECT_FLOAT_EQ(hz, 250.0f);
  ASSERT_EQ(device->SetGain(0, 4.0f), S_OK);
  for (int t = 0; t < 5000 && unit.State().Input(2).filters[0].gain != 4.0f; t += 100) Run(100);
  EXPECT_FLOAT_EQ(unit.State().Input(2).filters[0].gain, 4.0f);
  eq->Close();
}

}  // namespace

