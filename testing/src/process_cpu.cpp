#include <katesting/process_cpu.h>

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace katesting {

namespace {

// From the process's own clock: to the nanosecond, with the time of threads that have ended.
bool FromProcessClock(pid_t pid, double *seconds) {
  clockid_t clock;
  timespec now{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &now) != 0) return false;
  *seconds = double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
  return true;
}

}  // namespace

double ProcessCpuSeconds(pid_t pid) {
  double seconds = 0.0;
  if (FromProcessClock(pid, &seconds)) return seconds;
  // Else from the system's table, in its clock ticks (a hundredth of a second as a rule).
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // The fields after the command name, which is in parentheses: utime and
  // stime are the 14th and 15th fields of the line.
  const size_t close = text.rfind(')');
  if (close == std::string::npos || close + 2 > text.size()) return -1.0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  int i = 3;
  for (; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stoull(field);
    if (i == 15) system = std::stoull(field);
  }
  if (i <= 15) return -1.0;
  return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

}  // namespace katesting
