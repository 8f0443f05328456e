// A window manager on a test's private X server.
#include <katesting/window_manager.h>

#include <katesting/xvfb.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "x11_window_manager.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace katesting {

namespace {

// The environment of the child: ours with DISPLAY set to its server.
std::vector<std::string> ChildEnvironment(const std::string &display) {
  std::vector<std::string> env;
  for (char **e = environ; e && *e; ++e)
    if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.emplace_back(*e);
  env.push_back("DISPLAY=" + display);
  return env;
}

}  // namespace

const char *WindowManager::Path() {
  for (const char *p : {"/usr/bin/openbox", "/usr/local/bin/openbox"})
    if (access(p, X_OK) == 0) return p;
  return nullptr;
}

bool WindowManager::start(const std::string &display, int timeoutMs) {
  const char *path = Path();
  if (!path || pid_ > 0 || display.empty()) return false;
  std::vector<std::string> args{path, "--sm-disable"};
  std::vector<std::string> env = ChildEnvironment(display);
  std::vector<char *> argv, envp;
  for (auto &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto &e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  if (posix_spawn(&pid, path, &fa, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  if (pid < 0) return false;
  pid_ = pid;
  ::Display *dpy = XOpenDisplay(display.c_str());
  if (!dpy) {
    stop();
    return false;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool ready = false;
  // Openbox names its check window early in its start, and has its work area up when it is done.
  const Atom workArea = XInternAtom(dpy, "_NET_WORKAREA", False);
  const auto hasWorkArea = [&] {
    int count = 0;
    Atom *names = XListProperties(dpy, DefaultRootWindow(dpy), &count);
    bool found = false;
    for (int i = 0; i < count; ++i) found = found || names[i] == workArea;
    if (names) XFree(names);
    return found;
  };
  while (!ready && std::chrono::steady_clock::now() < until) {
    ready = w32d::X11WindowManagerRunning(dpy) && hasWorkArea();
    if (ready || waitpid(pid_, nullptr, WNOHANG) == pid_) break;  // announced, or ended without doing so
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (ready) {
    // The first window a window manager takes on costs it most (its theme and fonts are loaded then): one
    // window of its own is taken on and let go here, so that a test's first window is managed as fast as the
    // next ones.
    const ::Window first = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(dpy, first);
    XSync(dpy, False);
    while (std::chrono::steady_clock::now() < until) {
      XWindowAttributes a{};
      if (XGetWindowAttributes(dpy, first, &a) && a.map_state == IsViewable) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XDestroyWindow(dpy, first);
    XSync(dpy, False);
  }
  XCloseDisplay(dpy);
  if (!ready) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
    stop();
  }
  return ready;
}

void WindowManager::stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // A window manager that does not end within 10 s of the signal (seen once, its display already gone) is
  // killed, so that a test program never waits on it for good.
  for (int waited = 0; waitpid(pid_, nullptr, WNOHANG) == 0; waited += 10) {
    if (waited >= 10000) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      break;
    }
    usleep(10 * 1000);
  }
  pid_ = -1;
}

WindowManager::~WindowManager() { stop(); }

BottomPanel::BottomPanel(const std::string &display, int height) {
  display_ = XOpenDisplay(display.c_str());
  if (!display_) return;
  const int screen = DefaultScreen(display_);
  const int width = DisplayWidth(display_, screen), bottom = DisplayHeight(display_, screen);
  window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, bottom - height, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), 0, 0, 0x808080);
  Atom dock = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char *>(&dock), 1);
  // left, right, top, bottom, then the start and end of each strip along its edge
  long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
  XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<unsigned char *>(strut), 12);
  XMapWindow(display_, window_);
  XSync(display_, False);
  top_ = bottom - height;
}

bool BottomPanel::waitUntilTakenIn(int timeoutMs) const {
  for (int waited = 0; display_ && waited < timeoutMs; waited += 20) {
    if (workArea().bottom == top_) return true;
    if (waited % 500 == 480) {
      XMapWindow(display_, window_);
      XSync(display_, False);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return display_ && workArea().bottom == top_;
}

BottomPanel::~BottomPanel() {
  if (!display_) return;
  XDestroyWindow(display_, window_);
  XCloseDisplay(display_);
}

RECT BottomPanel::workArea() const {
  if (!display_) return RECT{};
  std::vector<long> v = PropertyNumbers(display_, DefaultRootWindow(display_), "_NET_WORKAREA");
  if (v.size() < 4) return RECT{};
  return RECT{static_cast<LONG>(v[0]), static_cast<LONG>(v[1]), static_cast<LONG>(v[0] + v[2]),
              static_cast<LONG>(v[1] + v[3])};
}

bool WindowManagerWanted() {
  const char *choice = std::getenv("KA_TEST_WINDOW_MANAGER");
  return !choice || std::string(choice) != "none";
}

bool DesktopAvailable() { return XvfbServer::Path() && (!WindowManagerWanted() || WindowManager::Path()); }

const std::string &SharedDesktop(const std::string &screen) {
  static XvfbServer server;
  static WindowManager wm;
  static const bool started = [&] {
    if (!DesktopAvailable() || !server.start(screen)) return false;
    if (WindowManagerWanted() && !wm.start(server.name())) return false;
    server.useAsDisplay();
    return true;
  }();
  static const std::string none;
  return started ? server.name() : none;
}

}  // namespace katesting
