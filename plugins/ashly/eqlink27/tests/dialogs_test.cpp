// The configuration, memory, program file, delay warning and System Control
// dialogs of the eqlink27 device object, run from the plug-in's resources
// against the simulated unit.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include <fstream>

#include "ashly_dialog_ids.h"
#include "ashly_rig.h"
#include "ashly_system_control.h"
#include "program_file.h"
#include "value_tables.h"

namespace {

using namespace ashly;
// Runs during static initialisation, ahead of the tests, so the display choice is in the
// environment before a window is created. The result is kept so that SetUp can stop a test when
// setenv fails.
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

// Opens the device and lets it read the unit before each test. A fatal ASSERT in SetUp makes gtest
// skip the test body, so no dialog is driven without the headless display.
class AshlyDialogs : public AshlyDevice {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    OpenAndRead();
    // The read at opening leaves its requests in the log. Clearing them lets a test take
    // Received() as the result of its own actions, including the checks that it is empty.
    unit.ClearReceived();
  }
  // Finds the direct child of a dialog that itself owns control id. An Explorer-style file dialog
  // holds a plug-in's extra controls in such a child, so GetDlgItem on the outer dialog does not
  // reach them. Returns nullptr when no child has the control.
  static HWND TemplateChild(HWND dialog, int id) {
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (GetDlgItem(c, id)) return c;
    return nullptr;
  }
};

TEST_F(AshlyDialogs, ConfigurationChecksNamesAndHandsOverPortAndChannels) {
  katesting::ModalHandlers modals;
  // The handler runs inside Configure, while the dialog is modal, so it must be registered before
  // the call. A refused OK leaves the dialog open, which is why one handler can press it four
  // times and correct one fault between presses.
  modals.on(354, [&](HWND dialog) {
    EXPECT_EQ(katesting::WindowText(dialog), "eqlink27 Configuration");
    EXPECT_EQ(katesting::ItemText(dialog, 1019), "Rack");
    EXPECT_EQ(katesting::ItemText(dialog, 1003), "2");
    EXPECT_EQ(katesting::ItemText(dialog, 1006), "Ch 2");
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1025), BST_CHECKED);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1029)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 1093)));
    CheckDlgButton(dialog, 1011, BST_UNCHECKED);
    CheckDlgButton(dialog, 1012, BST_UNCHECKED);
    katesting::PressButton(dialog, IDOK);  // nothing shown
    CheckDlgButton(dialog, 1013, BST_CHECKED);
    katesting::PressButton(dialog, IDOK);  // Channel 3 has no name
    katesting::SetItemText(dialog, 1007, "Ch 2");
    katesting::PressButton(dialog, IDOK);  // twice the same name
    katesting::SetItemText(dialog, 1007, "Fill");
    katesting::SetItemText(dialog, 1004, "9");
    katesting::ClickButton(dialog, 1026);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1029)));
    // The four port buttons run from 1028 to 1031, so 1029 is the second and gives "COM 2" in the
    // text below.
    CheckRadioButton(dialog, 1028, 1031, 1029);
    katesting::PressButton(dialog, IDOK);
  });
  char config[64] = "MIDI 1,2,3,4";
  std::vector<MinorDevice> records = host.minorDevices;
  // Configure takes the addresses of count and entries, so its results are read through these two;
  // the size of records stays what it was.
  WORD count = static_cast<WORD>(records.size());
  MinorDevice* entries = records.data();
  ASSERT_EQ(device->Configure(config, sizeof config, &count, &entries, 1, 0, nullptr), S_OK);
  EXPECT_STREQ(config, "COM 2, MIDI 1,2,9,4");
  ASSERT_EQ(count, 4);
  EXPECT_STREQ(entries[0].name, "Rack");
  EXPECT_STREQ(entries[3].name, "Fill");
  // Ids count channels from zero: channel 3 has id 2 but sits at index 3, because entry 0 is the
  // device itself.
  EXPECT_EQ(entries[3].id, 2);
  EXPECT_EQ(host.messages, (std::vector<std::string>{"You must show at least one name in the drop-down list.",
                                                     "All selected logical devices must have names.",
                                                     "All channel names must be unique."}));
  // The port applies when the host connects with the new text.
  char port[64] = "";
  device->GetPortDescription(port, sizeof port);
  EXPECT_STREQ(port, "MIDI 1,2,3,4");
  // Two MIDI channels where the other texts have four: the call fails with -1.
  char bad[] = "MIDI 1,2";
  EXPECT_EQ(device->Configure(bad, sizeof bad, &count, &entries, 1, 0, nullptr), -1);
}

