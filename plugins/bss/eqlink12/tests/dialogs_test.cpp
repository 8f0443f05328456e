// The program memory dialogs and the EQ program file dialogs of the DMS 1
// device object, run from the plug-in's resources against a simulated unit.
#include <gtest/gtest.h>

#include <CMemoryDlg.h>
#include <eqp_file_dialogs.h>
#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include <filesystem>
#include <fstream>

#include "device_rig.h"

namespace {

using namespace dms;
// Set while statics initialise, so the display variable is in place before a test can open a
// window.
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

// Each test gets a fresh rig: the unit's edit buffer and memories are filled first, then the
// device opens and reads them. Dialog 350 recalls and 351 stores; in both, 1181 holds the memory
// number and 1183 the program name.
class MemoryDialogs : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    rig.unit.EditBuffer() = kaunits::BssUnit::MakeProgram(0, {120}, "HOUSE");
    rig.unit.Memory(5) = kaunits::BssUnit::MakeProgram(0, {60, 61}, "MEM5");
    // This byte is the link flag; the recall dialog shows it as "Linked".
    rig.unit.Memory(5).image[32] = 1;
    for (int empty : {1, 7, 60}) rig.unit.Memory(empty) = kaunits::BssProgram{};  // no name: nothing stored
    ASSERT_TRUE(rig.OpenAndRead());
    // Drops the traffic of opening, so that a test sees only what it causes itself.
    rig.unit.ClearReceived();
  }
  DeviceRig rig;
  CMyeq& dev() { return *rig.device; }
};

TEST_F(MemoryDialogs, RecallShowsEachMemoryAndRecallsItOnTheDevice) {
  // The dialogs are modal, so their handlers must be registered before the dialog is run; the Run
  // call returns only once a handler has closed the dialog.
  katesting::ModalHandlers modals;
  katesting::MessageBoxes boxes;
  std::vector<std::string> seen;
  modals.on(350, [&](HWND dialog) {
    // Joins number, name and description; the results are compared after the dialog has gone.
    auto look = [&] {
      seen.push_back(katesting::ItemText(dialog, 1181) + "|" + katesting::ItemText(dialog, 1183) + "|" +
                     katesting::ItemText(dialog, 1089));
    };
    look();  // memory 1: empty
    // Memory 1 is empty, so this press yields the host's "Program is empty." and leaves the dialog
    // open.
    katesting::PressButton(dialog, 1262);
    katesting::SetItemText(dialog, 1181, "5");
    look();
    katesting::SetItemText(dialog, 1181, "61");
    look();
    katesting::PressButton(dialog, 1262);  // the field's range message; the dialog stays
    katesting::SetItemText(dialog, 1181, "60");
    katesting::StepUpDown(dialog, 1094, -1);
    look();  // stays at 60
    katesting::SetItemText(dialog, 1181, "6");
    // A step of -1 raises the number and +1 lowers it: 6 goes to 7, back to 6, then to 5.
    katesting::StepUpDown(dialog, 1094, -1);
    katesting::StepUpDown(dialog, 1094, 1);
    katesting::StepUpDown(dialog, 1094, 1);
    look();
    katesting::PressButton(dialog, 1262);
  });
  dev().RunRecallDialog();
  // An empty memory reads "<None>", while 61, beyond the last memory, leaves name and description
  // blank. Names keep their padding to eight characters.
  EXPECT_EQ(seen, (std::vector<std::string>{"1|<None>|", "5|MEM5    |Unlocked, Mono, Linked, 2 EQ", "61||",
                                            "60|<None>|", "5|MEM5    |Unlocked, Mono, Linked, 2 EQ"}));
  ASSERT_EQ(rig.host.messages.size(), 1u);
  EXPECT_EQ(rig.host.messages[0], "Program is empty.");
  EXPECT_EQ(boxes.count(), 1);
  // The recall is a program change to memory 5, and the program is read back.
  ASSERT_FALSE(rig.unit.Received().empty());
  // Program changes count from zero, so memory 5 goes out as 4. Browsing the memories also sends
  // messages, hence the look at the last one only.
  EXPECT_EQ(rig.unit.Received().back(), (std::vector<uint8_t>{0xC0, 0x04}));
  EXPECT_EQ(dev().LastMemory(), 5);
  rig.Run(1000);
  // The edit buffer started with one filter and memory 5 has two, so the count shows that the
  // model was read again.
  EXPECT_EQ(dev().Model().filterCount, 2);
}

