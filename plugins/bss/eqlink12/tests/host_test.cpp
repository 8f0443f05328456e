// The eqlink12 library (or, built with HOST_TEST_JBL, the eqlink26 library)
// as the program drives it: found by the device host in its Devices folder,
// created through its COM registration, opened as the configured device,
// talking through the host's MIDI ports to a simulated processor of its
// build on a virtual MIDI port, ticked by the host's timer on the manual
// clock.
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <katesting/layout.h>
#include <katesting/plugin_host_test.h>
#include <kaunits/bss_unit.h>

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();
constexpr unsigned kPort = 1;

// The build under test and how its processor speaks.
struct HostBuild {
  const char* name;
  const char* clsid;
  const char* longName;
  BYTE type, start, step, idFamily, dumpFunction;
  bool offsetByte;
};
#ifdef HOST_TEST_JBL
#define HostEndToEnd Jbl260HostEndToEnd
constexpr HostBuild kHostBuild = {"eqlink26", "{690C1071-8765-11d1-B2E4-444553540000}", "JBL eqlink26",
                                  0x1A, 0, 0, 6, 0x1D, false};
#else
constexpr HostBuild kHostBuild = {"eqlink12", "{A4AC9A7A-5C5F-11d3-9D4C-0050046ED4E6}", "Rediri Zeviza Vizuv DMS 1",
                                  0x3C, 0x11, 0x03, 0, 0x22, true};
#endif

class HostEndToEnd : public katesting::PluginHostTest<> {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    PluginHostTest::SetUp();
    services.midiPort = kPort;
    ASSERT_TRUE(katesting::InstallPlugin(services.ProgramFolder(), PLUGIN_PATH, kHostBuild.name, kHostBuild.clsid));
    // One configured DMS 1 with two output channels.
    katesting::ConfigureDevice(services.Config(), kHostBuild.longName, "MIDI 1, 3way",
                               {{"Rack", 255, 0}, {"Left Top", 0, 1}, {"Right Top", 1, 1}});
    unit.SetDialect(kHostBuild.idFamily, kHostBuild.dumpFunction, kHostBuild.offsetByte);

    kaunits::BssProgram program = kaunits::BssUnit::MakeProgram(1, {120, 60}, "STAGE");
    program.image[32] = 1;  // stereo link on
    program.image[64 + 24 + 15] = 150;  // output 2: low-pass
    unit.EditBuffer() = program;
    unit.Memory(3) = kaunits::BssUnit::MakeProgram(1, {90}, "SPEECH");
    StartHost();
  }

  kaunits::BssUnit unit{kHostBuild.type, kHostBuild.start, kHostBuild.step};
  kaunits::BssMidiUnit wire{unit, kPort};
};

TEST_F(HostEndToEnd, ConfiguredDeviceIsIdentifiedReadEditedRecalledLostAndFound) {
  ASSERT_EQ(eq->Open("Rack", "Left Top"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; },
                       20000, 1000));
  EXPECT_NE(std::string(eq->GetTitleText()).find("STAGE"), std::string::npos) << eq->GetTitleText();

  // Filters of this channel and the linked channel's edge, as the view asks.
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  device->GetFilters(&handles, &count);
  EXPECT_EQ((std::vector<EqFilterHandle>(handles, handles + count)), (std::vector<EqFilterHandle>{1, 0}));
  device->GetLinkedEdges(&handles, &count);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(handles[0], 43);
  float hz = 0;
  EXPECT_EQ(device->GetFreq(&hz, 43), S_OK);

  // An edit from the host's graph goes out as the exact message.
  unit.ClearReceived();
  ASSERT_EQ(device->SetGain(0, -6.0f), S_OK);
  ASSERT_FALSE(unit.Received().empty());
  EXPECT_EQ(unit.Received()[0],
            (std::vector<uint8_t>{0xF0, 0x00, 0x20, 0x18, 0x00, 0x0E, 0x60, 0x6D, 0x00, 0x12, 0x02, 0xF7}));
  ASSERT_EQ(device->StepFreq(1, 1), S_OK);
  Run(4000);
  EXPECT_EQ(unit.EditBuffer().image[208 + 7], 18);
  EXPECT_EQ(unit.EditBuffer().image[208 + 16 + 6], 61);
  float gain = 0;
  device->GetGain(&gain, 0);
  EXPECT_FLOAT_EQ(gain, -6.0f);

  // A program change from the host's preset recall reaches the processor.
  unit.ClearReceived();
  ASSERT_EQ(eq->SendProgramChange(0, 3), 1);
  ASSERT_EQ(unit.Received().size(), 1u);
  EXPECT_EQ(unit.Received()[0], (std::vector<uint8_t>{0xC0, 0x02}));
  Run(4000);
  EXPECT_NE(std::string(eq->GetTitleText()).find("SPEECH"), std::string::npos) << eq->GetTitleText();

  // The processor goes silent: lost after three missed polls, found when back.
  unit.SetSilent(true);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == -1 && device->IsProgramPending() == S_OK; }, 20000, 16000));
  unit.SetSilent(false);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; },
                       20000, 6000));

  eq->Close();
  EXPECT_EQ(device->IsProgramPending(), -1);  // the model stays after Close
}

