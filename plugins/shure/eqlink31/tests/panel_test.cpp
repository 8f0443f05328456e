// The DFR11EQ's EQ panel in the plug-in's EQ window, headless, against the
// simulated unit, and the dialogs it opens: what it shows for the selected
// filter, what its edits and switches send, configuration, options and About.
#include <gtest/gtest.h>

#include <dfr_coefficients.h>
#include <katesting/dialog_driver.h>

#include "dfr_rig.h"

namespace {

using namespace dfr;
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

class Panel : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(kHeadless); }
  HWND Open(int model) {
    rig = std::make_unique<DfrRig>(model);
    EXPECT_TRUE(rig->OpenAndRead());
    EXPECT_EQ(dev().CreatePanel(nullptr), S_OK);
    EXPECT_EQ(dev().ShowPanel(1), S_OK);
    rig->unit.ClearReceived();
    return dev().EqWindow().m_hWnd;
  }
  // An edit typed and left, as the EQ window reports it.
  static void TypeAndLeave(HWND w, int id, const std::string& text) {
    katesting::SetItemText(w, id, text);
    SendMessageA(w, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(w, id)));
  }
  static void Click(HWND w, int id) {
    SendMessageA(w, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(w, id)));
  }
  static bool Enabled(HWND w, int id) { return IsWindowEnabled(GetDlgItem(w, id)) != FALSE; }
  CMyeq& dev() { return *rig->device; }
  std::unique_ptr<DfrRig> rig;
};

