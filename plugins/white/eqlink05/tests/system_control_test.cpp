// The White System Control window and its three pages, headless, against the
// simulated unit: fields from the model, typed values held until Apply,
// boxes and lists at once, the delay budget, new crossover edges and the
// first limiter's capacity.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <white_convert.h>
#include <win32/controls.h>

#include <cstring>

#include "white_rig.h"
#include "white_system_control.h"

using namespace white;

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();
enum { kGeneralPage, kCrossoverPage, kLimiterPage };

MinorDevice Record(BYTE id, const char* name) {
  MinorDevice m{};
  m.id = id;
  std::strncpy(m.name, name, sizeof m.name - 1);
  return m;
}

class WhiteSystemControl : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    rig.host.minorDevices = {Record(255, "Rack"), Record(3, "Sub"), Record(0, "Vocal")};
    rig.unit.Model().image.channels[3].gain = ChannelGainToLinear(-6.0, 3);
    rig.unit.Model().image.channels[4].delay = 480;
    rig.unit.AddObject(3, kCrossLowPass, 120, 4, 3);
    ASSERT_TRUE(rig.OpenAndRead());
    ASSERT_EQ(dev().OpenSystemControl(), S_OK);
    ASSERT_NE(dev().SystemControl(), nullptr);
    rig.unit.ClearReceived();
  }
  void TearDown() override { dev().CloseSystemControl(); }
  CMyeq& dev() { return *rig.device; }
  HWND Window() { return dev().SystemControl()->m_hWnd; }
  HWND Page(int index) { return dev().SystemControl()->Page(index)->m_hWnd; }
  void Apply() { katesting::PressButton(Window(), 3); }
  void ShowTab(int index) {
    HWND tabs = GetDlgItem(Window(), 1044);
    SendMessageA(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    NMHDR header{tabs, 1044, static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageA(Window(), WM_NOTIFY, 1044, reinterpret_cast<LPARAM>(&header));
  }
  static void Click(HWND page, int id) {
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
  }
  WhiteRig rig;  // unit 5 with four outputs
};

TEST_F(WhiteSystemControl, GeneralPageShowsTheModelAndAppliesTypedValues) {
  char caption[64] = "";
  GetWindowTextA(Window(), caption, sizeof caption);
  EXPECT_STREQ(caption, "White System Control Options");
  HWND general = Page(kGeneralPage);
  EXPECT_EQ(katesting::ItemText(general, 1100), "(1) Vocal");
  EXPECT_EQ(katesting::ItemText(general, 1103), "(B) Sub");
  EXPECT_EQ(katesting::ItemText(general, 1133), "-6");
  EXPECT_EQ(katesting::ItemText(general, 1154), "10");
  // Outputs E and F are not on the unit.
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(general, 1115)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(general, 1116)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(general, 1136)));

  // A typed gain waits for Apply; a ticked box goes at once (and takes the typed value along).
  katesting::SetItemText(general, 1133, "-3");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Window(), 3)));
  rig.Run(500);
  EXPECT_NEAR(ChannelGainToDb(rig.unit.Model().image.channels[3].gain, 3), -6.0, 1e-9);
  SendDlgItemMessageA(general, 1122, BM_SETCHECK, BST_CHECKED, 0);
  Click(general, 1122);
  ASSERT_TRUE(rig.Settle());
  EXPECT_NEAR(ChannelGainToDb(rig.unit.Model().image.channels[3].gain, 3), -3.0, 1e-9);
  EXPECT_FLOAT_EQ(rig.unit.Model().image.outputs[0].polarity, -1.0f);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Window(), 3)));

  // A spinner applies and steps: the input's gain cannot go below 0 dB.
  katesting::StepUpDown(general, 1140, 1);
  ASSERT_TRUE(rig.Settle());
  EXPECT_FLOAT_EQ(rig.unit.Model().image.channels[0].gain, 1.0f);
  EXPECT_EQ(rig.unit.CountOf(kChannelGain), 2);
}

TEST_F(WhiteSystemControl, DelaysShrinkFirstAndGrowWithinTheBudget) {
  HWND general = Page(kGeneralPage);
  // Two delays raised by 2500 ms each go 10000 samples past 216000; a third one shrinks.
  rig.device->EditModel().image.channels[2].delay = 100000;
  rig.device->EditModel().image.channels[5].delay = 1000;
  rig.device->RefreshSystemControl();
  katesting::SetItemText(general, 1152, "4083.333");  // 196000 samples
  katesting::SetItemText(general, 1153, "625");       // 30000 samples
  katesting::SetItemText(general, 1155, "0");
  Apply();
  ASSERT_TRUE(rig.Settle());
  const WhiteImage& image = rig.device->Model().image;
  EXPECT_EQ(image.channels[5].delay, 0);
  // 196000 + 30000 + 480 = 226480: 10480 too many, taken off each growing delay.
  EXPECT_EQ(image.channels[2].delay, 196000 - 10480);
  EXPECT_EQ(image.channels[3].delay, 30000 - 10480);
  const auto delays = rig.FramesOf(kChannelDelay);
  ASSERT_EQ(delays.size(), 3u);
  EXPECT_EQ(delays[0][6], 5);
  EXPECT_EQ(delays[1][6], 2);
  EXPECT_EQ(delays[2][6], 3);
}

