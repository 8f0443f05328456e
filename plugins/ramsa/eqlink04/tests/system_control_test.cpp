// The RAMSA System Control window and its five pages, headless, against the
// simulated unit: fields from the model, typed values applied, spinners,
// the show rules by configuration and the input mode.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <katesting/layout.h>
#include <win32/controls.h>

#include <cstring>
#include <utility>

#include "ramsa_rig.h"
#include "ramsa_system_control.h"

using namespace ramsa;

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();
enum { kInputPage, kOutputPage, kDelayPage, kCrossoverPage, kCompressorPage };

MinorDevice Record(BYTE id, const char* name) {
  MinorDevice m{};
  m.id = id;
  std::strncpy(m.name, name, sizeof m.name - 1);
  return m;
}

class RamsaSystemControl : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    rig.host.minorDevices = {Record(255, "Rack"), Record(2, "Sub"), Record(0, "Mix")};
    RamsaImage& p = rig.unit.Program();
    p[kConfiguration] = 5;
    p[OutputAt(0) + kOutputLevel] = 105;  // -5 dB
    ASSERT_TRUE(rig.OpenAndRead());
    ASSERT_TRUE(rig.Settle());
    ASSERT_EQ(dev().OpenSystemControl(), S_OK);
    ASSERT_NE(dev().SystemControl(), nullptr);
  }
  void TearDown() override { dev().CloseSystemControl(); }
  CMyeq& dev() { return *rig.device; }
  HWND Window() { return dev().SystemControl()->m_hWnd; }
  HWND Page(int index) { return dev().SystemControl()->Page(index)->m_hWnd; }
  // The control's own visibility: pages behind other tabs are hidden as a whole.
  bool Shown(HWND page, int id) { return (GetWindowLongA(GetDlgItem(page, id), GWL_STYLE) & WS_VISIBLE) != 0; }
  void Apply() { katesting::PressButton(Window(), 3); }
  RamsaRig rig;
};

TEST_F(RamsaSystemControl, PagesShowTheModelAndApplyTypedValues) {
  char caption[64] = "";
  GetWindowTextA(Window(), caption, sizeof caption);
  EXPECT_STREQ(caption, "RAMSA System Control Options");
  EXPECT_EQ(dev().IsSystemControlOpen(), S_OK);
  HWND delay = Page(kDelayPage);
  EXPECT_EQ(katesting::ItemText(delay, 1064), "(1) Sub");
  EXPECT_EQ(katesting::ItemText(delay, 1062), "(A) Mix");
  EXPECT_EQ(katesting::ItemText(delay, 1402), "-5.0");
  EXPECT_EQ(katesting::ItemText(delay, 1436), "Delay A (ms)");
  EXPECT_TRUE(Shown(delay, 1442));  // Delay B and the send levels in configuration 5
  EXPECT_TRUE(Shown(delay, 1462));
  EXPECT_FALSE(Shown(delay, 1392 - 2));  // no phase column for the inputs

  // Typed values wait for Apply; then they reach the unit.
  katesting::SetItemText(delay, 1402, "-6");
  katesting::SetItemText(delay, 1443, "2.5");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Window(), 3)));
  Apply();
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Window(), 3)));
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Program()[OutputAt(0) + kOutputLevel], 103);
  EXPECT_EQ(rig.unit.Program().U24(InputAt(1) + kOutputDelays + 3), 120u);  // output 2's Delay B, 2.5 ms

  // A spinner applies what is pending first, then steps: the ratio moves only so.
  HWND compressor = Page(kCompressorPage);
  EXPECT_EQ(katesting::ItemText(compressor, 1230), "10:1");  // input A's default ratio
  katesting::StepUpDown(compressor, 1240, -1);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Program()[InputAt(0) + kInputCompressor + kCompRatio], 5);
  EXPECT_EQ(katesting::ItemText(compressor, 1230), "Inf:1");
  EXPECT_FALSE(Shown(compressor, 1202));  // configuration 5: the compressors are the inputs'
  EXPECT_TRUE(Shown(compressor, 1290));
  EXPECT_FALSE(Shown(compressor, 1291));

  // What the unit reports later shows when nothing is typed.
  rig.unit.Program()[OutputAt(3) + kOutputLevel] = 0;
  dev().RequestProgram();
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(katesting::ItemText(delay, 1405), "OFF");

  EXPECT_EQ(dev().CloseSystemControl(), S_OK);
  EXPECT_EQ(dev().IsSystemControlOpen(), -1);
  EXPECT_EQ(dev().SystemControl(), nullptr);
}

