// The Recall Memory and Store Memory dialogs, the EQ program file dialogs
// behind their disk buttons, and the About box, run headless from the
// plug-in's resources with the unit behind the device.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <katesting/message_window.h>
#include <win32/controls.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "ramsa_dialog_ids.h"
#include "ramsa_rig.h"

using namespace ramsa;

namespace {

// The lambda runs during static initialization, before the first test can make a window, so the
// display choice is in place in time. setenv returns 0 on success, which makes the constant true.
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

class RamsaMemoryDialogs : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    // The level is planted before the program is read. The program of a fresh unit need not hold
    // 90, so finding it there later shows that memory 5 was recalled.
    rig.unit.Memory(5)[OutputAt(0) + kOutputLevel] = 90;
    ASSERT_TRUE(rig.OpenAndRead());
    ASSERT_TRUE(rig.Settle());
  }
  // Looks for an exact match anywhere in what the unit has received so far; it says nothing about
  // order or repeats.
  bool Got(const std::string& block) {
    const auto& r = rig.unit.Received();
    return std::find(r.begin(), r.end(), block) != r.end();
  }
  RamsaRig rig;
};

TEST_F(RamsaMemoryDialogs, NumberStaysInRangeAndIsSharedByBothDialogs) {
  katesting::ModalHandlers modals;
  std::vector<std::string> shown;
  // The handler runs inside DoRecallDialog's modal loop, so it sees the host's busy count at 1;
  // the count is back at 0 once the call returns.
  modals.on(350, [&](HWND dialog) {
    EXPECT_EQ(rig.host.busy, 1);
    shown.push_back(katesting::ItemText(dialog, 1078));
    katesting::SetItemText(dialog, 1078, "17");  // out of range: the number before comes back
    shown.push_back(katesting::ItemText(dialog, 1078));
    katesting::SetItemText(dialog, 1078, "4");
    katesting::StepUpDown(dialog, 1074, -1);  // up: 5
    shown.push_back(katesting::ItemText(dialog, 1078));
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);  // Enter closes nothing
    EXPECT_TRUE(IsWindow(dialog));
    katesting::PressButton(dialog, 1070);
  });
  rig.device->DoRecallDialog();
  EXPECT_EQ(rig.host.busy, 0);
  // "1" is the number at the start, "1" again after 17 was turned down, and "5" after stepping
  // from 4.
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "1", "5"}));
  ASSERT_TRUE(rig.Settle());
  // On the wire the memory number counts from zero: memory 5 goes out as 04 behind a leading 0.
  EXPECT_TRUE(Got("004"));
  EXPECT_EQ(rig.unit.Program()[OutputAt(0) + kOutputLevel], 90);

  modals.on(351, [&](HWND dialog) {
    shown.push_back(katesting::ItemText(dialog, 1078));
    katesting::SetItemText(dialog, 1078, "16");
    katesting::StepUpDown(dialog, 1074, -1);  // stays at 16
    katesting::PressButton(dialog, 1072);
  });
  rig.device->DoStoreDialog();
  // The store dialog was opened after the recall dialog had left the number at 5, so it has to
  // start there.
  EXPECT_EQ(shown.back(), "5");
  ASSERT_TRUE(rig.Settle());
  // Storing leads with 8 instead of 0, and memory 16 becomes 15, which is 0F in hex.
  EXPECT_TRUE(Got("80F"));
  EXPECT_EQ(rig.device->LastMemoryNumber(), 16);
}

TEST_F(RamsaMemoryDialogs, DiskButtonsGoThroughTheFileDialogsWithCommentAndPreview) {
  const std::string folder = rig.registry.folder() + "/";
  katesting::ModalHandlers modals;
  modals.on(351, [](HWND dialog) { katesting::PressButton(dialog, 1073); });
  // The disk button opens a second modal dialog inside the first. It has no number registered
  // here, so the fallback handler answers it.
  modals.otherwise([&](HWND dialog) {
    HWND child = katesting::FileDialogTemplateChild(dialog, 1051);
    ASSERT_NE(child, nullptr);
    // The comment edit sits in the child made from template 1051 and has the same number as the
    // template; the file name edit belongs to the file dialog itself.
    katesting::SetItemText(child, 1051, "Side fill");
    katesting::SetItemText(dialog, edt1, folder + "side.eqp");
    katesting::PressButton(dialog, IDOK);
  });
  ASSERT_EQ(rig.device->SetGain(0, 6.0f), S_OK);
  ASSERT_TRUE(rig.Settle());
  ASSERT_TRUE(rig.device->Modified());
  rig.device->DoStoreDialog();
  ASSERT_TRUE(std::filesystem::exists(folder + "side.eqp"));
  // The gain change had set the modified state; saving to disk has to clear it.
  EXPECT_FALSE(rig.device->Modified());

  // Moves the gain away from the saved 6 dB, so that its return can only come from the file.
  ASSERT_EQ(rig.device->SetGain(0, 0.0f), S_OK);
  ASSERT_TRUE(rig.Settle());
  std::string preview;
  modals.on(350, [](HWND dialog) { katesting::PressButton(dialog, 1071); });
  // Replaces the fallback handler that filled in the store dialog.
  modals.otherwise([&](HWND dialog) {
    HWND list = GetDlgItem(dialog, lst1);
    LRESULT i = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("side.eqp"));
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    // LB_SETCURSEL does not notify the parent, so the selection change is sent by hand; without it
    // the preview would not follow the selection.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(lst1, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    HWND child = katesting::FileDialogTemplateChild(dialog, 1050);
    if (child) preview = katesting::ItemText(child, 1050);
    katesting::PressButton(dialog, IDOK);
  });
  rig.device->DoRecallDialog();
  EXPECT_EQ(preview, "RAMSA <Side fill>");
  ASSERT_TRUE(rig.Settle());
  // Gain is kept in half-dB steps from -15 dB: (6 + 15) * 2 = 42, while the 0 dB set in between
  // would be 30.
  EXPECT_EQ(rig.unit.Program()[OutputBandAt(0, 0) + kBandGain], 42);
  char name[32];
  // Starts at a value other than 0, so the check below proves that the call wrote it.
  WORD modified = 9;
  rig.device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Side fill");
  EXPECT_EQ(modified, 0);

  // Cancelling either file dialog makes the call return 0.
  modals.otherwise([](HWND dialog) { katesting::PressButton(dialog, IDCANCEL); });
  EXPECT_EQ(rig.device->StoreToDisk(), 0);
  EXPECT_EQ(rig.device->RecallFromDisk(), 0);
}

