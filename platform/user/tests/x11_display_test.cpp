// The X11 display under a private Xvfb server: drawing reaches the server (on a true-colour screen and on
// screens of 65536 and 256 colours), only what was drawn is shown, images reach the server through
// shared memory or, when it is refused or turned off, through the connection, and a click made through
// the XTest extension arrives as WM_LBUTTONDOWN at the right client coordinates.
#include <gtest/gtest.h>  // before the X11 headers, whose macros clash with its names

#include <katesting/ui_driver.h>
#include <katesting/wait.h>
#include <katesting/xvfb.h>
#include <win32/gdi.h>
#include <win32/kernel.h>
#include <win32/surface.h>
#include <win32/user.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "x11_images.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The colour (0xRRGGBB) a pixel of the root window shows, through the
// screen's colormap (a palette index on a screen of 256 colours).
unsigned long RootColour(Display *d, int x, int y) {
  const unsigned long pixel = katesting::RootPixel(d, x, y);
  if (pixel == 0xFFFFFFFF) return pixel;
  XColor c{};
  c.pixel = pixel;
  XQueryColor(d, DefaultColormap(d, DefaultScreen(d)), &c);
  return (static_cast<unsigned long>(c.red >> 8) << 16) | (static_cast<unsigned long>(c.green >> 8) << 8) |
         (c.blue >> 8);
}

// The screen of the server: KA_XVFB_SCREEN (runs with 256 and 65536 colours), else 640x480x24.
std::string ServerScreen() {
  const char *screen = std::getenv("KA_XVFB_SCREEN");
  return screen && *screen ? screen : "640x480x24";
}

// The one server of the tests: the window system keeps the display it opened first for the whole run.
// Empty name when Xvfb is missing or did not start.
const std::string &SharedServer() {
  static katesting::XvfbServer server;  // stopped when the run ends
  static const bool started = katesting::XvfbServer::Path() && server.start(ServerScreen());
  if (started) server.useAsDisplay();
  return server.name();
}

POINT g_down{-1, -1};
LRESULT CALLBACK DrawingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT all{0, 0, 100, 80}, mark{10, 10, 30, 30};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255)), red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &all, blue);
    FillRect(dc, &mark, red);
    DeleteObject(blue);
    DeleteObject(red);
    EndPaint(h, &ps);
    return 0;
  }
  if (m == WM_LBUTTONDOWN) g_down = POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
  return DefWindowProcA(h, m, w, l);
}

// A shown popup window of its own class at (x, y), painted once; nullptr when it cannot be made.
HWND ShowPopup(const char *className, WNDPROC proc, int x, int y, int w, int h) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = className;
  if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;  // kept from a repeat
  HWND hwnd = CreateWindowExA(0, className, className, WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr, nullptr,
                              nullptr);
  if (hwnd) UpdateWindow(hwnd);
  return hwnd;
}

// Waits (pumping messages) until the pixel of the root window shows the colour; false when it never does.
bool WaitForColour(Display *d, int x, int y, unsigned long colour) {
  return katesting::PumpUntil([&] { return RootColour(d, x, y) == colour; });
}

