/*
 * Launches a program by fork and exec and ends it again on demand. The settings of a run reach the
 * child through environment variables set between the two calls, so the caller's own environment
 * stays as it was. The caller owns the returned pid and has to reap it, through StopProgram or a
 * wait of its own.
 */
#include "program_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace kabench {

std::string ErrorsFile(const std::string& dir) { return dir + "/errors.txt"; }

pid_t StartProgram(const ProgramStart& start) {
  const std::string errors = ErrorsFile(start.dir);
  const std::string quit = std::to_string(start.quitAfterSeconds);
  // Emptied before the start: what an earlier start in the same folder wrote is never taken for this one's.
  if (FILE* emptied = std::fopen(errors.c_str(), "w")) std::fclose(emptied);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (start.xServer.empty()) {
    setenv("KA_DISPLAY", "headless", 1);
    setenv("KA_SCREEN", start.screen.c_str(), 1);
  } else {
    setenv("KA_DISPLAY", "x11", 1);
    setenv("DISPLAY", start.xServer.c_str(), 1);
  }
  setenv("KA_QUIT_AFTER", quit.c_str(), 1);
  setenv("KA_REGISTRY", (start.dir + "/registry.db").c_str(), 1);
  setenv("KA_RUNTIME_DIR", (start.dir + "/run").c_str(), 1);
  setenv("HOME", (start.dir + "/home").c_str(), 1);  // the user's own files: the last references, the log
  unsetenv("XDG_DATA_HOME");
  setenv("KA_DEBUG_OUTPUT", "1", 1);
  if (!std::freopen(errors.c_str(), "w", stderr)) _exit(126);
  execl(start.program.c_str(), start.program.c_str(), "/jump", "/nosplash", static_cast<char*>(nullptr));
  // Reached only when execl failed; _exit leaves without flushing stdio buffers copied from the
  // parent.
  _exit(127);
}

void StopProgram(pid_t pid) {
  // kill would take 0 as the caller's process group and -1 as every process it may signal.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace kabench
