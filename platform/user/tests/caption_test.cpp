// The caption the system draws: its buttons and icon as the window's styles ask, hit tests that agree with
// what is drawn, a press that runs its command only when let go over the button, and minimised windows
// shown as their own small caption along the bottom of the screen (the headless display has no window
// manager to keep them).
#include "test_windows.h"

#include <katesting/ui_driver.h>
#include <win32/gdi.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace usertest;

namespace {

class Caption : public WindowTest<50000> {
 protected:
  void TearDown() override {
    W32SetSysCommandEnabledHook(nullptr);
    WindowTest<50000>::TearDown();
  }
};

const COLORREF kBlack = RGB(0, 0, 0);

// Whether a pixel of `r` (window coordinates of the top-level window) has the colour.
bool Shows(HWND top, const RECT &r, COLORREF colour) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (katesting::FramePixel(top, x, y) == colour) return true;
  return false;
}

enum Look { kNone, kEnabled, kGreyed, kBlank };
const char *Name(Look l) {
  static const char *names[] = {"none", "enabled", "greyed", "blank"};
  return names[l];
}

// How the button at the hit test's rectangle is drawn: its glyph black, or grey without black.
Look LookOf(HWND top, const RECT &r) {
  if (IsRectEmpty(&r)) return kNone;
  RECT inside = r;
  InflateRect(&inside, -2, -2);
  if (Shows(top, inside, kBlack)) return kEnabled;
  return Shows(top, inside, GetSysColor(COLOR_GRAYTEXT)) ? kGreyed : kBlank;
}

// The button's raised edge lies on the rectangle of its hit code, in the bar.
void ExpectDrawnWhereHit(HWND top, const RECT &r, COLORREF bar, const char *what) {
  EXPECT_EQ(katesting::FramePixel(top, r.left, r.top), GetSysColor(COLOR_3DLIGHT)) << what;
  EXPECT_EQ(katesting::FramePixel(top, r.left + 1, r.top + 1), GetSysColor(COLOR_BTNHIGHLIGHT)) << what;
  EXPECT_EQ(katesting::FramePixel(top, r.right - 1, r.bottom - 1), GetSysColor(COLOR_3DDKSHADOW)) << what;
  EXPECT_EQ(katesting::FramePixel(top, (r.left + r.right) / 2, r.top - 1), bar) << what << " above";
  EXPECT_EQ(katesting::FramePixel(top, (r.left + r.right) / 2, r.bottom), bar) << what << " below";
}

bool Pressed(HWND top, LONG hit) {
  const RECT r = katesting::NonClientPart(top, hit);
  return katesting::FramePixel(top, r.left, r.top) == GetSysColor(COLOR_BTNSHADOW);
}

BOOL CloseDisabled(HWND, UINT command) { return command != SC_CLOSE; }

HWND MakeWithClass(const char *cls, UINT classStyle, HICON icon, const char *title, DWORD style, DWORD exStyle) {
  WNDCLASSA wc{};
  wc.style = classStyle;
  wc.lpfnWndProc = DefWindowProcA;
  wc.hIcon = icon;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = cls;
  RegisterClassA(&wc);
  return CreateWindowExA(exStyle, cls, title, style | WS_VISIBLE, 100, 80, 300, 200, nullptr, nullptr, nullptr,
                         nullptr);
}

