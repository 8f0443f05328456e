// The RAMSA EQ panel in the plug-in's EQ window, headless, against the
// simulated unit: what it shows for the selected filter and channel, and
// what its edits, spins, lists and buttons change on the unit.
#include <gtest/gtest.h>

#include <control_state.h>
#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include "ramsa_rig.h"

namespace {

using namespace ramsa;
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

class RamsaPanel : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(kHeadless); }
  // Opens on channel with the unit in configuration and shows the EQ window.
  HWND Open(DWORD channel, int configuration) {
    rig.unit.Program()[kConfiguration] = static_cast<uint8_t>(configuration);
    EXPECT_TRUE(rig.OpenAndRead("COM 3, SPEED 38400, ID 1", channel));
    EXPECT_EQ(dev().CreatePanel(nullptr), S_OK);
    EXPECT_EQ(dev().ShowPanel(1), S_OK);
    rig.unit.ClearReceived();
    return dev().EqWindow().m_hWnd;
  }
  // Frequency, bandwidth, gain ("ro" when read-only, "-" when disabled, "/" when the spinner is off),
  // the type list (count:selection, "-" when disabled) and the filter's name.
  static std::string Shown(HWND w) {
    auto box = [w](int id) {
      HWND c = GetDlgItem(w, id);
      std::string s = plugin::ControlText(c);
      if (!IsWindowEnabled(c)) s += "-";
      else if (GetWindowLongA(c, GWL_STYLE) & ES_READONLY) s += "ro";
      if (IsWindowEnabled(c) && !IsWindowEnabled(GetDlgItem(w, id + 1))) s += "/";
      return s;
    };
    HWND type = GetDlgItem(w, 4417);
    const LRESULT count = SendMessageA(type, CB_GETCOUNT, 0, 0);
    const LRESULT selected = SendMessageA(type, CB_GETCURSEL, 0, 0);
    return box(4421) + "|" + box(4423) + "|" + box(4425) + "|" + std::to_string(count) + ":" +
           std::to_string(selected) + (IsWindowEnabled(type) ? "" : "-") + "|" + katesting::ItemText(w, 4431);
  }
  // Typing into an edit and leaving it, as the user does.
  static void TypeAndLeave(HWND w, int id, const std::string& text) {
    katesting::SetItemText(w, id, text);  // takes the focus first
    SetFocus(GetDlgItem(w, 4436));
  }
  CMyeq& dev() { return *rig.device; }
  RamsaRig rig;
};

TEST_F(RamsaPanel, ShowsWhatTheSelectedFilterOffers) {
  HWND w = Open(0, 0);  // Input A, graphic
  EXPECT_EQ(katesting::ItemText(w, 4443), "Input A");
  EXPECT_EQ(Shown(w), " -| -| -|0:-1-|No Filter Selected");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(w, 4433)));  // no Flat without a filter
  dev().SelectFilter(17);  // a graphic band: fixed frequency, no type
  EXPECT_EQ(Shown(w), "2000ro/|0.29|0.0|0:-1-|GEQ 18");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(w, 4433)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(w, 4435)));
  dev().SelectFilter(kHighPassHandle);  // the input's high-pass edge: frequency only
  EXPECT_EQ(Shown(w), "OFF| -| -|0:-1-|High Pass");

  dev().SetMinorDevice(3);  // Output 2 in configuration 0: two bands and the crossover edges
  ASSERT_TRUE(rig.Settle());
  dev().SelectFilter(kLowPassHandle);
  EXPECT_EQ(katesting::ItemText(w, 4443), "Output 2");
  const std::string lowPass = Shown(w);
  EXPECT_EQ(lowPass.substr(lowPass.find('|', lowPass.find('|') + 1)), "| -|24:" +
            std::to_string(rig.unit.Program()[OutputAt(1) + kLowPassShape]) + "|Low Pass");
  dev().SelectFilter(kHighPassHandle);
  EXPECT_EQ(SendDlgItemMessageA(w, 4417, CB_GETCOUNT, 0, 0), 12);
  dev().SelectFilter(1);
  EXPECT_EQ(SendDlgItemMessageA(w, 4417, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(katesting::ItemText(w, 4431), "PEQ 2");
}

TEST_F(RamsaPanel, EndBandsOfTheBandCrossoverOfferTheirCutTypes) {
  HWND w = Open(2, 3);  // Output 1 in configuration 3: four bands
  dev().SelectFilter(0);
  EXPECT_EQ(SendDlgItemMessageA(w, 4417, CB_GETCOUNT, 0, 0), 5);
  ASSERT_TRUE(katesting::ChooseComboItem(w, 4417, "6 dB HPF"));
  EXPECT_EQ(dev().Image()[OutputBandAt(0, 0) + kBandType], 5);
  EXPECT_EQ(SendDlgItemMessageA(w, 4417, CB_GETCURSEL, 0, 0), 3);
  dev().SelectFilter(3);
  ASSERT_TRUE(katesting::ChooseComboItem(w, 4417, "12 dB LPF"));
  EXPECT_EQ(dev().Image()[OutputBandAt(0, 3) + kBandType], 4);
  dev().SelectFilter(1);
  EXPECT_EQ(SendDlgItemMessageA(w, 4417, CB_GETCOUNT, 0, 0), 3);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Program()[OutputBandAt(0, 0) + kBandType], 5);
  EXPECT_EQ(rig.unit.Program()[OutputBandAt(0, 3) + kBandType], 4);
}

