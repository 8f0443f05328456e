// Update regions, WM_PAINT and WM_ERASEBKGND, and what lands in the window's pixels.
#include "test_windows.h"

#include <katesting/ui_driver.h>
#include <win32/gdi.h>
#include <win32/surface.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace usertest;

namespace {

class Painting : public WindowTest<1000> {};

// A pixel of a top-level window as its surface holds it (window coordinates).
COLORREF WindowPixel(HWND h, int x, int y) {
  W32Surface *s = W32GetWindowSurface(h);
  uint32_t p = W32SurfacePixels(s)[y * W32SurfaceStride(s) + x];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// A row inside the caption of a window with a sizing frame.
int CaptionRow() { return GetSystemMetrics(SM_CXFRAME) + 5; }

// Paints the client area of each window it handles with a colour of its own.
void PaintSolid(HWND h, COLORREF c) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT r;
  GetClientRect(h, &r);
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
  EndPaint(h, &ps);
}

TEST_F(Painting, ParentPaintsBeforeChildAndEraseHappensInsideBeginPaint) {
  HWND top = MakeTop("p", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
  HWND child = MakeChild(top, 1, 20, 20, 50, 30);
  katesting::PumpPending();
  TheRecorder().only = {WM_PAINT, WM_ERASEBKGND, WM_NCPAINT};
  TheRecorder().clear();
  InvalidateRect(top, nullptr, TRUE);  // no WS_CLIPCHILDREN: the child is invalidated too
  katesting::PumpPending();
  std::vector<std::pair<HWND, UINT>> got;
  for (auto &r : TheRecorder().log) got.push_back({r.hwnd, r.msg});
  std::vector<std::pair<HWND, UINT>> want{{top, WM_PAINT}, {top, WM_ERASEBKGND}, {child, WM_PAINT}, {child, WM_ERASEBKGND}};
  EXPECT_EQ(got, want);

  // With WS_CLIPCHILDREN the child is left alone.
  SetWindowLongA(top, GWL_STYLE, GetWindowLongA(top, GWL_STYLE) | WS_CLIPCHILDREN);
  TheRecorder().clear();
  InvalidateRect(top, nullptr, FALSE);
  katesting::PumpPending();
  EXPECT_EQ(TheRecorder().messages(), (std::vector<UINT>{WM_PAINT}));
}

TEST_F(Painting, BeginPaintReportsAndClearsTheUpdateRegion) {
  HWND top = MakeTop("p", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, "UserTestPlain");
  katesting::PumpPending();
  ValidateRect(top, nullptr);
  RECT a{10, 10, 20, 20}, b{50, 40, 60, 70};
  InvalidateRect(top, &a, FALSE);
  InvalidateRect(top, &b, TRUE);
  RECT u;
  ASSERT_TRUE(GetUpdateRect(top, &u, FALSE));
  EXPECT_EQ(u.left, 10);
  EXPECT_EQ(u.bottom, 70);
  PAINTSTRUCT ps;
  ASSERT_NE(BeginPaint(top, &ps), nullptr);
  EXPECT_EQ(ps.rcPaint.left, 10);
  EXPECT_EQ(ps.rcPaint.top, 10);
  EXPECT_EQ(ps.rcPaint.right, 60);
  EXPECT_EQ(ps.rcPaint.bottom, 70);
  EXPECT_TRUE(ps.fErase);  // the class has no brush: the application must erase
  // Invalidating during the paint makes a new update region for the next WM_PAINT.
  RECT c{0, 0, 5, 5};
  InvalidateRect(top, &c, FALSE);
  EndPaint(top, &ps);
  ASSERT_TRUE(GetUpdateRect(top, &u, FALSE));
  EXPECT_EQ(u.right, 5);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, top, WM_PAINT, WM_PAINT, PM_REMOVE));
  DispatchMessageA(&m);  // the default handling validates
  EXPECT_FALSE(GetUpdateRect(top, &u, FALSE));
  EXPECT_FALSE(PeekMessageA(&m, top, WM_PAINT, WM_PAINT, PM_REMOVE));
}