TEST_F(AshlyDialogs, RecallAndStoreTakeProgramsOneTo128) {
  katesting::ModalHandlers modals;
  katesting::MessageBoxes boxes;
  // Three tries in one dialog: 0 fits the byte field but is below the range, 300 does not fit a
  // byte, and 5 is accepted and ends the recall.
  modals.on(350, [&](HWND dialog) {
    EXPECT_EQ(katesting::ItemText(dialog, 1181), "1");
    katesting::SetItemText(dialog, 1181, "0");
    katesting::PressButton(dialog, 1262);
    katesting::SetItemText(dialog, 1181, "300");
    katesting::PressButton(dialog, 1262);  // the byte field's own message
    katesting::SetItemText(dialog, 1181, "5");
    katesting::PressButton(dialog, 1262);
  });
  unit.Program(0, 5).graphic[0] = 90;
  EXPECT_EQ(device->DoRecallDialog(), 0);
  EXPECT_EQ(host.messages, (std::vector<std::string>{"Please enter a number from 1 to 128."}));
  // The two refusals take different routes: 0 is reported through the host, 300 through a message
  // box, so each list holds exactly one.
  EXPECT_EQ(boxes.count(), 1);
  EXPECT_EQ(unit.Received().back(), (std::vector<uint8_t>{0xC0, 0x04}));
  EXPECT_EQ(device->LastProgram(), 5);
  EXPECT_EQ(host.busy, 0);
  // A program change carries no settings back. The record follows only after the clock has run far
  // enough for the unit to be read again.
  Run(1500);
  EXPECT_EQ(device->Channel().graphic[0], 90);

  device->SetGain(1, 3.0f);
  modals.on(351, [&](HWND dialog) {
    EXPECT_EQ(katesting::ItemText(dialog, 1181), "5");
    katesting::SetItemText(dialog, 1181, "12");
    katesting::PressButton(dialog, 1265);
  });
  // Drops the message of the gain edit above, so that the store must account for exactly two
  // messages.
  unit.ClearReceived();
  EXPECT_EQ(device->DoStoreDialog(), 0);
  ASSERT_EQ(unit.Received().size(), 2u);
  EXPECT_EQ(unit.Received()[0][7], 11);  // stored as program 12, then recalled
  EXPECT_EQ(unit.Received()[1], (std::vector<uint8_t>{0xC0, 11}));
  // Gains are held in quarter-dB steps around 64: 64 + 3 x 4 = 76.
  EXPECT_EQ(unit.Program(0, 12).graphic[1], 76);  // +3 dB
}

TEST_F(AshlyDialogs, ProgramFilesGoThroughTheFileDialogsAndKeepTheirModel) {
  const std::string path = (folder / "hall.eqp").string();
  katesting::ModalHandlers modals;
  modals.on(351, [](HWND dialog) { katesting::PressButton(dialog, 1268); });
  // Takes the dialogs that have no handler of their own id, here the file dialog that button 1268
  // opens from the store dialog.
  modals.otherwise([&](HWND dialog) {
    HWND child = TemplateChild(dialog, 1260);
    ASSERT_NE(child, nullptr);
    katesting::SetItemText(child, 1260, "Hall");
    katesting::SetItemText(dialog, edt1, path);
    katesting::PressButton(dialog, IDOK);
  });
  device->SetGain(4, 6.0f);
  device->DoStoreDialog();
  char name[80] = "";
  WORD modified = 1;
  // modified starts at 1, so the 0 expected below must have been written by this call.
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Hall");
  EXPECT_EQ(modified, 0);
  EXPECT_EQ(std::filesystem::file_size(path), 143u);

  // Moves the band away from the stored +6 dB; otherwise the 88 expected after the recall (64 + 6
  // x 4) would prove nothing.
  device->SetGain(4, 0.0f);
  unit.ClearReceived();
  modals.on(350, [](HWND dialog) { katesting::PressButton(dialog, 1266); });
  modals.otherwise([&](HWND dialog) {
    katesting::SetItemText(dialog, edt1, path);
    katesting::PressButton(dialog, IDOK);
  });
  device->DoRecallDialog();
  EXPECT_EQ(device->Channel().graphic[4], 88);
  ASSERT_FALSE(unit.Received().empty());
  // A recall from a file sends the whole channel in one message, unlike a program recall, which
  // sends only a program number.
  EXPECT_EQ(unit.Received().back().size(), kGraphicWriteSize);
  EXPECT_EQ(unit.Channel(0).graphic[4], 88);
  EXPECT_EQ(device->LastFolder(), folder.string());
}

