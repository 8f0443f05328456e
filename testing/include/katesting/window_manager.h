// A window manager (openbox) on a test's private X server: started for one display, ready once it has
// announced itself on the root window (_NET_SUPPORTING_WM_CHECK) and published its work area,
// stopped with the object.
#pragma once

#include <string>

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

}  // namespace katesting