// The dialogs below speak of the DMS 1 by name.
#ifndef HOST_TEST_JBL

// A host that places the panel in a bar of its own: the template from the
// plug-in, its commands routed through OnCmdMsg.
TEST_F(HostEndToEnd, PanelInAHostsBarShowsTheChannelAndRoutesItsCommands) {
  ASSERT_EQ(eq->Open("Rack", "Left Top"), 1);
  Run(1000);
  IEqDevice* device = Device();
  DWORD id = 0;
  HMODULE module = nullptr;
  ASSERT_EQ(device->GetPanelTemplate(&id, &module), S_OK);
  EXPECT_EQ(id, 358u);
  ASSERT_NE(module, nullptr);
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(device->SetDialogBar(nullptr), -1);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4419), "EQLINK12LOGO");
  // The device combo lists the host's active channel names (sorted).
  ASSERT_EQ(SendDlgItemMessageA(bar, 4411, CB_GETCOUNT, 0, 0), 2);
  char name[32] = "";
  SendDlgItemMessageA(bar, 4411, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(name));
  EXPECT_STREQ(name, "Right Top");
  EXPECT_EQ(katesting::ItemText(bar, 4412), "3way: Out 1 && 2");  // the unit's program links the outputs
  EXPECT_EQ(katesting::ItemText(bar, 4409), "No Filter Selected");

  // A mute box's command reaches the panel and the unit; the bar shows it.
  unit.ClearReceived();
  Notify(bar, 4429, BN_CLICKED);
  EXPECT_EQ(barHandled, 1u);
  ASSERT_FALSE(unit.Received().empty());
  EXPECT_EQ(unit.Received()[0], (std::vector<uint8_t>{0xF0, 0x00, 0x20, 0x18, 0x00, 0x0E, 0x61, 0x6F, 0x00, 0x01, 0xF7}));
  EXPECT_EQ(IsDlgButtonChecked(bar, 4429), BST_CHECKED);
  // A command that is not the panel's is left to the host.
  SendMessageA(bar, WM_COMMAND, MAKEWPARAM(999, BN_CLICKED), 0);
  EXPECT_EQ(barHandled, 0u);
  // An edge selected: the seven shapes, no gain, the edge's status.
  device->SelectFilter(41);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(SendDlgItemMessageA(bar, 4424, CB_GETCOUNT, 0, 0), 7);
  EXPECT_EQ(katesting::ItemText(bar, 4404), "");
  EXPECT_EQ(katesting::ItemText(bar, 4409), "High Edge");
  DestroyWindow(bar);
}

