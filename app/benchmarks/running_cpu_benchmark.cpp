// The processor share of the running program: the built ka started headless
// on the loopback card with a fresh registry, brought up by a jump in spectrum
// mode (RTA over the control display) or transfer mode (magnitude over
// phase) with the analyzer running, or stopped, at two screen sizes. After
// the start-up has settled, the processor time (user and system) the program
// uses in 20 s of wall time is read from the system; "cpu_percent" is that
// share of one core. Other load on the machine inflates it less than it does
// wall times, but heavy load still shows: the load average is printed with it.
// Each case runs once alone and once beside a load of its own (one busy
// thread per core, "loaded" 1), so that work which grows when timers fire
// late or threads poll shows as the difference. "peak_mb" is the program's
// peak resident memory over its whole run (every plug-in discovered).
// The external-device case runs transfer mode with a D26 configured on COM 1
// and external-device mode on: its simulated unit (bss_unit, on a
// pseudo-terminal) answers, and the device's filters and EQ curve are drawn
// over the transfer function. A run in which the unit heard nothing from the
// program is an error, not a figure.
// The X11 cases run spectrum and transfer mode at 1920x1080 twice at the same
// time: headless, and on an X server of their own (Xvfb, 1920x1080x24, on
// the first free display or on KA_BENCH_XVFB_DISPLAY, e.g. ":72"). They report
// the program's share on X11 ("cpu_percent"), the server's ("xserver_percent"),
// the headless share over the same span ("headless_percent") and the ratio of
// the program's two shares ("x11_over_headless"); each case runs five times,
// and the mean, median, spread, least and most of each figure follow.
// A program that does not reach its running state within the settling time
// (it ended, a start-up box came, its start did not complete, on X11 its
// frame is not shown and drawn) or whose time or the server's cannot be read
// is an error of the case with the reason, never a figure. KA_BENCH_PROGRAM
// names another program to measure (a ka of another program folder); by
// default it is the one built beside the benchmark.
#include "program_process.h"
#include "running_state.h"

#include <benchmark/benchmark.h>
#include <katesting/d26_registry.h>
#include <katesting/process_cpu.h>
#if KA_BENCH_X11
#include <katesting/xvfb.h>
#endif
#include <win32/registry.h>

#include <atomic>
#include <chrono>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

enum Mode { kStopped, kSpectrum, kTransfer, kExternal };

constexpr int kSettleSeconds = 5;
constexpr int kMeasureSeconds = 20;

