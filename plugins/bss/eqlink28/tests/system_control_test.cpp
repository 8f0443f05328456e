// The System Control window of the 280 device object, run headless from the
// build's resources: what it shows of a side, and the parameter writes its
// edits become, carried to the stereo partner within range while linked.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include "CSystemControlDlg.h"
#include "jbl_rig.h"
#include "value_tables.h"

namespace {

using namespace jbl;
using Nrpn = kaunits::JblUnit::Nrpn;
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

class JblSystemControl : public JblDevice {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    OpenAndRead();
    ASSERT_EQ(device->OpenSystemControl(), S_OK);
    ASSERT_NE(device->SystemControl(), nullptr);
    dialog = device->SystemControl()->m_hWnd;
    unit.ClearReceived();
  }
  void TearDown() override { device->CloseSystemControl(); }
  // Puts the model's values into the fields, as a program read does.
  void Refresh() { device->RefreshSystemControl(); }
  // The unit's program read again (the poll after every write does the same).
  void ReadBack() {
    device->RequestProgram();
    Run(300);
  }
  void Type(int id, const std::string& text) { katesting::SetItemText(dialog, id, text); }
  void Apply() { katesting::PressButton(dialog, 3); }
  void Spin(int id, int delta) { katesting::StepUpDown(dialog, id, delta); }
  HWND dialog = nullptr;
};

TEST_F(JblSystemControl, ShowsTheSideOfTheCurrentOutputAndLeavesApplyOff) {
  EXPECT_EQ(katesting::WindowText(dialog), "eqlink28 System Control");
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1442), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1444), BST_CHECKED);
  EXPECT_EQ(katesting::ItemText(dialog, 1400), "(A) ");
  EXPECT_EQ(katesting::ItemText(dialog, 1404), "0");
  EXPECT_EQ(katesting::ItemText(dialog, 1428), "20");  // the limiter off
  EXPECT_EQ(katesting::ItemText(dialog, 1432), "0");
  EXPECT_EQ(SendDlgItemMessageA(dialog, 1424, CB_GETCURSEL, 0, 0), 1);  // "Norm"
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 3)));
  Type(1432, "1");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 3)));

  // A program read brings the unit's values; locked fields are disabled.
  device->EditCurrent()[SideByte(0, kLimiter + 1)] = 60;  // 2 dBu
  device->EditCurrent()[SideByte(0, kFilters)] = 0;
  device->EditCurrent()[SideByte(0, kCrossover)] = kEdgeOut;
  device->EditCurrent()[kGainLock] = 1;
  Refresh();
  EXPECT_EQ(katesting::ItemText(dialog, 1429), "2");
  EXPECT_EQ(katesting::ItemText(dialog, 1432), "0");
  EXPECT_EQ(katesting::ItemText(dialog, 1408), "Out");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1432)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1404)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 3)));

  katesting::PressButton(dialog, 1443);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1443), BST_CHECKED);
  EXPECT_EQ(katesting::ItemText(dialog, 1429), "20");
  EXPECT_TRUE(unit.Nrpns().empty());
}

TEST_F(JblSystemControl, LinkedDelayStopsThePartnerAt650Ms) {
  kaunits::JblImage& program = unit.Edit();
  program[SideByte(1, kOutputDelay)] = 57600 >> 8;  // Right A at 599.998 ms
  program[SideByte(1, kOutputDelay) + 1] = 57600 & 0xFF;
  ReadBack();
  EXPECT_EQ(katesting::ItemText(dialog, 1404), "0");
  Type(1404, "100");
  Apply();
  // Own 50.002 ms (word 5000), partner 650 ms (100 us counts: 6500 | 0x2000).
  EXPECT_EQ(unit.Nrpns(), (std::vector<Nrpn>{{26, 39, 8}, {282, 114, 100}}));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 3)));
  ReadBack();
  EXPECT_EQ(katesting::ItemText(dialog, 1404), "49.999");  // in the unit's own delay steps

  // Unlinked only the own side is written.
  katesting::PressButton(dialog, 1444);
  EXPECT_FALSE(device->Linked());
  unit.ClearReceived();
  Type(1405, "50");
  Apply();
  EXPECT_EQ(unit.Nrpns(), (std::vector<Nrpn>{{27, 39, 8}}));
}

TEST_F(JblSystemControl, PhaseTakesEqTwoAfterAskingAndGivesItBackAtZero) {
  host.showResult = IDNO;
  Type(1453, "90");
  Apply();
  EXPECT_TRUE(unit.Nrpns().empty());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0],
            "Warning: Changing Band A phase to a value other than 0 will remove EQ filter A2.  Do you wish to continue?");

  host.showResult = IDYES;
  Type(1453, "90");
  Apply();
  EXPECT_EQ(unit.Nrpns(), (std::vector<Nrpn>{{30, 18, 0}, {286, 18, 0}, {52, 64, 0}, {308, 64, 0}}));
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  device->GetFilters(&handles, &count);
  EXPECT_EQ(std::vector<EqFilterHandle>(handles, handles + count), (std::vector<EqFilterHandle>{0}));

  ReadBack();
  unit.ClearReceived();
  Type(1453, "0");
  Apply();
  EXPECT_EQ(host.messages.size(), 2u);  // no question on the way back
  EXPECT_EQ(unit.Nrpns(), (std::vector<Nrpn>{{129, 30, 0}, {385, 30, 0}, {30, 0, 0}, {286, 0, 0}, {52, 0, 0},
                                             {308, 0, 0}}));
  device->GetFilters(&handles, &count);
  EXPECT_EQ(count, 2u);
}