// Close with the window menu, the two boxes when either is asked for (the other greyed), none on a tool
// window, the close greyed when the window menu's Close is disabled or the class has no close; the title
// ends before the buttons.
TEST_F(Caption, ButtonsFollowTheStyles) {
  const struct {
    const char *what;
    DWORD style, exStyle;
    UINT classStyle;
    bool closeDisabledInMenu;
    Look min, max, close;
  } cases[] = {
      {"overlapped", WS_OVERLAPPEDWINDOW, 0, 0, false, kEnabled, kEnabled, kEnabled},
      {"window menu only", WS_CAPTION | WS_SYSMENU, 0, 0, false, kNone, kNone, kEnabled},
      {"minimise box only", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, false, kEnabled, kGreyed, kEnabled},
      {"maximise box only", WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX, 0, 0, false, kGreyed, kEnabled, kEnabled},
      {"no window menu", WS_CAPTION | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0, 0, false, kNone, kNone, kNone},
      {"tool window", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, WS_EX_TOOLWINDOW, 0, false, kNone, kNone, kEnabled},
      {"Close disabled in the window menu", WS_OVERLAPPEDWINDOW, 0, 0, true, kEnabled, kEnabled, kGreyed},
      {"class without close", WS_OVERLAPPEDWINDOW, 0, CS_NOCLOSE, false, kEnabled, kEnabled, kGreyed},
  };
  const std::string title = "A title far too long to be written whole before the buttons of its window";
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    W32SetSysCommandEnabledHook(c.closeDisabledInMenu ? CloseDisabled : nullptr);
    HWND h = MakeWithClass(c.classStyle ? "CaptionNoClose" : "CaptionPlain", c.classStyle, nullptr, title.c_str(),
                           c.style, c.exStyle);
    katesting::PumpPending();
    const COLORREF bar = GetSysColor(COLOR_ACTIVECAPTION);
    ASSERT_EQ(katesting::FramePixel(h, 30, 8), bar) << "an active caption";
    const RECT min = katesting::NonClientPart(h, HTMINBUTTON), max = katesting::NonClientPart(h, HTMAXBUTTON);
    const RECT close = katesting::NonClientPart(h, HTCLOSE);
    EXPECT_STREQ(Name(LookOf(h, min)), Name(c.min));
    EXPECT_STREQ(Name(LookOf(h, max)), Name(c.max));
    EXPECT_STREQ(Name(LookOf(h, close)), Name(c.close));
    for (const RECT *r : {&min, &max, &close})
      if (!IsRectEmpty(r)) ExpectDrawnWhereHit(h, *r, bar, "button");
    if (!IsRectEmpty(&close)) {
      const bool tool = c.exStyle & WS_EX_TOOLWINDOW;
      EXPECT_EQ(close.right - close.left, GetSystemMetrics(tool ? SM_CXSMSIZE : SM_CXSIZE) - 2);
      EXPECT_EQ(close.bottom - close.top, GetSystemMetrics(tool ? SM_CYSMSIZE : SM_CYSIZE) - 4);
      // The title ends in "..." a little before the first button, and nothing of it reaches the buttons.
      const LONG first = IsRectEmpty(&min) ? close.left : min.left;
      const COLORREF text = GetSysColor(COLOR_CAPTIONTEXT);
      EXPECT_TRUE(Shows(h, RECT{first - 20, close.top, first - 2, close.bottom}, text));
      EXPECT_FALSE(Shows(h, RECT{first - 2, close.top, first, close.bottom}, text));
    } else {
      RECT w;
      GetWindowRect(h, &w);
      EXPECT_EQ(SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(w.right - 10, w.top + 10)), HTCAPTION);
    }
    DestroyWindow(h);
  }
}

// A window with the window menu and an icon shows the icon at the left of its caption, where the window
// menu is hit; a tool window shows none.
TEST_F(Caption, TheIconStandsWhereTheWindowMenuIs) {
  HICON icon = LoadIconA(GetModuleHandle(nullptr), MAKEINTRESOURCE(128));
  ASSERT_NE(icon, nullptr);
  for (DWORD exStyle : {0ul, static_cast<unsigned long>(WS_EX_TOOLWINDOW)}) {
    HWND h = MakeWithClass("CaptionWithIcon", 0, icon, "Icon", WS_OVERLAPPEDWINDOW, exStyle);
    katesting::PumpPending();
    const RECT cell = katesting::NonClientPart(h, HTSYSMENU);
    if (exStyle) {
      EXPECT_TRUE(IsRectEmpty(&cell));
    } else {
      EXPECT_EQ(cell.bottom - cell.top, cell.right - cell.left) << "a square of the caption's height";
      EXPECT_EQ(cell.left, GetSystemMetrics(SM_CXFRAME));
      int drawn = 0;
      for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x) drawn += katesting::FramePixel(h, x, y) != GetSysColor(COLOR_ACTIVECAPTION);
      EXPECT_GT(drawn, 64) << "the icon's pixels";
    }
    DestroyWindow(h);
  }
}

