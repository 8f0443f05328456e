// The rubber-band zoom: a dotted XOR band over the graph window while the
// button is held, gone without a trace after the release, which gives the
// window its own procedure back.
#include <vector>

#include "chart_fixture.h"

namespace charttest {
namespace {

class ZoomTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    PgDesc* page = nullptr;
    WORD x = 0, y = 0;
    graph_ = MakeAxesGraph("zoom", &page, &x, &y, [](GrDesc*, HDC) {});
    window_ = graph_->hWnd;
    ASSERT_NE(window_, nullptr);
    UpdateWindow(page->hWnd);
    UpdateWindow(window_);
  }
  // Client pixels of the window along a row from x0 to x1.
  std::vector<COLORREF> Row(int y, int x0, int x1) {
    std::vector<COLORREF> row;
    for (int x = x0; x <= x1; ++x) row.push_back(Pixel(window_, x, y));
    return row;
  }
  GrDesc* graph_ = nullptr;
  HWND window_ = nullptr;
};

TEST_F(ZoomTest, TheBandFollowsTheMouseAndLeavesNoTrace) {
  const LONG_PTR ownProc = GetWindowLongPtr(window_, GWLP_WNDPROC);
  const std::vector<COLORREF> before = Row(100, 90, 200), below = Row(159, 90, 200);
  tqchart::g_dev.xMouse = 100;
  tqchart::g_dev.yMouse = 100;
  ASSERT_EQ(WGStartZoom(window_, WM_LBUTTONDOWN, RGB(255, 0, 0)), 1);  // XOR on white: cyan
  EXPECT_EQ(WGStartZoom(window_, WM_LBUTTONDOWN, RGB(0, 0, 0)), 0);  // one zoom per window at a time
  EXPECT_EQ(GetCapture(), window_);

  SendMessage(window_, WM_MOUSEMOVE, 0, MAKELPARAM(180, 160));
  EXPECT_NE(Row(100, 90, 200), before);  // the band's top edge
  EXPECT_NE(Row(159, 90, 200), below);   // and its bottom edge (inside the corner)
  SendMessage(window_, WM_MOUSEMOVE, 0, MAKELPARAM(150, 140));
  EXPECT_EQ(Row(159, 90, 200), below);   // the old band is erased as the new one is drawn
  EXPECT_NE(Row(100, 90, 200), before);
  SendMessage(window_, WM_LBUTTONUP, 0, MAKELPARAM(150, 140));

  EXPECT_EQ(Row(100, 90, 200), before);
  EXPECT_EQ(GetWindowLongPtr(window_, GWLP_WNDPROC), ownProc);
  EXPECT_NE(GetCapture(), window_);
  // The zoom has let go of everything: the next one starts and ends alike.
  ASSERT_EQ(WGStartZoom(window_, WM_RBUTTONDOWN, RGB(0, 0, 255)), 1);
  SendMessage(window_, WM_MOUSEMOVE, 0, MAKELPARAM(180, 160));
  SendMessage(window_, WM_RBUTTONUP, 0, MAKELPARAM(180, 160));
  EXPECT_EQ(Row(100, 90, 200), before);
  EXPECT_EQ(GetWindowLongPtr(window_, GWLP_WNDPROC), ownProc);
}

}  // namespace
}  // namespace charttest
