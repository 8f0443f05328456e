// The Recall Memory, Store Memory, note, EQ program file and About dialogs of
// the Sony device object, run headless from the plug-in's resources against
// the simulated unit.
#include <gtest/gtest.h>

#include <CConfig.h>
#include <eqp_file_dialogs.h>
#include <katesting/dialog_driver.h>
#include <sony_image.h>
#include <win32/controls.h>

#include <algorithm>
#include <filesystem>

#include "sony_rig.h"

namespace {

using namespace sony;
// The tests drive the device object's modal dialogs from handlers registered under a dialog
// number: a handler presses buttons and reads fields while the Do... call is still running, and
// the checks after the call compare what it gathered. SonyRig joins the simulated unit, the host
// and the device, so a stored memory can be checked on the unit's side, on the device's side and
// in the frames between them. Handlers fill locals of the test by reference. The display variable
// is set during static initialization, so it is in place before a test opens a window, and SetUp
// stops the test if setting it failed.
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

class MemoryDialogs : public ::testing::Test {
protected:
  // The unit is filled before OpenAndRead, since that call reads its setup into the device. Memory
  // 3 carries both restrictions (recallLock 1, writeEnabled 0), while memory 4 only gets a name,
  // which gives the store test a protected and an unprotected case. Clearing the received frames
  // last leaves only a test's own traffic in rig.Frames().
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    kaunits::SonyMemory& three = rig.unit.Memory(3);
    three.used = true;
    three.name = "BAND                 ";
    three.recallLock = 1;
    three.writeEnabled = 0;
    kaunits::SonyMemory& four = rig.unit.Memory(4);
    four.used = true;
    four.name = "SPEECH               ";
    uint8_t* f = rig.unit.Setup().bytes + OutputFilterAt(0, 0);  // Output A: one peaking filter
    f[0] = 1, f[1] = 93, f[2] = 30, f[3] = 40;
    ASSERT_TRUE(rig.OpenAndRead());
    rig.unit.ClearReceived();
  }
  static bool Visible(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != 0; }
  static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; }
  CMyeq& dev() { return *rig.device; }
  SonyRig rig;
};

TEST_F(MemoryDialogs, RecallShowsTheUnitsNamesAndFlagsAndRecallsWithTheNoteOnce) {
  katesting::ModalHandlers modals;
  katesting::MessageBoxes boxes;
  std::vector<std::string> seen;
  int notes = 0;
  // The tick box is pressed before OK because OK ends the note; the count shows whether a later
  // recall brings the note up again.
  modals.on(136, [&](HWND note) {
    ++notes;
    katesting::PressButton(note, 1028);  // "Do not show this message again."
    katesting::PressButton(note, IDOK);
  });
  modals.on(350, [&](HWND dialog) {
    // The host is held busy for as long as the dialog is up; it is back to 0 once DoRecallDialog
    // has returned.
    EXPECT_EQ(rig.host.busy, 1);
    auto look = [&] {
      seen.push_back(katesting::ItemText(dialog, 1403) + "|" + katesting::ItemText(dialog, 1400) + "|" +
                     katesting::ItemText(dialog, 1241) + "|" + katesting::ItemText(dialog, 1242));
    };
    look();  // the last number used, before the names have come
    // Names arrive over the simulated link, so time must pass inside the handler, while the dialog
    // is open, before they can be shown.
    rig.Run(6000);
    katesting::SetItemText(dialog, 1403, "3");
    look();
    katesting::SetItemText(dialog, 1403, "51");  // not taken: memory 3 stays shown
    look();
    katesting::PressButton(dialog, 1094);  // the range message; the dialog stays
    // Typing replaces the refused 51, which had left the dialog open. A delta of -1 is the up
    // arrow and raises the number, +1 lowers it, and both ends hold instead of wrapping round.
    katesting::SetItemText(dialog, 1403, "50");
    katesting::StepUpDown(dialog, 1095, -1);  // stays at 50
    katesting::SetItemText(dialog, 1403, "1");
    katesting::StepUpDown(dialog, 1095, 1);  // stays at 1
    look();
    // Three steps up and one down from 1 give 1 + 3 - 1 = 3, so the recall below must ask for
    // memory 3.
    katesting::StepUpDown(dialog, 1095, -1);
    katesting::StepUpDown(dialog, 1095, -1);
    katesting::StepUpDown(dialog, 1095, -1);
    katesting::StepUpDown(dialog, 1095, 1);
    look();
    katesting::PressButton(dialog, 1094);
  });
  dev().DoRecallDialog();
  EXPECT_EQ(seen, (std::vector<std::string>{"2|Not Yet Fetched|No|No", "3|BAND                 |Yes|Yes",
                                            "51|BAND                 |Yes|Yes", "1|FACTORY              |No|No",
                                            "3|BAND                 |Yes|Yes"}));
  EXPECT_EQ(rig.host.messages, (std::vector<std::string>{"Memory number must be 1 to 50."}));
  EXPECT_EQ(rig.host.busy, 0);
  EXPECT_EQ(notes, 1);
  EXPECT_TRUE(dev().NoLoadTime());
  EXPECT_EQ(dev().LastMemoryNumber(), 3);
  // The recall is only queued when the dialog closes; running the rig lets the frame reach the
  // unit before it is looked for.
  rig.Run(1000);
  ASSERT_FALSE(rig.Frames().empty());
  EXPECT_NE(std::find(rig.Frames().begin(), rig.Frames().end(), "(01R003"), rig.Frames().end());

  // Ticked once, the note stays away, also after the settings were stored and read again.
  modals.on(350, [&](HWND dialog) { katesting::PressButton(dialog, 1094); });
  dev().DoRecallDialog();
  EXPECT_EQ(notes, 1);
  ASSERT_EQ(dev().SaveSettings("Software\\Test", "Devices"), S_OK);
  // A second device object starts with the note enabled, so only LoadSettings can turn NoLoadTime
  // to true here. The object is reference counted: AddRef takes the reference that Release gives
  // back, and it is not deleted directly.
  CMyeq* again = new CMyeq;
  again->AddRef();
  again->Init(&rig.host, 0x5157);
  EXPECT_FALSE(again->NoLoadTime());
  ASSERT_EQ(again->LoadSettings("Software\\Test", "Devices", 0), S_OK);
  EXPECT_TRUE(again->NoLoadTime());
  again->Release();
}

