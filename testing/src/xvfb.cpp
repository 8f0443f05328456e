// A private Xvfb server for tests.
#include <katesting/xvfb.h>

#include <X11/Xlib.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

extern char **environ;

namespace katesting {

const char *XvfbServer::Path() {
  for (const char *p : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
    if (access(p, X_OK) == 0) return p;
  return nullptr;
}

bool XvfbServer::start(const std::string &screen) {
  const char *xvfb = Path();
  if (!xvfb) return false;
  // Display numbers away from the ones a desktop or other tests are likely to hold.
  for (int n = 171; n < 230 && pid_ < 0; ++n) {
    struct stat st;
    if (stat(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), &st) == 0 ||
        stat(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), &st) == 0)
      continue;
    std::string display = ":" + std::to_string(n);
    std::vector<std::string> args{xvfb, display, "-screen", "0", screen, "-nolisten", "tcp"};
    std::vector<char *> argv;
    for (auto &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    if (posix_spawn(&pid, xvfb, &fa, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    if (pid < 0) return false;
    for (int i = 0; i < 100; ++i) {
      if (Display *d = XOpenDisplay(display.c_str())) {
        XCloseDisplay(d);
        pid_ = pid;
        name_ = display;
        return true;
      }
      if (waitpid(pid, nullptr, WNOHANG) == pid) break;  // another took this number first
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (pid_ < 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  return pid_ > 0;
}

XvfbServer::~XvfbServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

}  // namespace katesting
