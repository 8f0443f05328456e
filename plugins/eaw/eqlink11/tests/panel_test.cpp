// The EAW EQ panel in the plug-in's EQ window, headless, against the
// simulated processor: what it shows for the selected filter and channel,
// and the messages its edits, spins, lists and buttons send.
#include <gtest/gtest.h>

#include <control_state.h>
#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include "eaw_rig.h"

namespace {

using namespace eaw;
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

class Panel : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    EawOutputChannel& out = rig.unit.Program().outputs[0];
    out.bands[0] = {67, 42, 8252, 0, 0};  // a bell at 99.2 Hz, +6 dB
    out.bands[1] = {68, 42, 8192, 3, 0};  // a 12 dB low shelf at 102 Hz
    out.bands[2] = {207, 20, 8100, 0, 0};
    out.hpShape = 2;  // the Linkwitz-Riley shape without a name
  }
  // Opens on channel and shows the EQ window.
  HWND Open(DWORD channel) {
    EXPECT_TRUE(rig.OpenAndRead("MIDI, ID 1", channel));
    EXPECT_EQ(rig.device->CreatePanel(nullptr), S_OK);
    EXPECT_EQ(rig.device->ShowPanel(1), S_OK);
    rig.unit.ClearReceived();
    return rig.device->EqWindow().m_hWnd;
  }
  // Frequency, bandwidth and gain ("-" when disabled), the type list (count:selection), the filter's name.
  static std::string Shown(HWND w) {
    auto box = [w](int id) {
      HWND c = GetDlgItem(w, id);
      return plugin::ControlText(c) + (IsWindowEnabled(c) ? "" : "-");
    };
    HWND type = GetDlgItem(w, 4412);
    return box(4408) + "|" + box(4402) + "|" + box(4406) + "|" +
           std::to_string(SendMessageA(type, CB_GETCOUNT, 0, 0)) + ":" +
           std::to_string(SendMessageA(type, CB_GETCURSEL, 0, 0)) + (IsWindowEnabled(type) ? "" : "-") + "|" +
           katesting::ItemText(w, 4414);
  }
  static void TypeAndLeave(HWND w, int id, const std::string& text) {
    katesting::SetItemText(w, id, text);  // takes the focus first
    SetFocus(GetDlgItem(w, 4412));
  }
  EawRig rig;
};

TEST_F(Panel, ShowsTheSelectedFilterOrEdgeAsItsTypeAllows) {
  HWND w = Open(2);  // Output 1
  EXPECT_EQ(katesting::ItemText(w, 4415), "Channel 1");
  EXPECT_EQ(Shown(w), " -| -| -|0:-1-|No Filter Selected");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(w, 4409)));
  rig.device->SelectFilter(0);
  EXPECT_EQ(Shown(w), "99.2|0.50|6.0|5:0|EQ 1");
  rig.device->SelectFilter(1);  // a shelf has no bandwidth
  EXPECT_EQ(Shown(w), "102| -|0.0|5:3|EQ 2");
  rig.device->SelectFilter(2);
  EXPECT_EQ(Shown(w), "5657|0.168|-9.2|5:0|EQ 3");
  rig.device->SelectFilter(6);  // shape 2 has no entry of its own
  EXPECT_EQ(Shown(w), "19.7| -| -|7:2|High Pass");
  EXPECT_EQ(katesting::ItemText(w, 4404), "0.0");
  rig.device->SetMinorDevice(1);
  rig.Settle();
  rig.device->UpdatePanel();  // as the main frame does on the host's status update
  EXPECT_EQ(katesting::ItemText(w, 4415), "Channel B");
}

TEST_F(Panel, TypedValuesListsSpinsMutesAndFlatSendTheirWrites) {
  HWND w = Open(2);
  rig.device->SelectFilter(0);
  TypeAndLeave(w, 4406, "abc");  // not a number: the gain stays
  EXPECT_EQ(rig.device->Model().outputs[0].bands[0].gain, 8252);
  TypeAndLeave(w, 4406, "none");  // the lowest gain of a bell
  EXPECT_EQ(rig.device->Model().outputs[0].bands[0].gain, 7892);
  TypeAndLeave(w, 4408, "5000");
  EXPECT_EQ(rig.device->Model().outputs[0].bands[0].freq, FreqToIndex(5000.0, 0, 0));
  // A bell at 5000 Hz becomes a low shelf: the frequency moves to 2000 Hz.
  katesting::ChooseComboItem(w, 4412, "6 dB Lo Shelf");
  EXPECT_EQ(rig.device->Model().outputs[0].bands[0].type, 1);
  EXPECT_EQ(rig.device->Model().outputs[0].bands[0].freq, 171);
  katesting::StepUpDown(w, 4405, -1);  // the channel gain one step up
  EXPECT_EQ(rig.device->Model().outputs[0].gain, 8193);
  katesting::PressButton(w, 4425);  // Output 5 muted
  EXPECT_EQ(rig.device->Model().outputs[4].mute, 1u);
  katesting::PressButton(w, 4413);  // Output 1's EQ bypassed
  EXPECT_EQ(rig.device->Model().outputs[0].eqActive, 0u);
  rig.device->SelectFilter(7);
  katesting::ChooseComboItem(w, 4412, "24 dB Linkwitz");
  EXPECT_EQ(rig.device->Model().outputs[0].lpShape, 7);
  ASSERT_TRUE(rig.Settle());
  const auto& received = rig.unit.Received();
  std::vector<int> types;
  int muteAddress = -1;
  for (const auto& m : received) {
    types.push_back(m[6]);
    if (m[6] == 0x0C) muteAddress = m[7];
  }
  EXPECT_EQ(muteAddress, 67);
  EXPECT_NE(std::find(types.begin(), types.end(), 0x07), types.end());
  EXPECT_NE(std::find(types.begin(), types.end(), 0x08), types.end());
  EXPECT_EQ(rig.unit.Program().outputs[0].bands[0].freq, 171);
  EXPECT_EQ(rig.unit.Program().outputs[4].mute, 1u);
  EXPECT_EQ(rig.unit.Program().outputs[0].eqActive, 0u);

  // All Flat clears every gain and the selection.
  rig.device->SelectFilter(2);
  katesting::PressButton(w, 34400);
  EXPECT_EQ(katesting::ItemText(w, 4414), "No Filter Selected");
  EXPECT_EQ(rig.host.selectedFilter, 0xFFFFFFFFu);
  EXPECT_EQ(rig.device->Model().outputs[0].bands[2].gain, kZeroGain);
}

TEST_F(Panel, AFieldBeingTypedIsLeftAloneByRefreshes) {
  HWND w = Open(2);
  rig.device->SelectFilter(0);
  katesting::SetItemText(w, 4406, "3");  // typing, the field keeps the focus
  rig.device->UpdatePanel();
  EXPECT_EQ(katesting::ItemText(w, 4406), "3");
  SetFocus(GetDlgItem(w, 4412));
  rig.device->UpdatePanel();
  EXPECT_EQ(katesting::ItemText(w, 4406), "3.0");
}

}  // namespace