TEST_F(MemoryDialogs, StoreRefusesMemoryOneGuardsProtectionAndSendsCleanNameAndFlags) {
  // This test registers no handler for the note, dialog 136, so the note is switched off before
  // the recall.
  dev().SetNoLoadTime(true);
  dev().RequestId();
  // The store handler reads names without running the rig, so they have to be fetched beforehand.
  rig.Run(6000);
  katesting::ModalHandlers modals;
  katesting::MessageBoxes boxes;
  // Recalling memory 1 makes it the last number used, which is what the store dialog then opens
  // with, although 1 cannot be stored.
  modals.on(350, [&](HWND dialog) {
    katesting::SetItemText(dialog, 1403, "1");
    katesting::PressButton(dialog, 1094);
  });
  dev().DoRecallDialog();
  rig.Settle();
  // The recall's frames are dropped because the check further down compares the first five frames
  // received from here on.
  rig.unit.ClearReceived();
  std::vector<std::string> seen;
  modals.on(351, [&](HWND dialog) {
    EXPECT_EQ(katesting::ItemText(dialog, 1403), "1");
    katesting::PressButton(dialog, 1470);  // memory 1 cannot be stored
    katesting::StepUpDown(dialog, 1095, 1);                        // down from 1 is not below 2: stays
    EXPECT_EQ(katesting::ItemText(dialog, 1403), "1");
    katesting::StepUpDown(dialog, 1095, -1);
    EXPECT_EQ(katesting::ItemText(dialog, 1403), "2");
    katesting::StepUpDown(dialog, 1095, 1);
    EXPECT_EQ(katesting::ItemText(dialog, 1403), "2");
    // One line holds the number, the name, the two flag boxes as digits, whether the override box
    // is visible and whether Store is enabled. For memory 3 the digits are 11: recall locked and
    // protected.
    auto look = [&] {
      seen.push_back(katesting::ItemText(dialog, 1403) + "|" + katesting::ItemText(dialog, 1400) + "|" +
                     std::to_string(IsDlgButtonChecked(dialog, 1236)) + std::to_string(IsDlgButtonChecked(dialog, 1237)) +
                     "|" + (Visible(dialog, 1240) ? "override" : "-") + "|" + (Enabled(dialog, 1470) ? "store" : "-"));
    };
    katesting::StepUpDown(dialog, 1095, -1);  // memory 3: protected
    look();
    katesting::StepUpDown(dialog, 1095, -1);  // memory 4: not protected
    look();
    katesting::StepUpDown(dialog, 1095, 1);
    katesting::PressButton(dialog, 1240);  // override the protection
    look();
    katesting::StepUpDown(dialog, 1095, -1);  // memory 4 and back: the box stays ticked, the store does not
    katesting::StepUpDown(dialog, 1095, 1);
    look();
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1240), BST_CHECKED);
    // Consent to overwrite lasts only until another memory is shown. Coming back to memory 3
    // leaves Store disabled under a ticked box, and it takes a fresh tick to enable it.
    katesting::PressButton(dialog, 1240);  // cleared, then ticked again
    katesting::PressButton(dialog, 1240);
    look();
    // The name is typed after the last step, because showing another memory puts that memory's own
    // name in this field. The opening bracket would start a new frame on the wire, so it becomes a
    // blank, as does the tab; the closing bracket is kept.
    katesting::SetItemText(dialog, 1400, "Lead(vox)\tfor the late show");
    katesting::PressButton(dialog, 1237);  // no longer protected
    katesting::PressButton(dialog, 1470);
  });
  dev().DoStoreDialog();
  EXPECT_EQ(seen, (std::vector<std::string>{"3|BAND                 |11|override|-", "4|SPEECH               |00|-|store",
                                            "3|BAND                 |11|override|store", "3|BAND                 |11|override|-",
                                            "3|BAND                 |11|override|store"}));
  EXPECT_EQ(rig.host.messages, (std::vector<std::string>{"Memory number must be 2 to 50."}));
  rig.Run(1000);
  // The order matters: writing is enabled first because memory 3 is protected, then come the
  // store, the name and the recall lock. The write flag goes last, with the state of the box; it
  // is E again here because the box was cleared.
  const std::vector<std::string> store = {"(01W003E", "(01S003", "(01J0032Lead vox) for the lat", "(01L003D",
                                          "(01W003E"};
  // This has to stop the test, since the next line takes five frames from the start without
  // looking at the size.
  ASSERT_GE(rig.Frames().size(), store.size());
  EXPECT_EQ(std::vector<std::string>(rig.Frames().begin(), rig.Frames().begin() + 5), store);
  EXPECT_EQ(rig.unit.Memory(3).name, "Lead vox) for the lat");
  EXPECT_EQ(rig.unit.Memory(3).writeEnabled, 1);
  // The device's own list is updated along with the unit; it counts from zero, so memory 3 is
  // entry 2.
  EXPECT_EQ(std::string(dev().UnitMemories().entries[2].name), "Lead vox) for the lat");
  EXPECT_EQ(dev().LastMemoryNumber(), 3);
}

