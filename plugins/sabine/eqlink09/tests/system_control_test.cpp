// The Sabine System Control window, headless, against the simulated unit:
// both channel pages from the model, typed values applied on Apply or a tab
// change, the spinners' steps, the FBX resets, and a unit run as one channel.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include <algorithm>

#include "sabine_dialog_ids.h"
#include "sabine_rig.h"
#include "sabine_system_control.h"

namespace {

using namespace sabine;
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

class SabineSystemControl : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    SabineChannel& b = rig.unit.Setup().channel[1];
    b.highCutFreq = 12000;
    b.threshold = 100;
    b.fbx[0] = {500, 20, 70, 'P', 0};
    b.fbx[1] = {800, 20, 70, 'F', 0};
    b.fbx[2] = {900, 20, 70, 'L', 0};
    b.fbx[3] = {1200, 20, 70, 'D', 0};
  }
  void Open(const char* config = "COM 3, CHANNELS 2, ID 5") {
    ASSERT_TRUE(rig.OpenAndRead(config));
    ASSERT_EQ(dev().OpenSystemControl(), S_OK);
    ASSERT_NE(dev().SystemControl(), nullptr);
    rig.unit.ClearReceived();
  }
  void TearDown() override { dev().CloseSystemControl(); }
  CMyeq& dev() { return *rig.device; }
  HWND Window() { return dev().SystemControl()->m_hWnd; }
  HWND Page(int index) { return dev().SystemControl()->Page(index)->m_hWnd; }
  void ChooseTab(int index) {
    HWND tabs = GetDlgItem(Window(), IDC_SABINE_TABS);
    SendMessageA(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    NMHDR change{tabs, IDC_SABINE_TABS, TCN_SELCHANGE};
    SendMessageA(Window(), WM_NOTIFY, IDC_SABINE_TABS, reinterpret_cast<LPARAM>(&change));
  }
  std::vector<int> Codes() const { return rig.unit.ReceivedCodes(); }
  SabineRig rig;
};

TEST_F(SabineSystemControl, PagesShowTheModelAndTypedValuesWaitForApplyOrATabChange) {
  Open();
  EXPECT_EQ(katesting::WindowText(Window()), "Sabine System Control Options");
  EXPECT_TRUE(IsWindowVisible(Page(0)));
  EXPECT_FALSE(IsWindowVisible(Page(1)));
  EXPECT_EQ(katesting::ItemText(Page(1), IDC_SABINE_HIGH_CUT), "12000");
  EXPECT_EQ(katesting::ItemText(Page(1), IDC_SABINE_LOW_CUT), "Off");
  EXPECT_EQ(katesting::ItemText(Page(0), IDC_SABINE_GAIN), "Unity");
  EXPECT_EQ(katesting::ItemText(Page(0), IDC_SABINE_THRESHOLD), "-30.0");
  EXPECT_EQ(katesting::ItemText(Page(1), IDC_SABINE_THRESHOLD), "20.0");
  EXPECT_EQ(katesting::ItemText(Page(0), IDC_SABINE_RATIO), "1:1");
  EXPECT_EQ(katesting::ItemText(Page(0), IDC_SABINE_RELEASE), "50");
  EXPECT_EQ(katesting::ItemText(Page(0), IDC_SABINE_PROGRAM_WIDTH), "0.5");

  // A delay typed on A goes out when the tab changes, before B shows.
  katesting::SetItemText(Page(0), IDC_SABINE_DELAY, "10");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Window(), 3)));
  ChooseTab(1);
  EXPECT_EQ(dev().Image().channel[0].delay, 431);
  EXPECT_TRUE(IsWindowVisible(Page(1)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Window(), 3)));
  EXPECT_EQ(dev().IdTimer(), CMyeq::kReadAfterApplyMs);

  // Thresholds in words and numbers; the same level in another form is sent again.
  katesting::SetItemText(Page(1), IDC_SABINE_THRESHOLD, "off");
  katesting::PressButton(Window(), 3);
  EXPECT_EQ(dev().Image().channel[1].threshold, 124);
  katesting::SetItemText(Page(1), IDC_SABINE_THRESHOLD, "-10");
  katesting::PressButton(Window(), 3);
  EXPECT_EQ(dev().Image().channel[1].threshold, 40);
  ASSERT_TRUE(rig.Settle());
  const std::vector<int> codes = Codes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), kSetDelay), 1);
  EXPECT_GE(std::count(codes.begin(), codes.end(), kSetLimiter), 1);
  EXPECT_EQ(rig.unit.Setup().channel[0].delay, 431);
  EXPECT_EQ(rig.unit.Setup().channel[1].threshold, 40);
  rig.unit.ClearReceived();
  katesting::SetItemText(Page(1), IDC_SABINE_GAIN, "0");  // unity typed as a number
  katesting::PressButton(Window(), 3);
  EXPECT_EQ(dev().Image().channel[1].outputLevel, 64);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(Codes().front(), kSetLimiter);
  // The unit's values came back and the page shows them.
  EXPECT_EQ(katesting::ItemText(Page(1), IDC_SABINE_GAIN), "Unity");
}

