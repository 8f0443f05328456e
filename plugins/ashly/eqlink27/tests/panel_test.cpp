// The EQ window of the eqlink27 device object, run headless from the
// plug-in's resources: what it shows of the selection and the channel, and
// the edits its controls make.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include "ashly_rig.h"
#include "value_tables.h"

namespace {

using namespace ashly;
// Runs during static initialization, before main, so the display setting is in place before the
// first window is created. SetUp checks that it succeeded.
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

// One fixture for both models: the rig given as Rig supplies the device and the simulated unit,
// and this layer adds the window and ways to work its controls. Rig is a dependent base, so its
// members need this-> here.
template <class Rig>
class PanelOf : public Rig {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    this->OpenAndRead();
    ASSERT_EQ(this->device->CreatePanel(nullptr), S_OK);
    ASSERT_EQ(this->device->ShowPanel(1), S_OK);
    window = this->device->EqWindow().m_hWnd;
    // Opening and reading the device exchange messages too. They are cleared last, so that
    // Received() holds what the test itself causes.
    this->unit.ClearReceived();
  }
  std::string Text(int id) { return katesting::ItemText(window, id); }
  bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(window, id)) != 0; }
  bool ReadOnly(int id) { return (GetWindowLongA(GetDlgItem(window, id), GWL_STYLE) & ES_READONLY) != 0; }
  bool Checked(int id) { return IsDlgButtonChecked(window, id) == BST_CHECKED; }
  // The host answers a status report by refreshing the panels.
  void HostRefresh() { this->device->UpdatePanel(); }
  // An edit takes effect when its field loses the focus, so the focus is moved to another button
  // without pressing it. The refresh afterwards makes the window show the value that was accepted,
  // not the text typed.
  void TypeAndLeave(int id, const std::string& text) {
    katesting::SetItemText(window, id, text);
    SetFocus(GetDlgItem(window, 34400));
    HostRefresh();
  }
  void Step(int id, int delta) {
    katesting::StepUpDown(window, id, delta);
    HostRefresh();
  }
  void Press(int id) {
    katesting::PressButton(window, id);
    HostRefresh();
  }
  HWND window = nullptr;
};
using GraphicPanel = PanelOf<AshlyDevice>;
using ParametricPanel = PanelOf<AshlyParametric>;

TEST_F(GraphicPanel, ShowsTheSelectionAndWhatItMayChange) {
  // With nothing selected the frequency field holds a single blank and is disabled, while the
  // channel's own gain stays readable.
  EXPECT_EQ(Text(4400), " ");
  EXPECT_FALSE(Enabled(4400));
  EXPECT_EQ(Text(4409), "No Filter Selected");
  EXPECT_EQ(Text(4412), "Ch 1 (MIDI 1)");
  EXPECT_EQ(Text(4407), "0.0");
  EXPECT_FALSE(Checked(4425));

  device->SelectFilter(15);  // the 1 kHz band
  EXPECT_EQ(Text(4400), "1000.0");
  // A band's frequency is fixed, so it is shown read-only and its stepper is disabled; its gain
  // can still be stepped.
  EXPECT_TRUE(ReadOnly(4400));
  EXPECT_FALSE(Enabled(4401));
  EXPECT_EQ(Text(4402), "0.33");
  EXPECT_EQ(Text(4404), "0.00");
  EXPECT_TRUE(Enabled(4405));
  EXPECT_FALSE(Enabled(4414));  // a band has no switch of its own
  // Handles count from 0 and labels from 1.
  EXPECT_EQ(Text(4409), "Filter 16");

  // Handle 29 follows the 28 bands and the high pass. An edge is the reverse of a band: its
  // frequency can be stepped, its gain is a fixed text.
  device->SelectFilter(29);
  EXPECT_EQ(Text(4409), "Low Pass");
  EXPECT_EQ(Text(4402), "Rolloff");
  EXPECT_EQ(Text(4404), "-24.00");
  EXPECT_TRUE(ReadOnly(4404));
  EXPECT_TRUE(Enabled(4401));
  EXPECT_TRUE(Enabled(4414));
  EXPECT_FALSE(Checked(4414));  // the unit's filters are in
}

