// The eqlink02 library as the program drives it: found by the device host in
// its Devices folder, created through its COM registration, opened as the
// configured device on a COM port that leads to a simulated dbx 240 on a
// pseudo-terminal, ticked by the host's timer on the manual clock.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <katesting/plugin_host_test.h>
#include <kaunits/dbx_unit.h>
#include <kaunits/serial_registry.h>

#include <algorithm>
#include <memory>

namespace {

class DbxHostEndToEnd : public katesting::PluginHostTest<> {
protected:
  void SetUp() override {
    PluginHostTest::SetUp();
    ASSERT_TRUE(katesting::InstallPlugin(services.ProgramFolder(), EQLINK02_PATH, "eqlink02",
                                         "{A4AC9A7C-5C5F-11d3-9D4C-0050046ED4E6}"));
    // COM2 leads to the unit's terminal.
    ASSERT_TRUE(kaunits::RegisterSerialPort(2, unit.DevicePath()));
    // One configured dbx 240 with its first input and first output as channels.
    katesting::ConfigureDevice(services.Config(), "dbx eqlink01 240", "COM 2, ID 5",
                               {{"Drive Rack", 255, 0}, {"Main In", 0, 1}, {"Top Left", 2, 1}});
    StartHost();
  }
  // The unit answers what reached it between the main frame's timer ticks.
  void PumpUnit() override { Pump(50); }
  void RunEnded() override { Pump(0); }
  void Pump(int elapsedMs) {
    kaunits::PumpLineInRealTime([&] { return unit.Pump(elapsedMs); });
  }
  // Something the unit sends by itself, handed over before the host looks again.
  void Hand(void (kaunits::DbxUnit::*send)()) {
    kaunits::PumpLineInRealTime([&] {
      (unit.*send)();
      return 1;
    });
  }
  // The unit announces itself (after an open or a new connection) and the
  // program is read: the names are asked for, one by one, last.
  void AnnounceAndRead() {
    Pump(0);
    unit.ClearReceived();
    Hand(&kaunits::DbxUnit::Announce);
    ASSERT_TRUE(RunUntil([&] {
      const std::vector<int> ids = unit.ReceivedIds();
      return std::count(ids.begin(), ids.end(), 86) == static_cast<long>(unit.Names().size());
    }));
    Run(500);  // the last name comes back
  }

  kaunits::DbxUnit unit{false, 5};
};

TEST_F(DbxHostEndToEnd, ConnectsReadsEditsFlattensIsLostAndFound) {
  ASSERT_EQ(eq->Open("Drive Rack", "Top Left"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  AnnounceAndRead();
  ASSERT_EQ(device->IsDetected(), S_OK);
  ASSERT_NE(device->IsProgramPending(), S_OK);
  const std::vector<int> ids = unit.ReceivedIds();
  ASSERT_GE(ids.size(), 3u);
  EXPECT_EQ(ids[0], 3);
  EXPECT_EQ(ids[1], 31);
  EXPECT_EQ(ids[2], 80);

  // Output 1: four parametric filters and both crossover edges.
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  device->GetFilters(&handles, &count);
  EXPECT_EQ(count, 4u);
  device->GetEdges(&handles, &count);
  EXPECT_EQ(count, 2u);
  float hz = 0;
  ASSERT_EQ(device->GetFreq(&hz, 32), S_OK);
  EXPECT_FLOAT_EQ(hz, 100.0f);

  // An edit from the host's graph: gain word 3h+4 of the output's parametric block 5.
  unit.ClearReceived();
  ASSERT_EQ(device->SetGain(1, 4.5f), S_OK);
  ASSERT_TRUE(RunUntil([&] { return unit.Image().Word(5, 7) == 33; }));
  ASSERT_FALSE(unit.Received().empty());
  const std::vector<uint8_t>& edit = unit.Received()[0];
  EXPECT_EQ((std::vector<uint8_t>(edit.begin(), edit.begin() + 2)), (std::vector<uint8_t>{5, 0xF7}));
  EXPECT_EQ((std::vector<uint8_t>(edit.begin() + 3, edit.end() - 1)), (std::vector<uint8_t>{6, 148, 0, 5, 7, 33, 0}));
  EXPECT_EQ(unit.Image().Word(5, 7), 33);
  EXPECT_NE(std::string(eq->GetTitleText()).find("*"), std::string::npos) << eq->GetTitleText();

  // Flatten all of the output: its parametric block written whole.
  unit.ClearReceived();
  ASSERT_EQ(device->FlattenAll(), S_OK);
  EXPECT_TRUE(RunUntil([&] { return unit.Image().Word(5, 7) == 24; }));
  EXPECT_EQ(unit.ReceivedIds(), std::vector<int>{145});
  EXPECT_EQ(unit.Image().Word(5, 7), 24);

  // The unit goes quiet: lost after five seconds, found when it announces itself again.
  unit.SetSilent(true);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == -1 && device->IsProgramPending() == S_OK; }, 20000, 6000));
  unit.SetSilent(false);
  Hand(&kaunits::DbxUnit::Announce);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; },
                       20000, 3000));
  eq->Close();
}