TEST_F(WhiteSystemControl, CrossoverShapesMakeChangeAndRemoveEdges) {
  ShowTab(kCrossoverPage);
  HWND crossover = Page(kCrossoverPage);
  EXPECT_EQ(katesting::ItemText(crossover, 1223), "120");
  EXPECT_EQ(katesting::ItemText(crossover, 1243), "Linkwitz-Riley 24");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(crossover, 1193)));  // no low edge on output B
  // A shape for the missing low edge makes it at 20 Hz, whatever is typed beside it.
  katesting::SetItemText(crossover, 1193, "300");
  SendDlgItemMessageA(crossover, 1213, CB_SETCURSEL, 3, 0);  // Butterworth 12
  SendMessageA(crossover, WM_COMMAND, MAKEWPARAM(1213, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(crossover, 1213)));
  // The high edge goes.
  SendDlgItemMessageA(crossover, 1243, CB_SETCURSEL, 0, 0);
  SendMessageA(crossover, WM_COMMAND, MAKEWPARAM(1243, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(crossover, 1243)));
  ASSERT_TRUE(rig.Settle());
  const WhiteImage& image = rig.unit.Model().image;
  ASSERT_EQ(image.outputs[1].hasLowEdge, 1u);
  EXPECT_EQ(image.objects[image.outputs[1].lowEdgeObject].params[0], 20u);
  EXPECT_EQ(image.objects[image.outputs[1].lowEdgeObject].params[1], 2u);
  EXPECT_EQ(image.outputs[1].hasHighEdge, 0u);
  EXPECT_EQ(rig.unit.CountOf(kDeleteObject), 1);
  EXPECT_EQ(katesting::ItemText(crossover, 1193), "20");
  // The spinner moves the new edge.
  katesting::StepUpDown(crossover, 1203, -1);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(image.objects[image.outputs[1].lowEdgeObject].params[0], 21u);
}

// An edge frequency whose text is no number stays where it is, on the unit and in the field.
TEST_F(WhiteSystemControl, AnEdgeFrequencyThatIsNoNumberStaysWhereItIs) {
  ShowTab(kCrossoverPage);
  HWND crossover = Page(kCrossoverPage);
  const WhiteImage& image = rig.unit.Model().image;
  for (const char* slip : {"abc", "", "-"}) {
    katesting::SetItemText(crossover, 1223, slip);
    Apply();
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(image.objects[image.outputs[1].highEdgeObject].params[0], 120u) << '"' << slip << '"';
    EXPECT_EQ(katesting::ItemText(crossover, 1223), "120") << '"' << slip << '"';
  }
}

TEST_F(WhiteSystemControl, FirstLimiterNeedsRoom) {
  ShowTab(kLimiterPage);
  HWND limiter = Page(kLimiterPage);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(limiter, 1262)));  // no limiter on: thresholds wait
  for (int i = 0; i < 64; ++i) rig.device->AddFilter(1000, 0, 1);  // 67.45 units with the edge
  ASSERT_TRUE(rig.Settle());
  rig.host.messages.clear();
  SendDlgItemMessageA(limiter, 1252, BM_SETCHECK, BST_CHECKED, 0);
  Click(limiter, 1252);
  EXPECT_EQ(rig.host.messages, (std::vector<std::string>{"Insufficient DSP Capacity."}));
  EXPECT_EQ(rig.device->Model().image.outputs[0].limiterOn, 0);
  EXPECT_EQ(IsDlgButtonChecked(limiter, 1252), BST_UNCHECKED);  // the page shows the model again

  // With room the limiter goes on and its settings can be chosen.
  for (int h = 59; h >= 30; --h) {
    rig.device->SelectFilter(0);
    rig.device->DeleteSelected();
  }
  ASSERT_TRUE(rig.Settle());
  SendDlgItemMessageA(limiter, 1252, BM_SETCHECK, BST_CHECKED, 0);
  Click(limiter, 1252);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Model().image.outputs[0].limiterOn, 1);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(limiter, 1262)));
  katesting::SetItemText(limiter, 1262, "10");
  SendDlgItemMessageA(limiter, 1292, CB_SETCURSEL, 2, 0);
  SendMessageA(limiter, WM_COMMAND, MAKEWPARAM(1292, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(limiter, 1292)));
  ASSERT_TRUE(rig.Settle());
  EXPECT_NEAR(ThresholdToDbu(rig.unit.Model().image.outputs[0].limiterThreshold), 10.0, 1e-6);
  EXPECT_EQ(rig.unit.Model().image.outputs[0].limiterRelease, 2);
}

}  // namespace