// Writes the jump state of the mode into the registry file. In a child: the
// registry file is chosen once per process.
bool WriteJumpState(const std::string& registry, Mode mode) {
  pid_t pid = fork();
  if (pid == 0) {
    setenv("KA_REGISTRY", registry.c_str(), 1);
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, katesting::kJumpStateKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                       nullptr) != ERROR_SUCCESS)
      _exit(1);
    auto put = [&](const char* name, bool on) {
      const char* text = on ? "1" : "0";
      return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), 2) == ERROR_SUCCESS;
    };
    const bool transfer = mode == kTransfer || mode == kExternal;
    bool ok = put("capturing", mode != kStopped) && put("transfer", transfer) && put("1rta20011227", true) &&
              put("2Control20020913", true) && put("phase", transfer);
    RegCloseKey(key);
    if (mode == kExternal) ok = ok && katesting::WriteD26DeviceMode();
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One busy thread per core while it lives.
class BusyLoad {
 public:
  explicit BusyLoad(bool on) {
    if (!on) return;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i)
      threads_.emplace_back([this] {
        volatile unsigned long spin = 0;
        while (!stop_.load(std::memory_order_relaxed)) spin = spin + 1;
      });
  }
  ~BusyLoad() {
    stop_ = true;
    for (std::thread& t : threads_) t.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

// The simulated unit while it lives, started on the benchmark's registry; what
// it prints goes to a file, which tells when it has entered its port and what
// it heard from the program.
class SimulatedUnit {
 public:
  SimulatedUnit(bool on, const std::string& registry, const std::string& log) : log_(log) {
    if (!on) return;
    pid_ = fork();
    if (pid_ == 0) {
      setenv("KA_REGISTRY", registry.c_str(), 1);
      const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out < 0) _exit(127);
      dup2(out, STDOUT_FILENO);
      close(out);
      std::vector<char*> argv{const_cast<char*>(KA_UNIT)};
      for (const char* argument : katesting::kD26UnitArguments) argv.push_back(const_cast<char*>(argument));
      argv.push_back(nullptr);
      execv(KA_UNIT, argv.data());
      _exit(127);
    }
  }
  ~SimulatedUnit() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  // Waits until the unit has entered its port in the registry (its first line); false when it ended
  // or did not within a generous span.
  bool Ready() const {
    for (int i = 0; i < 1000; ++i) {
      if (Log().find("configure the device as") != std::string::npos) return true;
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // How many messages of the program the unit printed.
  int Heard() const {
    int count = 0;
    std::istringstream lines(Log());
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("<- ", 0) == 0) ++count;
    return count;
  }

 private:
  std::string Log() const {
    std::ifstream in(log_);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string log_;
  pid_t pid_ = -1;
};

double LoadAverage() {
  double load = 0.0;
  std::ifstream("/proc/loadavg") >> load;
  return load;
}

#if !KA_BENCH_X11
namespace katesting {
class XvfbServer;  // without the X library, runs are headless only
}
#endif

// The processor time of the X server the program runs on; 0 when it runs headless.
double ServerCpuSeconds(const katesting::XvfbServer* server) {
#if KA_BENCH_X11
  if (server) return katesting::ProcessCpuSeconds(server->pid());
#endif
  (void)server;
  return 0.0;
}

struct RunFigures {
  double share = 0.0, serverShare = 0.0, peakMb = 0.0;
};

using Clock = std::chrono::steady_clock;

std::string ProgramPath() {
  const char* other = std::getenv("KA_BENCH_PROGRAM");
  return other && *other ? other : KA_PROGRAM;
}

// Starts the program on its folder's registry: headless on a screen of the size, or on the X server.
pid_t StartProgram(const std::string& dir, const std::string& screen, const katesting::XvfbServer* server) {
  std::string xServer;
#if KA_BENCH_X11
  if (server) xServer = server->name();
#else
  (void)server;
#endif
  return kabench::StartProgram({ProgramPath(), dir, screen, xServer, kSettleSeconds + kMeasureSeconds + 1});
}

// The shares of a core the programs (and the X server, when there is one) use over the same span,
// once the programs have settled (at `settled`); false when a time cannot be read.
bool MeasureShares(const std::vector<pid_t>& programs, const katesting::XvfbServer* server,
                   std::vector<RunFigures*> out, Clock::time_point settled) {
  std::this_thread::sleep_until(settled);
  std::vector<double> before, after;
  const auto from = std::chrono::steady_clock::now();
  for (pid_t pid : programs) before.push_back(katesting::ProcessCpuSeconds(pid));
  const double serverBefore = ServerCpuSeconds(server);
  std::this_thread::sleep_for(std::chrono::seconds(kMeasureSeconds));
  for (pid_t pid : programs) after.push_back(katesting::ProcessCpuSeconds(pid));
  const double serverAfter = ServerCpuSeconds(server);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
  bool ok = serverBefore >= 0 && serverAfter >= 0;
  for (size_t i = 0; i < programs.size(); ++i) {
    ok = ok && before[i] >= 0 && after[i] >= 0;
    out[i]->share = 100.0 * (after[i] - before[i]) / wall;
    out[i]->serverShare = 100.0 * (serverAfter - serverBefore) / wall;
  }
  return ok;
}

// Waits for the program's end and takes its peak memory; false with a reason when it did not end well.
bool EndProgram(pid_t pid, RunFigures& out, std::string& why) {
  if (pid <= 0) {
    why = "the program could not be started";
    return false;
  }
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  out.peakMb = double(usage.ru_maxrss) / 1024.0;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    why = "the program did not run to its end (" +
          (WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status))
                             : "signal " + std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0)) +
          ")";
    return false;
  }
  return true;
}

// A fresh folder with a registry holding the mode's jump state; empty (and the case skipped) when there
// is none.
std::string PrepareFolder(benchmark::State& state, Mode mode) {
  char folder[] = "/tmp/ka-cpu-benchmark-XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no temporary folder");
    return "";
  }
  const std::string dir = folder;
  mkdir((dir + "/run").c_str(), 0700);
  if (!WriteJumpState(dir + "/registry.db", mode)) {
    std::system(("rm -rf " + dir).c_str());
    state.SkipWithError("the jump state cannot be written");
    return "";
  }
  return dir;
}

// The screen size of a case, "1920x1080", from its second and third arguments.
std::string ScreenOf(const benchmark::State& state) {
  return std::to_string(state.range(1)) + "x" + std::to_string(state.range(2));
}

const char* const kModeNames[] = {"stopped ", "spectrum ", "transfer ", "external device "};

