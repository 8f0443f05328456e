// The one clock of the system: real monotonic time by default, or a manual
// clock for tests that moves only when told, on Sleep, and by a step on
// every read (so that polling loops end).
#include <time.h>

#include <chrono>
#include <mutex>
#include <vector>

#include "clock_internal.h"
#include "kernel_internal.h"

namespace {

struct Listener {
  int id;
  W32ClockListener fn;
  void* context;
};

struct ClockState {
  std::mutex lock;
  bool manual = false;
  uint64_t manualMs = 0;
  uint32_t stepPerRead = 0;
  int64_t epochSeconds = 1009843200;  // 2002-01-01 00:00:00 UTC
  std::vector<Listener> listeners;
  int nextId = 1;
};

ClockState& State() {
  static ClockState* state = new ClockState;
  return *state;
}

const std::chrono::steady_clock::time_point realStart = std::chrono::steady_clock::now();

thread_local bool notifying = false;

// Runs the listeners outside the lock; a listener that reads or moves the
// clock does not run the listeners again.
void Notify() {
  if (notifying) return;
  std::vector<Listener> copy;
  {
    ClockState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    copy = s.listeners;
  }
  notifying = true;
  for (const Listener& l : copy) l.fn(l.context);
  notifying = false;
}

// The manual reading, then the step; false when the clock is real.
bool ReadManual(uint64_t* ms) {
  bool stepped = false;
  {
    ClockState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.manual) return false;
    *ms = s.manualMs;
    if (s.stepPerRead) {
      s.manualMs += s.stepPerRead;
      stepped = true;
    }
  }
  if (stepped) Notify();
  return true;
}

}  // namespace

uint64_t W32ClockMicros() {
  uint64_t ms;
  if (ReadManual(&ms)) return ms * 1000;
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - realStart).count());
}

uint64_t W32ClockMillis() {
  uint64_t ms;
  if (ReadManual(&ms)) return ms;
  return W32ClockMicros() / 1000;
}

int64_t W32ClockWallMillis() {
  uint64_t ms;
  if (ReadManual(&ms)) {
    ClockState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.epochSeconds * 1000 + static_cast<int64_t>(ms);
  }
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void W32ClockUseManual(BOOL manual) {
  ClockState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if (manual && !s.manual) {
    s.manualMs = 0;
    s.stepPerRead = 0;
  }
  s.manual = manual != FALSE;
}

BOOL W32ClockIsManual() {
  ClockState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.manual ? TRUE : FALSE;
}

void W32ClockSetManual(uint64_t ms) {
  {
    ClockState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.manual) return;
    s.manualMs = ms;
  }
  Notify();
}

void W32ClockAdvance(uint64_t ms) {
  {
    ClockState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.manual) return;
    s.manualMs += ms;
  }
  Notify();
}

void W32ClockSetStepPerRead(uint32_t ms) {
  ClockState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.stepPerRead = ms;
}

void W32ClockSetManualEpoch(int64_t secondsSince1970) {
  ClockState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.epochSeconds = secondsSince1970;
}

int W32ClockAddListener(W32ClockListener fn, void* context) {
  if (!fn) return 0;
  ClockState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  int id = s.nextId++;
  s.listeners.push_back({id, fn, context});
  return id;
}

void W32ClockRemoveListener(int id) {
  ClockState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  for (auto it = s.listeners.begin(); it != s.listeners.end(); ++it)
    if (it->id == id) {
      s.listeners.erase(it);
      return;
    }
}