class AshlyParametricDialogs : public AshlyParametric {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    OpenAndRead();
  }
};

// Writes a valid file of the other model, so the refusal rests on the model stored in it and not
// on damaged contents.
TEST_F(AshlyParametricDialogs, AGraphicFileIsRefusedByName) {
  Channel graphic;
  graphic.SetDefaults();
  graphic.model = kModelGraphic;
  const std::string path = (folder / "graphic.eqp").string();
  const std::vector<uint8_t> bytes = WriteProgramFile(graphic, "G");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  katesting::MessageBoxes boxes;
  // The return value is 0 for a refused file too; the host's message is what shows the refusal.
  EXPECT_EQ(device->RecallFromFile(path), 0);
  EXPECT_EQ(host.messages, (std::vector<std::string>{"\"" + path + "\" is not a eqlink27 Parametric file."}));
}

TEST_F(AshlyDialogs, TheDelayWarningCanBeSwitchedOff) {
  katesting::ModalHandlers modals;
  // The box is ticked and the dialog then cancelled: the tick counts even so, and the cancel keeps
  // the delay from being sent.
  modals.on(131, [](HWND dialog) {
    CheckDlgButton(dialog, 1028, BST_CHECKED);
    katesting::PressButton(dialog, IDCANCEL);
  });
  device->SetDelay(1.0);
  // Delay is held in steps of 1/48 ms, so 1 ms is 48. The device's record takes the value although
  // the unit does not.
  EXPECT_EQ(device->Channel().Delay(), 48);
  EXPECT_TRUE(unit.Received().empty());  // not changed on the unit
  EXPECT_TRUE(device->NoDelayWarning());
  device->SetDelay(400.0);  // no question now; a graphic unit holds 341.31 ms at most
  EXPECT_EQ(device->FormatDelay(), "341.31");
  ASSERT_FALSE(unit.Received().empty());
  // 400 ms would be 19200 steps; the value stops at 16383, and 16383 / 48 gives the 341.31 shown.
  EXPECT_EQ(unit.Channel(0).Delay(), 16383);
}