// Steps run one after the other from inside a loop that holds the mouse, each when the thread has nothing
// else to do (a timer's turn); when they are done, Escape ends a loop still running.
std::vector<std::function<void()>> g_steps;
size_t g_next = 0;
void CALLBACK NextStep(HWND, UINT, UINT_PTR id, DWORD) {
  if (g_next < g_steps.size()) {
    g_steps[g_next++]();
    return;
  }
  KillTimer(nullptr, id);
  W32InjectKey(VK_ESCAPE, TRUE);
  W32InjectKey(VK_ESCAPE, FALSE);
}

// The left button goes down at `at` (screen) and the steps follow while it is held.
void PressAndThen(POINT at, std::vector<std::function<void()>> steps) {
  g_steps = std::move(steps);
  g_next = 0;
  UINT_PTR timer = SetTimer(nullptr, 0, 10, NextStep);
  W32InjectMouseMove(at.x, at.y);
  W32InjectMouseButton(0, TRUE, at.x, at.y);
  katesting::PumpPending();
  KillTimer(nullptr, timer);
  katesting::PumpPending();
}

POINT ScreenMiddle(HWND top, const RECT &part) {
  RECT w;
  GetWindowRect(top, &w);
  return POINT{w.left + (part.left + part.right) / 2, w.top + (part.top + part.bottom) / 2};
}

// A button held shows pressed, un-pressed while the pointer is away, pressed again when it comes back; its
// command goes only when the button is let go over it: minimise, maximise (restore when maximised), close.
TEST_F(Caption, APressRunsItsCommandOnlyWhenLetGoOverTheButton) {
  enum Path { kLetGoOver, kLetGoAway, kAwayAndBack };
  const struct {
    LONG hit;
    bool maximized;
    Path path;
    WPARAM command;  // 0: none
  } cases[] = {
      {HTCLOSE, false, kLetGoOver, SC_CLOSE},       {HTCLOSE, false, kLetGoAway, 0},
      {HTCLOSE, false, kAwayAndBack, SC_CLOSE},     {HTMINBUTTON, false, kLetGoOver, SC_MINIMIZE},
      {HTMINBUTTON, false, kLetGoAway, 0},          {HTMAXBUTTON, false, kAwayAndBack, SC_MAXIMIZE},
      {HTMAXBUTTON, true, kLetGoOver, SC_RESTORE},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "hit " << c.hit << " path " << c.path << (c.maximized ? " maximised" : ""));
    HWND h = MakeTop("press", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 300, 200);
    if (c.maximized) ShowWindow(h, SW_SHOWMAXIMIZED);
    katesting::PumpPending();
    std::vector<WPARAM> commands;
    TheRecorder().handlers[WM_SYSCOMMAND] = [&](HWND, WPARAM w, LPARAM, bool *) -> LRESULT {
      commands.push_back(w & 0xFFF0);
      return 0;
    };
    const POINT over = ScreenMiddle(h, katesting::NonClientPart(h, c.hit)), away{5, 700};
    std::vector<std::function<void()>> steps = {[&] { EXPECT_TRUE(Pressed(h, c.hit)) << "held"; }};
    if (c.path != kLetGoOver) {
      steps.push_back([&] { W32InjectMouseMove(away.x, away.y); });
      steps.push_back([&] { EXPECT_FALSE(Pressed(h, c.hit)) << "the pointer away"; });
    }
    if (c.path == kAwayAndBack) {
      steps.push_back([&] { W32InjectMouseMove(over.x, over.y); });
      steps.push_back([&] { EXPECT_TRUE(Pressed(h, c.hit)) << "the pointer back"; });
    }
    const POINT end = c.path == kLetGoAway ? away : over;
    steps.push_back([&] { W32InjectMouseButton(0, FALSE, end.x, end.y); });
    PressAndThen(over, steps);
    EXPECT_EQ(g_next, steps.size()) << "the press held the mouse until it was let go";
    EXPECT_FALSE(Pressed(h, c.hit)) << "let go";
    EXPECT_EQ(commands, c.command ? std::vector<WPARAM>{c.command} : std::vector<WPARAM>{});
    CleanUp();
  }
}