// Returns once the window system has handled every event the server sent the shown window so far. The
// Expose of its mapping above all: handled late, it shows the window's whole surface again, and a test
// that changed the surface behind the window system's back would see that. The server delivers the
// window's events in order, so a one-pixel Expose sent from here comes after them; it shows a marker
// put in the surface's corner (and left there), which the screen then shows.
bool HandleEventsSentSoFar(Display *d, HWND w) {
  char title[64] = {};
  GetWindowTextA(w, title, sizeof title);
  unsigned long xid = 0;
  for (const katesting::TopWindow &t : katesting::TopWindows(d))
    if (t.shown && t.name == title) xid = t.id;
  W32Surface *surface = W32GetWindowSurface(w);
  if (!xid || !surface) return false;
  RECT r;
  GetWindowRect(w, &r);
  const int x = W32SurfaceWidth(surface) - 1, y = W32SurfaceHeight(surface) - 1;
  const unsigned long shown = RootColour(d, r.left + x, r.top + y);
  const uint32_t marker = shown == 0xFFFFFF ? 0x000000 : 0xFFFFFF;
  W32SurfacePixels(surface)[y * W32SurfaceStride(surface) + x] = marker;
  XEvent e{};
  e.xexpose.type = Expose;
  e.xexpose.display = d;
  e.xexpose.window = xid;
  e.xexpose.x = x;
  e.xexpose.y = y;
  e.xexpose.width = e.xexpose.height = 1;
  if (!XSendEvent(d, xid, False, ExposureMask, &e)) return false;
  XFlush(d);
  return WaitForColour(d, r.left + x, r.top + y, marker);
}

TEST(X11Display, DrawingReachesTheServerAndClicksComeBack) {
  if (!katesting::XvfbServer::Path()) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_FALSE(SharedServer().empty());
  ASSERT_STREQ(W32DisplayName(), "x11");
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);

  HWND w = ShowPopup("X11TestWindow", DrawingProc, 40, 30, 100, 80);
  ASSERT_NE(w, nullptr);

  Display *d = XOpenDisplay(SharedServer().c_str());
  ASSERT_NE(d, nullptr);
  // The window is mapped and drawn: wait for the server to show it.
  const bool seen = katesting::PumpUntil(
      [&] { return RootColour(d, 40 + 15, 30 + 15) == 0xFF0000 && RootColour(d, 40 + 60, 30 + 50) == 0x0000FF; });
  EXPECT_TRUE(seen) << std::hex << RootColour(d, 55, 45) << " " << RootColour(d, 100, 80);

  katesting::XTestClick(d, 40 + 25, 30 + 35);
  EXPECT_TRUE(katesting::PumpUntil([] { return g_down.x >= 0; })) << "the click came back";
  EXPECT_EQ(g_down.x, 25);
  EXPECT_EQ(g_down.y, 35);
  DestroyWindow(w);
  XCloseDisplay(d);
}

// A thread that keeps asking for messages without ever waiting still gets the server's input.
TEST(X11Display, ClicksReachAThreadThatNeverWaits) {
  if (!katesting::XvfbServer::Path()) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_FALSE(SharedServer().empty());
  HWND w = ShowPopup("X11BusyWindow", DrawingProc, 300, 200, 100, 80);
  ASSERT_NE(w, nullptr);
  Display *d = XOpenDisplay(SharedServer().c_str());
  ASSERT_NE(d, nullptr);
  // The server has mapped the window (it shows) before the click: the click is not the root's.
  ASSERT_TRUE(WaitForColour(d, 300 + 60, 200 + 50, 0x0000FF));
  g_down = POINT{-1, -1};
  katesting::XTestClick(d, 300 + 40, 200 + 20);
  XSync(d, False);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(katesting::WaitLimitMs());
  while (g_down.x < 0 && std::chrono::steady_clock::now() < until) katesting::PumpPending();
  EXPECT_EQ(g_down.x, 40);
  EXPECT_EQ(g_down.y, 20);
  g_down = POINT{-1, -1};
  DestroyWindow(w);
  XCloseDisplay(d);
}

