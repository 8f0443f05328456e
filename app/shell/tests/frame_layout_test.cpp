// The bars of the main frame by screen size, mode and zoom, and their layout
// when the view is resized. CTest runs this program on a 640x480, an 800x600
// and a 1280x1024 screen (KA_SCREEN); the expectations follow the screen.
#include "frame_fixture.h"
#include "label_ink.h"

#include <CBarButton.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

int ScreenWidth() { return ::GetSystemMetrics(SM_CXSCREEN); }

class FrameLayout : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    app.m_b800Wide = ScreenWidth() == 800;  // as start-up finds it
  }
  bool Shown(int bar, UINT id) {
    CBarButton* control = frame->Control(bar, id);
    return control && ::IsWindowVisible(control->m_hWnd);
  }
  bool BarShown(int bar) { return frame->Bar(bar).IsVisible(); }
  RECT InFrame(HWND window) {
    RECT r;
    ::GetWindowRect(window, &r);
    ::MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
};

TEST_F(FrameLayout, TemplatesFollowTheScreenWidth) {
  app.m_bShowInputBar = TRUE;
  MakeFrame(ScreenWidth(), ::GetSystemMetrics(SM_CYSCREEN));
  const bool compact = ScreenWidth() == 800;
  EXPECT_EQ(frame->IsSmallScreen(), ScreenWidth() == 640 && ::GetSystemMetrics(SM_CYSCREEN) == 480);
  // The input parameters sit on the input bar in the compact layout, else on the right bar.
  EXPECT_EQ(frame->Control(kRightBar, 33084) != nullptr, !compact);
  EXPECT_EQ(frame->Control(kInputBar, 33084) != nullptr, compact);
  EXPECT_EQ(frame->RightControl(33089), compact ? frame->Control(kInputBar, 33089) : frame->Control(kRightBar, 33089));
  EXPECT_EQ(BarShown(kInputBar), compact);
  // Every bar was made with its id, in order.
  for (int i = 0; i < kBarCount; ++i) EXPECT_EQ(frame->Bar(i).GetDlgCtrlID(), static_cast<int>(kFirstBarId + i));
  EXPECT_TRUE(BarShown(kRightBar));
  EXPECT_TRUE(BarShown(kTopBar));
  EXPECT_TRUE(BarShown(kBottomBar));
  EXPECT_FALSE(BarShown(kImpulseBar));
  EXPECT_FALSE(BarShown(kDeviceBar));  // "ShowDeviceBar" is off by default
}

TEST_F(FrameLayout, InputBarHiddenWhenSwitchedOff) {
  app.m_bShowInputBar = FALSE;
  MakeFrame();
  EXPECT_FALSE(BarShown(kInputBar));
  frame->ShowDeviceBar(TRUE);
  EXPECT_TRUE(BarShown(kDeviceBar));
}

// Controls of each mode (spectrum, transfer, impulse).
struct ModeControl {
  UINT id;
  bool shown[3];
};

TEST_F(FrameLayout, ControlsByMode) {
  MakeFrame();
  const ModeControl table[] = {
      {32771, {true, true, false}},  {32870, {true, true, false}},  {32869, {true, false, false}},
      {32872, {true, false, false}}, {32807, {false, true, false}}, {1555, {false, true, false}},
      {1543, {true, true, false}},   {304, {true, false, true}},    {306, {false, true, false}},
      {1654, {false, false, true}},  {217, {false, false, true}},   {1028, {false, false, false}},
      {1433, {false, true, true}},   {1413, {true, false, false}},  {33089, {true, true, false}},
      {33085, {false, false, true}}, {1498, {true, true, true}},    {32918, {true, true, true}},
  };
  for (int mode = 0; mode < 3; ++mode) {
    app.m_programMode = mode == 1 ? 2 : 1;
    app.m_bImpulse = mode == 2;
    frame->ShowModeBars();
    for (const ModeControl& c : table) {
      CBarButton* control = frame->RightControl(c.id);
      ASSERT_TRUE(control) << c.id;
      EXPECT_EQ((control->GetStyle() & WS_VISIBLE) != 0, c.shown[mode]) << "control " << c.id << " in mode " << mode;
    }
    EXPECT_EQ(BarShown(kBottomBar), mode != 2);
    EXPECT_EQ(BarShown(kImpulseBar), mode == 2);
  }
}