// A name reaches the unit whole in its character set: each letter the unit lacks is one blank, however many
// bytes it takes, the 21 letters are never cut inside one, and the name edit takes no more than 21.
TEST_F(MemoryDialogs, StoredNamesMapEachLetterTheUnitLacksToOneBlank) {
  // The accented letter (two bytes), the space, the Chinese letter (three bytes) and the tilde
  // give four blanks; the 11 characters are then padded to 21.
  EXPECT_EQ(CMyeq::CleanMemoryName("Caf\xC3\xA9 \xE4\xB8\xAD~live"), "Caf    live          ");
  // 19 letters, one blank and the t make 21, so only the u is dropped. Counted in bytes, the
  // Chinese letter would already end at 22.
  EXPECT_EQ(CMyeq::CleanMemoryName("abcdefghijklmnopqrs\xE4\xB8\xADtu"), "abcdefghijklmnopqrs t");

  dev().SetNoLoadTime(true);
  katesting::ModalHandlers modals;
  LRESULT limit = 0;
  modals.on(351, [&](HWND dialog) {
    // The limit is read here because the edit exists only while the dialog is open.
    limit = SendDlgItemMessageA(dialog, 1400, EM_GETLIMITTEXT, 0, 0);
    katesting::SetItemText(dialog, 1403, "4");
    katesting::SetItemText(dialog, 1400, "Saal \xC3\xA9t\xC3\xA9 \xE4\xB8\xAD");
    katesting::PressButton(dialog, 1470);
  });
  dev().DoStoreDialog();
  EXPECT_EQ(limit, 21);
  EXPECT_TRUE(rig.host.messages.empty());
  rig.Run(1000);
  EXPECT_EQ(rig.unit.Memory(4).name, "Saal  t              ");
  EXPECT_EQ(std::string(dev().UnitMemories().entries[3].name), "Saal  t              ");
}

