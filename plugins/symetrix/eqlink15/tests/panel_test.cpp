// The Symetrix EQ panel in the plug-in's EQ window, headless, against the
// simulated unit: what it shows for the selected filter, the writes its
// edits, spins and buttons send, and the memory dialogs it opens.
#include <gtest/gtest.h>

#include <control_state.h>
#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include "symetrix_rig.h"

namespace {

using namespace symetrix;
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

class Panel : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(kHeadless); }
  HWND Open() {
    EXPECT_TRUE(rig.OpenAndRead());
    EXPECT_TRUE(rig.Settle());
    EXPECT_EQ(dev().CreatePanel(nullptr), S_OK);
    EXPECT_EQ(dev().ShowPanel(1), S_OK);
    rig.unit.ClearReceived();
    return dev().EqWindow().m_hWnd;
  }
  // Frequency, bandwidth label and value, gain, "Out" ("ro" read-only, "-" disabled), the filter's name.
  static std::string Shown(HWND w) {
    auto box = [w](int id) {
      HWND c = GetDlgItem(w, id);
      std::string s = plugin::ControlText(c);
      if (!IsWindowEnabled(c)) s += "-";
      else if (GetWindowLongA(c, GWL_STYLE) & ES_READONLY) s += "ro";
      return s;
    };
    return box(4421) + (IsWindowEnabled(GetDlgItem(w, 4422)) ? "" : "(fixed)") + "|" + katesting::ItemText(w, 4425) +
           " " + box(4423) + "|" + box(4426) + "|" + (IsWindowEnabled(GetDlgItem(w, 4432)) ? "out" : "-") + "|" +
           katesting::ItemText(w, 4431);
  }
  static void TypeAndLeave(HWND w, int id, const std::string& text) {
    katesting::SetItemText(w, id, text);  // takes the focus first
    SetFocus(GetDlgItem(w, 4433));
  }
  static void Click(HWND w, int id) {
    SendMessageA(w, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(w, id)));
  }
  CMyeq& dev() { return *rig.device; }
  SymetrixRig rig;
};

TEST_F(Panel, ShowsTheSelectedFilterAsItsKindAllows) {
  rig.unit.Image()[65] = 1;  // EQ B parametric, routed to output 2
  rig.unit.Image()[100 + 2] = 69;  // band 3 at 2500 Hz
  rig.unit.Image()[110 + 2] = 5;   // 0.075 octave
  rig.unit.Image()[110 + 3] = 14;  // 0.5 octave
  rig.unit.Image()[100 + 3] = 43;  // 400 Hz
  rig.unit.Image()[110 + 4] = 29;  // 2.0 octaves
  rig.unit.Image()[100 + 4] = 16;  // 63 Hz
  HWND w = Open();
  EXPECT_EQ(katesting::ItemText(w, 4443), "Output 1");
  EXPECT_EQ(katesting::ItemText(w, 4444), "0.0");
  EXPECT_EQ(Shown(w), " -(fixed)|Oct  -| -|-|No Filter Selected");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(w, 4435)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(w, 4451)));
  EXPECT_EQ(katesting::ItemText(w, 4453), "Disconnect");
  EXPECT_EQ(IsDlgButtonChecked(w, 4411), BST_CHECKED);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(w, 4412)));  // EQ B is not on output 1

  dev().SelectFilter(8);
  EXPECT_EQ(Shown(w), "125ro(fixed)|Oct 0.21|0.0|-|Graphic EQ-A 9");
  dev().SelectFilter(64);
  EXPECT_EQ(Shown(w), "20000|Slope 24ro| -|-|Low Pass A");

  ASSERT_EQ(dev().SetMinorDevice(1), S_OK);
  ASSERT_TRUE(rig.Settle());
  struct Case {
    int handle;
    const char* shown;
  };
  for (const Case& c : {Case{33, "2500|Oct 0.075|0.0|out|Parametric EQ-B 3"}, Case{34, "400|Oct 0.50|0.0|out|Parametric EQ-B 4"},
                        Case{35, "63.0|Oct 2.0|0.0|out|Parametric EQ-B 5"}}) {
    dev().SelectFilter(c.handle);
    EXPECT_EQ(Shown(w), c.shown) << c.handle;
  }
}