TEST_F(RamsaMemoryDialogs, AboutShowsTheLogoTheVersionAndTheDevice) {
  katesting::ModalHandlers modals;
  std::vector<std::string> seen;
  // The texts are copied while the dialog exists; if it never opened, seen would stay empty and
  // the comparison would fail.
  modals.on(355, [&](HWND dialog) {
    char caption[80];
    GetWindowTextA(dialog, caption, sizeof caption);
    seen = {caption, katesting::ItemText(dialog, 1000), katesting::ItemText(dialog, 1001),
            katesting::ItemText(dialog, 4457)};
    katesting::PressButton(dialog, IDOK);
  });
  ASSERT_EQ(rig.device->About(), S_OK);
  EXPECT_EQ(seen, (std::vector<std::string>{"About VEL Tessra DLL For RAMSA WZ-DM35", "DLL Version 4.0.9",
                                            "RAMSA WZ-DM35", "RAMSALOGO"}));
}

// Recall Memory opened from the EQ window's Recall leaves nothing behind it usable: the EQ window and the
// host's main window take no click while it is open (the EQ window's Store opens no second dialog and sends
// nothing), and the EQ window has the keyboard again once it is closed.
TEST(RamsaMemoryOverEqWindow, RecallLeavesTheEqWindowAndTheMainWindowUnusable) {
  ASSERT_TRUE(kHeadless);
  RamsaRig rig;
  HWND main = katesting::MakeShownWindow(nullptr, 0);
  ASSERT_EQ(rig.device->Open("COM 3, SPEED 38400, ID 1", 2, main), S_OK);
  ASSERT_TRUE(rig.Settle());
  ASSERT_EQ(rig.device->CreatePanel(main), S_OK);
  ASSERT_EQ(rig.device->ShowPanel(1), S_OK);
  HWND eq = rig.device->EqWindow().m_hWnd;
  auto click = [](HWND window, int id) {
    RECT r;
    GetClientRect(GetDlgItem(window, id), &r);
    katesting::Click(GetDlgItem(window, id), r.right / 2, r.bottom / 2);
  };
  rig.unit.ClearReceived();
  katesting::ModalHandlers modals;
  // Both start true, so the test also fails if the handler never runs.
  bool eqEnabled = true, mainEnabled = true;
  modals.on(350, [&](HWND dialog) {
    eqEnabled = IsWindowEnabled(eq) != FALSE;
    mainEnabled = IsWindowEnabled(main) != FALSE;
    click(eq, IDC_RAMSA_STORE);
    katesting::PressButton(dialog, IDCANCEL);
  });
  // A second dialog would be cancelled here instead of holding up the test, and would still show
  // up in seen().
  modals.otherwise([](HWND dialog) { katesting::PressButton(dialog, IDCANCEL); });
  click(eq, IDC_RAMSA_RECALL);
  EXPECT_EQ(modals.seen(), std::vector<UINT>{350});
  EXPECT_FALSE(eqEnabled);
  EXPECT_FALSE(mainEnabled);
  EXPECT_TRUE(IsWindowEnabled(eq) && IsWindowEnabled(main));
  EXPECT_EQ(GetActiveWindow(), eq);
  ASSERT_TRUE(rig.Settle());
  EXPECT_TRUE(rig.Writes().empty());
  // The panel was created with main as its parent, so the device is closed before main is
  // destroyed; the rig's destructor runs only afterwards.
  rig.device->Close();
  DestroyWindow(main);
}

}  // namespace
