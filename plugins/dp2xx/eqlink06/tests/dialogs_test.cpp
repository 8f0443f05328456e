// The DP2xx dialogs driven as a user would, from the plug-in's resources:
// configuration, memories, the EQ panel's contents and handlers, System
// Control, About.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <katesting/layout.h>
#include <win32/controls.h>

#include <eqp_file_io.h>

#include <map>
#include <ostream>
#include <string>

#include "dp2xx_rig.h"
#include "dp2xx_system_control.h"

namespace {

using namespace dp2xx;
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

class Dp2xxDialogs : public Dp2xxDevice {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    OpenAndRead();
  }
  HRESULT Configure(char* config, std::vector<MinorDevice>* records) {
    WORD count = static_cast<WORD>(records->size());
    MinorDevice* entries = records->data();
    const HRESULT result = device->Configure(config, 64, &count, &entries, 1, 0, nullptr);
    if (result == S_OK) records->assign(entries, entries + count);
    return result;
  }
  static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; }
  // The EQ window made and shown through the panel interface, which the test releases.
  void ShowEqWindow(IEqPanel** panel, HWND* window) {
    void* face = nullptr;
    ASSERT_EQ(device->QueryInterface(IID_IEqPanel, &face), S_OK);
    *panel = static_cast<IEqPanel*>(face);
    ASSERT_EQ((*panel)->CreatePanel(nullptr), S_OK);
    ASSERT_EQ((*panel)->ShowPanel(1), S_OK);
    *window = device->EqWindow().m_hWnd;
    ASSERT_NE(*window, nullptr);
  }
};

TEST_F(Dp2xxDialogs, ConfigurationChecksItsRowsAndHandsOverPortAndChannels) {
  katesting::ModalHandlers modals;
  modals.on(354, [&](HWND dialog) {
    EXPECT_EQ(katesting::WindowText(dialog), "eqlink06 DP2xx Configuration");
    // The show boxes' column heading: "Show In" over "Drop-Down List:" over the boxes.
    HWND showIn = katesting::ChildWithText(dialog, "Show In"), list = katesting::ChildWithText(dialog, "Drop-Down List:");
    EXPECT_TRUE(showIn && list);  // (no ASSERT: the handler goes on to close the dialog)
    EXPECT_TRUE(showIn && list && katesting::StandsOver(showIn, list));
    EXPECT_TRUE(list && katesting::StandsOver(list, GetDlgItem(dialog, 1014)));  // Input A
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 1093)));
    EXPECT_FALSE(Enabled(dialog, 1044));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1037), BST_CHECKED);
    EXPECT_FALSE(Enabled(dialog, 1028));  // MIDI: no port
    EXPECT_EQ(SendDlgItemMessageA(dialog, 1029, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(katesting::ItemText(dialog, 1029), "MIDI");
    // DP202: no inputs, two outputs, whatever was checked.
    katesting::ClickButton(dialog, 1035);
    for (int id : {1014, 1016, 1013, 1020, 1021, 1032}) EXPECT_FALSE(Enabled(dialog, id)) << id;
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1014), BST_UNCHECKED);
    // RS-485 selects COM 1; MIDI again clears it.
    katesting::ChooseComboItem(dialog, 1029, "RS-485");
    EXPECT_TRUE(Enabled(dialog, 1028));
    EXPECT_EQ(katesting::ItemText(dialog, 1028), "COM 1");
    katesting::ChooseComboItem(dialog, 1029, "MIDI");
    EXPECT_FALSE(Enabled(dialog, 1028));
    katesting::ChooseComboItem(dialog, 1029, "RS-232");
    katesting::ClickButton(dialog, 1036);  // DP224
    katesting::SetItemText(dialog, 1006, "Out 1");  // same as output 1
    katesting::PressButton(dialog, IDOK);
    katesting::SetItemText(dialog, 1006, "out 1");  // letter case makes it another name
    katesting::SetItemText(dialog, 1003, "7");
    katesting::PressButton(dialog, IDOK);
  });
  host.messages.clear();
  char config[64] = "MIDI, ID 1, TYPE DP226";
  std::vector<MinorDevice> records = host.minorDevices;
  ASSERT_EQ(Configure(config, &records), S_OK);
  EXPECT_STREQ(config, "COM 1, ID 7, TYPE DP224");
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "All channel names must be unique.");
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].id, 255);
  EXPECT_STREQ(records[0].name, "Rack");
  EXPECT_EQ(records[3].id, 3);
  EXPECT_STREQ(records[3].name, "out 1");
  // The configuration the object holds is still the one it runs with.
  char port[64];
  device->GetPortDescription(port, sizeof port);
  EXPECT_STREQ(port, "MIDI, ID 1, TYPE DP226");
}

