// The X11 display on a desktop with a window manager (openbox on a private Xvfb server) and, for the
// same behaviour, on a bare server: KA_TEST_WINDOW_MANAGER=none runs the suite without one.
#include <gtest/gtest.h>  // before the X11 headers, whose macros clash with its names

#include <katesting/window_manager.h>
#include <katesting/xvfb.h>

#include "display.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The display sees a window manager while one runs, and none before it started or after it ended
// (the root keeps the property of a window manager that has gone).
TEST(X11WindowManager, TheDisplaySeesWhetherOneRuns) {
  if (!katesting::XvfbServer::Path() || !katesting::WindowManager::Path()) GTEST_SKIP() << "Xvfb or openbox missing";
  katesting::XvfbServer server;
  ASSERT_TRUE(server.start("320x240x24"));
  const auto managed = [&] {
    std::string why;
    auto display = w32d::CreateX11Display(server.name().c_str(), &why);
    EXPECT_TRUE(display) << why;
    return display && display->windowManaged();
  };
  EXPECT_FALSE(managed());
  katesting::WindowManager wm;
  ASSERT_TRUE(wm.start(server.name()));
  EXPECT_TRUE(managed());
  wm.stop();
  EXPECT_FALSE(managed());
}

}  // namespace
