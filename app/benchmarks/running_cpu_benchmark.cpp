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
#include <benchmark/benchmark.h>
#include <katesting/process_cpu.h>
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

const char* const kJumpKey = "Software\\VEL\\VEL-Tessra\\Quentro5\\DuriRova\\Quentro1\\jumpState";
const char* const kConfigKey = "Software\\VEL\\VEL-Tessra\\Quentro5\\DuriRova\\Quentro1";

// The simulated unit and the device as the program has it configured: a D26
// on COM 1, MIDI channel 1, its first output the channel shown.
const char* const kUnitArguments[] = {"--com", "1", "--build", "eqlink17"};
const char* const kDeviceType = "Rerizo-Zuvad D26";
const char* const kDevicePort = "COM 1, MIDI 1, Mono";
const char* const kDeviceName = "D261";
const char* const kChannelName = "Out 1";

// A text value below the program's settings; false when it cannot be written.
bool PutText(const std::string& keyPath, const char* name, const std::string& text) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  const bool ok = RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

// The configured device with its own entry and one channel, and the mode on for it.
bool WriteExternalDevice() {
  const std::string device = std::string(kConfigKey) + "\\ExternalDevices\\Device0";
  const std::string channels = device + "\\MinorDevices\\Channel";
  return PutText(device, "type", kDeviceType) && PutText(device, "cfg", kDevicePort) &&
         PutText(channels + "0", "name", kDeviceName) && PutText(channels + "0", "device", "255") &&
         PutText(channels + "0", "flags", "0") && PutText(channels + "1", "name", kChannelName) &&
         PutText(channels + "1", "device", "0") && PutText(channels + "1", "flags", "1") &&
         PutText(kJumpKey, "eqmode", "1") && PutText(kJumpKey, "eqDev", kDeviceName) &&
         PutText(kJumpKey, "eqChannel", kChannelName);
}

// Writes the jump state of the mode into the registry file. In a child: the
// registry file is chosen once per process.
bool WriteJumpState(const std::string& registry, Mode mode) {
  pid_t pid = fork();
  if (pid == 0) {
    setenv("KA_REGISTRY", registry.c_str(), 1);
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, kJumpKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
      _exit(1);
    auto put = [&](const char* name, bool on) {
      const char* text = on ? "1" : "0";
      return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), 2) == ERROR_SUCCESS;
    };
    const bool transfer = mode == kTransfer || mode == kExternal;
    bool ok = put("capturing", mode != kStopped) && put("transfer", transfer) && put("1rta20011227", true) &&
              put("2Control20020913", true) && put("phase", transfer);
    RegCloseKey(key);
    if (mode == kExternal) ok = ok && WriteExternalDevice();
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
        while (!stop_.load(std::memory_order_relaxed)) ++spin;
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
      for (const char* argument : kUnitArguments) argv.push_back(const_cast<char*>(argument));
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

void RunningProgram(benchmark::State& state) {
  const Mode mode = static_cast<Mode>(state.range(0));
  const bool loaded = state.range(3) != 0;
  const std::string screen = std::to_string(state.range(1)) + "x" + std::to_string(state.range(2));
  char folder[] = "/tmp/ka-cpu-benchmark-XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string dir = folder;
  mkdir((dir + "/run").c_str(), 0700);
  const std::string registry = dir + "/registry.db";
  if (!WriteJumpState(registry, mode)) {
    state.SkipWithError("the jump state cannot be written");
    return;
  }
  double share = 0.0, load = 0.0, peakMb = 0.0;
  for (auto _ : state) {
    BusyLoad busy(loaded);
    SimulatedUnit unit(mode == kExternal, registry, dir + "/unit.log");
    if (mode == kExternal && !unit.Ready()) {
      state.SkipWithError("the simulated unit did not start");
      break;
    }
    const std::string program = std::string(KA_PROGRAM);
    const std::string quit = std::to_string(kSettleSeconds + kMeasureSeconds + 1);
    pid_t pid = fork();
    if (pid == 0) {
      setenv("KA_DISPLAY", "headless", 1);
      setenv("KA_SCREEN", screen.c_str(), 1);
      setenv("KA_QUIT_AFTER", quit.c_str(), 1);
      setenv("KA_REGISTRY", registry.c_str(), 1);
      setenv("KA_RUNTIME_DIR", (dir + "/run").c_str(), 1);
      execl(program.c_str(), program.c_str(), "/jump", "/nosplash", static_cast<char*>(nullptr));
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::seconds(kSettleSeconds));
    const auto from = std::chrono::steady_clock::now();
    const double before = katesting::ProcessCpuSeconds(pid);
    std::this_thread::sleep_for(std::chrono::seconds(kMeasureSeconds));
    const double after = katesting::ProcessCpuSeconds(pid);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    load = LoadAverage();
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    peakMb = double(usage.ru_maxrss) / 1024.0;
    if (before < 0 || after < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program did not run to its end");
      break;
    }
    if (mode == kExternal && unit.Heard() == 0) {
      state.SkipWithError("the program did not open the external device");
      break;
    }
    share = 100.0 * (after - before) / wall;
  }
  std::system(("rm -rf " + dir).c_str());
  state.counters["cpu_percent"] = share;
  state.counters["load_average"] = load;
  state.counters["peak_mb"] = peakMb;
  state.counters["loaded"] = loaded ? 1 : 0;
  const char* const names[] = {"stopped ", "spectrum ", "transfer ", "external device "};
  state.SetLabel(names[mode] + screen +
                 (loaded ? " beside a busy thread per core" : " alone"));
}

}  // namespace

BENCHMARK(RunningProgram)
    ->ArgsProduct({{kStopped, kSpectrum, kTransfer}, {1280}, {1024}, {0}})
    ->ArgsProduct({{kStopped, kSpectrum, kTransfer}, {1920}, {1080}, {0, 1}})
    ->ArgsProduct({{kExternal}, {1920}, {1080}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