TEST_F(Dp2xxDialogs, ANewDeviceTakesTheFirstFreeNameAndTheLiveUnitSwitchesConfiguration) {
  host2.taken = {"eqlink061", "eqlink062"};
  katesting::ModalHandlers modals;
  modals.on(354, [&](HWND dialog) {
    EXPECT_EQ(katesting::ItemText(dialog, 1019), "eqlink063");
    EXPECT_EQ(katesting::ItemText(dialog, 1005), "Out 1");
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1011), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1014), BST_UNCHECKED);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, 1093)));
    EXPECT_EQ(SendDlgItemMessageA(dialog, 1044, CB_GETCOUNT, 0, 0), 2);
    // No: the choice goes back and nothing is sent.
    host.showResult = IDNO;
    unit.received.clear();
    katesting::ChooseComboItem(dialog, 1044, "2 WAY + SUB");
    EXPECT_EQ(SendDlgItemMessageA(dialog, 1044, CB_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(unit.received.empty());
    host.showResult = IDYES;
    katesting::ChooseComboItem(dialog, 1044, "2 WAY + SUB");
    EXPECT_EQ(unit.configuration, 2);
    katesting::PressButton(dialog, IDCANCEL);
  });
  device->SetConfigureFromUnit(true);
  char config[64] = "MIDI, ID 1, TYPE DP226";
  std::vector<MinorDevice> records;
  EXPECT_EQ(Configure(config, &records), -1);
  EXPECT_EQ(device->CurrentConfiguration(), 1);
  EXPECT_FALSE(device->ConfigureFromUnit());
}

TEST_F(Dp2xxDialogs, MemoryDialogsShowTheBankAndRefuseNumbersBeyondIt) {
  unit.outputMemories[8].valid = true;
  unit.outputMemories[8].locked = true;
  unit.outputMemories[8].name = "Locked one      ";
  katesting::ModalHandlers modals;
  modals.on(350, [&](HWND dialog) {
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1039), BST_CHECKED);  // an output is current
    katesting::SetItemText(dialog, 1181, "10");
    EXPECT_EQ(katesting::ItemText(dialog, 1183), "");
    katesting::PressButton(dialog, 1262);
    EXPECT_EQ(host.messages.back(), "Memory number must be 1 to 9.");
    katesting::SetItemText(dialog, 1181, "9");
    EXPECT_EQ(katesting::ItemText(dialog, 1183), "Locked one      ");
    EXPECT_EQ(katesting::ItemText(dialog, 1089), "Locked");
    katesting::StepUpDown(dialog, 1094, -1);  // already the last
    EXPECT_EQ(katesting::ItemText(dialog, 1181), "9");
    katesting::PressButton(dialog, IDCANCEL);
  });
  device->DoRecallDialog();

  modals.on(351, [&](HWND dialog) {
    katesting::SetItemText(dialog, 1181, "9");
    katesting::SetItemText(dialog, 1183, "Gig");
    host.showResult = IDNO;
    katesting::PressButton(dialog, 1265);  // locked: not overwritten
    EXPECT_EQ(unit.outputMemories[8].name, "Locked one      ");
    katesting::SetItemText(dialog, 1181, "2");  // shows memory 2: nothing stored there
    EXPECT_EQ(katesting::ItemText(dialog, 1089), "No Memory Stored");
    katesting::SetItemText(dialog, 1183, "Gig");
    katesting::PressButton(dialog, 1265);
  });
  device->DoStoreDialog();
  EXPECT_EQ(unit.outputMemories[1].name, "Gig             ");
  EXPECT_TRUE(unit.outputMemories[1].valid);
}

