// The program memory and EQ program file dialogs of the 280 device object,
// run from the build's resources against the simulated unit.
#include <gtest/gtest.h>

#include <CMemoryDlg.h>
#include <bss_sysex.h>
#include <eqp_file_dialogs.h>
#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include <filesystem>

#include "jbl_rig.h"

namespace {

using namespace jbl;
// Runs the store and recall dialogs as a user would and compares what they show, what the host is
// told and what the simulated unit receives. Each test registers a handler by dialog template id,
// then calls the device method that opens the dialog; the handler does the typing and pressing
// while that call is still in progress. Run then lets simulated time pass before the resulting
// program is checked. The display variable is set in a static initializer, so it is in place
// before any test opens a window.
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

class JblMemoryDialogs : public JblDevice {
protected:
  // Prepares one memory for each lock state: 5 unlocked, 6 locked by the user, 9 locked with the
  // OEM flag as well. The rest stay as the simulated unit has them. Clearing the received messages
  // last removes the traffic of opening, so a test sees only what its dialog caused.
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    unit.Memory(5) = kaunits::JblUnit::MakeProgram("FOH", 90);
    unit.Memory(6) = kaunits::JblUnit::MakeProgram("LOCKED", 90);
    unit.Memory(6)[kLockFlag] = 1;
    unit.Memory(9) = kaunits::JblUnit::MakeProgram("FACTORY", 90);
    unit.Memory(9)[kLockFlag] = 1;
    unit.Memory(9)[kOemLock] = 1;
    OpenAndRead();
    unit.ClearReceived();
  }
  // The delta runs against the number: -1 takes program 4 to 5.
  static void Spin(HWND dialog, int delta) { katesting::StepUpDown(dialog, 1094, delta); }
  // Joins program number, name and lock text into one string, so a single comparison covers all
  // three fields.
  static std::string Look(HWND dialog) {
    return katesting::ItemText(dialog, 1181) + "|" + katesting::ItemText(dialog, 1183) + "|" +
           katesting::ItemText(dialog, 1089);
  }
  // A file dialog holds its added controls in a child window of its own, so GetDlgItem on the
  // dialog itself does not find them. This looks through the direct children for the one that owns
  // the control.
  static HWND TemplateChild(HWND dialog, int id) {
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (GetDlgItem(c, id)) return c;
    return nullptr;
  }
};

TEST_F(JblMemoryDialogs, RecallShowsNameAndLockOfEachProgramAndRecallsIt) {
  katesting::ModalHandlers modals;
  katesting::MessageBoxes boxes;
  std::vector<std::string> seen;
  modals.on(350, [&](HWND dialog) {
    seen.push_back(Look(dialog));  // program 1: empty
    // Program 1 is empty, so this press yields the host's only message in this test and the dialog
    // stays open.
    katesting::PressButton(dialog, 1262);
    for (const char* number : {"5", "6", "9", "61"}) {
      katesting::SetItemText(dialog, 1181, number);
      seen.push_back(Look(dialog));
    }
    katesting::PressButton(dialog, 1262);  // 61: the field's range message, nothing sent
    katesting::SetItemText(dialog, 1181, "60");
    // 60 is the last program, so the step up leaves the number where it is.
    Spin(dialog, -1);
    seen.push_back(Look(dialog));
    katesting::SetItemText(dialog, 1181, "4");
    Spin(dialog, -1);
    seen.push_back(Look(dialog));
    katesting::PressButton(dialog, 1262);
  });
  EXPECT_EQ(device->DoRecallDialog(), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"1|<None>|", "5|FOH     |Unlocked", "6|LOCKED  |Locked",
                                            "9|FACTORY |OEM Locked", "61||", "60|<None>|", "5|FOH     |Unlocked"}));
  EXPECT_EQ(host.messages, (std::vector<std::string>{"Program is empty."}));
  EXPECT_EQ(boxes.count(), 1);
  // Program changes count from 0, so program 5 goes out as 4.
  EXPECT_EQ(unit.Received().back(), (std::vector<uint8_t>{0xC0, 0x04}));
  EXPECT_EQ(device->LastMemory(), 5);
  EXPECT_EQ(host.busy, 0);  // restored
  Run(1000);
  EXPECT_EQ(device->GetScratchProgramName(), "FOH     ");
  EXPECT_EQ(bss::FromDeviceName(device->Current().bytes + kName), "FOH     ");
  EXPECT_FALSE(device->Modified());
}