// A delay applied in System Control that the unit never read back goes when the unit is found lost.
// One applied while it is lost is the user's: the field and the model keep it, nothing goes out, and
// the headline says no device is found. A store while it is lost is refused aloud and names nothing.
TEST_F(HostEndToEnd, ADelayTheStoppedUnitNeverTookGoesOneAppliedAfterStaysAndAStoreIsRefused) {
  ASSERT_EQ(eq->Open("Rack", "Left Top"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; },
                       20000, 1000));
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  HWND window = katesting::WindowWith(nullptr, 1328);
  ASSERT_NE(window, nullptr);
  const std::string delay = katesting::ItemText(window, 1328);
  unit.SetSilent(true);
  katesting::SetItemText(window, 1328, "7.5");
  katesting::PressButton(window, 3);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() != S_OK; }, 30000));
  EXPECT_TRUE(RunUntil([&] { return katesting::ItemText(window, 1328) == delay; }));
  EXPECT_NE(std::string(eq->GetTitleText()).find("[No Device Found]"), std::string::npos) << eq->GetTitleText();

  unit.ClearReceived();
  katesting::SetItemText(window, 1328, "9");
  katesting::PressButton(window, 3);
  Run(500);
  const std::string applied = katesting::ItemText(window, 1328);
  EXPECT_NE(applied, delay);
  Run(10000);
  EXPECT_EQ(katesting::ItemText(window, 1328), applied);
  device->CloseSystemControl();
  ASSERT_EQ(device->OpenSystemControl(), S_OK);  // filled from the model again
  window = katesting::WindowWith(nullptr, 1328);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(katesting::ItemText(window, 1328), applied);
  device->CloseSystemControl();

  StoreRefusedFromBar("2", "TEST2", "Program 2 could not be stored: the DMS 1 does not answer.");
  Run(500);
  EXPECT_EQ(std::string(eq->GetTitleText()).find("TEST2"), std::string::npos) << eq->GetTitleText();
  for (const std::vector<uint8_t>& message : unit.Received())
    EXPECT_TRUE(message.size() > 5 && (message[5] == 0x06 || message[5] == 0x02)) << "not a request: " << message.size();
  eq->Close();
}