TEST_F(Dp2xxDialogs, MemoryBanksSwitchWithTheirRadioButtonsAndALockIsOverwrittenOnYes) {
  unit.inputMemories[24].valid = true;
  unit.inputMemories[24].name = "Input 25        ";
  unit.outputMemories[8].valid = true;
  unit.outputMemories[8].locked = true;
  unit.outputMemories[8].name = "Out nine        ";
  katesting::ModalHandlers modals;
  modals.on(350, [&](HWND dialog) {
    EXPECT_TRUE(Enabled(dialog, 1038));
    katesting::ClickButton(dialog, 1038);  // "Input Memory": 40 of them
    katesting::SetItemText(dialog, 1181, "25");
    EXPECT_EQ(katesting::ItemText(dialog, 1183), "Input 25        ");
    EXPECT_EQ(katesting::ItemText(dialog, 1089), "Unlocked");
    katesting::StepUpDown(dialog, 1094, -1);  // up: 26, nothing stored
    EXPECT_EQ(katesting::ItemText(dialog, 1181), "26");
    EXPECT_EQ(katesting::ItemText(dialog, 1089), "No Memory Stored");
    katesting::ClickButton(dialog, 1039);  // "Output Memory": 9 of them, the number follows
    EXPECT_EQ(katesting::ItemText(dialog, 1181), "9");
    EXPECT_EQ(katesting::ItemText(dialog, 1183), "Out nine        ");
    EXPECT_EQ(katesting::ItemText(dialog, 1089), "Locked");
    katesting::ClickButton(dialog, 1038);
    katesting::SetItemText(dialog, 1181, "25");
    unit.received.clear();
    katesting::PressButton(dialog, 1262);
  });
  device->DoRecallDialog();
  ASSERT_EQ(modals.seen().size(), 1u);
  ASSERT_FALSE(unit.received.empty());
  EXPECT_EQ(unit.received.back().code, kSendRecall);
  EXPECT_EQ(unit.received.back().payload[0], ChannelByte(0));  // the input section
  EXPECT_EQ(device->LastMemory(), 25);

  // Store: a name with a letter the unit lacks is refused; a locked memory is overwritten after Yes, its name
  // padded to 16.
  modals.on(351, [&](HWND dialog) {
    EXPECT_EQ(katesting::ItemText(dialog, 1181), "25");
    katesting::ClickButton(dialog, 1039);
    EXPECT_EQ(katesting::ItemText(dialog, 1089), "Locked");
    host.messages.clear();
    katesting::SetItemText(dialog, 1183, "Caf\xC3\xA9");
    katesting::PressButton(dialog, 1265);
    EXPECT_EQ(host.messages, (std::vector<std::string>{"Invalid character in program name."}));
    katesting::SetItemText(dialog, 1183, "Gala");
    host.messages.clear();
    host.showResult = IDYES;
    katesting::PressButton(dialog, 1265);
    EXPECT_EQ(host.messages, (std::vector<std::string>{"Memory is locked.  Override?"}));
  });
  device->DoStoreDialog();
  EXPECT_EQ(unit.outputMemories[8].name, "Gala            ");
}

class Dp2xxDp200Dialogs : public Dp2xxDevice {
protected:
  Dp2xxDp200Dialogs() : Dp2xxDevice(kTypeDP200) {}
};

TEST_F(Dp2xxDp200Dialogs, ASmallUnitHasNoBankChoiceAndFollowsTheCurrentChannel) {
  ASSERT_TRUE(kHeadless);
  unit.inputMemories[11].valid = true;
  unit.inputMemories[11].name = "Input twelve    ";
  OpenAndRead(0, "MIDI, ID 1, TYPE DP200");  // an input is current
  katesting::ModalHandlers modals;
  modals.on(350, [&](HWND dialog) {
    for (int id : {1038, 1039}) {
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
      EXPECT_EQ(IsDlgButtonChecked(dialog, id), BST_UNCHECKED) << id;
    }
    katesting::SetItemText(dialog, 1181, "12");
    EXPECT_EQ(katesting::ItemText(dialog, 1183), "Input twelve    ");
    katesting::PressButton(dialog, IDCANCEL);
  });
  device->DoRecallDialog();
  EXPECT_EQ(modals.seen(), (std::vector<UINT>{350}));
}

