#include <katesting/process_signals.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace katesting {

namespace {

struct SignalState {
  bool running = false;  // the process exists and has not ended (no zombie)
  bool caught = false;   // it handles the signal
};

// From the process's status: its state, and the mask of caught signals (signal n at bit n-1).
SignalState ReadSignalState(pid_t pid, int sig) {
  SignalState state;
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("State:", 0) == 0) {
      const size_t letter = line.find_first_not_of(" \t", 6);
      state.running = letter != std::string::npos && line[letter] != 'Z' && line[letter] != 'X';
    }
    if (line.rfind("SigCgt:", 0) == 0 && sig >= 1 && sig <= 64) {
      try {
        state.caught = (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1;
      } catch (const std::exception&) {
        state.caught = false;
      }
    }
  }
  return state;
}

}  // namespace

bool CatchesSignal(pid_t pid, int sig) {
  const SignalState state = ReadSignalState(pid, sig);
  return state.running && state.caught;
}

bool WaitUntilItCatches(pid_t pid, int sig, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const SignalState state = ReadSignalState(pid, sig);
    if (state.caught && state.running) return true;
    if (!state.running || std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace katesting