TEST_F(MemoryDialogs, RecallOnAUnitNotFoundIsRefusedByTheDeviceAndTheDialogStays) {
  rig.unit.SetSilent(true);
  rig.Run(20000);
  ASSERT_EQ(dev().IsDetected(), -1);
  rig.unit.ClearReceived();
  katesting::ModalHandlers modals;
  bool stayed = false;
  modals.on(350, [&](HWND dialog) {
    katesting::SetItemText(dialog, 1181, "5");
    katesting::PressButton(dialog, 1262);
    // Checked inside the handler, because the window is gone once RunRecallDialog returns. The
    // refused recall leaves the dialog up, so Cancel has to end it.
    stayed = IsWindow(dialog) && IsWindowVisible(dialog);
    katesting::PressButton(dialog, IDCANCEL);
  });
  dev().RunRecallDialog();
  EXPECT_TRUE(stayed);
  ASSERT_EQ(rig.host.messages.size(), 1u);
  EXPECT_EQ(rig.host.messages[0], std::string("Program 5 could not be recalled: the ") + kBuild.names.shortName +
                                      " does not answer.");
  // Other messages may still arrive here, so the test looks for program changes instead of
  // expecting silence.
  for (const std::vector<uint8_t>& m : rig.unit.Received()) EXPECT_NE(m[0], 0xC0) << "no program change goes out";
}

TEST_F(MemoryDialogs, StoreRefusesBadNamesAndLockedProgramsAndStoresOnTheDevice) {
  katesting::ModalHandlers modals;
  // The lock is set in the device's model, not in the unit.
  dev().EditModel().image[kLockFlag] = 1;
  int round = 0;
  // Runs once for each of the two RunStoreDialog calls; round tells them apart. The first declines
  // the override and cancels, the second accepts it.
  modals.on(351, [&](HWND dialog) {
    // Opening reads the last used memory, once.
    int requests = 0;
    for (const auto& m : rig.unit.Received()) requests += m.size() > 7 && m[5] == bss::kFunctionProgramRequest;
    EXPECT_EQ(requests, 1);
    rig.unit.ClearReceived();
    katesting::SetItemText(dialog, 1181, "7");
    EXPECT_EQ(katesting::ItemText(dialog, 1183), "<None>");
    // The name is typed after the number, because choosing a number fills this field with the name
    // stored there.
    katesting::SetItemText(dialog, 1183, "AB");
    if (round++ == 0) {
      rig.host.showResult = IDNO;  // "Program is locked.  Override?" answered No
      katesting::PressButton(dialog, 1265);
      katesting::PressButton(dialog, IDCANCEL);
      return;
    }
    rig.host.showResult = IDYES;
    // The lock question comes before the name check, so this press gives two messages: the
    // question, then the refusal of "?".
    katesting::SetItemText(dialog, 1183, "a?");
    katesting::PressButton(dialog, 1265);
    katesting::SetItemText(dialog, 1183, "AB");
    katesting::PressButton(dialog, 1265);
  });
  rig.unit.ClearReceived();
  dev().RunStoreDialog();
  EXPECT_EQ(rig.host.messages, (std::vector<std::string>{"Program is locked.  Override?"}));
  EXPECT_EQ(rig.unit.Memory(7).filterCount, 0);
  rig.unit.ClearReceived();
  dev().RunStoreDialog();
  // The host's list is not cleared between rounds: one question from the first, then question,
  // refusal and question again from the second.
  EXPECT_EQ(rig.host.messages,
            (std::vector<std::string>{"Program is locked.  Override?", "Program is locked.  Override?",
                                      "Invalid character in program name.", "Program is locked.  Override?"}));
  rig.Run(1000);
  // One filter, as in the "HOUSE" edit buffer; the memory had none before.
  EXPECT_EQ(rig.unit.Memory(7).filterCount, 1);
  EXPECT_EQ(bss::FromDeviceName(rig.unit.Memory(7).image + kName), "AB      ");
  EXPECT_EQ(dev().LastMemory(), 7);
}