// The disk buttons of both memory dialogs through the program file dialogs:
// Store On Disk saves with the typed comment; the open dialog previews each
// file selected ("DP2xx <comment>", nothing for a file too short or of another
// kind); Recall Inputs, Outputs and Both load their sections.
TEST_F(Dp2xxDialogs, DiskButtonsSaveWithTheCommentAndRecallTheirSectionsWithAPreview) {
  katesting::ModalHandlers modals;
  modals.on(351, [](HWND dialog) { katesting::PressButton(dialog, 1268); });
  modals.otherwise([&](HWND dialog) {
    HWND child = katesting::FileDialogTemplateChild(dialog, 1260);
    ASSERT_NE(child, nullptr);
    katesting::SetItemText(child, 1260, "Main hang");
    katesting::SetItemText(dialog, edt1, File("main.eqp"));
    katesting::PressButton(dialog, IDOK);
  });
  device->DoStoreDialog();
  std::vector<uint8_t> saved;
  ASSERT_TRUE(plugin::ReadEqpFile(File("main.eqp"), kProgramFileSize + 1, &saved));
  ASSERT_EQ(saved.size(), kProgramFileSize);
  EXPECT_EQ(device->ProgramTitle(), "Main hang");
  std::vector<uint8_t> shortFile(saved.begin(), saved.begin() + 100);
  std::vector<uint8_t> foreign = saved;
  foreign[0] = 'X';
  plugin::WriteEqpFile(File("short.eqp"), shortFile);
  plugin::WriteEqpFile(File("foreign.eqp"), foreign);

  const Program stored = device->Model();
  // Both the model and the unit moved away from what was saved.
  auto change = [&] {
    device->Channel(0).gain = unit.program.channel[0].gain = static_cast<int16_t>(stored.channel[0].gain + 7);
    device->Filter(2, 0).gain = unit.program.filters[2].filter[0].gain =
        static_cast<int16_t>(stored.filters[2].filter[0].gain + 7);
  };
  std::map<std::string, std::string> previews;
  auto open = [&](int button) {
    modals.on(350, [button](HWND dialog) { katesting::PressButton(dialog, button); });
    modals.otherwise([&](HWND dialog) {
      HWND list = GetDlgItem(dialog, lst1);
      HWND child = katesting::FileDialogTemplateChild(dialog, 1010);
      ASSERT_NE(child, nullptr);
      for (const char* name : {"short.eqp", "foreign.eqp", "main.eqp"}) {
        const LRESULT i = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
        ASSERT_GE(i, 0) << name;
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(lst1, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        previews[name] = katesting::ItemText(child, 1010);
      }
      katesting::PressButton(dialog, IDOK);
    });
    change();
    device->DoRecallDialog();
  };
  open(1267);  // Recall Inputs
  EXPECT_EQ(previews, (std::map<std::string, std::string>{{"short.eqp", ""}, {"foreign.eqp", ""},
                                                          {"main.eqp", "DP2xx <Main hang>"}}));
  EXPECT_EQ(device->Channel(0).gain, stored.channel[0].gain);
  EXPECT_EQ(device->Filter(2, 0).gain, stored.filters[2].filter[0].gain + 7);
  EXPECT_EQ(unit.program.channel[0].gain, stored.channel[0].gain);
  EXPECT_EQ(unit.program.filters[2].filter[0].gain, stored.filters[2].filter[0].gain + 7);
  open(1268);  // Recall Outputs
  EXPECT_EQ(device->Channel(0).gain, stored.channel[0].gain + 7);
  EXPECT_EQ(device->Filter(2, 0).gain, stored.filters[2].filter[0].gain);
  EXPECT_EQ(unit.program.filters[2].filter[0].gain, stored.filters[2].filter[0].gain);
  EXPECT_EQ(unit.program.channel[0].gain, stored.channel[0].gain + 7);
  open(1266);  // Recall Both
  EXPECT_EQ(device->Model(), stored);
  char name[100] = "";
  WORD modified = 1;
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Main hang");
  EXPECT_EQ(modified, 0);
  EXPECT_EQ(unit.program.channel[0].gain, stored.channel[0].gain);
}

// With the unit lost, Store On Disk writes the model as edited, without asking the unit for its filters.
TEST_F(Dp2xxDialogs, StoreOnDiskWithTheUnitLostWritesTheModel) {
  unit.silent = true;
  for (int t = 0; t < 60000 && device->IsDetected() == S_OK; t += 500) Run(500);
  ASSERT_NE(device->IsDetected(), S_OK);
  device->SetOutputGain(-4.0f);
  katesting::ModalHandlers modals;
  modals.on(351, [](HWND dialog) { katesting::PressButton(dialog, 1268); });
  modals.otherwise([&](HWND dialog) {
    katesting::SetItemText(dialog, edt1, File("away.eqp"));
    katesting::PressButton(dialog, IDOK);
  });
  host.messages.clear();
  device->DoStoreDialog();
  EXPECT_TRUE(host.messages.empty()) << host.messages.front();
  std::vector<uint8_t> saved;
  ASSERT_TRUE(plugin::ReadEqpFile(File("away.eqp"), kProgramFileSize + 1, &saved));
  ProgramFile file;
  ASSERT_TRUE(ReadProgramFile(saved.data(), saved.size(), &file));
  EXPECT_EQ(file.program.channel[2].gain, device->Channel(2).gain);
  EXPECT_EQ(device->ProgramTitle(), "away");
}

TEST_F(Dp2xxDialogs, PanelShowsTheSelectionAndItsHandlersEditTheUnit) {
  IEqPanel* panel = nullptr;
  HWND window = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowEqWindow(&panel, &window));
  EXPECT_EQ(katesting::ItemText(window, 4409), "No Filter Selected");
  EXPECT_EQ(katesting::ItemText(window, 4400), " ");
  EXPECT_EQ(katesting::ItemText(window, 4412), "Out 1");
  EXPECT_EQ(katesting::ItemText(window, 4419), "EQLINK06LOGO");
  EXPECT_FALSE(Enabled(window, 34401));  // "Flat" only for a selected filter

  device->Channel(2).highPass.freq = 5;
  device->SelectFilter(30);
  EXPECT_EQ(katesting::ItemText(window, 4400), "< 10");
  EXPECT_EQ(katesting::ItemText(window, 4409), "High Pass");
  EXPECT_EQ(SendDlgItemMessageA(window, 4413, CB_GETCOUNT, 0, 0), 7);
  device->SelectFilter(0);
  EXPECT_TRUE(Enabled(window, 34401));
  EXPECT_EQ(katesting::ItemText(window, 4402), "1.00");
  EXPECT_EQ(SendDlgItemMessageA(window, 4413, CB_GETCURSEL, 0, 0), 1);  // "Parametric"

  // "Notch" typed into the gain: the lowest bell gain; "abc" leaves it.
  katesting::SetItemText(window, 4404, "Notch");
  SetFocus(nullptr);
  EXPECT_EQ(unit.program.filters[2].filter[0].gain, kBellGainLow);
  katesting::SetItemText(window, 4404, "abc");
  SetFocus(nullptr);
  EXPECT_EQ(unit.program.filters[2].filter[0].gain, kBellGainLow);
  // "LO Shelf" on a DP226 resets the gain of the filter to 0 dB.
  katesting::ChooseComboItem(window, 4413, "LO Shelf");
  EXPECT_EQ(unit.program.filters[2].filter[0].q, kLowShelfQ);
  EXPECT_EQ(unit.program.filters[2].filter[0].gain, 0);
  // A mute button mutes its channel on the unit.
  katesting::ClickButton(window, 4425);
  EXPECT_EQ(unit.program.channel[3].muted, 1);
  // The channel at its lowest gain reads "Mute".
  device->Channel(2).gain = kChannelMuteGain;
  panel->UpdatePanel();
  EXPECT_EQ(katesting::ItemText(window, 4407), "Mute");
  // Escape leaves the window open.
  SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(IsWindow(window));
  panel->Release();
}