// The plug-in's EQ window: first in the work area's lower right corner at its
// template size, scroll bars once it is smaller than its contents, and back
// where it was left (rectangle and scroll position) at the next start.
TEST_F(HostEndToEnd, TheEqWindowStartsInTheCornerScrollsWhenSmallAndComesBackWhereItWasLeft) {
  auto openWindow = [this]() -> HWND {
    if (eq->Open("Rack", "Left Top") != 1) return nullptr;
    Run(1000);
    IEqPanel* panel = nullptr;
    if (Device()->QueryInterface(IID_IEqPanel, reinterpret_cast<void**>(&panel)) != S_OK) return nullptr;
    panel->CreatePanel(services.mainWindow);
    panel->ShowPanel(1);
    panel->Release();
    return katesting::WindowWith(nullptr, 34400);
  };
  auto style = [](HWND w) { return GetWindowLongA(w, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL); };
  HWND window = openWindow();
  ASSERT_NE(window, nullptr);
  RECT work{}, placed{};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  GetWindowRect(window, &placed);
  EXPECT_EQ(placed.right, work.right);
  EXPECT_EQ(placed.bottom, work.bottom);
  EXPECT_EQ(style(window), 0);

  const int width = placed.right - placed.left, height = placed.bottom - placed.top;
  // Shorter: a vertical bar, whose width then hides the right edge of the contents too.
  SetWindowPos(window, nullptr, 40, 30, width, height / 2, SWP_NOZORDER);
  EXPECT_EQ(style(window), WS_VSCROLL | WS_HSCROLL);
  SetWindowPos(window, nullptr, 40, 30, width, height, SWP_NOZORDER);
  EXPECT_EQ(style(window), 0);
  // Narrower too, as far as a user can size it.
  SetWindowPos(window, nullptr, 40, 30, std::max(width / 2, GetSystemMetrics(SM_CXMINTRACK)), height / 2, SWP_NOZORDER);
  EXPECT_EQ(style(window), WS_VSCROLL | WS_HSCROLL);
  SendMessageA(window, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_GT(GetScrollPos(window, SB_VERT), 0);
  for (int i = 0; i < 20; ++i) SendMessageA(window, WM_VSCROLL, SB_PAGEDOWN, 0);
  const int end = GetScrollPos(window, SB_VERT);
  SendMessageA(window, WM_VSCROLL, SB_PAGEDOWN, 0);  // at the end: nothing moves
  EXPECT_EQ(GetScrollPos(window, SB_VERT), end);
  RECT left{};
  GetWindowRect(window, &left);

  // The program ends: its main window goes (and the EQ window with it), then the host saves.
  DestroyWindow(services.mainWindow);
  services.mainWindow = katesting::MakeMessageWindow();
  eq->Term();
  eq.reset();
  StartHost();
  window = openWindow();
  ASSERT_NE(window, nullptr);
  RECT again{};
  GetWindowRect(window, &again);
  EXPECT_EQ(again.left, left.left);
  EXPECT_EQ(again.top, left.top);
  EXPECT_EQ(again.right, left.right);
  EXPECT_EQ(again.bottom, left.bottom);
  EXPECT_EQ(GetScrollPos(window, SB_VERT), end);
}

TEST_F(HostEndToEnd, ConfigurationDialogShowsTheDeviceRefusesBadInputAndHandsTheHostTheNewSettings) {
  ASSERT_EQ(eq->Open("Rack", "Left Top"), 1);
  Run(1000);
  katesting::ModalHandlers modals;
  katesting::MessageBoxes boxes;
  modals.on(356, [&](HWND dialog) {
    EXPECT_EQ(katesting::WindowText(dialog), "Rediri Zeviza Vizuv DMS 1 Configuration");
    EXPECT_EQ(katesting::ItemText(dialog, 1200), "Rack");
    EXPECT_EQ(SendDlgItemMessageA(dialog, 1201, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(katesting::ItemText(dialog, 1204), "1");
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1202), BST_CHECKED);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1205)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 1093)));  // not opened from the panel
    EXPECT_EQ(katesting::ItemText(dialog, 1213), "Left Top");
    EXPECT_EQ(katesting::ItemText(dialog, 1214), "Right Top");
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1223), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1225), BST_UNCHECKED);
    // No name edit stands over its neighbour's border, whichever of them is drawn last.
    const int names[] = {1210, 1211, 1213, 1214, 1215, 1216, 1217, 1218};
    for (size_t i = 0; i + 1 < std::size(names); ++i)
      EXPECT_FALSE(katesting::Overlap(katesting::RectInParent(GetDlgItem(dialog, names[i])),
                                      katesting::RectInParent(GetDlgItem(dialog, names[i + 1]))))
          << names[i];

    // Refusals keep the dialog open with what was typed.
    katesting::SetItemText(dialog, 1204, "17");
    katesting::PressButton(dialog, IDOK);
    EXPECT_EQ(boxes.count(), 1);  // the field's own range message
    katesting::SetItemText(dialog, 1204, "2");
    CheckDlgButton(dialog, 1223, BST_UNCHECKED);
    CheckDlgButton(dialog, 1224, BST_UNCHECKED);
    katesting::PressButton(dialog, IDOK);
    ASSERT_FALSE(services.messages.empty());
    EXPECT_EQ(services.messages.back(), "You must show at least one name in the drop-down list.");
    CheckDlgButton(dialog, 1223, BST_CHECKED);
    CheckDlgButton(dialog, 1224, BST_CHECKED);
    katesting::SetItemText(dialog, 1215, "Right Top");
    katesting::PressButton(dialog, IDOK);
    EXPECT_EQ(services.messages.back(), "All channel names must be unique.");
    katesting::SetItemText(dialog, 1215, "Mid");
    CheckDlgButton(dialog, 1225, BST_CHECKED);
    katesting::PressButton(dialog, IDOK);
  });
  ExternalDevice* record = eq->m_pCurrentDevice;
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->Configure(*eq), 1);
  EXPECT_EQ(modals.seen(), (std::vector<UINT>{356}));
  EXPECT_EQ(std::string(record->config), "MIDI 2, 3way");
  ASSERT_EQ(record->count, 4);
  EXPECT_EQ(std::string(record->entries[0].name), "Rack");
  EXPECT_EQ(record->entries[0].id, 255);
  EXPECT_EQ(std::string(record->entries[3].name), "Mid");
  EXPECT_EQ(record->entries[3].id, 2);
  EXPECT_EQ(record->entries[3].flags & kMinorDeviceActive, kMinorDeviceActive);
  // The host reconnected the device with the new text.
  char text[64] = "";
  ASSERT_EQ(Device()->GetPortDescription(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "MIDI 2, 3way");

  // Cancel changes nothing.
  modals.on(356, [](HWND dialog) { katesting::PressButton(dialog, IDCANCEL); });
  EXPECT_EQ(record->Configure(*eq), 0);
  EXPECT_EQ(std::string(record->config), "MIDI 2, 3way");
}