void RunningProgram(benchmark::State& state) {
  const Mode mode = static_cast<Mode>(state.range(0));
  const bool loaded = state.range(3) != 0;
  const std::string screen = ScreenOf(state);
  const std::string dir = PrepareFolder(state, mode);
  if (dir.empty()) return;
  std::string why;
  const std::string registry = dir + "/registry.db";
  RunFigures figures;
  double load = 0.0;
  for (auto _ : state) {
    BusyLoad busy(loaded);
    SimulatedUnit unit(mode == kExternal, registry, dir + "/unit.log");
    if (mode == kExternal && !unit.Ready()) {
      why = "the simulated unit did not start";
      break;
    }
    const auto settled = Clock::now() + std::chrono::seconds(kSettleSeconds);
    const pid_t pid = StartProgram(dir, screen, nullptr);
    if (why = kabench::WhyNotRunning(pid, kabench::ErrorsFile(dir), "", settled); !why.empty()) {
      kabench::StopProgram(pid);
      break;
    }
    const bool measured = MeasureShares({pid}, nullptr, {&figures}, settled);
    load = LoadAverage();
    const bool ran = EndProgram(pid, figures, why);
    if (ran && !measured) why = "the program's time cannot be read";
    if (!why.empty()) break;
    if (mode == kExternal && unit.Heard() == 0) {
      why = "the program did not open the external device";
      break;
    }
  }
  std::system(("rm -rf " + dir).c_str());
  if (!why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  state.counters["cpu_percent"] = figures.share;
  state.counters["load_average"] = load;
  state.counters["peak_mb"] = figures.peakMb;
  state.counters["loaded"] = loaded ? 1 : 0;
  state.SetLabel(kModeNames[mode] + screen +
                 (loaded ? " beside a busy thread per core" : " alone"));
}

#if KA_BENCH_X11
// The same mode headless and on an X server of its own, both at the same time, each on a registry of
// its own: the two shares and the server's are taken over the same span, so that other load on the
// machine weighs on both alike.
void RunningProgramOnX11(benchmark::State& state) {
  const Mode mode = static_cast<Mode>(state.range(0));
  const std::string screen = ScreenOf(state);
  if (!katesting::XvfbServer::Path()) {
    state.SkipWithError("Xvfb is not installed");
    return;
  }
  const std::string headlessDir = PrepareFolder(state, mode);
  const std::string x11Dir = headlessDir.empty() ? "" : PrepareFolder(state, mode);
  if (x11Dir.empty()) {
    if (!headlessDir.empty()) std::system(("rm -rf " + headlessDir).c_str());
    return;
  }
  std::string why;
  RunFigures headless, x11;
  double load = 0.0;
  for (auto _ : state) {
    katesting::XvfbServer server;
    const char* display = std::getenv("KA_BENCH_XVFB_DISPLAY");
    if (!server.start(screen + "x24", display ? display : "")) {
      why = "the X server did not start";
      break;
    }
    const auto settled = Clock::now() + std::chrono::seconds(kSettleSeconds);
    const pid_t headlessPid = StartProgram(headlessDir, screen, nullptr);
    const pid_t x11Pid = StartProgram(x11Dir, screen, &server);
    const std::string headlessWhy = kabench::WhyNotRunning(headlessPid, kabench::ErrorsFile(headlessDir), "", settled);
    const std::string x11Why = kabench::WhyNotRunning(x11Pid, kabench::ErrorsFile(x11Dir), server.name(), settled);
    if (!headlessWhy.empty()) why = "headless: " + headlessWhy;
    if (!x11Why.empty()) why += (why.empty() ? "" : "; ") + ("on X11: " + x11Why);
    if (!why.empty()) {
      kabench::StopProgram(headlessPid);
      kabench::StopProgram(x11Pid);
      break;
    }
    const bool measured = MeasureShares({headlessPid, x11Pid}, &server, {&headless, &x11}, settled);
    load = LoadAverage();
    const bool headlessRan = EndProgram(headlessPid, headless, why);
    const bool x11Ran = EndProgram(x11Pid, x11, why);
    if (headlessRan && x11Ran && !measured) why = "a program's or the server's time cannot be read";
    if (!why.empty()) break;
  }
  std::system(("rm -rf " + headlessDir + " " + x11Dir).c_str());
  if (!why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  state.counters["cpu_percent"] = x11.share;
  state.counters["xserver_percent"] = x11.serverShare;
  state.counters["headless_percent"] = headless.share;
  state.counters["x11_over_headless"] = headless.share > 0 ? x11.share / headless.share : 0.0;
  state.counters["load_average"] = load;
  state.counters["peak_mb"] = x11.peakMb;
  state.SetLabel(kModeNames[mode] + screen + " on X11 beside headless");
}
#endif

}  // namespace

BENCHMARK(RunningProgram)
    ->ArgsProduct({{kStopped, kSpectrum, kTransfer}, {1280}, {1024}, {0}})
    ->ArgsProduct({{kStopped, kSpectrum, kTransfer}, {1920}, {1080}, {0, 1}})
    ->ArgsProduct({{kExternal}, {1920}, {1080}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

#if KA_BENCH_X11
// The ratio of one run still moves by a tenth or more: five runs of each mode, with their spread.
BENCHMARK(RunningProgramOnX11)
    ->ArgsProduct({{kSpectrum, kTransfer}, {1920}, {1080}})
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->Unit(benchmark::kSecond);
#endif