// Shift+F10 in the EQ window (the focus in one of its fields) asks the host for the device menu at the window's
// top left corner, not at the screen's.
TEST_F(Dp2xxDialogs, ShiftF10InTheEqWindowAsksForTheDeviceMenuAtTheWindow) {
  IEqPanel* panel = nullptr;
  HWND window = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowEqWindow(&panel, &window));
  ::SetWindowPos(window, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ::SetFocus(::GetDlgItem(window, 4404));
  host2.popups = 0;
  W32InjectKey(VK_SHIFT, TRUE);
  W32InjectKey(VK_F10, TRUE);
  W32InjectKey(VK_F10, FALSE);
  W32InjectKey(VK_SHIFT, FALSE);
  katesting::PumpPending();
  RECT placed{};
  ::GetWindowRect(window, &placed);
  EXPECT_EQ(host2.popups, 1);
  EXPECT_EQ(host2.lastPopup.x, placed.left);
  EXPECT_EQ(host2.lastPopup.y, placed.top);
  panel->Release();
}

// What the C library would read as infinity, not-a-number or hexadecimal, an
// empty field and plain text, typed into each field of the EQ window (the
// bar runs the same handlers): no number reads as 0, except where a field
// keeps its value for text; none reaches the unit as the top of its scale.
const char* const kOddTexts[] = {"inf", "nan", "0x10", "", "abc"};