TEST_F(Panel, ShowsTheSelectedFilterAsTheModeAllows) {
  HWND w = Open(2);
  EXPECT_EQ(katesting::ItemText(w, IDC_DFR_FILTER_LABEL), "No Filter Selected");
  EXPECT_EQ(katesting::ItemText(w, IDC_DFR_FREQ), " ");
  EXPECT_FALSE(Enabled(w, IDC_DFR_GAIN));
  EXPECT_FALSE(Enabled(w, IDC_DFR_TYPE));  // a graphic-only unit has no type to choose
  EXPECT_EQ(SendDlgItemMessageA(w, IDC_DFR_TYPE, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_FALSE(Enabled(w, IDC_DFR_SCENE));
  EXPECT_FALSE(Enabled(w, IDC_DFR_FLAT));  // "Flat" only for a selected filter
  dev().SelectFilter(5);
  EXPECT_TRUE(Enabled(w, IDC_DFR_FLAT));
  EXPECT_FALSE(Enabled(w, IDC_DFR_FREQ));
  EXPECT_TRUE(Enabled(w, IDC_DFR_GAIN));
  EXPECT_EQ(katesting::ItemText(w, IDC_DFR_FREQ), "80.00");
  dev().SelectFilter(kLowEdge);
  EXPECT_TRUE(Enabled(w, IDC_DFR_FREQ));
  EXPECT_FALSE(Enabled(w, IDC_DFR_BANDWIDTH));
  EXPECT_FALSE(Enabled(w, IDC_DFR_GAIN));
  EXPECT_EQ(katesting::ItemText(w, IDC_DFR_BANDWIDTH), "Rolloff");
  EXPECT_EQ(katesting::ItemText(w, IDC_DFR_GAIN), "-12.00");
  EXPECT_EQ(katesting::ItemText(w, IDC_DFR_FILTER_LABEL), "Low Roll-Off");
}

TEST_F(Panel, EditsAndSwitchesReachTheUnit) {
  HWND w = Open(7);
  // The unit answers over its line as fast as the machine lets it: each step
  // runs until the unit shows the write (3 s of the clock at most).
  auto runUntil = [&](auto shown) {
    for (int t = 0; t < 3000 && !shown(); t += 100) rig->Run(100);
  };
  EXPECT_TRUE(Enabled(w, IDC_DFR_TYPE));
  TypeAndLeave(w, IDC_DFR_OUTPUT_GAIN, "m");
  runUntil([&] { return (rig->unit.Data(kOutputCode)[6] & 0x02) != 0; });
  EXPECT_EQ(rig->unit.Data(kOutputCode)[6] & 0x02, 0x02);
  EXPECT_EQ(katesting::ItemText(w, IDC_DFR_OUTPUT_GAIN), "Mute");
  TypeAndLeave(w, IDC_DFR_OUTPUT_GAIN, "-3.5");
  runUntil([&] { return (rig->unit.Data(kOutputCode)[6] & 0x02) == 0; });
  EXPECT_DOUBLE_EQ(dev().Model().OutputGain(), -3.5);
  EXPECT_EQ(rig->unit.Data(kOutputCode)[6] & 0x02, 0);

  dev().SelectFilter(12);
  TypeAndLeave(w, IDC_DFR_GAIN, "4.5");
  runUntil([&] { return GainFromByte(rig->unit.Data(25)[6]) == 4.5; });
  EXPECT_DOUBLE_EQ(GainFromByte(rig->unit.Data(25)[6]), 4.5);
  TypeAndLeave(w, IDC_DFR_GAIN, "notch");
  runUntil([&] { return GainFromByte(rig->unit.Data(25)[6]) == -12; });
  EXPECT_DOUBLE_EQ(GainFromByte(rig->unit.Data(25)[6]), -12);  // the lowest gain of a graphic band

  Click(w, IDC_DFR_LOW);
  runUntil([&] { return rig->unit.Data(kGraphicLowEdgeCode)[6] == kEdgeOn; });
  dev().UpdatePanel();  // as the host does when told of the change
  EXPECT_EQ(rig->unit.Data(kGraphicLowEdgeCode)[6], kEdgeOn);
  EXPECT_EQ(IsDlgButtonChecked(w, IDC_DFR_LOW), BST_CHECKED);

  // The scene typed: recalled on the unit, which is then read again.
  rig->unit.ClearReceived();
  TypeAndLeave(w, IDC_DFR_SCENE, "4");
  rig->Run(3000);
  EXPECT_EQ(rig->unit.Scene(), 3);
  EXPECT_GE(rig->unit.Received().size(), 35u);
  EXPECT_EQ(katesting::ItemText(w, IDC_DFR_SCENE), "4");

  // Parametric chosen in the type list: the unit changes its mode and the plug-in reads it again.
  ASSERT_TRUE(katesting::ChooseComboItem(w, IDC_DFR_TYPE, "Parametric"));
  rig->Run(3000);
  EXPECT_FALSE(rig->unit.Graphic());
  EXPECT_FALSE(dev().Model().Graphic());
  EXPECT_EQ(dev().Model().count, 10);
}

TEST_F(Panel, LeavingAShelfsBandwidthKeepsTheShelf) {
  HWND w = Open(3);
  dev().SelectFilter(kHighEdge);
  EXPECT_EQ(katesting::ItemText(w, IDC_DFR_BANDWIDTH), "Shelf");
  rig->unit.ClearReceived();
  TypeAndLeave(w, IDC_DFR_BANDWIDTH, "Shelf");
  rig->Run(500);
  EXPECT_EQ(dev().Model().filter[kHighEdge].bandwidth, kShelf);
  EXPECT_EQ(rig->unit.WrittenCodes(), (std::vector<int>{25, 26, 27, 28}));
  EXPECT_EQ(rig->unit.Data(25)[6], 0x7F);  // a 0 dB shelf: one stage, cut sign
  TypeAndLeave(w, IDC_DFR_BANDWIDTH, "Rolloff");
  rig->Run(500);
  EXPECT_EQ(dev().Model().filter[kHighEdge].bandwidth, kRollOff);
  EXPECT_EQ(rig->unit.Data(25)[6], 0x7E);  // the kept slope of -12 dB per octave: order 2
}

TEST_F(Panel, OptionsDialogChecksTheUnitsRanges) {
  HWND w = Open(3);
  katesting::ModalHandlers modals;
  bool limiterEnabled = true;
  modals.on(IDD_DFR_OPTIONS, [&](HWND dialog) {
    limiterEnabled = IsWindowEnabled(GetDlgItem(dialog, IDC_DFR_THRESHOLD)) != FALSE;
    katesting::SetItemText(dialog, IDC_DFR_DELAY, "150");
    katesting::PressButton(dialog, IDOK);  // more than the 100 ms of this unit
    katesting::SetItemText(dialog, IDC_DFR_DELAY, "12.5");
    katesting::PressButton(dialog, IDOK);
  });
  Click(w, IDC_DFR_MORE);
  EXPECT_FALSE(limiterEnabled);
  ASSERT_EQ(rig->host.messages.size(), 1u);
  EXPECT_EQ(rig->host.messages[0], "The delay must be in the range 0 through 100 ms.");
  EXPECT_DOUBLE_EQ(dev().Model().delaySamples, 600);
  rig->Run(300);
  EXPECT_EQ(GetUnsigned24(rig->unit.Data(kShortOutputCode).data()), 600u);
  EXPECT_EQ(rig->host.busy, 0);
}

TEST_F(Panel, LimiterOfAModel7Unit) {
  HWND w = Open(7);
  katesting::ModalHandlers modals;
  modals.on(IDD_DFR_OPTIONS, [&](HWND dialog) {
    katesting::SetItemText(dialog, IDC_DFR_THRESHOLD, "-50");
    katesting::PressButton(dialog, IDOK);
    katesting::SetItemText(dialog, IDC_DFR_THRESHOLD, "-20");
    katesting::SetItemText(dialog, IDC_DFR_ATTACK, "3.3");
    katesting::PressButton(dialog, IDOK);
  });
  Click(w, IDC_DFR_MORE);
  ASSERT_EQ(rig->host.messages.size(), 1u);
  EXPECT_EQ(rig->host.messages[0], "The limiter threshold must be in the range -40 through 20 dBu.");
  rig->Run(300);
  EXPECT_DOUBLE_EQ(ThresholdFromCoefficient(GetFixed24(rig->unit.Data(kThresholdCode).data())), -20);
  EXPECT_EQ(GetUnsigned24(rig->unit.Data(kTimesCode).data()), 49932u);
}

TEST_F(Panel, ConnectClosesAndReopensThePort) {
  HWND w = Open(7);
  Click(w, IDC_DFR_CONNECT);
  EXPECT_FALSE(dev().PortOpen());
  EXPECT_FALSE(Enabled(w, IDC_DFR_OUTPUT_GAIN));
  EXPECT_FALSE(Enabled(w, IDC_DFR_EQ_BYPASS));
  EXPECT_FALSE(Enabled(w, IDC_DFR_TYPE));
  Click(w, IDC_DFR_CONNECT);
  rig->Run(2000);
  EXPECT_TRUE(dev().PortOpen());
  EXPECT_EQ(dev().IsProgramPending(), -1);
  EXPECT_TRUE(Enabled(w, IDC_DFR_OUTPUT_GAIN));
}

TEST_F(Panel, ConfigurationAndAbout) {
  Open(7);
  katesting::ModalHandlers modals;
  std::string suggested;
  modals.on(IDD_DFR_CONFIG, [&](HWND dialog) {
    suggested = katesting::ItemText(dialog, IDC_DFR_DEVICE_NAME);
    katesting::SetItemText(dialog, IDC_DFR_DEVICE_NAME, "");
    katesting::PressButton(dialog, IDOK);
    katesting::SetItemText(dialog, IDC_DFR_DEVICE_NAME, "Front fill");
    katesting::SetItemText(dialog, IDC_DFR_UNIT_ID, "9");
    katesting::PressButton(dialog, 1005);  // COM 3
    katesting::PressButton(dialog, IDOK);
  });
  char config[32] = "COM 3, ID 1";
  WORD count = 0;
  MinorDevice* entries = nullptr;
  ASSERT_EQ(dev().Configure(config, sizeof config, &count, &entries, 2, 0, nullptr), S_OK);
  EXPECT_EQ(suggested, "dfr2");
  ASSERT_EQ(rig->host.messages.size(), 1u);
  EXPECT_EQ(rig->host.messages[0], "Please enter a device name.");
  EXPECT_STREQ(config, "COM 3, ID 9");
  ASSERT_EQ(count, 1);
  EXPECT_EQ(entries[0].id, kMinorDeviceWhole);
  EXPECT_EQ(entries[0].flags, 1);
  EXPECT_STREQ(entries[0].name, "Front fill");
  EXPECT_EQ(dev().UnitId(), 1);  // the host opens the device again with the new text
  char bad[] = "COM3, ID 1";
  EXPECT_EQ(dev().Configure(bad, sizeof bad, &count, &entries, 2, 0, nullptr), -1);

  std::string lines[3];
  modals.on(IDD_DFR_ABOUT, [&](HWND about) {
    lines[0] = katesting::ItemText(about, IDC_DFR_DSP_VERSION);
    lines[1] = katesting::ItemText(about, IDC_DFR_MICRO_VERSION);
    lines[2] = katesting::ItemText(about, IDC_DFR_BOOT_VERSION);
    katesting::PressButton(about, IDOK);
  });
  EXPECT_EQ(dev().About(), S_OK);
  EXPECT_EQ(lines[0], "DSP Code Version 1.2.0.3");
  EXPECT_EQ(lines[1], "Microcontroller Code Version 2.0.1.0");
  EXPECT_EQ(lines[2], "DSP Boot Code Version 1.0.0.9");
}

}  // namespace