TEST_F(Painting, DrawingIsClippedToTheUpdateRegionAndAroundChildrenAndSiblings) {
  HWND top = MakeTop("p", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 200, 100);
  HWND low = MakeChild(top, 1, 10, 10, 60, 40, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
  HWND high = MakeChild(top, 2, 50, 20, 60, 40, WS_CHILD | WS_VISIBLE);
  SetWindowPos(high, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  TheRecorder().handlers[WM_PAINT] = [&](HWND h, WPARAM, LPARAM, bool *) -> LRESULT {
    PaintSolid(h, h == top ? RGB(255, 0, 0) : h == low ? RGB(0, 255, 0) : RGB(0, 0, 255));
    return 0;
  };
  UpdateWindow(top);
  using katesting::WindowPixel;
  EXPECT_EQ(WindowPixel(top, 5, 5), RGB(255, 0, 0));
  EXPECT_EQ(WindowPixel(top, 15, 15), RGB(0, 255, 0));
  EXPECT_EQ(WindowPixel(top, 60, 30), RGB(0, 0, 255));   // overlap: the higher sibling wins
  EXPECT_EQ(WindowPixel(top, 105, 55), RGB(0, 0, 255));
  // A partial invalidation repaints only that part.
  TheRecorder().handlers[WM_PAINT] = [&](HWND h, WPARAM, LPARAM, bool *) -> LRESULT {
    PaintSolid(h, RGB(1, 2, 3));
    return 0;
  };
  RECT part{150, 0, 200, 10};
  InvalidateRect(top, &part, FALSE);
  UpdateWindow(top);
  EXPECT_EQ(WindowPixel(top, 160, 5), RGB(1, 2, 3));
  EXPECT_EQ(WindowPixel(top, 140, 5), RGB(255, 0, 0));
}

TEST_F(Painting, ClassBrushErasesAndMovingAChildRepaintsWhatItUncovered) {
  HWND top = MakeTop("p", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
  HWND child = MakeChild(top, 1, 10, 10, 30, 30, WS_CHILD | WS_VISIBLE, "UserTestPlain");
  TheRecorder().handlers[WM_PAINT] = [&](HWND h, WPARAM, LPARAM, bool *handled) -> LRESULT {
    if (h != child) {
      *handled = false;  // the default paint: the class brush (window colour) through WM_ERASEBKGND
      return 0;
    }
    PaintSolid(h, RGB(0, 0, 0));
    return 0;
  };
  UpdateWindow(top);
  EXPECT_EQ(katesting::WindowPixel(top, 5, 5), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(katesting::WindowPixel(top, 15, 15), RGB(0, 0, 0));
  MoveWindow(child, 100, 50, 30, 30, TRUE);
  UpdateWindow(top);
  EXPECT_EQ(katesting::WindowPixel(top, 15, 15), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(katesting::WindowPixel(top, 110, 60), RGB(0, 0, 0));
}

TEST_F(Painting, SentPaintInsidePaintOfAnotherWindowNests) {
  HWND a = MakeTop("a", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  HWND b = MakeTop("b", WS_POPUP | WS_VISIBLE, 100, 0, 50, 50);
  katesting::PumpPending();
  std::vector<std::string> trace;
  TheRecorder().handlers[WM_PAINT] = [&](HWND h, WPARAM, LPARAM, bool *) -> LRESULT {
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    trace.push_back(h == a ? "a begin" : "b begin");
    if (h == a) {
      InvalidateRect(b, nullptr, TRUE);
      UpdateWindow(b);
    }
    trace.push_back(h == a ? "a end" : "b end");
    EndPaint(h, &ps);
    return 0;
  };
  TheRecorder().handlers[WM_ERASEBKGND] = [&](HWND h, WPARAM, LPARAM, bool *) -> LRESULT {
    trace.push_back(h == a ? "a erase" : "b erase");
    return 1;
  };
  InvalidateRect(a, nullptr, TRUE);
  UpdateWindow(a);
  EXPECT_EQ(trace, (std::vector<std::string>{"a erase", "a begin", "b erase", "b begin", "b end", "a end"}));
}

TEST_F(Painting, ParentDcClassDrawsOverItsParentWhileOthersStayInside) {
  WNDCLASSA wc{};
  wc.style = CS_PARENTDC;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "UserTestParentDc";
  RegisterClassA(&wc);
  HWND top = MakeTop("p", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
  HWND shared = CreateWindowExA(0, "UserTestParentDc", "", WS_CHILD | WS_VISIBLE, 20, 20, 40, 40, top, nullptr, nullptr, nullptr);
  HWND own = MakeChild(top, 2, 120, 20, 40, 40, WS_CHILD | WS_VISIBLE, "UserTestPlain");
  UpdateWindow(top);
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  RECT wide{-10, -10, 50, 50};
  for (HWND h : {shared, own}) {
    HDC dc = GetDC(h);
    FillRect(dc, &wide, black);
    ReleaseDC(h, dc);
  }
  DeleteObject(black);
  EXPECT_EQ(katesting::WindowPixel(top, 15, 15), RGB(0, 0, 0));  // outside `shared`, inside its parent
  EXPECT_EQ(katesting::WindowPixel(top, 115, 15), GetSysColor(COLOR_WINDOW));  // outside `own`: clipped
  EXPECT_EQ(katesting::WindowPixel(top, 125, 25), RGB(0, 0, 0));
  DestroyWindow(top);
  UnregisterClassA("UserTestParentDc", nullptr);
}

// The parent DC is not used when clipping is asked for: by the parent
// (WS_CLIPCHILDREN) or by the child (WS_CLIPSIBLINGS, WS_CLIPCHILDREN). Then
// the child's paint stays inside the child, and with WS_CLIPSIBLINGS also off
// the sibling above it.
TEST_F(Painting, ParentDcClassIsIgnoredWhereClippingIsAskedFor) {
  WNDCLASSA wc{};
  wc.style = CS_PARENTDC;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "UserTestParentDcClip";
  RegisterClassA(&wc);
  struct Case {
    DWORD parentStyle, childStyle;
    bool outsideChild, overSibling;
  } cases[] = {
      {0, 0, true, true},
      {WS_CLIPCHILDREN, 0, false, true},
      {0, WS_CLIPSIBLINGS, false, false},
      {0, WS_CLIPCHILDREN, false, true},
  };
  for (const Case& c : cases) {
    HWND top = MakeTop("p", WS_POPUP | WS_VISIBLE | c.parentStyle, 0, 0, 200, 100);
    // Created first, so above the later child.
    HWND above = MakeChild(top, 1, 50, 10, 40, 40, WS_CHILD | WS_VISIBLE, "UserTestPlain");
    HWND child = CreateWindowExA(0, "UserTestParentDcClip", "", WS_CHILD | WS_VISIBLE | c.childStyle, 40, 0, 120, 100,
                                 top, nullptr, nullptr, nullptr);
    ASSERT_EQ(GetTopWindow(top), above);
    UpdateWindow(top);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    RECT wide{-40, 0, 160, 100};
    HDC dc = GetDC(child);
    FillRect(dc, &wide, black);
    ReleaseDC(child, dc);
    DeleteObject(black);
    const COLORREF ink = RGB(0, 0, 0);
    SCOPED_TRACE(testing::Message() << std::hex << c.parentStyle << " " << c.childStyle);
    EXPECT_EQ(katesting::WindowPixel(top, 10, 80) == ink, c.outsideChild);
    EXPECT_EQ(katesting::WindowPixel(top, 60, 20) == ink, c.overSibling);
    EXPECT_EQ(katesting::WindowPixel(top, 100, 80), ink);
    DestroyWindow(top);
  }
  UnregisterClassA("UserTestParentDcClip", nullptr);
}

// A hidden child, and a shown child inside a hidden one, draw nothing through
// their DCs: another child standing in their place keeps its pixels. Shown
// again, they draw.
TEST_F(Painting, HiddenChildrenDrawNothingThroughTheirDcs) {
  HWND top = MakeTop("p", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
  HWND put = MakeChild(top, 1, 0, 0, 200, 100, WS_CHILD, "UserTestPlain");
  HWND inside = MakeChild(put, 2, 10, 10, 100, 60, WS_CHILD | WS_VISIBLE, "UserTestPlain");
  UpdateWindow(top);
  const COLORREF before = katesting::WindowPixel(top, 50, 40);
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  RECT all{0, 0, 200, 100};
  auto fill = [&](HWND h) {
    HDC dc = GetDC(h);
    ASSERT_NE(dc, nullptr);
    FillRect(dc, &all, black);
    ReleaseDC(h, dc);
  };
  for (HWND h : {put, inside}) {
    fill(h);
    EXPECT_EQ(katesting::WindowPixel(top, 50, 40), before) << (h == put ? "the hidden child" : "its shown child");
  }
  ShowWindow(put, SW_SHOWNA);
  fill(inside);
  EXPECT_EQ(katesting::WindowPixel(top, 50, 40), RGB(0, 0, 0));
  DeleteObject(black);
  DestroyWindow(top);
}

TEST_F(Painting, RegionsInvalidateAndValidateExactly) {
  HWND top = MakeTop("p", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, "UserTestPlain");
  UpdateWindow(top);
  HRGN two = CreateRectRgn(10, 10, 20, 20);
  HRGN other = CreateRectRgn(100, 50, 130, 60);
  CombineRgn(two, two, other, RGN_OR);
  InvalidateRgn(top, two, FALSE);
  HRGN got = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetUpdateRgn(top, got, FALSE), COMPLEXREGION);
  EXPECT_TRUE(EqualRgn(got, two));
  ValidateRgn(top, other);
  RECT u;
  ASSERT_TRUE(GetUpdateRect(top, &u, FALSE));
  EXPECT_EQ(u.right, 20);
  EXPECT_EQ(u.bottom, 20);
  DeleteObject(two);
  DeleteObject(other);
  DeleteObject(got);
  // The screen DC answers with the display's metrics.
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  ReleaseDC(nullptr, screen);
}

TEST_F(Painting, FrameAndCaptionShowTheActivation) {
  HWND a = MakeTop("a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
  HWND b = MakeTop("b", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 0, 200, 100);
  katesting::PumpPending();
  W32Surface *sa = W32GetWindowSurface(a);
  ASSERT_NE(sa, nullptr);
  const int caption = CaptionRow();
  EXPECT_EQ(WindowPixel(a, 50, caption), GetSysColor(COLOR_INACTIVECAPTION));
  EXPECT_EQ(WindowPixel(b, 50, caption), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(WindowPixel(a, 0, 50), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(WindowPixel(a, 2, 50), GetSysColor(COLOR_ACTIVEBORDER));
  SetActiveWindow(a);
  EXPECT_EQ(WindowPixel(a, 50, caption), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(WindowPixel(b, 50, caption), GetSysColor(COLOR_INACTIVECAPTION));
}

// The caption band of a top-level window (every row of it, the frame's columns included), as its surface holds it.
std::vector<COLORREF> CaptionBand(HWND h) {
  RECT r;
  GetWindowRect(h, &r);
  const int top = GetSystemMetrics(SM_CXFRAME);
  std::vector<COLORREF> band;
  for (int y = top; y < top + GetSystemMetrics(SM_CYCAPTION) - 1; ++y)
    for (int x = 0; x < r.right - r.left; ++x) band.push_back(WindowPixel(h, x, y));
  return band;
}

// A title wider than its caption is drawn as a beginning of it followed by "...", all of it inside the caption.
TEST_F(Painting, CaptionTooLongForItsWindowEndsInAnEllipsis) {
  const std::string title = "About VEL Tessra DLL For Richmond Sound Design eqlink30";
  HWND narrow = MakeTop(title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 160, 80);
  HWND same = MakeTop("", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 200, 160, 80);
  katesting::PumpPending();
  SetActiveWindow(narrow);
  const std::vector<COLORREF> drawn = CaptionBand(narrow);
  // The caption's right end, inside the frame: the caption colour only, no letter cut there.
  const int right = 160 - GetSystemMetrics(SM_CXFRAME) - 2;
  for (int y = GetSystemMetrics(SM_CXFRAME) + 1; y < GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CYCAPTION) - 2; ++y)
    EXPECT_EQ(WindowPixel(narrow, right, y), GetSysColor(COLOR_ACTIVECAPTION)) << y;
  // Some beginning of the title with "..." after it, narrower than the caption, draws the same.
  HDC dc = GetWindowDC(same);
  const int room = 160 - 2 * GetSystemMetrics(SM_CXFRAME);
  size_t kept = 0;
  SetActiveWindow(same);
  for (size_t n = title.size() - 1; n > 0 && kept == 0; --n) {
    const std::string shortened = title.substr(0, n) + "...";
    SIZE extent{};
    GetTextExtentPoint32(dc, shortened.c_str(), static_cast<int>(shortened.size()), &extent);
    if (extent.cx >= room) continue;
    SetWindowTextA(same, shortened.c_str());
    katesting::PumpPending();
    if (CaptionBand(same) == drawn) kept = n;
  }
  ReleaseDC(same, dc);
  EXPECT_GT(kept, 10u) << "no beginning of the title followed by \"...\" draws the caption";
}

// The caption shows what the last WM_NCACTIVATE told the window, whichever thread's window is active: a window
// of another thread coming to the front leaves ours drawn inactive, also when its frame is drawn again, though
// it stays the active window of its thread; ours brought back, by a click or by the program, is drawn active
// and the other one inactive, and the same holds for the other thread's window coming to the front again.
TEST_F(Painting, CaptionFollowsTheActivationAcrossThreads) {
  const COLORREF active = GetSysColor(COLOR_ACTIVECAPTION), inactive = GetSysColor(COLOR_INACTIVECAPTION);
  HWND a = MakeTop("a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
  katesting::PumpPending();
  ASSERT_EQ(WindowPixel(a, 50, CaptionRow()), active);
  // The other thread reads its own window's caption: each thread touches only its own window's pixels.
  constexpr UINT kToFront = WM_USER + 40;
  std::atomic<HWND> b{nullptr};
  std::atomic<COLORREF> bCaption{0};
  std::atomic<bool> done{false};
  std::thread other([&] {
    HWND mine = MakeTop("b", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 0, 200, 100);  // comes to the front
    b = mine;
    MSG m;
    while (!done) {
      while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == kToFront) SetActiveWindow(mine);  // already its thread's active window
        DispatchMessageA(&m);
      }
      bCaption = WindowPixel(mine, 50, CaptionRow());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    DestroyWindow(mine);
  });
  // Pumps this thread's messages until the caption of `a` (or of the other thread's window) shows the colour.
  const auto shows = [&](HWND h, COLORREF colour) {
    for (int i = 0; i < 2000; ++i) {
      katesting::PumpPending();
      if ((h == a ? WindowPixel(a, 50, CaptionRow()) : bCaption.load()) == colour) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  };
  while (!b) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  struct Way {
    const char *what;
    std::function<void()> bringBack;
  } ways[] = {
      {"a click", [a] {
         katesting::ButtonDown(a, 20, 20);
         katesting::ButtonUp(a, 20, 20);
       }},
      {"SetActiveWindow", [a] { SetActiveWindow(a); }},
  };
  for (const Way &way : ways) {
    EXPECT_TRUE(shows(b, active)) << way.what;
    EXPECT_TRUE(shows(a, inactive)) << way.what;
    EXPECT_EQ(GetActiveWindow(), a);
    RedrawWindow(a, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(WindowPixel(a, 50, CaptionRow()), inactive) << way.what;

    way.bringBack();
    EXPECT_EQ(GetForegroundWindow(), a) << way.what;
    EXPECT_TRUE(shows(a, active)) << way.what;
    EXPECT_TRUE(shows(b, inactive)) << way.what;
    PostMessageA(b, kToFront, 0, 0);
  }
  EXPECT_TRUE(shows(b, active));
  EXPECT_TRUE(shows(a, inactive));
  done = true;
  other.join();
}

}  // namespace