TEST_F(Dp2xxDialogs, PanelFieldsKeepTheirValuesForTextThatIsNoNumber) {
  IEqPanel* panel = nullptr;
  HWND window = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowEqWindow(&panel, &window));
  device->SelectFilter(0);
  const int lowestFreq = FilterFreqRange(0, kFineForm).lo;
  const int narrowest = BandwidthToIndex(0.0f);
  constexpr int kKept = 30, kChannelKept = 120;  // the gains before each text
  struct Expected {
    int freq, q, gain, channelGain;
  };
  // No number keeps each value (nothing is sent); "0x10" reads as 0.
  constexpr int kFreqKept = 252, kQKept = 84;
  const Expected expected[] = {
      {kFreqKept, kQKept, kKept, kChannelKept},                 // inf
      {kFreqKept, kQKept, kBellGainLow, kChannelKept},          // nan: "n..." is the lowest gain
      {lowestFreq, narrowest, kZeroGain, kChannelZeroGain},     // 0x10
      {kFreqKept, kQKept, kKept, kChannelKept},                 // empty
      {kFreqKept, kQKept, kKept, kChannelKept},                 // abc
  };
  for (size_t i = 0; i < std::size(kOddTexts); ++i) {
    SCOPED_TRACE(kOddTexts[i]);
    FilterRecord& filter = device->Filter(2, 0);
    filter.freq = kFreqKept;
    filter.q = kQKept;
    filter.gain = kKept;
    device->SendFilter(0);
    device->Channel(2).gain = kChannelKept;
    device->SendGain();
    const FilterRecord& sent = unit.program.filters[2].filter[0];
    for (int id : {4400, 4402, 4404, 4407}) {
      katesting::SetItemText(window, id, kOddTexts[i]);
      SetFocus(nullptr);
    }
    EXPECT_EQ(sent.freq, expected[i].freq);
    EXPECT_EQ(sent.q, expected[i].q);
    EXPECT_EQ(sent.gain, expected[i].gain);
    EXPECT_EQ(unit.program.channel[2].gain, expected[i].channelGain);
  }
  panel->Release();
}

// The mute buttons of the bar (353) and the EQ window (361) each stand under
// its letter or digit, whatever the font's spacing, and no label is cut.
void ExpectMutesUnderTheirLabels(HWND dialog) {
  const char* const names[] = {"A", "B", "1", "2", "3", "4", "5", "6"};
  for (int m = 0; m < 8; ++m) {
    RECT box{};
    ASSERT_TRUE(GetWindowRect(GetDlgItem(dialog, 4422 + m), &box)) << names[m];
    HWND label = nullptr;
    RECT place{};
    for (HWND child = GetWindow(dialog, GW_CHILD); child && !label; child = GetWindow(child, GW_HWNDNEXT)) {
      GetWindowRect(child, &place);
      const int centre = (place.left + place.right) / 2;
      if (katesting::WindowText(child) == names[m] && place.bottom <= box.top && place.bottom + 8 > box.top &&
          centre >= box.left && centre < box.right)
        label = child;
    }
    ASSERT_NE(label, nullptr) << "no \"" << names[m] << "\" over its mute button";
    HDC dc = GetDC(label);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32(dc, names[m], 1, &extent);
    EXPECT_LE(extent.cx, place.right - place.left) << names[m];
    SelectObject(dc, old);
    ReleaseDC(label, dc);
  }
}

