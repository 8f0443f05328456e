// The configuration, memory and About dialogs of the EAW device object, run
// headless from the plug-in's resources.
#include <gtest/gtest.h>

#include <config_names.h>
#include <eqp_file_io.h>
#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include <cstdio>
#include <filesystem>

#include "eaw_rig.h"

namespace {

// The variable is set while the program's globals are initialised, so it is in place before a test
// opens its first window. True means that setenv succeeded.
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

// Each test gets a rig of its own, and SetUp fails it before its body runs if the headless display
// could not be chosen. The config, count and entries members are the in-and-out arguments of the
// device's Configure, kept here so that a test can read them once the dialog has closed.
class EawDialogs : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(kHeadless); }
  // The results come back in the members, since Configure gets the addresses of the count and of
  // the record pointer as well as the text buffer. At first entries points into the caller's
  // vector, so that vector must outlive the checks. An empty vector stands for a new device.
  HRESULT Configure(const char* start, std::vector<MinorDevice>* records, LONG sameType = 0) {
    std::snprintf(config, sizeof config, "%s", start);
    count = static_cast<WORD>(records->size());
    entries = records->data();
    return rig.device->Configure(config, sizeof config, &count, &entries, sameType, 0, nullptr);
  }
  EawRig rig;
  char config[40] = {};
  WORD count = 0;
  MinorDevice* entries = nullptr;
};

// Configure does not return while its dialog is open, so the handler plays the whole session: it
// reads the defaults, then presses OK four times. The first three are refused and leave the dialog
// open, the fourth closes it.
TEST_F(EawDialogs, NewDeviceTakesDefaultNamesConnectionAndUnit) {
  katesting::ModalHandlers modals;
  katesting::MessageBoxes boxes;
  std::string caption, filled;
  bool portsWhileMidi = true, portsWhileSerial = false;
  modals.on(354, [&](HWND dialog) {
    char text[64];
    GetWindowTextA(dialog, text, sizeof text);
    caption = text;
    filled = katesting::ItemText(dialog, 1006) + "|" + katesting::ItemText(dialog, 1000) + "|" +
             katesting::ItemText(dialog, 1030) + "|" + katesting::ItemText(dialog, 1039);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 1050)));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1020), BST_CHECKED);
    portsWhileMidi = IsWindowEnabled(GetDlgItem(dialog, 1023)) != 0;
    katesting::PressButton(dialog, 1021);  // Serial
    portsWhileSerial = IsWindowEnabled(GetDlgItem(dialog, 1023)) != 0;
    katesting::PressButton(dialog, 1023);  // COM 2
    katesting::SetItemText(dialog, 1000, "12");
    // Name fields are numbered 1030 plus the channel id, check boxes 1040 plus it. Ids 0 and 1 are
    // the inputs, so 1034 is id 4, Output 3, and the typed name clashes with the default name of
    // id 2.
    katesting::SetItemText(dialog, 1034, "Output 1");
    katesting::PressButton(dialog, IDOK);  // two equal channel names
    katesting::SetItemText(dialog, 1034, "");
    katesting::PressButton(dialog, IDOK);  // Output 3 shown without a name
    // A new device starts with all ten channels shown, so one press on each box clears them all.
    for (int id = 1040; id <= 1049; ++id) katesting::PressButton(dialog, id);
    katesting::PressButton(dialog, IDOK);  // nothing shown
    // Shown again are id 0, Input A, and id 5, Output 4: the two records expected with the active
    // flag below.
    katesting::PressButton(dialog, 1040);
    katesting::PressButton(dialog, 1045);
    katesting::PressButton(dialog, IDOK);
  });
  char before[32];
  rig.device->GetPortDescription(before, sizeof before);
  std::vector<MinorDevice> none;
  // The 3 is the number of devices of this type, where the search for a free default name starts,
  // hence "eqlink113" in the name field.
  ASSERT_EQ(Configure("MIDI, ID 4", &none, 3), S_OK);
  EXPECT_EQ(caption, "EAW eqlink11 Configuration");
  EXPECT_EQ(filled, "eqlink113|4|Input A|Output 8");
  EXPECT_FALSE(portsWhileMidi);
  EXPECT_TRUE(portsWhileSerial);
  EXPECT_EQ(rig.host.messages,
            (std::vector<std::string>{"All channel names must be unique.", "All selected logical devices must have names.",
                                      "You must show at least one name in the drop-down list."}));
  EXPECT_STREQ(config, "COM 2, ID 12");
  // A channel without a name gets no record, so position and id drift apart: ids 0 to 3 are at
  // positions 1 to 4, id 4 is left out, and id 5 follows at position 5.
  ASSERT_EQ(count, 10u);  // the device and nine named channels (Output 3 has none)
  EXPECT_EQ(entries[0].id, 255);
  EXPECT_STREQ(entries[0].name, "eqlink113");
  EXPECT_EQ(entries[1].flags, kMinorDeviceActive);  // Input A
  EXPECT_EQ(entries[2].flags, 0);                   // Input B
  EXPECT_EQ(entries[4].id, 3);                      // Output 2
  EXPECT_EQ(entries[4].flags, 0);
  EXPECT_EQ(entries[5].id, 5);                      // Output 4 follows: Output 3 has no name
  EXPECT_EQ(entries[5].flags, kMinorDeviceActive);
  // The new text applies when the host connects with it.
  char description[32];
  rig.device->GetPortDescription(description, sizeof description);
  EXPECT_STREQ(description, before);
}