TEST_F(GraphicPanel, EditsOfTheWindowReachTheUnit) {
  device->SelectFilter(29);
  // The word is taken as kOff, which is index 0 for an edge.
  TypeAndLeave(4400, "off");
  EXPECT_EQ(unit.Channel(0).graphic[34], 0);
  EXPECT_EQ(Text(4400), "OFF");
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  device->GetEdges(&handles, &count);
  // An edge that is off is left out of the list, so the high pass remains alone.
  EXPECT_EQ(count, 1u);
  Step(4401, 1);  // down from off: the top of the range
  EXPECT_EQ(unit.Channel(0).graphic[34], 124);
  Step(4401, -1);  // up from the top: off
  EXPECT_EQ(unit.Channel(0).graphic[34], 0);
  Press(4414);
  EXPECT_FALSE(unit.Channel(0).Switch(kFiltersIn));

  // Byte 28 is the channel gain, where 4 stands for -INF. A delta of -1 then raises it by one step
  // of two, to 6.
  TypeAndLeave(4407, "-inf");
  EXPECT_EQ(device->Channel().graphic[28], 4);
  EXPECT_EQ(Text(4407), "-INF");
  Step(4406, -1);
  EXPECT_EQ(unit.Channel(0).graphic[28], 6);

  device->SelectFilter(2);
  TypeAndLeave(4404, "-6");
  // -6 dB is (40 - 4) * 0.25 - 15.
  EXPECT_EQ(unit.Channel(0).graphic[2], 40);
  TypeAndLeave(4404, "nothing");  // the lowest gain
  EXPECT_EQ(unit.Channel(0).graphic[2], 4);

  Press(4423);
  EXPECT_TRUE(unit.Channel(0).mute);
  Press(4425);
  EXPECT_FALSE(unit.Channel(0).Switch(kEqIn));
  // The button shows the bypass, so it is checked when the EQ switch is off, and the message
  // carries 0 for off.
  EXPECT_TRUE(Checked(4425));
  EXPECT_EQ(unit.Received().back(), (std::vector<uint8_t>{0xB0, 36, 0}));

  Press(34400);  // All Flat: the whole channel, nothing selected
  EXPECT_EQ(device->Selected(), -1);
  EXPECT_EQ(unit.Channel(0).graphic[2], 64);
  // The host is told of an empty selection as -1 in an unsigned field.
  EXPECT_EQ(host.selectedFilter, 0xFFFFFFFFu);
}

TEST_F(ParametricPanel, ShelfSlopesBellsAndTheirSwitches) {
  device->SelectFilter(13);
  EXPECT_EQ(Text(1039), "Slope");
  EXPECT_EQ(Text(4402), "6dB/oct");
  // The slope has two positions, sent as 127 for 12 dB and 0 for 6 dB. A delta of -1 goes to the
  // steeper one.
  Step(4403, -1);
  EXPECT_EQ(Text(4402), "12dB/oct");
  EXPECT_EQ(unit.Received().back(), (std::vector<uint8_t>{0xB0, 118, 127}));
  Step(4403, 1);
  EXPECT_EQ(Text(4402), "6dB/oct");
  EXPECT_EQ(unit.Received().back(), (std::vector<uint8_t>{0xB0, 118, 0}));
  EXPECT_TRUE(Checked(4414));  // the shelf is out
  // The button is checked while the element is out, so pressing it switches the shelf in and sends
  // 127.
  Press(4414);
  EXPECT_EQ(unit.Received().back(), (std::vector<uint8_t>{0xB0, 115, 127}));
  EXPECT_TRUE(unit.Channel(0).ElementIn(kLowShelf));

  device->SelectFilter(8);
  EXPECT_EQ(Text(1039), "  Oct");
  EXPECT_EQ(Text(4402), "0.50");
  EXPECT_FALSE(ReadOnly(4400));
  TypeAndLeave(4400, "2000");
  TypeAndLeave(4402, "1");
  // 2000 Hz is one octave, 24 steps, above index 136. One octave of bandwidth is entry 21 of the
  // table.
  EXPECT_EQ(unit.Channel(0).FreqIndex(8), 160);
  EXPECT_EQ(unit.Channel(0).BandwidthIndex(8), 21);
  Press(4414);
  EXPECT_EQ(unit.Received().back(), (std::vector<uint8_t>{0xB0, 111, 127}));
  EXPECT_EQ(Text(4409), "Filter 9");
}

TEST_F(GraphicPanel, MaximizingKeepsTheDesignedSize) {
  RECT before{}, after{};
  GetWindowRect(window, &before);
  SendMessageA(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  GetWindowRect(window, &after);
  // The size alone is compared; the window may move.
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
}

}  // namespace
