// The calibration and value dialogs driven as a user drives them: what they
// show when they open, what they refuse, and what they hand back.
#include <EngUnitsDlg.h>
#include <OverwriteRefDlg.h>
#include <WarningDlg.h>
#include <WeightingCurvesDlg.h>
#include <ZCalibrateDlg.h>
#include <afx/CWinApp.h>
#include <gtest/gtest.h>
#include <katesting/dialog_driver.h>
#include <katesting/ui_driver.h>
#include <win32/controls.h>
#include <win32/user.h>

#include <cstdlib>
#include <string>

namespace {

// The variable is set during static initialization, before any test body runs, and the last
// argument of 1 replaces a value already in the environment.
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

// Every test gets its own CWinApp and its own set of modal handlers; app is declared first, so it
// outlives modals when the fixture is torn down.
class ValueDialogs : public ::testing::Test {
protected:
  // A failed setenv is a fatal failure here, so the test body is skipped instead of opening
  // windows on another display.
  void SetUp() override { ASSERT_TRUE(kHeadless); }
  CWinApp app{"value dialogs"};
  katesting::ModalHandlers modals;
};

bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != 0; }
bool Checked(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

TEST_F(ValueDialogs, AmplitudeCalibrationRefusesValuesOutOfRangeAndReturnsFullScale) {
  katesting::MessageBoxes boxes;
  CEngUnitsDlg dialog;
  dialog.m_fromLockedCursor = 1;
  dialog.m_currentValue = dialog.m_newValue = -12.34f;
  std::string source;
  bool stillOpen = false, setEnabledAfterFullScale = true;
  // DoModal does not return until the dialog ends, so the handler is registered beforehand and
  // does the user's part while the dialog is up. What it sees goes into locals captured by
  // reference, which are checked afterwards.
  modals.on(CEngUnitsDlg::IDD, [&](HWND d) {
    source = katesting::ItemText(d, CEngUnitsDlg::kSourceText);
    EXPECT_TRUE(Checked(d, CEngUnitsDlg::kSetValue));
    // Out of range: the class library's message, and the dialog stays.
    katesting::SetItemText(d, CEngUnitsDlg::kNewEdit, "1500");
    // With 1500 in the field OK must leave the dialog on screen and raise exactly one message box;
    // the second OK, with -9.09, is the one that closes it.
    katesting::PressButton(d, IDOK);
    stillOpen = ::IsWindow(d) && ::IsWindowVisible(d);
    katesting::SetItemText(d, CEngUnitsDlg::kNewEdit, "-9.09");
    katesting::ClickButton(d, CEngUnitsDlg::kFullScale);
    // Choosing full scale disables the value field, yet the -9.09 typed before still comes back in
    // m_newValue together with m_fullScale.
    setEnabledAfterFullScale = Enabled(d, CEngUnitsDlg::kNewEdit);
    EXPECT_FALSE(Checked(d, CEngUnitsDlg::kSetValue));
    katesting::PressButton(d, IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(source, "( Current Value From Locked Cursor )");
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(boxes.count(), 1);
  EXPECT_FALSE(setEnabledAfterFullScale);
  EXPECT_EQ(dialog.m_fullScale, 1);
  EXPECT_FLOAT_EQ(dialog.m_newValue, -9.09f);

  // From the tracking cursor, a set value.
  CEngUnitsDlg second;
  // m_fromLockedCursor keeps its default in this second dialog, which is what selects the tracking
  // cursor caption.
  modals.on(CEngUnitsDlg::IDD, [&](HWND d) {
    source = katesting::ItemText(d, CEngUnitsDlg::kSourceText);
    katesting::SetItemText(d, CEngUnitsDlg::kNewEdit, "3.25");
    katesting::PressButton(d, IDOK);
  });
  EXPECT_EQ(second.DoModal(), IDOK);
  EXPECT_EQ(source, "( Current Value From Tracking Cursor )");
  EXPECT_EQ(second.m_fullScale, 0);
  EXPECT_FLOAT_EQ(second.m_newValue, 3.25f);
}

// The impedance and its ratio; the ratio that divides by zero (1 for the
// single-ended circuit, 0 for both) shows "Unavailable" and keeps the shunt.
TEST(ImpedanceCalibration, TextShuntAndRangeRules) {
  ImpedanceSettings s;
  s.shunt = 10.0f;
  EXPECT_EQ(std::string(ImpedanceText(true, 0.5, s)), "10.00");  // 10 x 0.5 / 0.5
  // False as the first argument suppresses the reading even at a ratio of 0.5, which gave 10.00
  // one line earlier.
  EXPECT_EQ(std::string(ImpedanceText(false, 0.5, s)), "Unavailable");
  EXPECT_EQ(std::string(ImpedanceText(true, 1.0, s)), "Unavailable");
  EXPECT_EQ(std::string(ImpedanceText(true, 0.0, s)), "Unavailable");
  s.differential = 1;
  // The differential circuit multiplies shunt by ratio, 10 x 1.0, so a ratio of 1 that the
  // single-ended formula cannot divide by is valid here.
  EXPECT_EQ(std::string(ImpedanceText(true, 1.0, s)), "10.00");
  EXPECT_EQ(std::string(ImpedanceText(true, -0.1, s)), "Unavailable");
  // A negative shunt stands for no calibration and takes the place of the computed text.
  s.shunt = -1.0f;
  EXPECT_EQ(std::string(ImpedanceText(true, 0.5, s)), "Uncalibrated");

  s.differential = 0;
  s.shunt = 10.0f;
  // A refused ratio must return false and leave the old shunt of 10 alone.
  EXPECT_FALSE(ShuntForImpedance(8.0, 1.0, s));
  EXPECT_FLOAT_EQ(s.shunt, 10.0f);
  EXPECT_TRUE(ShuntForImpedance(8.0, 0.2, s));
  EXPECT_FLOAT_EQ(s.shunt, 32.0f);  // 8 x 0.8 / 0.2
  // The formula would give 0.0005 x 0.8 / 0.2 = 0.002, but so small an impedance succeeds by
  // storing -1, the uncalibrated mark.
  EXPECT_TRUE(ShuntForImpedance(0.0005, 0.2, s));
  EXPECT_FLOAT_EQ(s.shunt, -1.0f);

  // The lower bound goes down and the upper bound up to a multiple of ten, so 3 to 7 becomes 0 to
  // 10. Bounds stay within 0 and 270, equal bounds are opened by ten (40, 40 gives 40, 50), and a
  // range already on tens is unchanged.
  struct Case {
    int lower, upper, wantLower, wantUpper;
  } cases[] = {{3, 7, 0, 10}, {20, 400, 20, 270}, {-15, 5, 0, 10}, {40, 40, 40, 50}, {10, 30, 10, 30}};
  for (const Case& c : cases) {
    // RoundImpedanceRange works in place, so copies are passed and the failure text can still
    // print the original bounds.
    int lower = c.lower, upper = c.upper;
    RoundImpedanceRange(&lower, &upper);
    EXPECT_EQ(lower, c.wantLower) << c.lower << " " << c.upper;
    EXPECT_EQ(upper, c.wantUpper) << c.lower << " " << c.upper;
  }
}

TEST_F(ValueDialogs, ImpedanceCalibrationSwitchesTopologyLocksAndRounds) {
  // One settings object serves all three dialogs below, which write their results into it; each
  // part therefore starts from what the part before left, and their order matters.
  ImpedanceSettings s;
  s.shunt = 10.0f;
  s.upper = 400;
  s.lower = 20;
  CZCalibrateDlg dialog(s, 0.5, true);
  std::string shown, afterSwitch;
  modals.on(CZCalibrateDlg::IDD, [&](HWND d) {
    shown = katesting::ItemText(d, CZCalibrateDlg::kImpedanceEdit);
    EXPECT_TRUE(Checked(d, CZCalibrateDlg::kSingleEnded));
    // Switching the topology while locked drops the calibration.
    katesting::ClickButton(d, CZCalibrateDlg::kDifferential);
    afterSwitch = katesting::ItemText(d, CZCalibrateDlg::kImpedanceEdit);
    // These bounds are rounded on OK, to the 0 and 10 checked below.
    katesting::SetItemText(d, CZCalibrateDlg::kLowerEdit, "3");
    katesting::SetItemText(d, CZCalibrateDlg::kUpperEdit, "7");
    katesting::PressButton(d, IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(shown, "10.00");
  EXPECT_EQ(afterSwitch, "Uncalibrated");
  EXPECT_EQ(s.differential, 1);
  EXPECT_FLOAT_EQ(s.shunt, -1.0f);
  EXPECT_EQ(s.lower, 0);
  EXPECT_EQ(s.upper, 10);
  // OK leaves linear mode on; the exit button pressed in the next dialog also returns IDOK but
  // turns it off.
  EXPECT_EQ(s.linearMode, 1);

  // Unlocked, a typed impedance sets the shunt; below 0.001 ohms it uncalibrates.
  CZCalibrateDlg again(s, 0.25, true);
  // It starts as true so that a handler that never ran would fail the check after DoModal.
  bool lockEnabled = true;
  modals.on(CZCalibrateDlg::IDD, [&](HWND d) {
    katesting::PressButton(d, CZCalibrateDlg::kLockValue);
    lockEnabled = Enabled(d, CZCalibrateDlg::kLockValue);
    katesting::SetItemText(d, CZCalibrateDlg::kImpedanceEdit, "5");
    katesting::PressButton(d, CZCalibrateDlg::kExitLinear);
  });
  EXPECT_EQ(again.DoModal(), IDOK);
  EXPECT_FALSE(lockEnabled);
  EXPECT_FLOAT_EQ(s.shunt, 20.0f);  // differential: 5 / 0.25
  EXPECT_EQ(s.linearMode, 0);

  // A ratio of 1 on the single-ended circuit: nothing can be read or set.
  s.differential = 0;
  CZCalibrateDlg broken(s, 1.0, true);
  modals.on(CZCalibrateDlg::IDD, [&](HWND d) {
    // The single-ended divisor is 1 - 1 = 0, so the field has no reading, and the 8 typed below
    // must not reach the shunt.
    shown = katesting::ItemText(d, CZCalibrateDlg::kImpedanceEdit);
    katesting::PressButton(d, CZCalibrateDlg::kLockValue);
    katesting::SetItemText(d, CZCalibrateDlg::kImpedanceEdit, "8");
    katesting::PressButton(d, IDOK);
  });
  EXPECT_EQ(broken.DoModal(), IDOK);
  EXPECT_EQ(shown, "Unavailable");
  // 20 is still the shunt set by the dialog before this one.
  EXPECT_FLOAT_EQ(s.shunt, 20.0f);
}

TEST_F(ValueDialogs, WeightingCurvesOfferNoneAndTheLoadedCurves) {
  CWeightingCurvesDlg none;
  int items = 0;
  std::string selected;
  modals.on(CWeightingCurvesDlg::IDD, [&](HWND d) {
    items = static_cast<int>(::SendDlgItemMessage(d, CWeightingCurvesDlg::kCurveCombo, CB_GETCOUNT, 0, 0));
    selected = katesting::WindowText(::GetDlgItem(d, CWeightingCurvesDlg::kCurveCombo));
    katesting::PressButton(d, IDOK);
  });
  EXPECT_EQ(none.DoModal(), IDOK);
  // Without loaded names the list holds a single entry, and OK returns its index, 0.
  EXPECT_EQ(items, 1);
  EXPECT_EQ(none.m_selection, 0);

  CWeightingCurvesDlg curves;
  curves.m_names = {"A-Weighting", "C-Weighting"};
  // Index 0 is the entry for no curve, so names count from 1: 2 preselects C-Weighting, and
  // choosing A-Weighting returns 1.
  curves.m_preselected = 2;
  int preselected = -1;
  modals.on(CWeightingCurvesDlg::IDD, [&](HWND d) {
    preselected = static_cast<int>(::SendDlgItemMessage(d, CWeightingCurvesDlg::kCurveCombo, CB_GETCURSEL, 0, 0));
    katesting::ChooseComboItem(d, CWeightingCurvesDlg::kCurveCombo, "A-Weighting");
    katesting::PressButton(d, IDOK);
  });
  EXPECT_EQ(curves.DoModal(), IDOK);
  EXPECT_EQ(preselected, 2);
  EXPECT_EQ(curves.m_selection, 1);
}

TEST_F(ValueDialogs, WarningsKeepTheirCheckBoxOnlyOnOk) {
  CWarningDlg warning;
  warning.m_first = "First section.";
  warning.m_second = "Second section.";
  std::string first, second;
  modals.on(CWarningDlg::IDD, [&](HWND d) {
    first = katesting::ItemText(d, CWarningDlg::kFirstText);
    second = katesting::ItemText(d, CWarningDlg::kSecondText);
    katesting::ClickButton(d, CWarningDlg::kDoNotWarn);
    katesting::PressButton(d, IDOK);
  });
  EXPECT_EQ(warning.DoModal(), IDOK);
  EXPECT_EQ(first, "First section.");
  EXPECT_EQ(second, "Second section.");
  EXPECT_EQ(warning.m_doNotWarn, 1);

  COverwriteRefDlg overwrite;
  modals.on(COverwriteRefDlg::IDD, [&](HWND d) {
    // The box is ticked but the dialog cancelled, so the tick must not reach m_doNotWarn.
    katesting::ClickButton(d, COverwriteRefDlg::kDoNotWarn);
    katesting::PressButton(d, IDCANCEL);
  });
  EXPECT_EQ(overwrite.DoModal(), IDCANCEL);
  EXPECT_EQ(overwrite.m_doNotWarn, 0);
  modals.on(COverwriteRefDlg::IDD, [&](HWND d) {
    // The same object is opened again: had the cancelled tick been kept, this click would clear
    // the box and the result would be 0.
    katesting::ClickButton(d, COverwriteRefDlg::kDoNotWarn);
    katesting::PressButton(d, IDOK);
  });
  EXPECT_EQ(overwrite.DoModal(), IDOK);
  EXPECT_EQ(overwrite.m_doNotWarn, 1);
}

}  // namespace
