/*
 * Checks the arrow button in two ways: rendered to a canvas for its shape and shading in each
 * direction, and driven by simulated mouse input for its repeat while held. The drawing test
 * reuses one button, so it sets the pushed state only after the loop over the directions. The
 * repeat test needs a real parent window to count the clicks and steps through time with a manual
 * clock.
 */
#include <gtest/gtest.h>
#include <katesting/ui_driver.h>

#include "CBarArrowButton.h"
#include "bar_host.h"

namespace {
constexpr COLORREF kScreen = 0x405060, kBase = 0xC0C0C0, kTip = 0x808080;

// Counts the clicks that arrive through the message map. The id 100 there must match the one
// passed to Create, or nothing is counted.
class ArrowParent : public CWnd {
 public:
  int commands = 0;
  void OnArrow() { ++commands; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ArrowParent, CWnd)
  ON_BN_CLICKED(100, OnArrow)
END_MESSAGE_MAP()
}  // namespace

TEST(BarArrowButton, ArrowRowsPerDirectionAndPress) {
  BarHost host;
  CBarArrowButton arrow;
  host.Add(arrow, "", 20, 20);  // arrow area (4, 4, 16, 16): 6 rows, base 12
  Canvas c(20, 20, kScreen);
  struct Case {
    int direction;
    POINT baseStart, baseEnd, tip, beyondTip;
  };
  const Case cases[] = {
      {CBarArrowButton::kUp, {4, 12}, {15, 12}, {10, 7}, {10, 6}},
      {CBarArrowButton::kDown, {4, 7}, {15, 7}, {10, 12}, {10, 13}},
      {CBarArrowButton::kLeft, {12, 4}, {12, 15}, {7, 10}, {6, 10}},
      {CBarArrowButton::kRight, {7, 4}, {7, 15}, {12, 10}, {13, 10}},
  };
  for (const Case& k : cases) {
    arrow.SetStyle(k.direction);
    Render(arrow, c);
    EXPECT_EQ(c.At(k.baseStart.x, k.baseStart.y), kBase) << k.direction;
    EXPECT_EQ(c.At(k.baseEnd.x, k.baseEnd.y), kBase) << k.direction;
    // The pixel one step further must differ, which pins the arrow's end to exactly this position.
    EXPECT_NE(c.At(k.tip.x, k.tip.y), c.At(k.beyondTip.x, k.beyondTip.y)) << k.direction;
    EXPECT_LT(GetRValue(c.At(k.tip.x, k.tip.y)), GetRValue(kBase)) << k.direction;  // darker towards the tip
    EXPECT_GE(GetRValue(c.At(k.tip.x, k.tip.y)), GetRValue(kTip)) << k.direction;
  }
  arrow.SetStyle(CBarArrowButton::kUp);
  arrow.SetState(TRUE);
  Render(arrow, c);
  EXPECT_EQ(c.At(0, 0), 0x3F3F3Fu);  // sunken while pushed
  EXPECT_EQ(c.At(5, 13), kBase);     // one pixel right and down
  // The unpushed arrow's base started here, so this shows that the arrow moved and did not just
  // grow.
  EXPECT_NE(c.At(4, 12), kBase);
}

TEST(BarArrowButton, HeldArrowRepeatsEveryQuarterSecond) {
  katesting::ManualClock clock;
  ArrowParent parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
  CBarArrowButton arrow;
  ASSERT_TRUE(arrow.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 30, 30), &parent, 100));
  katesting::ButtonDown(arrow.m_hWnd, 5, 5);
  katesting::PumpFor(1010);
  // Repeats fall at 250, 500, 750 and 1000 ms; the extra 10 ms keep the fourth inside the pumped
  // time. The press itself adds no click.
  EXPECT_EQ(parent.commands, 4);
  katesting::ButtonUp(arrow.m_hWnd, 5, 5);
  katesting::PumpPending();
  EXPECT_EQ(parent.commands, 5);  // the normal click on release
  EXPECT_EQ(arrow.m_repeatTimer, 0u);
  // Long enough for two more repeats if the timer were still running.
  katesting::PumpFor(600);
  EXPECT_EQ(parent.commands, 5);  // no repeats after release
  parent.DestroyWindow();
}