TEST_F(RamsaPanel, TypedValuesCountWhenTheEditIsLeft) {
  HWND w = Open(2, 0);  // Output 1 in configuration 0
  rig.unit.Program()[OutputAt(0) + kLowPass] = 100;
  dev().SelectFilter(kLowPassHandle);
  TypeAndLeave(w, 4421, "off");
  EXPECT_EQ(dev().Image()[OutputAt(0) + kLowPass], kHighOff);
  dev().UpdatePanel();  // as the main frame does on the host's status update
  EXPECT_EQ(katesting::ItemText(w, 4421), "OFF");

  dev().SelectFilter(0);
  TypeAndLeave(w, 4425, "-6");
  EXPECT_EQ(dev().Image()[OutputBandAt(0, 0) + kBandGain], 18);  // (-6 + 15) * 2
  TypeAndLeave(w, 4425, "  ");  // nothing typed keeps the gain
  EXPECT_EQ(dev().Image()[OutputBandAt(0, 0) + kBandGain], 18);
  TypeAndLeave(w, 4444, "-20");
  dev().UpdatePanel();
  EXPECT_EQ(katesting::ItemText(w, 4444), "-20.0");
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Program()[OutputAt(0) + kLowPass], kHighOff);
  EXPECT_EQ(rig.unit.Program()[OutputBandAt(0, 0) + kBandGain], 18);
  EXPECT_EQ(rig.unit.Program()[OutputAt(0) + kOutputLevel], dev().Image()[OutputAt(0) + kOutputLevel]);
  EXPECT_STREQ(dev().ChannelAt(2).ParamText(Param::kLevel).c_str(), "-20.0");

  // Enter takes the value being typed and keeps the window; while typing, a refresh leaves the edit alone.
  katesting::SetItemText(w, 4425, "3");
  dev().UpdatePanel();
  EXPECT_EQ(katesting::ItemText(w, 4425), "3");
  MSG enter{GetDlgItem(w, 4425), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  EXPECT_EQ(dev().PreTranslateMessage(&enter), S_OK);
  EXPECT_EQ(dev().Image()[OutputBandAt(0, 0) + kBandGain], 36);
  EXPECT_TRUE(IsWindowVisible(w));
  MSG escape{GetDlgItem(w, 4425), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
  EXPECT_EQ(dev().PreTranslateMessage(&escape), S_OK);
  EXPECT_TRUE(IsWindowVisible(w));
}

TEST_F(RamsaPanel, ButtonsAndSpinnersChangeTheUnit) {
  HWND w = Open(2, 0);
  dev().SelectFilter(0);
  const int gain = dev().Image()[OutputBandAt(0, 0) + kBandGain];
  katesting::StepUpDown(w, 4426, -1);  // up one gain step
  EXPECT_EQ(dev().Image()[OutputBandAt(0, 0) + kBandGain], gain + 1);
  katesting::PressButton(w, 4433);  // Flat
  EXPECT_EQ(dev().Image()[OutputBandAt(0, 0) + kBandGain], 30);
  const int level = dev().Image()[OutputAt(0) + kOutputLevel];
  katesting::StepUpDown(w, 4445, 1);  // level down one step
  EXPECT_EQ(dev().Image()[OutputAt(0) + kOutputLevel], level - 1);
  katesting::PressButton(w, 4435);  // EQ On toggles
  const int eqOn = dev().Image()[OutputAt(0) + kOutputEqOn];
  EXPECT_EQ(IsDlgButtonChecked(w, 4435) == BST_CHECKED, eqOn != 0);
  katesting::PressButton(w, 4453);  // mute Output 3
  EXPECT_EQ(dev().Image()[kMute + 2], 1);
  EXPECT_EQ(IsDlgButtonChecked(w, 4453), BST_CHECKED);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Program()[kMute + 2], 1);
  EXPECT_EQ(rig.unit.Program()[OutputAt(0) + kOutputEqOn], eqOn);
  EXPECT_EQ(rig.unit.Program()[OutputAt(0) + kOutputLevel], level - 1);

  // All Flat clears the selection here and in the host.
  katesting::PressButton(w, 4434);
  EXPECT_EQ(katesting::ItemText(w, 4431), "No Filter Selected");
  EXPECT_EQ(rig.host.selectedFilter, 0xFFFFFFFFu);
  // Config asks the host to run the configuration dialog, which then offers System Control.
  katesting::PressButton(w, 4455);
  EXPECT_EQ(rig.host.configureRequests, 1);
  EXPECT_TRUE(dev().ConfigFromPanel());
  katesting::PressButton(w, 4456);
  EXPECT_EQ(dev().IsSystemControlOpen(), S_OK);
  EXPECT_EQ(rig.host.busy, 0);
}

}  // namespace