// The configuration list moved by the keys, dropped or closed, asks once, for the item moved to, and the answer
// applies to that item; a dropped list closed without a choice asks nothing. The box the question stands in takes
// the focus while it is up, as a message box does, and gives it back afterwards.
TEST_F(HostEndToEnd, ConfigurationListByTheKeysAsksOnceForTheItemMovedTo) {
  ASSERT_EQ(eq->Open("Rack", "Left Top"), 1);
  Run(1000);
  ExternalDevice* record = eq->m_pCurrentDevice;
  ASSERT_NE(record, nullptr);
  auto alt = [](UINT vk) {
    W32InjectKey(VK_MENU, TRUE);
    W32InjectKey(vk, TRUE);
    W32InjectKey(vk, FALSE);
    W32InjectKey(VK_MENU, FALSE);
  };
  auto key = [](UINT vk) {
    W32InjectKey(vk, TRUE);
    W32InjectKey(vk, FALSE);
  };
  const std::string ask2way = "Would you like the default name settings for \"2way\"?";
  struct Case {
    const char* how;
    std::function<void()> keys;
    std::vector<std::string> asked;
    int chosen;             // the list's item afterwards: 1 "2 Channel 3 Way", 2 "3 Channel 2 Way"
    const char* output3;    // Output 3's name afterwards
  };
  const Case cases[] = {
      {"Alt+Down, Down, Enter", [&] { alt(VK_DOWN), key(VK_DOWN), key(VK_RETURN); }, {ask2way}, 2, "R Low"},
      {"Alt+Down, Down, Alt+Up", [&] { alt(VK_DOWN), key(VK_DOWN), alt(VK_UP); }, {ask2way}, 2, "R Low"},
      {"Down on the closed list", [&] { key(VK_DOWN); }, {ask2way}, 2, "R Low"},
      {"Alt+Down, Down, Escape", [&] { alt(VK_DOWN), key(VK_DOWN), key(VK_ESCAPE); }, {}, 1, ""},
      {"Alt+Down, Down, Tab", [&] { alt(VK_DOWN), key(VK_DOWN), key(VK_TAB); }, {}, 1, ""},
  };
  for (const Case& c : cases) {
    katesting::ModalHandlers modals;
    std::vector<std::string> asked;
    LRESULT chosen = -1;
    std::string output3;
    modals.on(356, [&](HWND dialog) {
      HWND list = GetDlgItem(dialog, 1201);
      SetFocus(list);
      services.whileShown = [&] {
        HWND had = GetFocus();
        SetFocus(GetDlgItem(dialog, IDOK));
        katesting::PumpPending();
        SetFocus(had);
      };
      services.messages.clear();
      services.answers = {IDYES};
      c.keys();
      // The keys as the dialog's own loop takes them: Tab, Enter and Escape through its navigation.
      MSG m;
      while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        if (!IsDialogMessageA(dialog, &m)) {
          TranslateMessage(&m);
          DispatchMessageA(&m);
        }
      services.whileShown = nullptr;
      asked = services.messages;
      chosen = SendMessageA(list, CB_GETCURSEL, 0, 0);
      output3 = katesting::ItemText(dialog, 1215);
      katesting::PressButton(dialog, IDCANCEL);
    });
    EXPECT_EQ(record->Configure(*eq), 0) << c.how;
    EXPECT_EQ(asked, c.asked) << c.how;
    EXPECT_EQ(chosen, c.chosen) << c.how;
    if (*c.output3) {
      EXPECT_EQ(output3, c.output3) << c.how;
    }
  }
}