// While the unit is lost no filter of it is shown to edit, and a store on it is refused aloud and
// names nothing: nothing but requests goes out.
TEST_F(DbxHostEndToEnd, AnEditOrAStoreWhileTheUnitIsLostIsNotShownAsDone) {
  ASSERT_EQ(eq->Open("Drive Rack", "Top Left"), 1);
  IEqDevice* device = Device();
  AnnounceAndRead();
  ASSERT_EQ(device->IsDetected(), S_OK);
  unit.SetSilent(true);
  const DWORD stopped = GetTickCount();
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() != S_OK; }, 60000));
  EXPECT_LE(GetTickCount() - stopped, 20000u);
  // Lost, the unit's program is no longer shown: there is no filter to edit.
  unit.ClearReceived();
  EXPECT_EQ(device->SetGain(1, 4.5f), -1);
  Run(500);
  EXPECT_TRUE(Handles(false).empty());

  katesting::ModalHandlers modals;
  modals.on(351, [](HWND dialog) {
    katesting::SetItemText(dialog, 1092, "TEST2");
    katesting::PressButton(dialog, 1098);
    EXPECT_TRUE(IsWindow(dialog));
    if (IsWindow(dialog)) katesting::PressButton(dialog, IDCANCEL);
  });
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  Notify(bar, 4431, BN_CLICKED);
  DestroyWindow(bar);
  EXPECT_TRUE(std::any_of(services.messages.begin(), services.messages.end(), [](const std::string& text) {
    return text.find("could not be stored: the dbx eqlink01 240 does not answer.") != std::string::npos;
  }));
  Run(500);
  EXPECT_EQ(std::string(eq->GetTitleText()).find("TEST2"), std::string::npos) << eq->GetTitleText();
  for (int id : unit.ReceivedIds()) EXPECT_TRUE(id == 31 || id == 3 || id == 80) << "sent " << id;
  eq->Close();
}