// A cut, limit, threshold or gain whose text is no number keeps its value: Apply sends none of
// their messages and the field shows the value again.
TEST_F(SabineSystemControl, AValueWhoseTextIsNoNumberIsKeptAndNotSent) {
  Open();
  ChooseTab(1);
  ASSERT_TRUE(rig.Settle());
  for (int id : {IDC_SABINE_HIGH_CUT, IDC_SABINE_LOW_CUT, IDC_SABINE_LIMIT, IDC_SABINE_THRESHOLD, IDC_SABINE_GAIN}) {
    const std::string shown = katesting::ItemText(Page(1), id);
    for (const char* slip : {"abc", "", "-"}) {
      rig.unit.ClearReceived();
      katesting::SetItemText(Page(1), id, slip);
      katesting::PressButton(Window(), 3);
      ASSERT_TRUE(rig.Settle());
      for (int code : Codes())
        EXPECT_TRUE(code != kSetHighPass && code != kSetLowPass && code != kSetLimiter) << id << " \"" << slip << "\": " << code;
      EXPECT_EQ(katesting::ItemText(Page(1), id), shown) << id << " \"" << slip << "\"";
    }
  }
}

TEST_F(SabineSystemControl, SpinnersStepAndResetsFreeFilters) {
  Open();
  ChooseTab(1);
  katesting::StepUpDown(Page(1), IDC_SABINE_LOW_CUT_SPIN, 1);  // down while off: stays off
  EXPECT_EQ(dev().Image().channel[1].lowCutFreq, 0);
  katesting::StepUpDown(Page(1), IDC_SABINE_HIGH_CUT_SPIN, 1);
  EXPECT_EQ(dev().Image().channel[1].highCutFreq, 11999);
  katesting::SetItemText(Page(1), IDC_SABINE_HIGH_CUT, "off");  // taken before the step
  katesting::StepUpDown(Page(1), IDC_SABINE_HIGH_CUT_SPIN, 1);
  EXPECT_EQ(dev().Image().channel[1].highCutFreq, 19800);
  EXPECT_EQ(katesting::ItemText(Page(1), IDC_SABINE_HIGH_CUT), "19800");
  katesting::StepUpDown(Page(1), IDC_SABINE_HIGH_CUT_SPIN, -1);
  EXPECT_EQ(dev().Image().channel[1].highCutFreq, 0);
  katesting::StepUpDown(Page(1), IDC_SABINE_RATIO_SPIN, -1);
  EXPECT_EQ(katesting::ItemText(Page(1), IDC_SABINE_RATIO), "1.4:1");

  katesting::PressButton(Page(1), IDC_SABINE_RESET_ALL);
  const SabineChannel& b = dev().Image().channel[1];
  EXPECT_EQ(b.fbx[0].frequency, 500);  // parametric filters stay
  EXPECT_EQ(b.fbx[1].frequency, 0);
  EXPECT_EQ(b.fbx[2].frequency, 0);
  EXPECT_EQ(b.fbx[3].frequency, 0);
  ASSERT_TRUE(rig.Settle());
  const std::vector<std::vector<uint8_t>>& frames = rig.unit.Received();
  const auto reset = std::find_if(frames.begin(), frames.end(), [](const auto& f) { return f[4] == kResetFilters; });
  ASSERT_NE(reset, frames.end());
  EXPECT_EQ((*reset)[5], 2);
  EXPECT_EQ(rig.unit.Setup().channel[1].fbx[3].frequency, 0);
  EXPECT_EQ(rig.unit.Setup().channel[1].highCutFreq, 0);
}

TEST_F(SabineSystemControl, OneChannelUnitTakesTheShownPageForBoth) {
  Open("COM 3, CHANNELS 1, ID 5");
  ChooseTab(1);
  katesting::SetItemText(Page(1), IDC_SABINE_KNEE, "33");
  katesting::SetItemText(Page(0), IDC_SABINE_KNEE, "5");  // typed on the hidden page: not taken
  katesting::PressButton(Window(), 3);
  EXPECT_EQ(dev().Image().channel[1].knee, 33);
  EXPECT_EQ(dev().Image().channel[0].knee, 33);
  EXPECT_EQ(katesting::ItemText(Page(0), IDC_SABINE_KNEE), "33");
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Setup().channel[0].knee, 33);

  // Closing keeps the window's place; the device forgets the window.
  katesting::PressButton(Window(), IDCANCEL);
  EXPECT_EQ(dev().SystemControl(), nullptr);
  EXPECT_EQ(dev().IsSystemControlOpen(), -1);
}

}  // namespace
