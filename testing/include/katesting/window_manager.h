// A window manager (openbox) on a test's private X server: started for one display, ready once it has
// announced itself on the root window (_NET_SUPPORTING_WM_CHECK) and published its work area,
// stopped with the object.
#pragma once

#include <win32/types.h>

#include <string>

struct _XDisplay;

namespace katesting {

class WindowManager {
 public:
  WindowManager() = default;
  ~WindowManager();
  WindowManager(const WindowManager &) = delete;
  WindowManager &operator=(const WindowManager &) = delete;
  // The window manager's binary, or nullptr when it is not installed (tests that need it skip then).
  static const char *Path();
  // Starts it on the X server `display` (":72") and waits until it manages the screen; false when it
  // is not installed, did not start, or did not announce itself within `timeoutMs`.
  bool start(const std::string &display, int timeoutMs = 10000);
  // Stops it and waits until it is gone; windows it managed stay on the server without it.
  void stop();
  bool running() const { return pid_ > 0; }
  int pid() const { return pid_; }

 private:
  int pid_ = -1;
};

// A panel along the bottom of the screen, as a desktop's task bar (a dock window with a strut): the
// window manager leaves its strip out of the work area. Made on a connection of its own, gone with
// the object.
class BottomPanel {
 public:
  BottomPanel(const std::string &display, int height);
  ~BottomPanel();
  BottomPanel(const BottomPanel &) = delete;
  BottomPanel &operator=(const BottomPanel &) = delete;
  // The work area the window manager publishes (_NET_WORKAREA of the first desktop); empty when none.
  RECT workArea() const;

 private:
  _XDisplay *display_ = nullptr;
  unsigned long window_ = 0;
};

// Whether this run of a test program is on a desktop with a window manager: yes, unless
// KA_TEST_WINDOW_MANAGER=none asks for the same tests on a bare server.
bool WindowManagerWanted();

// The one X server of a test program (the window system keeps the display it opened first) with the
// given screen, openbox started on it when wanted, made the window system's display; stopped when the
// program ends. Empty name when Xvfb or the window manager is missing or did not start.
const std::string &SharedDesktop(const std::string &screen = "1024x768x24");
// Whether SharedDesktop can be had at all (tests skip when not).
bool DesktopAvailable();

}  // namespace katesting
