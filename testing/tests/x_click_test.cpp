// A click the program must take, made where its target stands when it is made: a window that moves between the
// look and the click (a window manager placing it late) misses the first click and takes the next one, made
// from a new look.
#include <gtest/gtest.h>  // before the X11 headers, whose macros clash with its names

#include <katesting/xvfb.h>

#include <X11/Xlib.h>

namespace {

TEST(XTestClickUntilTaken, ClicksAgainWhereTheWindowNowStands) {
  if (!katesting::XvfbServer::Path()) GTEST_SKIP() << "Xvfb is not installed";
  katesting::XvfbServer server;
  ASSERT_TRUE(server.start("640x480x24"));
  Display* display = XOpenDisplay(server.name().c_str());
  ASSERT_NE(display, nullptr);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.event_mask = ButtonPressMask | StructureNotifyMask;
  const ::Window window = XCreateWindow(display, DefaultRootWindow(display), 20, 20, 80, 60, 0, CopyFromParent,
                                        InputOutput, CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
  XMapWindow(display, window);
  XEvent event{};
  do XWindowEvent(display, window, StructureNotifyMask, &event);
  while (event.type != MapNotify);

  int looks = 0, presses = 0;
  const auto where = [&]() -> std::optional<POINT> {
    const RECT r = katesting::ScreenRectOf(display, window);
    const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    if (++looks == 1) {  // moved away after this look: the click lands where it stood
      XMoveWindow(display, window, 400, 300);
      XSync(display, False);
    }
    return centre;
  };
  const auto taken = [&] {
    while (XCheckWindowEvent(display, window, ButtonPressMask, &event)) ++presses;
    return presses > 0;
  };
  EXPECT_TRUE(katesting::XTestClickUntilTaken(display, where, taken));
  EXPECT_EQ(looks, 2);
  EXPECT_EQ(presses, 1);
  XCloseDisplay(display);
}

}  // namespace