// On a frame as large as the screen, the right bar's shown controls lie
// inside the client area in every mode, the lowest ones too. The bar is taller
// than the client area of a screen 480 pixels high.
TEST_F(FrameLayout, RightBarFitsTheScreenInEveryMode) {
  if (::GetSystemMetrics(SM_CYSCREEN) < 600) GTEST_SKIP() << "the right bar needs a screen 600 pixels high";
  app.m_bShowInputBar = TRUE;
  MakeFrame(ScreenWidth(), ::GetSystemMetrics(SM_CYSCREEN));
  RECT client;
  frame->GetClientRect(&client);
  for (int mode = 0; mode < 3; ++mode) {
    app.m_programMode = mode == 1 ? 2 : 1;
    app.m_bImpulse = mode == 2;
    frame->ShowModeBars();
    int shown = 0;
    HWND bar = frame->Bar(kRightBar).m_hWnd;
    for (HWND control = ::GetWindow(bar, GW_CHILD); control; control = ::GetWindow(control, GW_HWNDNEXT)) {
      if (!::IsWindowVisible(control)) continue;
      ++shown;
      const RECT r = InFrame(control);
      RECT inside;
      EXPECT_TRUE(::IntersectRect(&inside, &r, &client) && ::EqualRect(&inside, &r))
          << "control " << ::GetDlgCtrlID(control) << " in mode " << mode << " reaches out of the client area";
    }
    EXPECT_GT(shown, 20) << mode;
  }
}

