// The X11 display under a private Xvfb server: drawing reaches the server (on a true-colour screen and on
// one of 256 colours), and a click made through the XTest extension arrives as WM_LBUTTONDOWN at the right
// client coordinates.
#include <gtest/gtest.h>  // before the X11 headers, whose macros clash with its names

#include <katesting/ui_driver.h>
#include <katesting/xvfb.h>
#include <win32/gdi.h>
#include <win32/kernel.h>
#include <win32/user.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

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

// The screen of the server: KA_XVFB_SCREEN (one run with a 256-colour one), else 640x480x24.
std::string ServerScreen() {
  const char *screen = std::getenv("KA_XVFB_SCREEN");
  return screen && *screen ? screen : "640x480x24";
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

TEST(X11Display, DrawingReachesTheServerAndClicksComeBack) {
  katesting::XvfbServer server;
  if (!katesting::XvfbServer::Path()) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_TRUE(server.start(ServerScreen()));
  server.useAsDisplay();
  ASSERT_STREQ(W32DisplayName(), "x11");
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);

  WNDCLASSA wc{};
  wc.lpfnWndProc = DrawingProc;
  wc.lpszClassName = "X11TestWindow";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND w = CreateWindowExA(0, "X11TestWindow", "x11", WS_POPUP | WS_VISIBLE, 40, 30, 100, 80, nullptr, nullptr,
                           nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  UpdateWindow(w);

  Display *d = XOpenDisplay(server.name().c_str());
  ASSERT_NE(d, nullptr);
  // The window is mapped and drawn: wait for the server to show it.
  bool seen = false;
  for (int i = 0; i < 500 && !seen; ++i) {
    katesting::PumpPending();
    seen = RootColour(d, 40 + 15, 30 + 15) == 0xFF0000 && RootColour(d, 40 + 60, 30 + 50) == 0x0000FF;
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(seen) << std::hex << RootColour(d, 55, 45) << " " << RootColour(d, 100, 80);

  katesting::XTestClick(d, 40 + 25, 30 + 35);
  for (int i = 0; i < 500 && g_down.x < 0; ++i) {
    katesting::PumpPending();
    if (g_down.x < 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(g_down.x, 25);
  EXPECT_EQ(g_down.y, 35);
  DestroyWindow(w);
  XCloseDisplay(d);
}

}  // namespace
