// A private Xvfb server for tests.
#include <katesting/xvfb.h>

#include <X11/Xlib.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

extern char **environ;

namespace katesting {

const char *XvfbServer::Path() {
  for (const char *p : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
    if (access(p, X_OK) == 0) return p;
  return nullptr;
}

bool XvfbServer::start(const std::string &screen, const std::string &display) {
  const char *xvfb = Path();
  if (!xvfb || pid_ > 0) return false;
  // The server takes the first free display number itself and writes it to the
  // pipe, so tests that start servers at the same time never share one. It must
  // not reset when its last client leaves: a connection made during the reset
  // (right after our readiness check closes) would be refused.
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::vector<std::string> args{xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
  if (!display.empty()) args.insert(args.begin() + 1, display);  // it still writes the number when ready
  std::vector<char *> argv;
  for (auto &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  if (posix_spawn(&pid, xvfb, &fa, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return false;
  }
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;  // ends when the server is ready or gone
  close(fds[0]);
  if (number.empty()) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return false;
  }
  pid_ = pid;
  name_ = ":" + number;
  if (Display *d = XOpenDisplay(name_.c_str())) {
    XCloseDisplay(d);
    return true;
  }
  return false;
}

void XvfbServer::useAsDisplay() const {
  setenv("DISPLAY", name_.c_str(), 1);
  setenv("KA_DISPLAY", "x11", 1);
}

XvfbServer::~XvfbServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

}  // namespace katesting
