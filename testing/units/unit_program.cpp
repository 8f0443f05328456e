#include <kaunits/serial_registry.h>
#include <kaunits/unit_program.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace kaunits {

namespace {
volatile std::sig_atomic_t g_stop = 0;
void Stop(int) { g_stop = 1; }
}  // namespace

int UnitProgram::Number(const char* text, const Option& option) const {
  char* end = nullptr;
  const long value = std::strtol(text, &end, option.base);
  if (!*text || *end || value < option.lo || value > option.hi) {
    std::fprintf(stderr, "%s: %s must be %d to %d\n", m_name, option.what, option.lo, option.hi);
    std::exit(2);
  }
  return static_cast<int>(value);
}

bool UnitProgram::Parse(int argc, char** argv, std::initializer_list<Option> options) {
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "usage: %s\n", m_usage);
      return false;
    }
    const char* value = argv[++i];
    if (name == "--link") {
      m_link = value;
      continue;
    }
    if (name == "--com") {
      m_com = Number(value, {"--com", nullptr, 1, 9, "the port"});
      continue;
    }
    bool known = false;
    for (const Option& option : options) {
      if (name != option.name) continue;
      *option.value = Number(value, option);
      known = true;
    }
    if (!known) {
      std::fprintf(stderr, "%s: unknown option %s\n", m_name, name.c_str());
      return false;
    }
  }
  return true;
}

bool UnitProgram::Place(const std::string& devicePath, const std::function<bool(const std::string&)>& linkAt) {
  if (!m_link.empty() && !linkAt(m_link)) {
    std::fprintf(stderr, "%s: cannot link %s\n", m_name, m_link.c_str());
    return false;
  }
  if (m_com && !RegisterSerialPort(m_com, devicePath)) {
    std::fprintf(stderr, "%s: cannot enter COM%d in the registry\n", m_name, m_com);
    return false;
  }
  return true;
}

void UnitProgram::Run(const std::function<void()>& step) {
  std::fflush(stdout);
  std::signal(SIGINT, Stop);
  std::signal(SIGTERM, Stop);
  while (!g_stop) {
    step();
    std::fflush(stdout);
  }
  if (!m_link.empty()) unlink(m_link.c_str());
}

void UnitProgram::RunShowingFrames(const std::function<int(int)>& pump, const std::vector<std::string>& received) {
  size_t shown = 0;
  Run([&] {
    if (pump(200) == 0) usleep(20000);
    for (; shown < received.size(); ++shown) {
      const std::string& frame = received[shown];
      std::printf("<- %s%s(%zu characters)\n", frame.substr(0, 40).c_str(), frame.size() > 40 ? "... " : "",
                  frame.size());
    }
  });
}

}  // namespace kaunits
