/*
 * Runs the program, and the simulated unit if asked, as child processes on a fresh temporary
 * folder, and watches them through waitpid, /proc, their output files and gdb. A caller checks
 * made(), adds the device if wanted, then starts the program; start() may be called again once the
 * program has ended. running() collects the exit status a single time and keeps it in status_ and
 * ended_, on which stop(), stacks() and the destructor rely.
 */
#include "program_run.h"

#include <katesting/d26_registry.h>
#include <katesting/process_signals.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace uirandom {

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty, so addDevice() can poll the log before the unit has
// created it.
std::string ReadFile(const std::string &path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string StatusText(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    return "killed by signal " + std::to_string(sig) + " (" + strsignal(sig) + ")";
  }
  return "status " + std::to_string(status);
}

// The lines that open a sanitizer's report.
const char *const kReportStarts[] = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                                     "AddressSanitizer:DEADLYSIGNAL", "WARNING: AddressSanitizer"};

}  // namespace

ProgramRun::ProgramRun(std::string binDir) : binDir_(std::move(binDir)) {
  const char *tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ka-ui-random-XXXXXX";
  // mkdtemp replaces the X's in place, so it needs a writable buffer with its terminator. If it
  // fails, dir_ stays empty, which made() reports.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) return;
  dir_ = name.data();
  std::error_code error;
  for (const char *sub : {"home", "run", "tmp"}) fs::create_directory(dir_ + "/" + sub, error);
  chmod((dir_ + "/run").c_str(), 0700);
}

ProgramRun::~ProgramRun() {
  // A program already reaped is not signalled, since its process number may belong to another
  // process by now.
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (unit_ > 0) {
    kill(unit_, SIGTERM);
    waitpid(unit_, nullptr, 0);
  }
  if (!dir_.empty()) {
    std::error_code error;
    fs::remove_all(dir_, error);
  }
}

namespace {

// In a forked child: the environment of the run's folder, the output to the files, then the program.
[[noreturn]] void Exec(const std::string &dir, const std::string &program, const std::vector<std::string> &args,
                       const std::string &display, const std::string &out, const std::string &err) {
  setenv("KA_REGISTRY", (dir + "/registry.db").c_str(), 1);
  setenv("KA_RUNTIME_DIR", (dir + "/run").c_str(), 1);
  setenv("HOME", (dir + "/home").c_str(), 1);
  setenv("KA_PRINT_DIR", (dir + "/home").c_str(), 1);
  setenv("TMPDIR", (dir + "/tmp").c_str(), 1);
  // Without this variable, programs that follow the XDG rules put their data below HOME, which is
  // in the run's folder.
  unsetenv("XDG_DATA_HOME");
  // The unit passes an empty display and keeps the inherited settings.
  if (!display.empty()) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("KA_DISPLAY", "x11", 1);
  }
  // _exit leaves out the exit handlers and stream buffers copied from the parent. A program that
  // cannot be executed shows up as "exit status 127".
  if (chdir((dir + "/home").c_str()) != 0) _exit(126);
  // Appending keeps the output of earlier starts. It also lets the unit's stdout and stderr share
  // one log without overwriting each other.
  if (!std::freopen(out.c_str(), "a", stdout) || !std::freopen(err.c_str(), "a", stderr)) _exit(126);
  std::vector<char *> argv{const_cast<char *>(program.c_str())};
  for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

}  // namespace