TEST_F(Dp2xxDialogs, MuteButtonsStandUnderTheirLabels) {
  IEqPanel* panel = nullptr;
  HWND window = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowEqWindow(&panel, &window));
  ExpectMutesUnderTheirLabels(window);
  // The host's bar, made from the plug-in's template as the host makes it.
  DWORD barTemplate = 0;
  HMODULE module = nullptr;
  ASSERT_EQ(device->GetPanelTemplate(&barTemplate, &module), S_OK);
  HWND bar = CreateDialogParamA(module, MAKEINTRESOURCEA(barTemplate), window,
                                [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
  ASSERT_NE(bar, nullptr);
  ExpectMutesUnderTheirLabels(bar);
  DestroyWindow(bar);
  panel->Release();
}

TEST_F(Dp2xxDialogs, SystemControlLimitsDelaysAndAppliesWhatWasTyped) {
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  HWND page = katesting::WindowWith(nullptr, 1330);  // the six-output layout
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(katesting::WindowText(page), "DP2xx System Control Options");
  EXPECT_EQ(katesting::ItemText(page, 1086), "2 Inputs, 6 Outputs");
  EXPECT_EQ(katesting::ItemText(page, 1068), "(1) Out 1");
  EXPECT_EQ(katesting::ItemText(page, 1309), "0.00");
  // A delay beyond the DP226's 650 ms is sent as 650 ms; typing waits for Apply.
  katesting::SetItemText(page, 1309, "700");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, 3)));
  EXPECT_EQ(unit.program.channel[2].delay, 0);
  device->RefreshSystemControl();  // a read meanwhile keeps the typed text
  EXPECT_EQ(katesting::ItemText(page, 1309), "700");
  katesting::PressButton(page, 3);
  EXPECT_EQ(unit.program.channel[2].delay, static_cast<int>(650.0 * 48 + 0.4));
  EXPECT_EQ(katesting::ItemText(page, 1309), "650.00");
  // A check box applies at once; a low-pass spin moves the edge one step.
  katesting::ClickButton(page, 1381);
  EXPECT_EQ(unit.program.channel[3].phase, 1);
  const int before = unit.program.channel[2].lowPass.freq;
  katesting::StepUpDown(page, 1374, 1);
  EXPECT_EQ(unit.program.channel[2].lowPass.freq, before - 1);
  EXPECT_EQ(device->IsSystemControlOpen(), S_OK);
  device->CloseSystemControl();
  EXPECT_EQ(device->IsSystemControlOpen(), -1);
}

// Typed values wait while the unit is read: the apply sends the field typed, not the older values the
// other fields still show (the unit's second output was read at -6 dB meanwhile and stays there).
TEST_F(Dp2xxDialogs, SystemControlAppliesOnlyTheFieldTypedOverAReadMeanwhile) {
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  HWND page = katesting::WindowWith(nullptr, 1330);
  ASSERT_NE(page, nullptr);
  katesting::SetItemText(page, 1309, "5");
  const int16_t read = static_cast<int16_t>(OutputGainToIndex(-6.0f, 0, 550));
  unit.program.channel[3].gain = read;
  device->Channel(3).gain = read;
  device->RefreshSystemControl();
  katesting::PressButton(page, 3);
  EXPECT_EQ(unit.program.channel[2].delay, 5 * 48);
  EXPECT_EQ(unit.program.channel[3].gain, read);
  EXPECT_EQ(katesting::ItemText(page, 1363), "-6.0");
  device->CloseSystemControl();
}