TEST_F(MemoryDialogs, DiskStoreAndRecallGoThroughTheFileDialogsWithCommentAndPreview) {
  const std::string folder = rig.registry.folder() + "/";
  katesting::ModalHandlers modals;
  modals.on(351, [](HWND dialog) { katesting::PressButton(dialog, 1268); });
  // Takes dialogs without a handler of their own, here the file dialog that button 1268 opens. The
  // comment field sits in a child window made from the plug-in's template.
  modals.otherwise([&](HWND dialog) {
    HWND child = katesting::FileDialogTemplateChild(dialog, 1260);
    ASSERT_NE(child, nullptr);
    katesting::SetItemText(child, 1260, "Front of house");
    katesting::SetItemText(dialog, edt1, folder + "house.eqp");
    katesting::PressButton(dialog, IDOK);
  });
  // An edit marks the program as modified; storing it to a file clears the mark. The gain of 6 is
  // also what the recall must bring back after it has been set to 0.
  dev().SetGain(0, 6.0f);
  ASSERT_TRUE(dev().Modified());
  dev().RunStoreDialog();
  ASSERT_TRUE(std::filesystem::exists(folder + "house.eqp"));
  EXPECT_FALSE(dev().Modified());
  EXPECT_EQ(std::string(CEqpLoadDlg::PreviewOf((folder + "house.eqp").c_str())), "DMS 1, <Front of house>");

  // The open dialog previews the file picked in its list; recalling sends it to the edit buffer.
  dev().SetGain(0, 0.0f);
  std::string preview;
  modals.on(350, [](HWND dialog) { katesting::PressButton(dialog, 1266); });
  modals.otherwise([&](HWND dialog) {
    HWND list = GetDlgItem(dialog, lst1);
    LRESULT i = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("house.eqp"));
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the notification that updates the preview is sent by
    // hand.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(lst1, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    HWND child = katesting::FileDialogTemplateChild(dialog, 1010);
    if (child) preview = katesting::ItemText(child, 1010);
    katesting::PressButton(dialog, IDOK);
  });
  rig.unit.ClearReceived();
  dev().RunRecallDialog();
  EXPECT_EQ(preview, "DMS 1, <Front of house>");
  float gain = 0;
  dev().GetGain(&gain, 0);
  EXPECT_FLOAT_EQ(gain, 6.0f);
  bool dumped = false;  // the program went to the edit buffer
  // Byte 5 of a message is its function, and 0x22 is the program dump.
  for (const auto& message : rig.unit.Received()) dumped = dumped || (message.size() > 5 && message[5] == 0x22);
  EXPECT_TRUE(dumped);
  EXPECT_EQ(dev().LastFolder() + "/", folder);
}

TEST_F(MemoryDialogs, PreviewOfAHostileHeaderStaysWithinItsFields) {
  const std::string path = rig.registry.folder() + "/hostile.eqp";
  std::string bytes = "TEQP" + std::string(100, 'A');
  // The temporary stream closes at the end of the statement, so the file is complete before
  // PreviewOf reads it.
  std::ofstream(path, std::ios::binary) << bytes;
  // The 100 letters have no terminator, so each text ends at its field's limit: 20 characters for
  // the first and 79 for the comment.
  EXPECT_EQ(std::string(CEqpLoadDlg::PreviewOf(path.c_str())), std::string(20, 'A') + ", <" + std::string(79, 'A') + ">");
  // Opening the file again truncates it; a header this short gives an empty preview.
  std::ofstream(path, std::ios::binary) << "TEQP short";
  EXPECT_EQ(std::string(CEqpLoadDlg::PreviewOf(path.c_str())), "");
}

}  // namespace