bool ProgramRun::addDevice(std::string *why) {
  const std::string log = dir_ + "/unit.txt";
  std::fflush(nullptr);  // what this process has yet to write is not the child's to write
  unit_ = fork();
  if (unit_ == 0)
    Exec(dir_, binDir_ + "/bss_unit",
         std::vector<std::string>(std::begin(katesting::kD26UnitArguments), std::end(katesting::kD26UnitArguments)),
         "", log, log);
  if (unit_ < 0) {
    *why = "the unit could not be started";
    return false;
  }
  // Ready once it has entered its port in the registry (its first line).
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (ReadFile(log).find("configure the device as") == std::string::npos) {
    if (waitpid(unit_, nullptr, WNOHANG) == unit_ || std::chrono::steady_clock::now() > end) {
      unit_ = -1;
      *why = "the unit did not start: " + ReadFile(log);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The registry is the one this process uses too (the driver names it before it opens one).
  if (!katesting::WriteD26DeviceMode()) {
    *why = "the device could not be written into the registry";
    return false;
  }
  // From here on start() passes /jump.
  device_ = true;
  return true;
}

bool ProgramRun::start(const std::string &display) {
  const std::string err = dir_ + "/ka-errors.txt";
  {
    // The inner block closes the stream before the fork, so the mark stands ahead of whatever this
    // start writes.
    std::ofstream mark(err, std::ios::app);
    mark << "== ka started\n";
  }
  // pid_ is about to be overwritten, so the previous program must have ended and been reaped by
  // running() or stop().
  ended_ = false;
  std::fflush(nullptr);  // what this process has yet to write is not the child's to write
  pid_ = fork();
  if (pid_ == 0)
    Exec(dir_, binDir_ + "/ka", device_ ? std::vector<std::string>{"/jump"} : std::vector<std::string>{}, display,
         dir_ + "/ka-output.txt", err);
  return pid_ > 0;
}

bool ProgramRun::running(std::string *text, bool *orderly) {
  if (pid_ <= 0) return false;
  // A child can be waited for only once, so later calls answer from the saved status. Before the
  // first start, the result is false and *text and *orderly stay untouched.
  if (!ended_) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == 0) return true;
    ended_ = true;
    status_ = status;
  }
  if (text) *text = StatusText(status_);
  if (orderly) *orderly = WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
  return false;
}

std::string ProgramRun::stop(int graceMs, bool *orderly) {
  std::string text;
  if (running()) {
    // A SIGTERM that arrives before the program has its handler would kill it outright, and the
    // end would count as not orderly.
    katesting::WaitUntilItCatches(pid_, SIGTERM, 30000);
    kill(pid_, SIGTERM);
    // The grace time counts from the signal, not from the wait for the handler.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    while (running() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (running()) {
      kill(pid_, SIGKILL);
      // This wait may block, because SIGKILL cannot be caught. Setting ended_ keeps the destructor
      // from signalling the number again.
      waitpid(pid_, &status_, 0);
      ended_ = true;
      if (orderly) *orderly = false;
      return "did not end within " + std::to_string(graceMs / 1000) + " s of SIGTERM (killed)";
    }
  }
  // Reached when the program had ended before the call or ended within the grace time; it fills in
  // the text and *orderly from the saved status.
  running(&text, orderly);
  return text;
}

// "VmRSS:   20480 kB" gives 20480: the number is read after the six characters of the label, and
// strtol skips the blanks and stops at the unit. Once the program is reaped its /proc entry is
// gone and the result is -1.
long ProgramRun::residentKb() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

std::string ProgramRun::sanitizerReport() const {
  const std::string all = ReadFile(dir_ + "/ka-errors.txt");
  size_t first = std::string::npos;
  // npos is the largest size_t, so a text that is absent never wins over one that is found.
  for (const char *start : kReportStarts) first = std::min(first, all.find(start));
  if (first == std::string::npos) return "";
  // Goes back to the start of the line, so that what precedes the matched words, such as the
  // process number, is kept. The result runs to the end of the file, later starts included.
  const size_t line = all.rfind('\n', first);
  return all.substr(line == std::string::npos ? 0 : line + 1);
}

std::string ProgramRun::stacks(int lines) const {
  if (pid_ <= 0 || ended_ || access("/usr/bin/gdb", X_OK) != 0) return "";
  // The time limit keeps a debugger that hangs from holding up the failure report.
  const std::string command = "timeout 60 /usr/bin/gdb -batch -nx -p " + std::to_string(pid_) +
                              " -ex 'thread apply all bt 25' 2>/dev/null";
  FILE *gdb = popen(command.c_str(), "r");
  if (!gdb) return "";
  std::string text;
  char line[1024];
  int kept = 0;
  // Only thread headings and frames count towards `lines`. Reading goes on past the limit, so gdb
  // can finish writing before pclose waits for it.
  while (std::fgets(line, sizeof line, gdb))
    if ((line[0] == '#' || std::strncmp(line, "Thread ", 7) == 0) && kept++ < lines) text += line;
  pclose(gdb);
  return text;
}

std::string ProgramRun::errorTail(int lines) const {
  std::istringstream in(ReadFile(dir_ + "/ka-errors.txt"));
  std::deque<std::string> last;
  for (std::string line; std::getline(in, line);) {
    last.push_back(line);
    // With a limit of 40, the 41st line pushes out the first.
    if (static_cast<int>(last.size()) > lines) last.pop_front();
  }
  std::string text;
  for (const std::string &l : last) text += l + "\n";
  return text;
}

}  // namespace uirandom