// Without a window manager a minimised top-level window is its own small caption (icon, title, restore
// and close), side by side with others from the bottom left of the work area, IsIconic meanwhile; what
// it owns is hidden until it is restored, by its restore button or a double click on the caption.
TEST_F(Caption, AMinimisedWindowIsItsCaptionAtTheBottomUntilRestored) {
  HWND first = MakeTop("first", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 100, 80, 300, 200);
  MakeChild(first, 1, 0, 0, 292, 173);  // a view filling the client area, which the caption is not clipped by
  HWND owned = CreateWindowExA(0, "UserTestWindow", "owned", WS_POPUP | WS_CAPTION | WS_VISIBLE, 150, 150, 200, 100,
                               first, nullptr, nullptr, nullptr);
  HWND second = MakeTop("second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 80, 300, 200);
  katesting::PumpPending();
  TheRecorder().only = {WM_SIZE, WM_SHOWWINDOW};
  TheRecorder().clear();
  SendMessageA(first, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ShowWindow(second, SW_SHOWMINIMIZED);
  katesting::PumpPending();

  RECT work;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const int cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
  const int step = GetSystemMetrics(SM_CXMINSPACING);
  EXPECT_EQ(GetSystemMetrics(SM_ARRANGE), ARW_BOTTOMLEFT | ARW_RIGHT);
  for (HWND h : {first, second}) {
    const int slot = h == first ? 0 : 1;
    RECT r, c;
    GetWindowRect(h, &r);
    GetClientRect(h, &c);
    EXPECT_TRUE(IsIconic(h));
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_EQ(r.left, work.left + slot * step);
    EXPECT_EQ(r.top, work.bottom - cy);
    EXPECT_EQ(r.right - r.left, cx);
    EXPECT_EQ(r.bottom - r.top, cy);
    EXPECT_TRUE(IsRectEmpty(&c));
    EXPECT_STREQ(Name(LookOf(h, katesting::NonClientPart(h, HTMINBUTTON))), Name(kEnabled)) << "restore";
    EXPECT_STREQ(Name(LookOf(h, katesting::NonClientPart(h, HTCLOSE))), Name(kEnabled));
    EXPECT_EQ(SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(r.left + 1, r.top + 1)), HTCAPTION) << "no sizing edge";
  }
  // The caption shows in the screen where the window stands.
  EXPECT_EQ(katesting::FramePixel(first, 90, 10), GetSysColor(COLOR_INACTIVECAPTION));
  EXPECT_FALSE(IsWindowVisible(owned));
  std::vector<Received> heard = TheRecorder().log;
  const auto told = [&](HWND h, UINT msg, WPARAM w, LPARAM l) {
    for (const Received &r : heard)
      if (r.hwnd == h && r.msg == msg && r.wParam == w && r.lParam == l) return true;
    return false;
  };
  EXPECT_TRUE(told(owned, WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING));
  EXPECT_TRUE(told(first, WM_SIZE, SIZE_MINIMIZED, 0));

  // The restore button.
  TheRecorder().clear();
  const POINT restore = ScreenMiddle(first, katesting::NonClientPart(first, HTMINBUTTON));
  PressAndThen(restore, {[&] { W32InjectMouseButton(0, FALSE, restore.x, restore.y); }});
  RECT r;
  GetWindowRect(first, &r);
  const RECT normal{100, 80, 400, 280};
  EXPECT_FALSE(IsIconic(first));
  EXPECT_TRUE(EqualRect(&r, &normal));
  EXPECT_TRUE(IsWindowVisible(owned));
  heard = TheRecorder().log;
  EXPECT_TRUE(told(owned, WM_SHOWWINDOW, TRUE, SW_PARENTOPENING));
  EXPECT_TRUE(told(first, WM_SIZE, SIZE_RESTORED, MAKELPARAM(300 - 8, 200 - 8 - GetSystemMetrics(SM_CYCAPTION))));

  // A double click on the caption.
  GetWindowRect(second, &r);
  W32InjectMouseMove(r.left + 40, r.top + 10);
  for (int i = 0; i < 2; ++i) {
    W32InjectMouseButton(0, TRUE, r.left + 40, r.top + 10);
    W32InjectMouseButton(0, FALSE, r.left + 40, r.top + 10);
    katesting::PumpPending();
  }
  EXPECT_FALSE(IsIconic(second));
  GetWindowRect(second, &r);
  EXPECT_EQ(r.left, 500);
  EXPECT_EQ(r.right, 800);
}

}  // namespace