TEST_F(JblMemoryDialogs, StoreRefusesOemAndBadNamesAsksForLockedAndStoresWithTheLock) {
  katesting::ModalHandlers modals;
  std::string opened;
  modals.on(351, [&](HWND dialog) {
    opened = Look(dialog);
    // The lock box starts checked although program 5 is unlocked; it sets the lock of the program
    // to be stored, not that of the one shown.
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1088), BST_CHECKED);
    katesting::SetItemText(dialog, 1181, "9");
    katesting::PressButton(dialog, 1265);  // OEM: refused
    katesting::SetItemText(dialog, 1181, "6");
    host.showResult = IDNO;
    katesting::PressButton(dialog, 1265);  // locked, No
    host.showResult = IDYES;
    katesting::SetItemText(dialog, 1183, "main");
    // The lock question comes before the name check, so this press adds two messages: the
    // question, answered Yes, and then the refusal of the name.
    katesting::PressButton(dialog, 1265);  // lower case is not in the set
    // A blank name is accepted and replaced by one made from the number, here "PROG  6 ".
    katesting::SetItemText(dialog, 1183, "  ");
    CheckDlgButton(dialog, 1088, BST_UNCHECKED);
    katesting::PressButton(dialog, 1265);
  });
  device->SetLastMemory(5);
  EXPECT_EQ(device->DoStoreDialog(), 0);
  EXPECT_EQ(opened, "5|FOH|Unlocked");  // the name trimmed
  // Five messages from four presses: one for the OEM refusal, one for the No, two for the bad name
  // and one for the store that succeeds.
  EXPECT_EQ(host.messages,
            (std::vector<std::string>{"Cannot overwrite an OEM original program.", "Program is locked.  Override?",
                                      "Program is locked.  Override?", "Invalid character in program name.",
                                      "Program is locked.  Override?"}));
  Run(1000);
  EXPECT_EQ(bss::FromDeviceName(unit.Memory(6).data() + kName), "PROG  6 ");
  EXPECT_EQ(unit.Memory(6)[kLockFlag], 0);
  EXPECT_EQ(unit.Memory(9)[kOemLock], 1);  // untouched
  EXPECT_EQ(device->LastMemory(), 6);
  // The store recalled the program: the unit runs it and the model is its copy.
  EXPECT_EQ(bss::FromDeviceName(device->Current().bytes + kName), "PROG  6 ");
  EXPECT_FALSE(device->Modified());

  // A locked store of a plain name.
  modals.on(351, [&](HWND dialog) {
    // Program 12 is not locked, so no question is asked, and the box left checked makes the stored
    // program locked.
    katesting::SetItemText(dialog, 1181, "12");
    katesting::SetItemText(dialog, 1183, "STAGE");
    katesting::PressButton(dialog, 1265);
  });
  device->DoStoreDialog();
  Run(1000);
  EXPECT_EQ(bss::FromDeviceName(unit.Memory(12).data() + kName), "STAGE   ");
  EXPECT_EQ(unit.Memory(12)[kLockFlag], 1);
}

TEST_F(JblMemoryDialogs, AStoreOnAClosedDeviceSaysSoAndKeepsTheDialog) {
  katesting::ModalHandlers modals;
  int rounds = 0;
  modals.on(351, [&](HWND dialog) {
    // Closing the device while its dialog is open makes the store fail after the dialog has been
    // set up normally.
    device->Close();
    katesting::SetItemText(dialog, 1183, "STAGE");
    katesting::PressButton(dialog, 1265);
    ++rounds;
    EXPECT_TRUE(IsWindow(dialog));
    // The failed store does not end the dialog, so the handler has to cancel it for DoStoreDialog
    // to return.
    katesting::PressButton(dialog, IDCANCEL);
  });
  device->DoStoreDialog();
  EXPECT_EQ(rounds, 1);
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.back(), "Program 1 could not be stored: the eqlink28 is not connected.");
}

TEST_F(JblMemoryDialogs, DiskStoreAndRecallGoThroughTheFileDialogs) {
  const std::string path = (folder / "stage.eqp").string();
  katesting::ModalHandlers modals;
  modals.on(351, [](HWND dialog) { katesting::PressButton(dialog, 1268); });
  // Catches the file dialog, which has no template id of its own to register. The comment goes
  // into the added child window, the path into the dialog's standard name field.
  modals.otherwise([&](HWND dialog) {
    HWND child = TemplateChild(dialog, 1260);
    ASSERT_NE(child, nullptr);
    katesting::SetItemText(child, 1260, "Stage left");
    katesting::SetItemText(dialog, edt1, path);
    katesting::PressButton(dialog, IDOK);
  });
  // The edit gives the file a gain that can be told apart: 6 dB is stored, the model is then set
  // to 0 dB, and only the recall can bring 6 back.
  device->SetGain(0, 6.0f);
  ASSERT_TRUE(device->Modified());
  device->DoStoreDialog();
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_FALSE(device->Modified());
  EXPECT_EQ(std::string(CEqpLoadDlg::PreviewOf(path.c_str())), "eqlink28, <Stage left>");

  // The open dialog; the program goes to the unit's edit program.
  device->SetGain(0, 0.0f);
  modals.on(350, [](HWND dialog) { katesting::PressButton(dialog, 1266); });
  modals.otherwise([&](HWND dialog) {
    katesting::SetItemText(dialog, edt1, path);
    katesting::PressButton(dialog, IDOK);
  });
  unit.ClearReceived();
  device->DoRecallDialog();
  float gain = 0;
  device->GetGain(&gain, 0);
  EXPECT_FLOAT_EQ(gain, 6.0f);
  Run(1000);
  // Byte 52 + 22 + 2 = 76 is the gain of the first Left filter; equal values show that the
  // recalled program reached the unit as well as the model.
  EXPECT_EQ(unit.Edit()[SideByte(0, kFilters + 2)], device->Current()[SideByte(0, kFilters + 2)]);
  EXPECT_EQ(device->LastFolder() + "/", folder.string() + "/");
}

}  // namespace