TEST_F(EawDialogs, ExistingDeviceShowsItsRecordsAndCancelKeepsTheText) {
  katesting::ModalHandlers modals;
  std::string shown;
  modals.on(354, [&](HWND dialog) {
    shown = katesting::ItemText(dialog, 1006) + "|" + katesting::ItemText(dialog, 1034) + "|" +
            std::to_string(IsDlgButtonChecked(dialog, 1044)) + std::to_string(IsDlgButtonChecked(dialog, 1040)) +
            std::to_string(IsDlgButtonChecked(dialog, 1022));
    katesting::SetItemText(dialog, 1006, "");
    katesting::PressButton(dialog, IDOK);  // no device name
    katesting::PressButton(dialog, IDCANCEL);
  });
  // The records are incomplete and not in id order. Each is matched to its fields by id, so "Sub",
  // id 4, fills field 1034 although it comes before id 0.
  std::vector<MinorDevice> records = {MakeMinorDevice(255, 0, "Stage"), MakeMinorDevice(4, 1, "Sub"),
                                      MakeMinorDevice(0, 0, "Mix")};
  EXPECT_EQ(Configure("COM 1, ID 7", &records), -1);
  // The digits are three check states: 1044 is on because Sub's flag is 1, 1040 is off because
  // Mix's flag is 0, and 1022 is on for COM 1.
  EXPECT_EQ(shown, "Stage|Sub|101");
  ASSERT_EQ(rig.host.messages.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the message and leaves its remaining text open.
  EXPECT_EQ(rig.host.messages[0].rfind("Please specify a primary device name.", 0), 0u);
  EXPECT_STREQ(config, "COM 1, ID 7");

  // A text that does not parse shows no dialog.
  modals.on(354, [&](HWND) { ADD_FAILURE() << "no dialog expected"; });
  // The port is a single character, so "COM 12" does not parse. The result is -1, the same as for
  // a cancelled dialog.
  EXPECT_EQ(Configure("COM 12, ID 7", &records), -1);
}

TEST_F(EawDialogs, UnitIdRefusesOnlyWhatIsNoNumberAndTheProcessorTakesItModulo16) {
  katesting::ModalHandlers modals;
  katesting::MessageBoxes boxes;
  std::vector<MinorDevice> records = {MakeMinorDevice(255, 0, "Stage"), MakeMinorDevice(2, 1, "Main")};
  struct Case {
    const char* typed;
    HRESULT result;
    const char* config;
  } cases[] = {
      {"17", S_OK, "MIDI, ID 17"},
      {"0", S_OK, "MIDI, ID 0"},
      {"-3", S_OK, "MIDI, ID -3"},
      {"x", -1, "MIDI, ID 4"},  // refused: the dialog stays open until Cancel
  };
  for (const Case& c : cases) {
    const int boxesBefore = boxes.count();
    // The handler holds references to this pass's case and box count, so it is registered anew on
    // each pass. Cancel is pressed only if the box count has grown: an accepted OK has already
    // ended the dialog, while a refused one would keep Configure waiting.
    modals.on(354, [&](HWND dialog) {
      katesting::SetItemText(dialog, 1000, c.typed);
      katesting::PressButton(dialog, IDOK);
      if (boxes.count() > boxesBefore) katesting::PressButton(dialog, IDCANCEL);  // refused: still open
    });
    EXPECT_EQ(Configure("MIDI, ID 4", &records), c.result) << c.typed;
    EXPECT_STREQ(config, c.config) << c.typed;
    EXPECT_EQ(boxes.count() - boxesBefore, c.result == S_OK ? 0 : 1) << c.typed;  // the data exchange's own message
  }

  // The processor hears unit 17 as device number 0, as unit 1.
  ASSERT_TRUE(rig.OpenAndRead("MIDI, ID 17"));
  ASSERT_FALSE(rig.unit.Received().empty());
  // Byte 5 of a message is the device number, the unit less one, modulo 16: 17 - 1 = 16, which
  // gives 0.
  EXPECT_EQ(rig.unit.Received().front()[5], 0);
  EXPECT_EQ(rig.device->IsDetected(), S_OK);
}

// The number is appended to the type name and raised while the result is in use: from 1,
// "eqlink111" is taken, so "eqlink112" comes out, while from 0 "eqlink110" is free at once.
TEST(EawConfigNames, FirstFreeNameCountsUpFromTheNumberOfDevices) {
  const auto inUse = [](const std::string& name) { return name == "eqlink111"; };
  EXPECT_EQ(plugin::FirstFreeDeviceName("eqlink11", 1, inUse), "eqlink112");
  EXPECT_EQ(plugin::FirstFreeDeviceName("eqlink11", 0, inUse), "eqlink110");
  // Two empty channel names pass; a name the host knows does not.
  const std::vector<plugin::ConfigChannel> channels = {{"", false}, {"", false}, {"A", true}};
  // Channel "A" is marked as shown because a set with nothing shown would be refused. The last
  // argument says whether the host already uses the device name.
  EXPECT_EQ(plugin::CheckConfigNames("Stage", channels, false), plugin::ConfigNameFault::kNone);
  EXPECT_EQ(plugin::CheckConfigNames("Stage", channels, true), plugin::ConfigNameFault::kNameInUse);
}

TEST_F(EawDialogs, MemoryDialogsStoreAndRecallThroughTheFileDialogs) {
  ASSERT_TRUE(rig.OpenAndRead());
  const std::string folder = rig.registry.folder() + "/";
  katesting::ModalHandlers modals;
  std::vector<std::string> steps;
  modals.on(351, [&](HWND dialog) {
    steps.push_back("store");
    katesting::PressButton(dialog, 1070);
  });
  // The file dialogs have no handler of their own id, so they arrive here. The comment goes into
  // the plug-in's template child, the path into the dialog's own edit field.
  modals.otherwise([&](HWND dialog) {
    steps.push_back("save as");
    HWND child = katesting::FileDialogTemplateChild(dialog, 1067);
    ASSERT_NE(child, nullptr);
    katesting::SetItemText(child, 1067, "Evening");
    katesting::SetItemText(dialog, edt1, folder + "show.eqp");
    katesting::PressButton(dialog, IDOK);
  });
  // Channels count the two inputs first, so channel 3 is outputs[1]. The file gets 100; the 5 set
  // after storing makes sure that a later 100 can only come from the recall.
  rig.device->SetChannelDelay(3, 100);
  rig.device->DoStoreDialog();
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plugin::ReadEqpFile(folder + "show.eqp", 2000, &bytes));
  EXPECT_EQ(bytes.size(), 920u);

  // The open dialog previews the file picked; the note comes before the program is taken.
  rig.device->SetChannelDelay(3, 5);
  std::string preview;
  modals.on(350, [&](HWND dialog) {
    steps.push_back("recall");
    katesting::PressButton(dialog, 1068);
  });
  modals.on(136, [&](HWND note) {
    steps.push_back("note");
    katesting::PressButton(note, IDOK);
  });
  modals.otherwise([&](HWND dialog) {
    steps.push_back("open");
    HWND list = GetDlgItem(dialog, lst1);
    // A start index of -1 makes the search cover the whole list from its first entry.
    LRESULT i = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("show.eqp"));
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    // LB_SETCURSEL sends no notification, so the selection change is reported by hand; without it
    // the dialog would not learn of the file picked and the preview would not follow.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(lst1, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    HWND child = katesting::FileDialogTemplateChild(dialog, 1005);
    if (child) preview = katesting::ItemText(child, 1005);
    katesting::PressButton(dialog, IDOK);
  });
  rig.device->DoRecallDialog();
  EXPECT_EQ(preview, "EAW <Evening>");
  EXPECT_EQ(rig.device->Model().outputs[1].delay, 100u);
  char name[32];
  WORD modified = 1;
  rig.device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Evening");
  EXPECT_EQ(steps, (std::vector<std::string>{"store", "save as", "recall", "open", "note"}));
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Program().outputs[1].delay, 100u);

  // Cancelling a file dialog stores and recalls nothing.
  modals.otherwise([](HWND dialog) { katesting::PressButton(dialog, IDCANCEL); });
  // The results differ on a cancel: storing returns 1, recalling 0.
  EXPECT_EQ(rig.device->StoreToDisk(), 1);
  EXPECT_EQ(rig.device->RecallFromDisk(), 0);
}

TEST_F(EawDialogs, AboutShowsTheVersionAndTheDevice) {
  katesting::ModalHandlers modals;
  std::string caption, lines, logo;
  // The texts are copied while the dialog exists, because its items are gone once About returns.
  // Pressing OK is what lets it return.
  modals.on(355, [&](HWND about) {
    char text[80];
    GetWindowTextA(about, text, sizeof text);
    caption = text;
    lines = katesting::ItemText(about, 1001) + "|" + katesting::ItemText(about, 1002);
    logo = katesting::ItemText(about, 4432);
    katesting::PressButton(about, IDOK);
  });
  EXPECT_EQ(rig.device->About(), S_OK);
  EXPECT_EQ(caption, "About VEL Tessra DLL For EAW eqlink11");
  EXPECT_EQ(lines, "DLL Version 4.0.5|EAW eqlink11");
  EXPECT_EQ(logo, "EAWLOGO");
}

}  // namespace
