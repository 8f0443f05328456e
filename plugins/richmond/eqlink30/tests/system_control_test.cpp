// The System Control window: labels, the trackbars that send at once, typed
// delays that wait for Apply and share the delay budget, clicks that apply.
#include <gtest/gtest.h>

#include <win32/controls.h>

#include "richmond_rig.h"

using namespace richmond;

namespace {

class RichmondSystemControl : public ::testing::Test {
protected:
  void SetUp() override {
    rig.host.minorDevices = {MakeMinorDevice(255, 0, "Matrix"), MakeMinorDevice(0, 1, "Lead"),
                             MakeMinorDevice(18, 1, "Fill")};
    ASSERT_TRUE(rig.OpenAndRead(0));
    ASSERT_EQ(rig.device->OpenSystemControl(), S_OK);
    window = rig.device->SystemControl()->m_hWnd;
    ASSERT_NE(window, nullptr);
    // The pages are children of the tab control, in tab order.
    for (HWND c = GetWindow(GetDlgItem(window, 1044), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (GetDlgItem(c, 1083)) pages.push_back(c);
    ASSERT_EQ(pages.size(), 4u);
    rig.unit.ClearReceived();
  }
  bool ApplyEnabled() const { return IsWindowEnabled(GetDlgItem(window, 3)) != FALSE; }

  RichmondRig rig;
  HWND window = nullptr;
  std::vector<HWND> pages;
};

}  // namespace

TEST_F(RichmondSystemControl, RowsAreLabelledAndTrackbarsSendAtOnce) {
  EXPECT_EQ(katesting::WindowText(window), "eqlink30 System Control Options");
  EXPECT_EQ(katesting::ItemText(pages[0], 1083), "(A) Lead");
  EXPECT_EQ(katesting::ItemText(pages[1], 1090), "(P) ");
  EXPECT_EQ(katesting::ItemText(pages[2], 1085), "(3) Fill");
  EXPECT_EQ(katesting::ItemText(pages[3], 1090), "(16) ");
  EXPECT_FALSE(ApplyEnabled());
  EXPECT_FALSE(rig.device->SystemControl()->Pending());

  // Output 3's trackbar: Set Output Level for output 2 goes out at once.
  HWND trackbar = GetDlgItem(pages[2], 1327);
  SendMessageA(trackbar, TBM_SETPOS, TRUE, 100);
  SendMessageA(pages[2], WM_HSCROLL, TB_THUMBTRACK, reinterpret_cast<LPARAM>(trackbar));
  ASSERT_EQ(rig.unit.CountShowControl(0x03), 1);
  EXPECT_EQ(rig.unit.Received().back()[8], 2);
  EXPECT_EQ(rig.unit.Received().back()[9], 100);
  EXPECT_FALSE(ApplyEnabled());

  // A click on a check box applies at once.
  katesting::ClickButton(pages[0], 1469 + 3);  // solo of input 4
  ASSERT_EQ(rig.unit.CountShowControl(0x09), 1);
  EXPECT_EQ(rig.unit.Received().back()[8], 3);
  EXPECT_EQ(rig.device->Model().Input(3).solo, 1);
}

TEST_F(RichmondSystemControl, TypedDelaysWaitForApplyAndShareTheBudget) {
  rig.device->SetChannelDelayMs(20, 1000);  // Output 5 already holds 1000 ms
  rig.device->RefreshSystemControl();
  ASSERT_TRUE(rig.Settle());
  rig.unit.ClearReceived();
  katesting::SetItemText(pages[0], 1309, "6000");
  EXPECT_TRUE(ApplyEnabled());
  EXPECT_TRUE(rig.unit.Received().empty());
  katesting::PressButton(window, 3);
  EXPECT_FALSE(ApplyEnabled());
  EXPECT_EQ(TimeCodeToMs(rig.device->Model().Input(0).delay), 4200);
  EXPECT_EQ(katesting::ItemText(pages[0], 1309), "4200");
  EXPECT_EQ(rig.unit.CountShowControl(0x10), 1);
  EXPECT_EQ(rig.device->RefreshTimer(), CMyeq::kAfterCommandMs);

  // Enter with nothing changed: nothing goes out, the refresh still comes soon.
  ASSERT_TRUE(rig.Settle());
  rig.unit.ClearReceived();
  rig.device->SetRefreshTimer(3000);
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(rig.unit.Received().empty());
  EXPECT_EQ(rig.device->RefreshTimer(), CMyeq::kAfterCommandMs);

  EXPECT_EQ(rig.device->CloseSystemControl(), S_OK);
  EXPECT_EQ(rig.device->IsSystemControlOpen(), -1);
}


// The channel pages are taller than the tab control of the window's template: the window grows its tab
// control, and itself, so that each page lies whole in the tabs' display area with the buttons below them.
TEST_F(RichmondSystemControl, TheTabsHoldTheirLargestPage) {
  HWND tabs = GetDlgItem(window, 1044);
  RECT display{};
  GetClientRect(tabs, &display);
  SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&display), 2);
  RECT tabRect{}, client{};
  GetWindowRect(tabs, &tabRect);
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  EXPECT_LE(tabRect.right, client.right);
  EXPECT_LE(tabRect.bottom, client.bottom);
  for (HWND page : pages) {
    RECT r{};
    GetWindowRect(page, &r);
    EXPECT_TRUE(r.left >= display.left && r.top >= display.top && r.right <= display.right &&
                r.bottom <= display.bottom)
        << "page " << r.left << "," << r.top << "-" << r.right << "," << r.bottom << " in the display area "
        << display.left << "," << display.top << "-" << display.right << "," << display.bottom;
  }
  for (int button : {2, 3}) {
    RECT b{};
    GetWindowRect(GetDlgItem(window, button), &b);
    EXPECT_GE(b.top, tabRect.bottom) << "button " << button;
    EXPECT_LE(b.bottom, client.bottom) << "button " << button;
  }
}