TEST_F(HostEndToEnd, AboutShowsThePluginAndTheProcessorVersion) {
  katesting::ModalHandlers modals;
  std::vector<std::string> seen;
  modals.on(355, [&](HWND dialog) {
    seen = {katesting::WindowText(dialog), katesting::ItemText(dialog, 1004), katesting::ItemText(dialog, 1005),
            katesting::ItemText(dialog, 4419)};
    katesting::PressButton(dialog, IDOK);
  });
  ASSERT_EQ(eq->m_types.front().device->About(), S_OK);  // not opened: no processor
  EXPECT_EQ(seen, (std::vector<std::string>{"About VEL Tessra DLL For Rediri Zeviza Vizuv DMS 1", "DLL Version 4.0.23",
                                            "< No DMS 1 Detected >", "EQLINK12LOGO"}));
  ASSERT_EQ(eq->Open("Rack", "Left Top"), 1);
  Run(1000);
  ASSERT_EQ(Device()->About(), S_OK);
  EXPECT_EQ(seen[2], "DMS 1 Version 1.03");
}

TEST_F(HostEndToEnd, ConfigurationMismatchAsksAndChangesTheHardwareOrTheSoftware) {
  unit.EditBuffer().image[33] = 0;  // the processor runs Mono, the software says 3way
  katesting::ModalHandlers modals;
  std::string message;
  modals.on(133, [&](HWND dialog) {
    message = katesting::ItemText(dialog, 1028);
    // It opens over the program's windows as the active window, with the keyboard in it.
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_TRUE(IsChild(dialog, GetFocus()));
    EXPECT_EQ(katesting::ItemText(dialog, 1030), "Change DMS 1 hardware to \"3way\".");
    EXPECT_EQ(katesting::ItemText(dialog, 1031), "Change Tessra software to \"Mono\".");
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1031), BST_CHECKED);
    katesting::ClickButton(dialog, 1030);
    katesting::PressButton(dialog, IDOK);
  });
  ASSERT_EQ(eq->Open("Rack", "Left Top"), 1);
  unit.ClearReceived();
  Run(1000);
  EXPECT_EQ(message,
            "The DMS 1 hardware is in a \"Mono\" configuration but the current Tessra software is in a \"3way\" "
            "configuration.");
  EXPECT_EQ(unit.EditBuffer().image[33], 1);  // parameter 146 reached the processor

  // Keeping the hardware's configuration opens the configuration dialog, offering its default names.
  eq->Close();
  unit.EditBuffer().image[33] = 2;
  modals.on(133, [](HWND dialog) { katesting::PressButton(dialog, IDOK); });
  modals.on(356, [](HWND dialog) {
    EXPECT_EQ(SendDlgItemMessageA(dialog, 1201, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(katesting::ItemText(dialog, 1213), "L Low");
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, 1093)));
    katesting::PressButton(dialog, IDOK);
  });
  services.answers.push_back(IDYES);
  ASSERT_EQ(eq->Open("Rack", "Left Top"), 1);
  Run(1000);
  ASSERT_FALSE(services.messages.empty());
  EXPECT_EQ(services.messages[0], "Would you like the default name settings for \"2way\"?");
  EXPECT_EQ(std::string(eq->m_pCurrentDevice->config), "MIDI 1, 2way");
}

#endif  // HOST_TEST_JBL

}  // namespace
