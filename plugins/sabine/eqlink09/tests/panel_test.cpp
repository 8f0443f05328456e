// The Sabine EQ panel in the plug-in's EQ window and in a bar made from the
// host's template, headless, against the simulated unit: what it shows for
// the selected band, FBX filter or edge, and what its edits, lists, spins
// and buttons change on the unit.
#include <gtest/gtest.h>

#include <control_state.h>
#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include "sabine_dialog_ids.h"
#include "sabine_rig.h"

namespace {

using namespace sabine;
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

class SabinePanel : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    SabineChannel& a = rig.unit.Setup().channel[0];
    a.fbx[0] = {500, 25, 70, 'P', 0};
    a.fbx[1] = {800, 25, 70, 'D', 0};
    a.fbx[2] = {900, 25, 70, 'F', 0};
    a.fbxWidth = 12;
    a.maxFbxDepth = 30;
    a.lowCutFreq = 80;
    a.lowCutSlope = 1;
    EXPECT_TRUE(rig.OpenAndRead());
    EXPECT_EQ(dev().CreatePanel(nullptr), S_OK);
    EXPECT_EQ(dev().ShowPanel(1), S_OK);
    window = dev().EqWindow().m_hWnd;
    rig.unit.ClearReceived();
  }
  void TearDown() override { dev().ShowPanel(0); }
  // Frequency, bandwidth, gain ("-" when disabled), the type list (count:selection, "-" when disabled) and the name.
  std::string Shown() const {
    auto box = [this](int id) {
      HWND c = GetDlgItem(window, id);
      return plugin::ControlText(c) + (IsWindowEnabled(c) ? "" : "-");
    };
    HWND type = GetDlgItem(window, IDC_SABINE_TYPE);
    const LRESULT count = SendMessageA(type, CB_GETCOUNT, 0, 0);
    const LRESULT selected = SendMessageA(type, CB_GETCURSEL, 0, 0);
    char first[32] = "";
    if (count > 0) SendMessageA(type, CB_GETLBTEXT, static_cast<WPARAM>(selected < 0 ? 0 : selected), reinterpret_cast<LPARAM>(first));
    return box(IDC_SABINE_FREQ) + "|" + box(IDC_SABINE_BANDWIDTH) + "|" + box(IDC_SABINE_PANEL_GAIN) + "|" +
           std::to_string(count) + ":" + first + (IsWindowEnabled(type) ? "" : "-") + "|" +
           katesting::ItemText(window, IDC_SABINE_FILTER_NAME);
  }
  void Select(int handle) {
    dev().SelectFilter(handle);
  }
  // Typing into an edit and leaving it, as the user does.
  void TypeAndLeave(int id, const std::string& text) {
    katesting::SetItemText(window, id, text);  // takes the focus first
    SetFocus(GetDlgItem(window, IDC_SABINE_NEW));
  }
  CMyeq& dev() { return *rig.device; }
  SabineRig rig;
  HWND window = nullptr;
};

TEST_F(SabinePanel, ShowsTheSelectionAsItsKindAllows) {
  EXPECT_EQ(katesting::ItemText(window, IDC_SABINE_CHANNEL_NAME), "Channel A");
  EXPECT_EQ(katesting::ItemText(window, IDC_SABINE_LEVEL), "Unity");
  EXPECT_EQ(IsDlgButtonChecked(window, IDC_SABINE_EQ_MODE), BST_CHECKED);
  Select(17);
  EXPECT_EQ(Shown(), "1000-|0.500-|0.00|2:\xB1" "12 dB Range|EQ 18 (9 free)");
  Select(kLowCut);
  EXPECT_EQ(Shown(), "80| -| -|2:24 dB/oct|Low Cut");

  dev().SetEqMode(1);
  Select(-1);
  EXPECT_EQ(Shown(), " -| -| -|0:-|No Filter Selected");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, IDC_SABINE_FLAT)));
  Select(1);
  EXPECT_EQ(Shown(), "800|0.120-|-14.00|3:FBX Dynamic|EQ 2 (9 free)");
  Select(0);
  EXPECT_EQ(Shown(), "500|0.250|-14.00|3:Parametric|EQ 1 (9 free)");
}

TEST_F(SabinePanel, EditsListsAndButtonsChangeTheUnit) {
  dev().SetEqMode(1);
  Select(0);
  TypeAndLeave(IDC_SABINE_PANEL_GAIN, "n");  // the deepest cut of a parametric filter
  EXPECT_EQ(dev().Current().fbx[0].depth, 0);
  Select(2);
  TypeAndLeave(IDC_SABINE_PANEL_GAIN, "nothing");  // a fixed filter stops at the maximum depth
  EXPECT_EQ(dev().Current().fbx[2].depth, 34);
  TypeAndLeave(IDC_SABINE_FREQ, "off");
  EXPECT_EQ(dev().Current().fbx[2].frequency, 0);

  dev().EditImage().channel[0].fixedLocked = 1;
  Select(1);
  ASSERT_TRUE(katesting::ChooseComboItem(window, IDC_SABINE_TYPE, "FBX Fixed"));
  EXPECT_EQ(dev().Current().fbx[1].type, 'L');
  katesting::StepUpDown(window, IDC_SABINE_FREQ_SPIN, -1);
  EXPECT_EQ(dev().Current().fbx[1].frequency, 801);
  katesting::PressButton(window, IDC_SABINE_NEW);
  EXPECT_EQ(dev().Current().fbx[2].frequency, 1000);

  katesting::PressButton(window, IDC_SABINE_EQ_MODE);
  EXPECT_EQ(dev().EqMode(), 0);
  Select(4);
  TypeAndLeave(IDC_SABINE_PANEL_GAIN, "+3");
  ASSERT_TRUE(katesting::ChooseComboItem(window, IDC_SABINE_TYPE, "\xB1" "6 dB Range"));
  EXPECT_EQ(dev().SliderRange(), 1);
  katesting::ClickButton(window, IDC_SABINE_BYPASS_DELAY);
  TypeAndLeave(IDC_SABINE_LEVEL, "-4");
  ASSERT_TRUE(rig.Settle());
  const SabineChannel& unit = rig.unit.Setup().channel[0];
  EXPECT_EQ(unit.fbx[0].depth, 0);
  EXPECT_EQ(unit.fbx[1].type, 'L');
  EXPECT_EQ(unit.fbx[2].frequency, 1000);
  EXPECT_EQ(unit.bands[4], 80);
  EXPECT_EQ(rig.unit.SliderRange(), 1);
  EXPECT_EQ(unit.bypass, kBypassDelay);
  EXPECT_EQ(unit.outputLevel, 56);
  // The slider range is read back: the bands' values now mean half the dB.
  dev().UpdatePanel();  // as the main frame does on the host's status update
  EXPECT_EQ(katesting::ItemText(window, IDC_SABINE_PANEL_GAIN), "1.52");

  katesting::PressButton(window, IDC_SABINE_ALL_FLAT);
  EXPECT_EQ(dev().SelectedFilter(), -1);
  EXPECT_EQ(rig.host.selectedFilter, static_cast<DWORD>(-1));
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Setup().channel[0].bands[4], 64);
}

}  // namespace
