// The random user's desktop under the window manager: kept to one desktop, so that the window manager's keys for
// the desktop beside (the program's Ctrl+Alt+arrows among the random keys) leave the main window on the screen;
// a main window minimised is seen away and comes back when the random user asks for it as a task bar does.
#include <gtest/gtest.h>

#include "inputs.h"
#include "scene_reader.h"

#include <katesting/wait.h>
#include <katesting/window_manager.h>
#include <katesting/xvfb.h>

#include <X11/Xlib.h>

#include <functional>

namespace {

bool Until(const std::function<bool()> &done, int ms = katesting::WaitLimitMs()) {
  return katesting::WaitUntil(done, {}, ms, 50);
}

TEST(UiRandomSceneReader, TheMainWindowStaysOnTheScreenAtTheDesktopKeysAndComesBackFromItsIcon) {
  if (!katesting::XvfbServer::Path() || !katesting::WindowManager::Path()) GTEST_SKIP() << "no Xvfb or openbox";
  katesting::XvfbServer server;
  ASSERT_TRUE(server.start("640x480x24"));
  katesting::WindowManager manager;
  ASSERT_TRUE(manager.start(server.name()));
  Display *x = XOpenDisplay(server.name().c_str());
  ASSERT_NE(x, nullptr);
  uirandom::SceneReader scene(x);
  ASSERT_TRUE(scene.keepOneDesktop());
  const ::Window main = XCreateSimpleWindow(x, DefaultRootWindow(x), 40, 40, 400, 300, 0, 0, 0x336699);
  XStoreName(x, main, "VEL Quentro - Quentro1");
  XMapWindow(x, main);
  XSync(x, False);
  const auto shown = [&] {
    scene.read();
    return scene.mainShown();
  };
  ASSERT_TRUE(Until(shown)) << scene.describe();
  ASSERT_EQ(scene.mainId(), main);

  for (const char *key : {"Ctrl+Alt+Right", "Ctrl+Alt+Down", "Ctrl+Alt+Left"}) {
    uirandom::Input input;
    input.kind = uirandom::Input::kKey;
    input.key = key;
    uirandom::Send(x, input);
    // The main window does NOT go away meanwhile.
    EXPECT_FALSE(Until([&] { return !shown(); }, 1000)) << key << " took it away: " << scene.describe();
  }

  XIconifyWindow(x, main, DefaultScreen(x));
  XSync(x, False);
  ASSERT_TRUE(Until([&] { return !shown(); })) << "minimised: " << scene.describe();
  scene.activate(scene.mainId());
  EXPECT_TRUE(Until(shown)) << "not back: " << scene.describe();
  XCloseDisplay(x);
}

}  // namespace
