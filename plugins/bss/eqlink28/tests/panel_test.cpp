// The EQ window of the 280 device object, run headless from the build's
// resources: what it shows of the selected filter or edge, and the edits
// its controls make.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include <cstring>

#include "CEqPanel.h"
#include "jbl_rig.h"
#include "value_tables.h"

namespace {

using namespace jbl;
using Nrpn = kaunits::JblUnit::Nrpn;
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

class JblPanel : public JblDevice {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    OpenAndRead();
    ASSERT_EQ(device->CreatePanel(nullptr), S_OK);
    ASSERT_EQ(device->ShowPanel(1), S_OK);
    window = device->EqWindow()->m_hWnd;
    unit.ClearReceived();
  }
  std::string Text(int id) { return katesting::ItemText(window, id); }
  bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(window, id)) != 0; }
  int Selection(int id) { return static_cast<int>(SendDlgItemMessageA(window, id, CB_GETCURSEL, 0, 0)); }
  // Types into an edit, then moves on, as the user does.
  void TypeAndLeave(int id, const std::string& text) {
    katesting::SetItemText(window, id, text);
    SetFocus(GetDlgItem(window, 34400));
  }
  HWND window = nullptr;
};

TEST_F(JblPanel, ShowsTheSelectionAndEnablesWhatItMayChange) {
  EXPECT_EQ(Text(4400), " ");
  EXPECT_EQ(Text(4409), "No Filter Selected");
  EXPECT_FALSE(Enabled(34401));
  EXPECT_FALSE(Enabled(4400));
  EXPECT_EQ(Text(4412), "Band A Left(Right)");

  device->SelectFilter(1);  // EQ #2 of Left A: a bell at 1 kHz, 0.35 octave
  EXPECT_EQ(Text(4400), "1000");
  EXPECT_EQ(Text(4404), "0.0");
  EXPECT_EQ(Text(4402), "0.35");
  EXPECT_EQ(Text(4409), "EQ #2");
  EXPECT_EQ(Selection(4424), 1);
  EXPECT_EQ(Selection(4425), -1);
  EXPECT_FALSE(Enabled(4425));
  EXPECT_TRUE(Enabled(4402));
  EXPECT_TRUE(Enabled(34401));

  device->SelectFilter(17);  // the high edge: no gain, no bandwidth, slopes 12/18/24
  EXPECT_EQ(Text(4404), "");
  EXPECT_EQ(Text(4402), "");
  EXPECT_EQ(Text(4409), "High Edge");
  EXPECT_EQ(SendDlgItemMessageA(window, 4425, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(katesting::ItemText(window, 4424).empty(), false);
  EXPECT_FALSE(Enabled(4404));

  device->EditCurrent()[kCrossoverFreqLock] = 1;
  device->UpdatePanel();
  EXPECT_FALSE(Enabled(4400));
  EXPECT_EQ(Text(4409), "High Edge (Lock)");
  EXPECT_FALSE(Enabled(34401));
}

// The host names the device as current; the device's own name is not in the list (its record is never
// shown there), so the list shows the current output's name; a device listed by its own name shows that.
TEST_F(JblPanel, ChannelListShowsTheCurrentChannel) {
  auto record = [](BYTE id, BYTE flags, const char* name) {
    MinorDevice m{};
    m.id = id;
    m.flags = flags;
    std::strncpy(m.name, name, sizeof m.name - 1);
    return m;
  };
  host.minorDevices = {record(255, 0, "JBL2801"), record(0, 1, "A L"), record(4, 1, "A R")};
  const ChannelListName outputs[] = {"Rack 1", "A L", "A R"};
  ASSERT_EQ(device->SetChannelList(3, outputs, "JBL2801"), S_OK);
  EXPECT_EQ(Text(4411), "A L");
  device->SelectFilter(1);
  EXPECT_EQ(Text(4411), "A L");
  const ChannelListName named[] = {"Rack 1", "JBL2801", "A L"};
  ASSERT_EQ(device->SetChannelList(3, named, "JBL2801"), S_OK);
  EXPECT_EQ(Text(4411), "JBL2801");
}

TEST_F(JblPanel, TypeSlopeGainAndMuteEditsBecomeTheirParameterWrites) {
  device->SelectFilter(1);
  // Bell to Low Shelf: type, then the bandwidth byte reset to 6 dB/octave, on both sides.
  katesting::ChooseComboItem(window, 4424, "Low Shelf");
  EXPECT_EQ(unit.Nrpns(), (std::vector<Nrpn>{{177, 0, 0}, {433, 0, 0}, {121, 0, 0}, {377, 0, 0}}));
  device->UpdatePanel();  // the host's answer to the status report
  EXPECT_EQ(Selection(4425), 0);
  EXPECT_EQ(device->Current()[SideByte(1, kFilters + 4 + 3)], 0);

  // A slope changes only the own filter; the partner is sent with its own value.
  unit.ClearReceived();
  katesting::ChooseComboItem(window, 4425, "12");
  EXPECT_EQ(unit.Nrpns(), (std::vector<Nrpn>{{121, 1, 0}, {377, 0, 0}}));

  // A gain beginning with n is the lowest gain; an unknown text keeps the gain.
  unit.ClearReceived();
  TypeAndLeave(4404, "  none");
  EXPECT_EQ(unit.Nrpns(), (std::vector<Nrpn>{{129, 0, 0}, {385, 0, 0}}));
  unit.ClearReceived();
  TypeAndLeave(4404, "x");
  EXPECT_EQ(unit.Nrpns(), (std::vector<Nrpn>{{129, 0, 0}, {385, 0, 0}}));  // the same gain sent again
  unit.ClearReceived();
  TypeAndLeave(4400, "500");
  EXPECT_EQ(unit.Nrpns().front().number, 113);
  EXPECT_EQ(Text(4400), "500");

  // Mutes are not linked; Right A is NRPN 500.
  unit.ClearReceived();
  katesting::ClickButton(window, 4431);
  EXPECT_EQ(unit.Nrpns(), (std::vector<Nrpn>{{500, 64, 0}}));
  EXPECT_EQ(IsDlgButtonChecked(window, 4431), BST_CHECKED);

  // Stereo link off: the caption says so and edits stay on the own side.
  katesting::ClickButton(window, 4423);
  EXPECT_FALSE(device->Linked());
  device->UpdatePanel();
  EXPECT_EQ(Text(4412), "Band A Left");

  // All Flat: gains to 0 dB and nothing selected.
  katesting::PressButton(window, 34400);
  EXPECT_EQ(device->Selected(), -1);
  EXPECT_EQ(host.selectedFilter, 0xFFFFFFFFu);
}

TEST_F(JblPanel, SpinsStepTheSelectionAndMaximizeKeepsTheFirstSize) {
  device->SelectFilter(0);
  katesting::StepUpDown(window, 4401, -1);
  EXPECT_EQ(unit.Nrpns(), (std::vector<Nrpn>{{112, 0, 121}, {368, 0, 121}}));

  RECT before{}, after{};
  GetWindowRect(window, &before);
  SendMessageA(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  GetWindowRect(window, &after);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
}

}  // namespace

namespace {

TEST_F(JblDevice, EqWindowReturnsToItsPlaceAndKeepsItWhenItGoes) {
  ASSERT_TRUE(kHeadless);
  OpenAndRead();
  device->MainPlace().rect = "40, 30, 240, 330";
  ASSERT_EQ(device->CreatePanel(nullptr), S_OK);
  HWND window = device->EqWindow()->m_hWnd;
  RECT placed{};
  GetWindowRect(window, &placed);
  EXPECT_EQ(placed.left, 40);
  EXPECT_EQ(placed.bottom, 330);
  SetWindowPos(window, nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  device->EqWindow()->DestroyWindow();
  EXPECT_EQ(device->MainPlace().rect, "50, 60, 250, 360");
}

}  // namespace
