// A plug-in's resizable window made smaller than its contents, run headless from the framework's System
// Control template: the wheel over the window, or over a control in it that does not take the wheel, moves the
// contents up and down with the scroll bar, and no further than their ends.
#include <gtest/gtest.h>

#include <CScrollingDlg.h>
#include <katesting/ui_driver.h>
#include <win32/controls.h>

#include "dialog_ids.h"

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();
const int kStereoLink = 1421;  // the template's check box at its top

class CTestScrollingDlg : public CScrollingDlg {
public:
  explicit CTestScrollingDlg(plugin::WindowPlace& place) : CScrollingDlg(IDD_SYSTEM_CONTROL, place) {}
  BOOL OnInitDialog() override {
    CScrollingDlg::OnInitDialog();
    InitScrolling();
    return TRUE;
  }

protected:
  void PlaceFirstTime() override { SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }
};

class ScrollingWindow : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    ASSERT_TRUE(window.Create(IDD_SYSTEM_CONTROL));
    RECT outer{};
    window.GetWindowRect(&outer);
    // A third of the height: the contents reach well below the window.
    window.SetWindowPos(nullptr, 0, 0, outer.right - outer.left, (outer.bottom - outer.top) / 3, SWP_NOZORDER);
    katesting::PumpPending();
  }
  void TearDown() override {
    window.DestroyWindow();
    katesting::PumpPending();
  }
  int Position() const { return window.GetScrollPos(SB_VERT); }

  plugin::WindowPlace place;
  CTestScrollingDlg window{place};
};

TEST_F(ScrollingWindow, TheWheelOverItOrItsControlsScrollsTheContents) {
  ASSERT_TRUE(window.GetStyle() & WS_VSCROLL) << "smaller than its contents: a vertical scroll bar";
  SCROLLINFO bar{sizeof bar, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  ASSERT_TRUE(::GetScrollInfo(window.m_hWnd, SB_VERT, &bar));
  const int last = bar.nMax - static_cast<int>(bar.nPage) + 1;
  ASSERT_GT(last, 0);

  // The window's own client area (its top left corner, below the caption), and a check box in it.
  RECT client{};
  window.GetClientRect(&client);
  POINT corner{client.left, client.top};
  window.ClientToScreen(&corner);
  HWND button = ::GetDlgItem(window.m_hWnd, kStereoLink);
  ASSERT_NE(button, nullptr);
  struct Case {
    const char* over;
    POINT at;
  };
  RECT b{};
  ::GetWindowRect(button, &b);
  for (const Case& c : {Case{"the window", {corner.x + 2, corner.y + 2}}, Case{"a check box", {b.left + 3, b.top + 3}}}) {
    SCOPED_TRACE(c.over);
    window.SendMessage(WM_VSCROLL, SB_TOP);
    ASSERT_EQ(Position(), 0);
    W32InjectMouseWheel(-WHEEL_DELTA, c.at.x, c.at.y);  // towards the user: the contents move up
    katesting::PumpPending();
    const int step = Position();
    EXPECT_GT(step, 0);
    EXPECT_LE(step, static_cast<int>(bar.nPage)) << "a notch moves at most a page";
    W32InjectMouseWheel(WHEEL_DELTA, c.at.x, c.at.y);
    katesting::PumpPending();
    EXPECT_EQ(Position(), 0);
  }

  // Turned on past the end, the contents stop at their last page; the check box moved with them.
  RECT before{};
  ::GetWindowRect(button, &before);
  for (int i = 0; i < 100 && Position() < last; ++i) {
    W32InjectMouseWheel(-WHEEL_DELTA, corner.x + 2, corner.y + 2);
    katesting::PumpPending();
  }
  EXPECT_EQ(Position(), last);
  W32InjectMouseWheel(-WHEEL_DELTA, corner.x + 2, corner.y + 2);
  katesting::PumpPending();
  EXPECT_EQ(Position(), last);
  RECT after{};
  ::GetWindowRect(button, &after);
  EXPECT_EQ(before.top - after.top, last);
}

}  // namespace