// Through the real painting path: the window's pixels are turned green behind the window system's back,
// so whatever a release of a DC sends to the server beyond what it drew shows up green.
TEST(X11Display, ReleasingADcShowsOnlyWhatWasDrawnThroughIt) {
  if (!katesting::XvfbServer::Path()) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_FALSE(SharedServer().empty());
  ASSERT_STREQ(W32DisplayName(), "x11");
  HWND w = ShowPopup("X11PresentWindow", DrawingProc, 40, 30, 100, 80);
  ASSERT_NE(w, nullptr);
  Display *d = XOpenDisplay(SharedServer().c_str());
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(WaitForColour(d, 40 + 60, 30 + 50, 0x0000FF));
  ASSERT_TRUE(HandleEventsSentSoFar(d, w));  // no repaint of the mapping comes after the green below

  W32Surface *surface = W32GetWindowSurface(w);
  ASSERT_NE(surface, nullptr);
  for (int y = 0; y < W32SurfaceHeight(surface); ++y)
    for (int x = 0; x < W32SurfaceWidth(surface); ++x) W32SurfacePixels(surface)[y * W32SurfaceStride(surface) + x] = 0x00FF00;

  // Nothing drawn: nothing shown (a DC used only to map points).
  HDC dc = GetDC(w);
  POINT p{3, 4};
  LPtoDP(dc, &p, 1);
  ReleaseDC(w, dc);
  // One line: only its bounds, (20, 60)-(60, 61), are shown.
  dc = GetDC(w);
  MoveToEx(dc, 20, 60, nullptr);
  LineTo(dc, 60, 60);
  ReleaseDC(w, dc);
  ASSERT_TRUE(WaitForColour(d, 40 + 20, 30 + 60, 0x000000));
  const katesting::ScreenPicture shown = katesting::TakeScreenPicture(d);
  const RECT window{40, 30, 140, 110}, line{60, 90, 100, 91};
  if (DefaultDepth(d, DefaultScreen(d)) >= 24) {
    EXPECT_EQ(shown.count(window, [](uint32_t c) { return c == 0x00FF00; }), 0) << "shown beyond the line";
    EXPECT_EQ(shown.count(line, [](uint32_t c) { return c == 0x000000; }), 40);
  }
  for (POINT outside : {POINT{59, 90}, POINT{100, 90}, POINT{80, 89}, POINT{80, 91}, POINT{45, 35}})
    EXPECT_EQ(RootColour(d, outside.x, outside.y), 0x0000FFu) << outside.x << "," << outside.y;
  DestroyWindow(w);
  XCloseDisplay(d);
}

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

// Through the real painting path: several DCs drawn and released one after the other in one pass of
// the program (no message is handled between them, nothing waits for the server) each show what they
// drew, and the server shows all of it without the program's message loop running again.
TEST(X11Display, EveryDrawOfOnePassReachesTheServer) {
  if (!katesting::XvfbServer::Path()) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_FALSE(SharedServer().empty());
  ASSERT_STREQ(W32DisplayName(), "x11");
  constexpr int kLeft = 200, kTop = 150, kBands = 6, kBand = 12;
  HWND w = ShowPopup("X11PassWindow", PlainProc, kLeft, kTop, 120, kBands * kBand);
  ASSERT_NE(w, nullptr);
  Display *d = XOpenDisplay(SharedServer().c_str());
  ASSERT_NE(d, nullptr);
  katesting::PumpPending();  // the window is mapped and painted before the pass

  const COLORREF colours[kBands] = {RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255),
                                    RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255)};
  for (int round = 0; round < 2; ++round) {
    for (int band = 0; band < kBands; ++band) {
      HDC dc = GetDC(w);
      HBRUSH brush = CreateSolidBrush(colours[(band + round) % kBands]);
      RECT r{0, band * kBand, 120, (band + 1) * kBand};
      FillRect(dc, &r, brush);
      DeleteObject(brush);
      ReleaseDC(w, dc);
    }
    // Only the server works from here on.
    auto bandsShown = [&] {
      for (int band = 0; band < kBands; ++band) {
        const COLORREF c = colours[(band + round) % kBands];
        const unsigned long want = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        for (int x : {0, 60, 119})
          for (int y : {0, kBand - 1})
            if (RootColour(d, kLeft + x, kTop + band * kBand + y) != want) return false;
      }
      return true;
    };
    EXPECT_TRUE(katesting::WaitUntil(bandsShown)) << "round " << round;
  }
  DestroyWindow(w);
  XCloseDisplay(d);
}