// "FFT Parameters": every line of the parameter text is drawn, readable and
// inside the label, which lies inside the bar and the screen: four lines, five
// with the effective resolution of time windowing (after a tab, in a colour
// of its own), one in the compact layout.
TEST_F(FrameLayout, ParameterTextShowsEveryLineInsideTheBar) {
  if (::GetSystemMetrics(SM_CYSCREEN) < 600) GTEST_SKIP() << "the right bar needs a screen 600 pixels high";
  app.m_bShowInputBar = TRUE;
  MakeFrame(ScreenWidth(), ::GetSystemMetrics(SM_CYSCREEN));
  app.m_bStarted = 1;
  const bool compact = ScreenWidth() == 800;
  CBarButton* label = frame->RightControl(33089);
  ASSERT_TRUE(label);
  RECT client;
  frame->GetClientRect(&client);
  struct Case {
    int programMode;
    BOOL timeWindowing;
    int lines;
  };
  for (const Case& c : {Case{1, FALSE, 4}, Case{2, FALSE, 4}, Case{2, TRUE, 5}}) {
    SCOPED_TRACE(c.lines);
    app.m_programMode = c.programMode;
    app.m_bTimeWindowing = c.timeWindowing;
    app.m_timeWindow = 10;
    app.m_fftsize0 = 8192;
    frame->ShowModeBars();
    frame->UpdateAllControls();
    katesting::PumpPending();  // the bars under the labels painted first, as the message loop paints them
    ::RedrawWindow(label->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    katesting::PumpPending();
    CString text;
    label->GetWindowText(text);
    std::vector<std::string> lines;
    for (const char* p = text; *p;) {
      const char* end = std::strchr(p, '\n');
      lines.emplace_back(p, end ? end : p + std::strlen(p));
      p = end ? end + 1 : p + std::strlen(p);
    }
    ASSERT_EQ(lines.size(), compact ? 1u : static_cast<size_t>(c.lines)) << static_cast<LPCTSTR>(text);
    EXPECT_EQ(label->m_lines, static_cast<int>(lines.size()));
    ASSERT_TRUE(::IsWindowVisible(label->m_hWnd));
    const RECT r = InFrame(label->m_hWnd);
    RECT inside;
    EXPECT_TRUE(::IntersectRect(&inside, &r, &client) && ::EqualRect(&inside, &r)) << "the label reaches out of the window";
    // The font the label drew with: each line fits its width and all lines
    // the height its font is fitted to (inside the label's margins).
    ASSERT_TRUE(label->m_font);
    HDC dc = ::GetDC(label->m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, label->m_font);
    const int innerWidth = r.right - r.left - 8, innerHeight = r.bottom - r.top - 6;
    int height = 0;
    for (const std::string& line : lines) {
      SIZE size{};
      const std::string shown = line.substr(line.find('\t') == std::string::npos ? 0 : line.find('\t') + 1);
      ::GetTextExtentPoint32(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
      EXPECT_LE(size.cx, innerWidth) << line;
      EXPECT_GE(size.cy, 10) << line << ": too small to read";
      height += size.cy;
    }
    EXPECT_LE(height, innerHeight);
    ::SelectObject(dc, old);
    ::ReleaseDC(label->m_hWnd, dc);
    // And each line shows: the rows inked make one band per line, each at
    // least 6 pixels high.
    const LabelInk ink(label);
    std::vector<int> bands;
    int run = 0;
    for (int y = 0; y <= ink.Height(); ++y) {
      if (y < ink.Height() && ink.Row(y)) {
        ++run;
      } else if (run > 0) {
        bands.push_back(run);
        run = 0;
      }
    }
    EXPECT_EQ(bands.size(), lines.size()) << static_cast<LPCTSTR>(text);
    for (int band : bands) EXPECT_GE(band, 6) << static_cast<LPCTSTR>(text);
  }
}

TEST_F(FrameLayout, ZoomHidesRightAndBottomBarsInEveryMode) {
  MakeFrame();
  app.m_bZoomed = TRUE;
  for (int mode = 0; mode < 3; ++mode) {
    app.m_programMode = mode == 1 ? 2 : 1;
    app.m_bImpulse = mode == 2;
    frame->ShowModeBars();
    EXPECT_FALSE(BarShown(kRightBar)) << mode;
    EXPECT_FALSE(BarShown(kBottomBar)) << mode;
  }
  app.m_bImpulse = FALSE;
  app.m_bZoomed = FALSE;
  frame->ShowModeBars();
  EXPECT_TRUE(BarShown(kBottomBar));
}

TEST_F(FrameLayout, ReadoutsStretchToTheLimit) {
  MakeFrame(1000, 700);
  for (BOOL zoomed : {FALSE, TRUE}) {
    app.m_bZoomed = zoomed;
    frame->RecalcBarLayout(800, 500);
    const int limit = static_cast<int>(800 * (zoomed ? 0.97 : 0.99)) + 6;
    EXPECT_EQ(InFrame(frame->Control(kTopBar, 1536)->m_hWnd).right, limit) << zoomed;
    EXPECT_EQ(InFrame(frame->Control(kTopBar, 1537)->m_hWnd).right, limit) << zoomed;
    EXPECT_EQ(InFrame(frame->Control(kBottomBar, 32794)->m_hWnd).right, limit) << zoomed;
    if (app.m_b800Wide) {
      EXPECT_EQ(InFrame(frame->Control(kInputBar, 33089)->m_hWnd).right, limit);
    }
  }
}

TEST_F(FrameLayout, TextureOffsetsAreTheBarPositions) {
  MakeFrame(1000, 700);
  frame->RecalcBarLayout(800, 500);
  for (int i : {kRightBar, kTopBar, kBottomBar}) {
    RECT r = InFrame(frame->Bar(i).m_hWnd);
    EXPECT_EQ(frame->Bar(i).m_offsetX, r.left) << i;
    EXPECT_EQ(frame->Bar(i).m_offsetY, r.top) << i;
  }
}

TEST_F(FrameLayout, DeviceButtonsThatDoNotFitAreHidden) {
  app.m_bShowDeviceBar = TRUE;
  MakeFrame(ScreenWidth(), 400);
  frame->RecalcBarLayout(ScreenWidth() / 2, 300);
  RECT bar;
  ::GetClientRect(frame->Bar(kDeviceBar).m_hWnd, &bar);
  int expectedFirstHidden = kDeviceButtons;
  for (int i = 0; i < kDeviceButtons; ++i) {
    CBarButton* button = frame->Control(kDeviceBar, kFirstDeviceButton + i);
    ASSERT_TRUE(button);
    RECT r;
    ::GetWindowRect(button->m_hWnd, &r);
    ::MapWindowPoints(nullptr, frame->Bar(kDeviceBar).m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    bool fits = r.right <= bar.right;
    if (!fits && expectedFirstHidden == kDeviceButtons) expectedFirstHidden = i;
    EXPECT_EQ(::IsWindowVisible(button->m_hWnd) != 0, fits) << i;
  }
  EXPECT_EQ(frame->FirstHiddenDeviceButton(), expectedFirstHidden);
  // The ten buttons need about 780 pixels: a 640 screen cannot show them all.
  if (ScreenWidth() == 640) {
    EXPECT_LT(frame->FirstHiddenDeviceButton(), kDeviceButtons);
  }
  if (ScreenWidth() >= 1280) {
    EXPECT_EQ(frame->FirstHiddenDeviceButton(), kDeviceButtons);
  }
}

TEST_F(FrameLayout, LowColourDisplaysGetGreyUntexturedBars) {
  MakeFrame();
  HDC screen = ::GetDC(nullptr);
  const bool lowColour = ::GetDeviceCaps(screen, BITSPIXEL) < 16;
  ::ReleaseDC(nullptr, screen);
  EXPECT_EQ(app.m_bLowColorDisplay, lowColour);
  EXPECT_EQ(frame->m_texture.Handle() == nullptr, lowColour);  // Black Marble names a bitmap
  CBarButton* on = frame->Control(kRightBar, 32771);
  ASSERT_TRUE(on);
  if (lowColour) {
    EXPECT_EQ(on->m_shadeTop, RGB(192, 192, 192));
    EXPECT_EQ(on->m_textColor, RGB(0, 0, 0));
    EXPECT_EQ(on->m_bevelDark, RGB(128, 128, 128));
  }
}

TEST_F(FrameLayout, ClosingStoresTheWindowPlacement) {
  MakeFrame(900, 600);
  app.m_rectMain = RECT{-1, -1, -1, -1};
  frame->ShowWindow(SW_SHOWMAXIMIZED);
  frame->DestroyWindow();
  frame = nullptr;
  EXPECT_EQ(app.m_bMaximize, 1);
  EXPECT_EQ(app.m_rectMain.left, -1);  // a maximized window leaves the rectangle as it was
  EXPECT_EQ(hosts.Count("close hosts"), 1);

  MakeFrame(900, 600);
  frame->MoveWindow(10, 20, 700, 500, TRUE);
  frame->DestroyWindow();
  frame = nullptr;
  EXPECT_EQ(app.m_bMaximize, 0);
  EXPECT_EQ(app.m_rectMain.left, 10);
  EXPECT_EQ(app.m_rectMain.bottom, 520);
}

}  // namespace
