#include "running_state.h"

#if KA_BENCH_X11
#include <katesting/xvfb.h>

#include <X11/Xlib.h>
#endif

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <thread>
#include <vector>

namespace kabench {

namespace {

// The title the program's frame begins with.
constexpr char kFrameTitle[] = "VEL Quentro";
// How the program's standard error names a box it showed or answered by itself.
constexpr char kBoxLine[] = "message box \"";
// The line its standard error has once the start is complete.
constexpr char kStartedLine[] = "InitInstance: the start is complete";
// A frame counts as drawn when this share of its pixels differs from its corner's colour.
constexpr double kDrawnShare = 0.01;

// How the program ended, when it has (it is not reaped: its end is waited for later).
std::string Ended(pid_t pid) {
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != pid)
    return "";
  return info.si_code == CLD_EXITED ? "exit code " + std::to_string(info.si_status)
                                    : "signal " + std::to_string(info.si_status);
}

// The first box of the program, as its standard error names it; "" when none. started tells whether the
// start was complete by then.
std::string FirstBox(const std::string& errorsFile, bool* started) {
  std::ifstream in(errorsFile);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(kBoxLine, 0) == 0) return line;
    if (line.rfind(kStartedLine, 0) == 0) *started = true;
  }
  return "";
}

#if KA_BENCH_X11
// What the X server shows of the program: "" when its frame is shown and drawn and nothing stands beside it.
std::string WhyNotShown(const std::string& xServer) {
  Display* display = XOpenDisplay(xServer.c_str());
  if (!display) return "the X server " + xServer + " cannot be reached";
  std::string why;
  const katesting::TopWindow* frame = nullptr;
  const std::vector<katesting::TopWindow> tops = katesting::TopWindows(display);
  std::string others;
  for (const katesting::TopWindow& top : tops) {
    if (!top.shown) continue;
    if (top.name.rfind(kFrameTitle, 0) == 0) frame = &top;
    else others += (others.empty() ? "\"" : ", \"") + top.name + "\"";
  }
  if (!others.empty()) {
    why = "a box stands beside the program's frame: " + others;
  } else if (!frame) {
    why = "the program's frame is not shown";
  } else {
    // What of the frame is on the screen (a maximised frame's borders stand beyond its edges).
    const katesting::ScreenPicture picture = katesting::TakeScreenPicture(display);
    const RECT r{std::max<LONG>(0, frame->rect.left), std::max<LONG>(0, frame->rect.top),
                 std::min<LONG>(picture.width, frame->rect.right), std::min<LONG>(picture.height, frame->rect.bottom)};
    const long width = r.right - r.left, height = r.bottom - r.top;
    const uint32_t corner = width > 0 && height > 0 ? picture.at(r.left, r.top) : 0;
    const int differing = width > 0 && height > 0 ? picture.count(r, [corner](uint32_t pixel) { return pixel != corner; }) : 0;
    if (width <= 0 || height <= 0 || differing < kDrawnShare * double(width) * double(height))
      why = "the program's frame is not drawn";
  }
  XCloseDisplay(display);
  return why;
}
#endif

}  // namespace

std::string WhyNotRunning(pid_t pid, const std::string& errorsFile, const std::string& xServer,
                          std::chrono::steady_clock::time_point until) {
  if (pid <= 0) return "the program could not be started";
  bool started = false;
  for (;;) {
    if (const std::string end = Ended(pid); !end.empty()) return "the program ended during its start (" + end + ")";
    if (const std::string box = FirstBox(errorsFile, &started); !box.empty() && !started)
      return "a start-up box: " + box;
    if (started || std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
#if KA_BENCH_X11
  // The server may take the frame's first pictures a moment after the program drew them.
  for (std::string why; !xServer.empty();) {
    if ((why = WhyNotShown(xServer)).empty()) break;
    if (std::chrono::steady_clock::now() >= until) return why;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
#else
  (void)xServer;
#endif
  if (!started) return "the program did not complete its start in time";
  return "";
}

}  // namespace kabench