TEST_F(Panel, EditsSpinsAndButtonsReachTheUnit) {
  rig.unit.Image()[0] = 1;  // EQ A parametric
  HWND w = Open();
  dev().SelectFilter(2);
  TypeAndLeave(w, 4423, "1.234");  // 1.23 octaves: the nearest step is 1.2
  TypeAndLeave(w, 4426, "-6");
  TypeAndLeave(w, 4426, "");       // an empty gain keeps the gain
  TypeAndLeave(w, 4421, "1000");
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Image()[47], 21);
  EXPECT_EQ(rig.unit.Image()[57], 85);
  EXPECT_EQ(rig.unit.Image()[37], 56);
  rig.unit.ClearReceived();
  katesting::StepUpDown(w, 4427, -1);  // up
  katesting::StepUpDown(w, 4445, 1);   // output gain down
  Click(w, 4432);                      // band out
  Click(w, 4452);                      // output 2 bypassed
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.WrittenParameters(), (std::vector<int>{57, 191, 57}));  // the step, then the out flag
  EXPECT_EQ(rig.unit.Image()[57], 0x80 | 86);
  EXPECT_EQ(rig.unit.Image()[191], static_cast<uint8_t>(39 + 152));
  EXPECT_EQ(rig.unit.Bypass(), 2);
  dev().UpdatePanel();
  EXPECT_EQ(IsDlgButtonChecked(w, 4452), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(w, 4432), BST_CHECKED);

  Click(w, 4411);  // EQ A hidden: the host no longer gets its bands
  EqFilterHandle* handles = nullptr;
  DWORD count = 9;
  dev().GetFilters(&handles, &count);
  EXPECT_EQ(count, 0u);

  Click(w, 4453);  // disconnect
  EXPECT_FALSE(dev().PortOpen());
  EXPECT_EQ(katesting::ItemText(w, 4453), "Connect");
  Click(w, 4453);
  EXPECT_TRUE(dev().PortOpen());
}

TEST_F(Panel, RecallAsksToSaveFirstAndTheMemoryDialogsActOnTheUnit) {
  HWND w = Open();
  ASSERT_EQ(dev().RequestId(), S_OK);
  ASSERT_TRUE(rig.Settle());
  katesting::ModalHandlers modals;
  katesting::MessageBoxes boxes;
  int notes = 0, recalls = 0, stores = 0;
  modals.on(136, [&](HWND note) {
    ++notes;
    katesting::PressButton(note, IDCANCEL);
  });
  modals.on(350, [&](HWND) { ++recalls; });
  Click(w, 4441);
  EXPECT_EQ(notes, 1);
  EXPECT_EQ(recalls, 0);  // Cancel opens neither dialog

  modals.on(136, [&](HWND note) {
    ++notes;
    CheckDlgButton(note, 1028, BST_CHECKED);
    katesting::PressButton(note, 3);  // No
  });
  std::vector<std::string> shownNames;
  modals.on(350, [&](HWND dialog) {
    ++recalls;
    katesting::SetItemText(dialog, 1202, "9");  // out of range: the number stays
    katesting::StepUpDown(dialog, 1108, -1);    // up: memory 2
    shownNames.push_back(katesting::ItemText(dialog, 1183));
    katesting::PressButton(dialog, 1107);
  });
  Click(w, 4441);
  Click(w, 4441);  // the note is not shown again
  EXPECT_EQ(notes, 2);
  EXPECT_EQ(recalls, 2);
  EXPECT_TRUE(dev().NoLoadSaveWarn());
  EXPECT_EQ(shownNames, (std::vector<std::string>{"Memory 2", "Memory 3"}));  // the last number is kept
  ASSERT_TRUE(rig.Settle());
  const std::vector<int> commands = rig.Commands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), kMemoryRecall), 2);

  modals.on(351, [&](HWND dialog) {
    ++stores;
    katesting::SetItemText(dialog, 1202, "5");
    katesting::SetItemText(dialog, 1183, "Late show");
    katesting::PressButton(dialog, 1270);
  });
  Click(w, 4442);
  EXPECT_EQ(stores, 1);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Memory(5).name.substr(0, 9), "Late show");
  char name[64];
  WORD modified = 1;
  dev().GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Late show");
}

}  // namespace