TEST_F(MemoryDialogs, DiskStoreAndRecallGoThroughTheFileDialogsWithCommentAndPreview) {
  dev().SetNoLoadTime(true);
  const std::string folder = rig.registry.folder() + "/";
  katesting::ModalHandlers modals;
  modals.on(351, [](HWND dialog) { katesting::PressButton(dialog, 1471); });
  // The file dialog has no number of its own to register, so it falls to the catch-all handler.
  // The comment field sits in a child dialog made from the plug-in's template, while the file name
  // belongs to the dialog itself.
  modals.otherwise([&](HWND dialog) {
    HWND child = katesting::FileDialogTemplateChild(dialog, 1460);
    ASSERT_NE(child, nullptr);
    katesting::SetItemText(child, 1460, "Front of house");
    katesting::SetItemText(dialog, edt1, folder + "house.eqp");
    katesting::PressButton(dialog, IDOK);
  });
  ASSERT_EQ(dev().SetGain(0, 6.0f), S_OK);
  rig.Settle();
  ASSERT_TRUE(dev().Modified());
  dev().DoStoreDialog();
  ASSERT_TRUE(std::filesystem::exists(folder + "house.eqp"));
  EXPECT_FALSE(dev().Modified());
  char name[32];
  WORD modified = 9;
  // After saving, the file's comment serves as the program name.
  dev().GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Front of house");

  // The open dialog previews the file picked in its list; recalling sends the setup to the unit.
  ASSERT_EQ(dev().SetGain(0, 0.0f), S_OK);
  rig.Settle();
  std::string preview;
  modals.on(350, [](HWND dialog) { katesting::PressButton(dialog, 1466); });
  modals.otherwise([&](HWND dialog) {
    HWND list = GetDlgItem(dialog, lst1);
    LRESULT i = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("house.eqp"));
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    // LB_SETCURSEL does not notify the parent, so the selection message a click would cause is
    // sent by hand; the preview is filled in response to it.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(lst1, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    HWND child = katesting::FileDialogTemplateChild(dialog, 1015);
    if (child) preview = katesting::ItemText(child, 1015);
    katesting::PressButton(dialog, IDOK);
  });
  rig.unit.ClearReceived();
  dev().DoRecallDialog();
  EXPECT_EQ(preview, "Sony <Front of house>");
  rig.Settle();
  EXPECT_NE(std::find_if(rig.Frames().begin(), rig.Frames().end(), [](const std::string& f) { return f[3] == 'P'; }),
            rig.Frames().end());
  // Gain is held in half-decibel steps with 24 as 0 dB, so the 6 dB saved in the file is 24 + 12 =
  // 36. The 0 dB set in between would have left 24.
  EXPECT_EQ(rig.unit.Setup()[OutputFilterAt(0, 0) + kFilterGain], 36);
  EXPECT_EQ(dev().LastFolder() + "/", folder);

  // Cancelling the save dialog writes nothing.
  modals.otherwise([](HWND dialog) { katesting::PressButton(dialog, IDCANCEL); });
  // Called directly, without the memory dialogs around them, both report a cancelled file dialog
  // as 0.
  EXPECT_EQ(dev().StoreToDisk(), 0);
  EXPECT_EQ(dev().RecallFromDisk(), 0);
}

TEST_F(MemoryDialogs, AboutShowsTheLogoTheVersionAndTheDevice) {
  katesting::ModalHandlers modals;
  std::vector<std::string> seen;
  // If the dialog never came up, seen would stay empty and the comparison at the end would fail.
  modals.on(355, [&](HWND dialog) {
    char caption[80];
    GetWindowTextA(dialog, caption, sizeof caption);
    seen = {caption, katesting::ItemText(dialog, 1004), katesting::ItemText(dialog, 1005),
            katesting::ItemText(dialog, 4425)};
    katesting::PressButton(dialog, IDOK);
  });
  ASSERT_EQ(dev().About(), S_OK);
  EXPECT_EQ(seen, (std::vector<std::string>{"About VEL Tessra DLL For Sony SRP-F300", "DLL Version 4.0.8", "Sony SRP-F300",
                                            "SONYLOGO"}));
}

}  // namespace