// A delay that is no number gets the class library's message and nothing is
// applied, not even the other fields typed with it; a gain or an edge
// frequency that is no number keeps its value and shows it again ("0x10"
// reads as 0: 0 dB, the lowest frequency).
TEST_F(Dp2xxDialogs, SystemControlRefusesADelayThatIsNoNumber) {
  katesting::MessageBoxes boxes;
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  HWND page = katesting::WindowWith(nullptr, 1330);
  ASSERT_NE(page, nullptr);
  unit.program.channel[2].delay = 96;
  unit.program.channel[2].gain = 120;
  device->Channel(2).delay = 96;
  device->Channel(2).gain = 120;
  device->RefreshSystemControl();
  for (const char* text : kOddTexts) {
    SCOPED_TRACE(text);
    katesting::SetItemText(page, 1309, text);
    katesting::SetItemText(page, 1362, "-3");
    unit.received.clear();
    const int shown = boxes.count();
    katesting::PressButton(page, 3);
    ASSERT_EQ(boxes.count(), shown + 1);
    EXPECT_EQ(boxes.at(shown).text, std::string("Please enter a number."));
    EXPECT_TRUE(unit.received.empty());
    EXPECT_EQ(unit.program.channel[2].delay, 96);
    EXPECT_EQ(GetFocus(), GetDlgItem(page, 1309));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, 3)));  // still waiting to be applied
  }
  // A number applies the delay and the gain typed with it.
  katesting::SetItemText(page, 1309, "1.00");
  katesting::PressButton(page, 3);
  EXPECT_EQ(unit.program.channel[2].delay, 48);
  EXPECT_EQ(unit.program.channel[2].gain, 180);

  const Range high = HighPassRange(device->Channel(2));
  const Range low = LowPassRange(device->Channel(2));
  for (const char* text : kOddTexts) {
    SCOPED_TRACE(text);
    device->Channel(2).gain = unit.program.channel[2].gain = 120;
    device->Channel(2).lowPass.freq = unit.program.channel[2].lowPass.freq = 300;
    device->Channel(2).highPass.freq = unit.program.channel[2].highPass.freq = 60;
    device->RefreshSystemControl();
    std::map<int, std::string> shown;
    for (int id : {1362, 1320, 1326}) {
      shown[id] = katesting::ItemText(page, id);
      katesting::SetItemText(page, id, text);
    }
    katesting::PressButton(page, 3);
    const bool zero = std::string(text) == "0x10";
    EXPECT_EQ(unit.program.channel[2].gain, zero ? kChannelZeroGain : 120);
    EXPECT_EQ(unit.program.channel[2].highPass.freq, zero ? high.lo : 60);
    EXPECT_EQ(unit.program.channel[2].lowPass.freq, zero ? low.lo : 300);
    if (zero) continue;
    for (const auto& [id, before] : shown) EXPECT_EQ(katesting::ItemText(page, id), before) << id;
  }
  EXPECT_EQ(boxes.count(), static_cast<int>(std::size(kOddTexts)));
  device->CloseSystemControl();
}

TEST_F(Dp2xxDialogs, AboutNamesTheUnit) {
  katesting::ModalHandlers modals;
  modals.on(355, [&](HWND dialog) {
    EXPECT_EQ(katesting::WindowText(dialog), "About VEL Tessra DLL For eqlink06 DP2xx");
    EXPECT_EQ(katesting::ItemText(dialog, 1004), "DLL Version 4.0.8");
    EXPECT_EQ(katesting::ItemText(dialog, 1005), "DP2xx Sim");
    katesting::PressButton(dialog, IDOK);
  });
  EXPECT_EQ(device->About(), S_OK);
}

// Each unit type opens the System Control layout of its channels.
struct LayoutCase {
  int type;
  const char* config;
  int lastOutputDelay;   // present
  int missingControl;    // absent from the layout
  const char* header;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.config; }

class Dp2xxLayouts : public Dp2xxDevice, public ::testing::WithParamInterface<LayoutCase> {
protected:
  Dp2xxLayouts() : Dp2xxDevice(GetParam().type) {}
};

TEST_P(Dp2xxLayouts, OpensTheLayoutOfItsType) {
  ASSERT_TRUE(kHeadless);
  const LayoutCase& c = GetParam();
  OpenAndRead(2, c.config);
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  HWND page = katesting::WindowWith(nullptr, c.lastOutputDelay);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(GetDlgItem(page, c.missingControl), nullptr);
  EXPECT_EQ(katesting::ItemText(page, 1086), c.header);
  device->CloseSystemControl();
}

INSTANTIATE_TEST_SUITE_P(Types, Dp2xxLayouts,
                         ::testing::Values(LayoutCase{kTypeDP224, "MIDI, ID 1, TYPE DP224", 1312, 1313, "2 Inputs, 4 Outputs"},
                                           LayoutCase{kTypeDP202, "MIDI, ID 1, TYPE DP202", 1310, 1315, "0 Inputs, 2 Outputs"},
                                           LayoutCase{kTypeDP226, "MIDI, ID 1, TYPE DP226", 1314, 1400, "2 Inputs, 6 Outputs"}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(TypeOf(info.param.type).name); });

}  // namespace
