#include <katesting/process_signals.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace katesting {

bool CatchesSignal(pid_t pid, int sig) {
  if (sig < 1 || sig > 64) return false;
  // The mask of caught signals in the process's status, signal n at bit n-1.
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("SigCgt:", 0) == 0) {
      try {
        return (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1;
      } catch (const std::exception&) {
        return false;
      }
    }
  return false;
}

bool WaitUntilItCatches(pid_t pid, int sig, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (CatchesSignal(pid, sig)) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace katesting