TEST_F(RamsaSystemControl, InputModeActsAtOnceAndTheCrossoverFollowsTheConfiguration) {
  HWND input = Page(kInputPage);
  HWND crossover = Page(kCrossoverPage);
  EXPECT_TRUE(Shown(input, 1610));  // graphic inputs
  EXPECT_TRUE(Shown(crossover, 1300));
  EXPECT_FALSE(Shown(crossover, 1302));  // configuration 5: no output edges
  EXPECT_FALSE(Shown(crossover, 1326));
  rig.host.selectedFilter = 3;
  katesting::PressButton(input, 1650);  // PEQ
  EXPECT_EQ(rig.host.selectedFilter, 0xFFFFFFFFu);
  EXPECT_FALSE(Shown(input, 1610));
  EXPECT_FALSE(Shown(input, 1622));
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Program()[kInputMode], 1);
  EXPECT_FALSE(Shown(crossover, 1300));

  // The unit switched to a crossover configuration: the edges appear; a shape is a list choice.
  rig.unit.Program()[kConfiguration] = 0;
  dev().RequestProgram();
  ASSERT_TRUE(rig.Settle());
  EXPECT_TRUE(Shown(crossover, 1302));
  EXPECT_TRUE(Shown(crossover, 1356));
  EXPECT_EQ(SendDlgItemMessageA(crossover, 1352, CB_GETCOUNT, 0, 0), 24);
  HWND shape = GetDlgItem(crossover, 1322);
  SendMessageA(shape, CB_SETCURSEL, 9, 0);
  SendMessageA(crossover, WM_COMMAND, MAKEWPARAM(1322, CBN_SELCHANGE), reinterpret_cast<LPARAM>(shape));
  katesting::SetItemText(crossover, 1333, "off");
  Apply();
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Program()[OutputAt(0) + kHighPassShape], 9);
  EXPECT_EQ(rig.unit.Program()[OutputAt(1) + kLowPass], kHighOff);
}

TEST_F(RamsaSystemControl, InputModeShowsOrHidesTheGraphicControlsAtOnceWhileATypedValueWaits) {
  HWND input = Page(kInputPage);
  katesting::SetItemText(Page(kDelayPage), 1402, "-7");
  for (const auto& [radio, graphic] : {std::pair{1650, false}, std::pair{1651, true}}) {
    katesting::PressButton(input, radio);
    for (int id : {1610, 1611, 1620, 1630, 1641, 1622, 1642}) EXPECT_EQ(Shown(input, id), graphic) << radio << " " << id;
  }
  // The typed value still waits for Apply.
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Window(), 3)));
  EXPECT_EQ(katesting::ItemText(Page(kDelayPage), 1402), "-7");
  EXPECT_EQ(dev().Image()[OutputAt(0) + kOutputLevel], 105);
}

TEST_F(RamsaSystemControl, OutputPageGateHeadingsShowTheirThreeLinesWhole) {
  HWND output = Page(kOutputPage);
  for (const char* text : {"Noise\nGate\nOn", "Noise\nGate\nLevel (dB)", "Noise\nGate\nRelease (ms)"}) {
    HWND heading = katesting::ChildWithText(output, text);
    ASSERT_NE(heading, nullptr) << text;
    RECT room;
    SIZE needed;
    ASSERT_TRUE(W32GetControlTextFit(heading, &room, &needed));
    EXPECT_LE(needed.cx, room.right - room.left) << text;
    EXPECT_LE(needed.cy, room.bottom - room.top) << text;
  }
}

}  // namespace