TEST_F(AshlyDialogs, SystemControlAppliesTypedValuesChecksAndSpins) {
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  CSystemControlDlg* dialog = device->SystemControl();
  ASSERT_NE(dialog, nullptr);
  HWND window = dialog->m_hWnd;
  EXPECT_EQ(katesting::WindowText(window), "eqlink27 System Control - RACK");
  EXPECT_EQ(katesting::ItemText(window, 1400), "Ch 1 (MIDI 1)");
  // Button 3 applies the typed values and is disabled while there are none.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, 3)));

  katesting::SetItemText(window, 1415, "25");
  EXPECT_TRUE(dialog->EditsPending());
  katesting::PressButton(window, 3);
  // The threshold is held as 64 plus whole dB and stops at +20, so 25 becomes 84.
  EXPECT_EQ(unit.Channel(0).graphic[29], 84);
  katesting::SetItemText(window, 1415, "-7.5");
  katesting::PressButton(window, 3);
  // The fraction is dropped towards zero: -7.5 becomes -7, held as 64 - 7 = 57, and the field then
  // shows the value held.
  EXPECT_EQ(unit.Channel(0).graphic[29], 57);
  EXPECT_EQ(katesting::ItemText(window, 1415), "-7");

  // The unit's filters are in; unticking one edge's check switches both out.
  katesting::ClickButton(window, 1452);
  EXPECT_FALSE(unit.Channel(0).Switch(kFiltersIn));
  EXPECT_EQ(IsDlgButtonChecked(window, 1454), BST_UNCHECKED);

  // Writes the record directly, which sends nothing and leaves the window stale until
  // RefreshFromModel.
  device->EditChannel().graphic[30] = 67;
  dialog->RefreshFromModel();
  EXPECT_EQ(katesting::ItemText(window, 1426), "100:1");
  katesting::StepUpDown(window, 1043, -1);
  EXPECT_EQ(katesting::ItemText(window, 1426), "INF:1");
  // A step of -1 raises the ratio. 68 is its last position, so this second step must leave it
  // there.
  katesting::StepUpDown(window, 1043, -1);
  EXPECT_EQ(unit.Channel(0).graphic[30], 68);

  katesting::SetItemText(window, 1410, "off");
  katesting::SetItemText(window, 1442, "5");
  katesting::PressButton(window, 3);
  EXPECT_EQ(unit.Channel(0).graphic[34], 0);
  EXPECT_EQ(unit.Channel(0).graphic[31], 64);
  EXPECT_EQ(katesting::ItemText(window, 1410), "OFF");

  EXPECT_EQ(device->IsSystemControlOpen(), S_OK);
  device->CloseSystemControl();
  EXPECT_EQ(device->IsSystemControlOpen(), -1);
}

// Typed values wait while the unit is read: the apply sends the threshold typed, not the attack that
// its field still shows from before the read.
TEST_F(AshlyDialogs, SystemControlAppliesOnlyTheFieldTypedOverAReadMeanwhile) {
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  CSystemControlDlg* dialog = device->SystemControl();
  ASSERT_NE(dialog, nullptr);
  HWND window = dialog->m_hWnd;
  katesting::SetItemText(window, 1415, "-7.5");
  // Picks a value that differs from the present one, whatever that is; otherwise an apply that
  // wrote back the old attack would go unnoticed.
  const uint8_t read = unit.Channel(0).graphic[31] == 67 ? 61 : 67;
  unit.Channel(0).graphic[31] = read;
  // Unit and record get the same value, as a read would leave them, and RefreshIfChanged then
  // meets the change while the threshold is still pending.
  device->EditChannel().graphic[31] = read;
  dialog->RefreshIfChanged();
  katesting::PressButton(window, 3);
  EXPECT_EQ(unit.Channel(0).graphic[29], 57);
  EXPECT_EQ(unit.Channel(0).graphic[31], read);
  device->CloseSystemControl();
}

// A gain, delay or edge frequency whose text is no number keeps its value: Apply sends nothing and
// the field shows the value again.
TEST_F(AshlyDialogs, SystemControlKeepsAValueWhoseTextIsNoNumber) {
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  HWND window = device->SystemControl()->m_hWnd;
  // Values that a text read as 0 would change.
  katesting::SetItemText(window, IDC_SC_GAIN, "3");
  katesting::SetItemText(window, IDC_SC_HIGH_PASS, "100");
  katesting::SetItemText(window, IDC_SC_LOW_PASS, "10000");
  katesting::PressButton(window, IDC_SC_APPLY_BUTTON);
  // The log is not cleared again inside the loops, so a message sent for one slip also fails the
  // checks after it.
  unit.ClearReceived();
  for (int id : {IDC_SC_GAIN, IDC_SC_DELAY, IDC_SC_HIGH_PASS, IDC_SC_LOW_PASS}) {
    // Taken from the field rather than from the text typed above, since an applied value may be
    // shown in another form.
    const std::string shown = katesting::ItemText(window, id);
    for (const char* slip : {"abc", "", "-"}) {
      katesting::SetItemText(window, id, slip);
      katesting::PressButton(window, IDC_SC_APPLY_BUTTON);
      EXPECT_TRUE(unit.Received().empty()) << id << " \"" << slip << "\"";
      EXPECT_EQ(katesting::ItemText(window, id), shown) << id << " \"" << slip << "\"";
    }
  }
  device->CloseSystemControl();
}

}  // namespace
