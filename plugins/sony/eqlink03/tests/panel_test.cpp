// The Sony EQ panel in the plug-in's EQ window, headless, against the
// simulated unit: what it shows for the selected filter and channel, and
// the frames its edits, spins, lists and buttons send.
#include <gtest/gtest.h>

#include <control_state.h>
#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include <algorithm>

#include "sony_rig.h"
#include "sony_scales.h"

namespace {

using namespace sony;
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

class Panel : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    SonyImage& s = rig.unit.Setup();
    uint8_t* f = s.bytes + OutputFilterAt(2, 0);  // Output C: a peaking filter at 4 kHz
    f[0] = 1, f[1] = 93, f[2] = 30, f[3] = 40;
    f = s.bytes + OutputFilterAt(2, 1);  // and a bandpass
    f[0] = 2, f[1] = 45, f[2] = 24, f[3] = 20;
    s[OutputAt(2) + kHighCutFreq] = 100;
    s[OutputAt(2) + kHighCutShape] = 7;
    s[OutputAt(2) + kLowCutFreq] = 2;
  }
  // Opens on channel and shows the EQ window.
  HWND Open(DWORD channel) {
    EXPECT_TRUE(rig.OpenAndRead("COM 3, ID 1", channel));
    EXPECT_EQ(dev().CreatePanel(nullptr), S_OK);
    EXPECT_EQ(dev().ShowPanel(1), S_OK);
    rig.unit.ClearReceived();
    return dev().EqWindow().m_hWnd;
  }
  // What the panel shows: frequency, bandwidth, gain (with "ro" when read-only, "-" when disabled), type, name.
  static std::string Shown(HWND w) {
    auto box = [w](int id) {
      HWND c = GetDlgItem(w, id);
      std::string s = plugin::ControlText(c);
      if (!IsWindowEnabled(c)) s += "-";
      else if (GetWindowLongA(c, GWL_STYLE) & ES_READONLY) s += "ro";
      return s;
    };
    HWND type = GetDlgItem(w, 4410);
    const LRESULT count = SendMessageA(type, CB_GETCOUNT, 0, 0);
    const LRESULT selected = SendMessageA(type, CB_GETCURSEL, 0, 0);
    return box(4404) + "|" + box(4406) + "|" + box(4408) + "|" + std::to_string(count) + ":" +
           std::to_string(selected) + (IsWindowEnabled(type) ? "" : "-") + "|" + katesting::ItemText(w, 4411);
  }
  // Typing into an edit and leaving it, as the user does.
  static void TypeAndLeave(HWND w, int id, const std::string& text) {
    katesting::SetItemText(w, id, text);  // takes the focus first
    SetFocus(GetDlgItem(w, 4402));
  }
  CMyeq& dev() { return *rig.device; }
  SonyRig rig;
};

TEST_F(Panel, ShowsTheSelectedFilterOrEdgeAsItsTypeAllows) {
  HWND w = Open(4);  // Output C
  EXPECT_EQ(katesting::ItemText(w, 4413), "Output C");
  EXPECT_EQ(Shown(w), " -| -| -|0:-1-|No Filter Selected");
  dev().SelectFilter(CMyeq::kHighCut);
  EXPECT_EQ(Shown(w), "5950| -| -|12:7|High Cut");
  dev().SelectFilter(0);
  EXPECT_EQ(Shown(w), "4000|0.33|3.00|6:1|Parametric EQ 1");
  dev().SelectFilter(1);  // bandpass: gain fixed, bandwidth editable
  EXPECT_EQ(Shown(w), "250|1.03|0.00ro|6:2|Parametric EQ 2");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(w, 4409)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(w, 4402)));  // GEQ/PEQ only on inputs
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(w, 4424)));
}

TEST_F(Panel, GraphicBandsHaveFixedFrequenciesAndTheLowestFrequenciesOneDecimal) {
  HWND w = Open(0);  // Input 1, graphic by default
  EXPECT_EQ(katesting::ItemText(w, 4413), "Input 1");
  dev().SelectFilter(17);
  EXPECT_EQ(Shown(w), "1000ro|0.33ro|0.00|0:-1-|Grapic EQ 18");
  dev().SelectFilter(5);
  EXPECT_EQ(katesting::ItemText(w, 4404), "63.0");
  dev().SelectFilter(7);
  EXPECT_EQ(katesting::ItemText(w, 4404), "100");
  // A frequency typed for a graphic band is ignored; a gain goes out, "n..." as the lowest step.
  TypeAndLeave(w, 4404, "2000");
  TypeAndLeave(w, 4408, "-6");
  TypeAndLeave(w, 4408, "none");
  rig.Settle();
  std::vector<std::string> writes;
  for (const std::string& f : rig.Frames())
    if (f[3] == '$') writes.push_back(f);
  EXPECT_EQ(writes, (std::vector<std::string>{"(01$012107012", "(01$012107000"}));
  // Bypass follows the active EQ: geqOn in GEQ mode, peqOn in PEQ mode.
  katesting::PressButton(w, 4424);
  EXPECT_EQ(dev().Image()[kGeqOn], 0);
  katesting::PressButton(w, 4403);
  EXPECT_EQ(dev().Image()[kEqMode], 1);
  katesting::PressButton(w, 4424);
  EXPECT_EQ(dev().Image()[kPeqOn], 0);
  EXPECT_EQ(dev().Image()[kGeqOn], 0);
}

TEST_F(Panel, ListsSpinsMutesAndFlatSendTheirWrites) {
  HWND w = Open(4);
  dev().SelectFilter(CMyeq::kLowCut);
  katesting::ChooseComboItem(w, 4410, "-24dB L-R");
  EXPECT_EQ(dev().Image()[OutputAt(2) + kLowCutShape], 11);
  katesting::StepUpDown(w, 4405, 1);  // the low cut steps down to Off
  EXPECT_EQ(dev().Image()[OutputAt(2) + kLowCutFreq], 1);
  katesting::StepUpDown(w, 4405, 1);
  EXPECT_EQ(dev().Image()[OutputAt(2) + kLowCutFreq], 0);
  dev().SelectFilter(0);
  katesting::ChooseComboItem(w, 4410, "Notch");  // the gain becomes 0 dB
  EXPECT_EQ(dev().Image()[OutputFilterAt(2, 0) + kFilterGain], kGainZero);
  // Each click of a mute toggles the model whatever the box shows; the second write, still waiting, goes out once.
  katesting::PressButton(w, 4417);
  katesting::PressButton(w, 4417);
  EXPECT_EQ(dev().Image()[OutputAt(1) + kOutputOn], 1);
  katesting::StepUpDown(w, 4415, -1);  // channel gain up one step
  rig.Settle();
  std::vector<std::string> writes;
  for (const std::string& f : rig.Frames())
    if (f[3] == '$') writes.push_back(f);
  EXPECT_EQ(writes, (std::vector<std::string>{"(01$0412011", "(01$0422000", "(01$045200005093024040", "(01$0531001",
                                              "(01$0492182"}));
  // All Flat clears every gain and the selection.
  dev().SelectFilter(1);
  katesting::PressButton(w, 34400);
  EXPECT_EQ(Shown(w).substr(Shown(w).rfind('|') + 1), "No Filter Selected");
  EXPECT_EQ(rig.host.selectedFilter, 0xFFFFFFFFu);
}

}  // namespace