// The colour 0xRRGGBB of each pixel of a drawable's part, through the screen's colormap.
std::vector<unsigned long> DrawableColours(Display *d, Drawable from, int w, int h) {
  XImage *img = XGetImage(d, from, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
  std::vector<XColor> colours(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) colours[static_cast<size_t>(y * w + x)].pixel = XGetPixel(img, x, y);
  XDestroyImage(img);
  XQueryColors(d, DefaultColormap(d, DefaultScreen(d)), colours.data(), static_cast<int>(colours.size()));
  std::vector<unsigned long> out;
  for (const XColor &c : colours)
    out.push_back((static_cast<unsigned long>(c.red >> 8) << 16) | (static_cast<unsigned long>(c.green >> 8) << 8) |
                  (c.blue >> 8));
  return out;
}

bool Near(unsigned long a, unsigned long b, int tolerance) {
  for (int shift : {0, 8, 16}) {
    const int da = static_cast<int>((a >> shift) & 0xFF), db = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(da - db) > tolerance) return false;
  }
  return true;
}

// Put straight on a pixmap: a part of a surface lands at its place and nothing else changes, through
// shared memory, through the connection after the server refused the segment, and with shared memory off.
TEST(X11Images, PartsReachTheServerThroughEitherPath) {
  if (!katesting::XvfbServer::Path()) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_FALSE(SharedServer().empty());
  constexpr int kW = 64, kH = 48;
  W32Surface *surface = W32CreateSurface(kW, kH);
  // Channel values the colour cube of a 256-colour screen holds exactly (the levels up to 204: the
  // server's colormap has no room left for the cube's last rows); a 65536-colour screen is near.
  auto colourAt = [](int x, int y) -> uint32_t {
    return static_cast<uint32_t>((x % 5) * 51) << 16 | static_cast<uint32_t>((y % 5) * 51) << 8 |
           static_cast<uint32_t>(((x + y) % 5) * 51);
  };
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) W32SurfacePixels(surface)[y * W32SurfaceStride(surface) + x] = colourAt(x, y);
  const RECT part{8, 4, 40, 30};
  struct Case {
    const char *shm;
    bool shared;
  };
  for (const Case &c : {Case{"", true}, Case{"refuse", false}, Case{"off", false}}) {
    setenv("KA_X11_SHM", c.shm, 1);
    Display *d = XOpenDisplay(SharedServer().c_str());
    ASSERT_NE(d, nullptr);
    const int screen = DefaultScreen(d);
    const int depth = DefaultDepth(d, screen);
    const Pixmap target = XCreatePixmap(d, RootWindow(d, screen), kW, kH, static_cast<unsigned>(depth));
    XSetForeground(d, DefaultGC(d, screen), WhitePixel(d, screen));
    XFillRectangle(d, target, DefaultGC(d, screen), 0, 0, kW, kH);
    {
      w32d::X11Images images(d, screen);
      images.put(target, DefaultGC(d, screen), surface, part);
      EXPECT_EQ(images.shared(), c.shared) << c.shm;
      images.put(target, DefaultGC(d, screen), surface, RECT{60, 40, 90, 90});  // partly off the surface
    }
    const std::vector<unsigned long> got = DrawableColours(d, target, kW, kH);
    const int tolerance = depth >= 24 ? 0 : depth >= 15 ? 9 : 2;
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const bool inside = (x >= part.left && x < part.right && y >= part.top && y < part.bottom) || (x >= 60 && y >= 40);
        const unsigned long want = inside ? colourAt(x, y) : 0xFFFFFF;
        if (!Near(got[static_cast<size_t>(y * kW + x)], want, tolerance) && ++wrong < 5)
          ADD_FAILURE() << c.shm << " depth " << depth << " at " << x << "," << y << ": " << std::hex
                        << got[static_cast<size_t>(y * kW + x)] << " for " << want;
      }
    EXPECT_EQ(wrong, 0) << c.shm;
    XFreePixmap(d, target);
    XCloseDisplay(d);
  }
  unsetenv("KA_X11_SHM");
  W32DestroySurface(surface);
}