TEST_F(DbxHostEndToEnd, ConfigurationAndSystemControlFromTheLibrary) {
  ASSERT_EQ(eq->Open("Drive Rack", "Top Left"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  AnnounceAndRead();
  ASSERT_NE(device->IsProgramPending(), S_OK);

  // The library's configuration dialog, asked for through the host: the
  // stored names are shown, an output is renamed, the host keeps the result.
  katesting::ModalHandlers modals;
  std::string shownName, routing;
  modals.on(354, [&](HWND dialog) {
    shownName = katesting::ItemText(dialog, 1046);
    routing = katesting::ItemText(dialog, 1034);
    katesting::SetItemText(dialog, 1047, "Top Right");
    ::SendDlgItemMessageA(dialog, 1035, BM_SETCHECK, BST_CHECKED, 0);
    katesting::PressButton(dialog, IDOK);
  });
  ASSERT_EQ(eq->ConfigureDevice(reinterpret_cast<EqHostCookie>(eq->m_pCurrentType)), 0);
  EXPECT_EQ(shownName, "Top Left");
  EXPECT_EQ(routing, "Physical Output 1   Logical Out:1");
  ExternalDevice* record = eq->m_pCurrentDevice;
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(std::string(record->config), "COM 2, ID 5");
  ASSERT_EQ(record->count, 4);
  EXPECT_STREQ(record->entries[3].name, "Top Right");
  EXPECT_EQ(record->entries[3].id, 3);

  // The System Control window (once the device is read again on its new
  // configuration): input 1's level typed, Enter through the host's
  // pre-translation applies it, and the unit gets the word.
  AnnounceAndRead();
  ASSERT_NE(device->IsProgramPending(), S_OK);
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  ASSERT_EQ(device->IsSystemControlOpen(), S_OK);
  HWND window = nullptr;
  ::EnumWindows(
      [](HWND w, LPARAM p) -> BOOL {
        if (!::GetDlgItem(w, 1026)) return TRUE;
        *reinterpret_cast<HWND*>(p) = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&window));
  ASSERT_NE(window, nullptr);
  HWND page = ::GetWindow(::GetDlgItem(window, 1026), GW_CHILD);
  ASSERT_NE(page, nullptr);
  char caption[64] = "";
  ::GetDlgItemTextA(page, 1501, caption, sizeof caption);
  EXPECT_EQ(std::string(caption), "(1) Main In");
  unit.ClearReceived();
  katesting::SetItemText(page, 1553, "-10");
  MSG enter{};
  enter.hwnd = ::GetDlgItem(page, 1553);
  enter.message = WM_KEYDOWN;
  enter.wParam = VK_RETURN;
  EXPECT_EQ(eq->PreTranslateDevice(&enter), S_OK);
  EXPECT_EQ(katesting::ItemText(page, 1553), "-10.0");
  ASSERT_TRUE(RunUntil([&] {
    const std::vector<int> received = unit.ReceivedIds();
    return std::find(received.begin(), received.end(), 148) != received.end();
  }));
  const std::vector<int> ids = unit.ReceivedIds();
  const auto write = std::find(ids.begin(), ids.end(), 148);
  ASSERT_NE(write, ids.end());
  const std::vector<uint8_t>& sent = unit.Received()[static_cast<size_t>(write - ids.begin())];
  ASSERT_EQ(sent.size(), 11u);
  EXPECT_EQ((std::vector<uint8_t>(sent.begin() + 3, sent.end() - 1)),
            (std::vector<uint8_t>{6, 148, 0, 0, 0, static_cast<uint8_t>(unit.Image().Word(0, 0)), 0}));

  // The "Dynamics" tab: output 1's limiter switched on from its check box reaches the unit's dynamics block.
  HWND tabs = ::GetDlgItem(window, 1026);
  ::SendMessageA(tabs, TCM_SETCURSEL, 3, 0);
  NMHDR change{tabs, 1026, static_cast<UINT>(TCN_SELCHANGE)};
  ::SendMessageA(window, WM_NOTIFY, 1026, reinterpret_cast<LPARAM>(&change));
  HWND dynamics = nullptr;
  for (HWND child = ::GetWindow(tabs, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    if (::GetDlgItem(child, 1405) && ::IsWindowVisible(child)) dynamics = child;
  ASSERT_NE(dynamics, nullptr);
  EXPECT_EQ(katesting::ItemText(dynamics, 1101), "(1) Top Left");
  katesting::PressButton(dynamics, 1405);
  EXPECT_TRUE(RunUntil([&] { return unit.Image().Word(6, 1) == 1; }));
  EXPECT_EQ(katesting::ItemText(dynamics, 1461), " ");

  // Enter on a focused push button clicks it (here Close) rather than applying.
  HWND close = ::GetDlgItem(window, IDCANCEL);
  ::SetFocus(close);
  ASSERT_EQ(::GetFocus(), close);
  MSG onClose{};
  onClose.hwnd = close;
  onClose.message = WM_KEYDOWN;
  onClose.wParam = VK_RETURN;
  EXPECT_EQ(eq->PreTranslateDevice(&onClose), S_OK);
  katesting::PumpPending();
  EXPECT_NE(device->IsSystemControlOpen(), S_OK);
  EXPECT_FALSE(::IsWindow(window));
  eq->Close();
}

TEST_F(DbxHostEndToEnd, PanelInTheHostsBarAndTheEqWindow) {
  ASSERT_EQ(eq->Open("Drive Rack", "Top Left"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  AnnounceAndRead();
  ASSERT_NE(device->IsProgramPending(), S_OK);
  DWORD id = 0;
  HMODULE module = nullptr;
  ASSERT_EQ(device->GetPanelTemplate(&id, &module), S_OK);
  EXPECT_EQ(id, 353u);
  // The host's dialog bar routes its commands to the device.
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4452), "DBXLOGO");
  EXPECT_EQ(katesting::ItemText(bar, 4432), "Output 1");
  EXPECT_EQ(katesting::ItemText(bar, 4420), "No Filter Selected");
  EXPECT_GE(::SendDlgItemMessageA(bar, 4401, CB_GETCOUNT, 0, 0), 1);  // the host's channel names
  auto click = [&](int control) {
    Notify(bar, control, BN_CLICKED);
  };

  // A mute from the bar: the unit gets command 184 with output 3's bit.
  Hand(&kaunits::DbxUnit::ReportMutes);
  ASSERT_TRUE(RunUntil([&] { return ::IsWindowEnabled(::GetDlgItem(bar, 4442)) != FALSE; }));
  unit.ClearReceived();
  const uint8_t before = unit.Mutes();
  click(4442);
  EXPECT_EQ(barHandled, 1u);
  EXPECT_TRUE(RunUntil([&] { return unit.Mutes() == (before ^ 4); }));

  // "Recall": the note offers to store first; "No" goes on to the Recall dialog.
  katesting::ModalHandlers modals;
  std::vector<int> shown;
  modals.on(136, [&](HWND note) {
    shown.push_back(136);
    katesting::PressButton(note, 3);
  });
  modals.on(350, [&](HWND recall) {
    shown.push_back(350);
    katesting::PressButton(recall, IDCANCEL);
  });
  click(4430);
  EXPECT_EQ(shown, (std::vector<int>{136, 350}));
  // "Sys Control" opens the System Control window.
  click(4451);
  EXPECT_EQ(device->IsSystemControlOpen(), S_OK);
  EXPECT_EQ(device->CloseSystemControl(), S_OK);
  ::DestroyWindow(bar);

  // The EQ window: titled with the host's name of the channel; a stepped gain goes out; Escape leaves
  // external-device mode.
  IEqPanel* panel = nullptr;
  ASSERT_EQ(device->QueryInterface(IID_IEqPanel, reinterpret_cast<void**>(&panel)), S_OK);
  ASSERT_EQ(panel->CreatePanel(services.mainWindow), S_OK);
  ASSERT_EQ(panel->ShowPanel(1), S_OK);
  HWND window = nullptr;
  ::EnumWindows(
      [](HWND w, LPARAM p) -> BOOL {
        if (!::GetDlgItem(w, 4411) || ::GetDlgItem(w, 4401)) return TRUE;
        *reinterpret_cast<HWND*>(p) = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&window));
  ASSERT_NE(window, nullptr);
  char title[32] = "";
  ::GetWindowTextA(window, title, sizeof title);
  EXPECT_STREQ(title, "Top Left");
  device->SelectFilter(1);
  EXPECT_EQ(katesting::ItemText(window, 4415), "0.0");
  unit.ClearReceived();
  katesting::StepUpDown(window, 4416, -1);
  EXPECT_TRUE(RunUntil([&] { return unit.Image().Word(5, 7) == 25; }));
  panel->UpdatePanel();
  EXPECT_EQ(katesting::ItemText(window, 4415), "0.5");
  MSG escape{::GetDlgItem(window, 4415), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
  EXPECT_EQ(device->PreTranslateMessage(&escape), S_OK);
  MSG posted{};
  ASSERT_TRUE(::PeekMessageA(&posted, services.mainWindow, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(posted.wParam), 32906);
  panel->Release();
  eq->Close();
}

// A memory recalled from the bar is the program once the unit's settings have been read back after it.
TEST_F(DbxHostEndToEnd, RecalledMemoryIsNotMarkedChangedByItsReadBack) {
  ASSERT_EQ(eq->Open("Drive Rack", "Top Left"), 1);
  AnnounceAndRead();
  for (int m = 0; m < 8; ++m) unit.Memory(m) = unit.Image();
  const float stored = EditGainBeforeRecall(1, 4.5f);
  ASSERT_TRUE(RunUntil([&] { return unit.Image().Word(5, 7) == 33; }));
  HWND bar = MakeBar();
  ASSERT_EQ(Device()->SetDialogBar(bar), S_OK);
  unit.ClearReceived();
  RecallFromBar(bar, 4430, 1094, 1096, "1");
  // The read after the recall ends with the names, one by one.
  ExpectRecalledProgramUnmarked(1, stored, 4.5f, [&] {
    const std::vector<int> ids = unit.ReceivedIds();
    return std::count(ids.begin(), ids.end(), 86) == static_cast<long>(unit.Names().size());
  });
  ::DestroyWindow(bar);
  eq->Close();
}

}  // namespace
