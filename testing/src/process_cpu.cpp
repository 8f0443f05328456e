#include <katesting/process_cpu.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace katesting {

double ProcessCpuSeconds(pid_t pid) {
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