// Puts that follow each other without waiting for the server, each from the surface as it was then:
// bands of a pixmap from a surface recoloured between them, then whole screen-sized puts that no
// longer fit in the shared segment behind them. Every put shows the pixels of its own moment.
TEST(X11Images, PutsInARowKeepTheirOwnPixels) {
  if (!katesting::XvfbServer::Path()) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_FALSE(SharedServer().empty());
  Display *d = XOpenDisplay(SharedServer().c_str());
  ASSERT_NE(d, nullptr);
  const int screen = DefaultScreen(d);
  const int depth = DefaultDepth(d, screen);
  const int kW = DisplayWidth(d, screen), kH = DisplayHeight(d, screen);
  W32Surface *surface = W32CreateSurface(kW, kH);
  auto paint = [&](uint32_t colour, int y0 = 0, int y1 = -1) {
    for (int y = y0; y < (y1 < 0 ? kH : y1); ++y)
      for (int x = 0; x < kW; ++x) W32SurfacePixels(surface)[y * W32SurfaceStride(surface) + x] = colour;
  };
  // Levels a 256-colour screen's cube holds exactly.
  const uint32_t colours[] = {0xCC0000, 0x00CC00, 0x0000CC, 0xCCCC00, 0x00CCCC, 0xCC00CC, 0x333333, 0x999999};
  constexpr int kBands = 8;
  const int band = kH / kBands;
  std::vector<Pixmap> targets;
  for (int i = 0; i < 3; ++i)
    targets.push_back(XCreatePixmap(d, RootWindow(d, screen), static_cast<unsigned>(kW), static_cast<unsigned>(kH),
                                    static_cast<unsigned>(depth)));
  {
    w32d::X11Images images(d, screen);
    for (int i = 0; i < kBands; ++i) {
      paint(colours[i], i * band, (i + 1) * band);
      images.put(targets[0], DefaultGC(d, screen), surface, RECT{0, i * band, kW, (i + 1) * band});
    }
    paint(0xFFFFFF);
    images.put(targets[1], DefaultGC(d, screen), surface, RECT{0, 0, kW, kH});
    paint(0x000000);
    images.put(targets[2], DefaultGC(d, screen), surface, RECT{0, 0, kW, kH});
    paint(0x336699);  // changed after the last put: must not show
    EXPECT_TRUE(images.shared() || std::getenv("KA_X11_SHM"));
    const int tolerance = depth >= 24 ? 0 : depth >= 15 ? 9 : 2;
    std::vector<std::vector<unsigned long>> shown;
    for (Pixmap p : targets) shown.push_back(DrawableColours(d, p, kW, kH));
    auto check = [&](const std::vector<unsigned long> &got, int y0, int y1, unsigned long want, const char *what) {
      int wrong = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = 0; x < kW; x += 7)
          if (!Near(got[static_cast<size_t>(y * kW + x)], want, tolerance) && ++wrong < 3)
            ADD_FAILURE() << what << " at " << x << "," << y << ": " << std::hex << got[static_cast<size_t>(y * kW + x)]
                          << " for " << want;
      EXPECT_EQ(wrong, 0) << what;
    };
    for (int i = 0; i < kBands; ++i) check(shown[0], i * band, (i + 1) * band, colours[i], "band");
    check(shown[1], 0, kH, 0xFFFFFF, "first whole put");
    check(shown[2], 0, kH, 0x000000, "second whole put");
  }
  for (Pixmap p : targets) XFreePixmap(d, p);
  XCloseDisplay(d);
  W32DestroySurface(surface);
}

}  // namespace