TEST_F(JblSystemControl, EditsBecomeTheirParameterWrites) {
  struct Case {
    const char* what;
    int side;  // 0 Left, 1 Right
    int id;
    const char* text;
    std::vector<Nrpn> expected;
  };
  // The program: edges at 40 and 180, gains 0 dB, limiters off, polarity normal.
  unit.Edit()[SideByte(0, kLimiter + 2)] = 100;
  unit.Edit()[SideByte(1, kLimiter + 2)] = 120;
  ReadBack();
  const Case cases[] = {
      {"gain of Right B, partner Left B", 1, 1433, "3", {{329, 0, 90}, {73, 0, 90}}},
      {"limit 17 dBu is off; the partner stops at off", 0, 1430, "17", {{78, 0, 111}, {334, 1, 3}}},
      {"LO Freq typed out", 1, 1408, "OUT", {{403, 0, 0}, {147, 0, 0}}},
      {"HI Freq by number", 0, 1412, "20000", {{148, 1, 72}, {404, 1, 72}}},
      {"main delay, own side only", 0, 1441, "1", {{25, 0, 100}}},
  };
  for (const Case& c : cases) {
    katesting::PressButton(dialog, c.side ? 1443 : 1442);
    unit.ClearReceived();
    Type(c.id, c.text);
    Apply();
    EXPECT_EQ(unit.Nrpns(), c.expected) << c.what;
    ReadBack();
  }
  katesting::PressButton(dialog, 1442);
  EXPECT_EQ(katesting::ItemText(dialog, 1430), "12.2");  // own stopped where the partner reached off (111 x 0.2 - 10)
  katesting::PressButton(dialog, 1443);
  EXPECT_EQ(katesting::ItemText(dialog, 1430), "20");

  // A click of a row's check box or a combo choice applies at once; mutes are not linked.
  katesting::PressButton(dialog, 1442);
  unit.ClearReceived();
  katesting::ClickButton(dialog, 1438);
  EXPECT_EQ(unit.Nrpns(), (std::vector<Nrpn>{{246, 64, 0}}));
  unit.ClearReceived();
  katesting::ChooseComboItem(dialog, 1425, "Inv");
  EXPECT_EQ(unit.Nrpns(), (std::vector<Nrpn>{{34, 0, 0}, {290, 0, 0}}));
  unit.ClearReceived();
  katesting::ChooseComboItem(dialog, 1416, "24");
  EXPECT_EQ(unit.Nrpns(), (std::vector<Nrpn>{{88, 2, 0}, {344, 2, 0}}));
}

TEST_F(JblSystemControl, SpinsReachOutAndRangeErrorsSendNothing) {
  unit.Edit()[SideByte(0, kCrossover)] = 1;
  unit.Edit()[SideByte(1, kCrossover)] = 1;
  ReadBack();
  Spin(1445, 1);  // down to Out
  EXPECT_EQ(unit.Nrpns(), (std::vector<Nrpn>{{147, 0, 0}, {403, 0, 0}}));
  EXPECT_EQ(katesting::ItemText(dialog, 1408), "Out");
  unit.ClearReceived();
  Spin(1445, 1);  // no further
  EXPECT_TRUE(unit.Nrpns().empty());

  katesting::MessageBoxes boxes;
  Type(1432, "20");
  Apply();
  EXPECT_EQ(boxes.count(), 1);
  EXPECT_TRUE(unit.Nrpns().empty());
}

// An edge frequency whose text is no number stays where it is: Apply sends nothing and the field shows it again.
TEST_F(JblSystemControl, AnEdgeFrequencyThatIsNoNumberSendsNothing) {
  for (int id : {1408, 1412}) {
    const std::string shown = katesting::ItemText(dialog, id);
    for (const char* slip : {"abc", "", "-"}) {
      unit.ClearReceived();
      Type(id, slip);
      Apply();
      EXPECT_TRUE(unit.Nrpns().empty()) << id << " \"" << slip << "\"";
      EXPECT_EQ(katesting::ItemText(dialog, id), shown) << id << " \"" << slip << "\"";
    }
  }
}

TEST_F(JblSystemControl, ConfigOpensTheConfigurationWithItsSystemControlButtonAndCloseForgetsTheWindow) {
  katesting::PressButton(dialog, 1092);
  EXPECT_EQ(host.configureRequests, 1);
  EXPECT_TRUE(device->ConfigureFromPanel());
  EXPECT_EQ(device->IsSystemControlOpen(), S_OK);
  katesting::PressButton(dialog, IDCANCEL);
  EXPECT_EQ(device->IsSystemControlOpen(), -1);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_FALSE(device->ControlPlace().rect.empty());
}

}  // namespace
