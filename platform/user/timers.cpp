// Timers of windows and threads, driven by the one clock.
#include "internal.h"

#include <win32/kernel.h>

#include <algorithm>
#include <atomic>
#include <limits>

using namespace w32u;

namespace {
constexpr UINT kMinimumPeriod = 10;          // USER_TIMER_MINIMUM
constexpr UINT kMaximumPeriod = 0x7FFFFFFF;  // USER_TIMER_MAXIMUM

// A null filter matches every timer, and -1 only those without a window.
bool TimerMatches(const Timer &t, HWND filter) {
  if (!filter || filter == reinterpret_cast<HWND>(-1)) return filter == nullptr || t.hwnd == nullptr;
  return MatchesFilter(filter, t.hwnd);
}

// Runs when the clock notifies its listeners; sleeping threads wake and can check their timers
// against the new time.
void WakeAllQueues(void *) {
  for (auto &q : AllQueues()) q->wake();
}
}  // namespace

namespace w32u {

void EnsureClockListener() {
  static std::atomic<bool> added{false};
  // exchange returns the previous value, so only the first caller registers the listener, even
  // when threads race.
  if (!added.exchange(true)) W32ClockAddListener(WakeAllQueues, nullptr);
}

// Picks the earliest due timer, the older serial winning a tie. With remove, the next due time
// counts from now, so missed periods give one message: due at 100 with period 50 and taken at 270,
// it is next due at 320.
bool TakeTimerMessage(ThreadQueue &q, HWND filter, bool remove, MSG *out) {
  uint64_t now = W32ClockMillis();
  Timer *best = nullptr;
  for (Timer &t : q.timers) {
    if (t.due > now || !TimerMatches(t, filter)) continue;
    if (!best || t.due < best->due || (t.due == best->due && t.serial < best->serial)) best = &t;
  }
  if (!best) return false;
  *out = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), static_cast<DWORD>(now), {}};
  GetCursorPos(&out->pt);
  if (remove) best->due = now + best->period;
  return true;
}

// Gives -1 when no timer matches, which poll takes as no time limit, and 0 when one is already
// due. Longer waits are capped to fit an int.
int MillisToNextTimer(ThreadQueue &q, HWND filter) {
  uint64_t now = W32ClockMillis();
  int64_t best = -1;
  for (const Timer &t : q.timers) {
    if (!TimerMatches(t, filter)) continue;
    int64_t wait = t.due > now ? static_cast<int64_t>(t.due - now) : 0;
    if (best < 0 || wait < best) best = wait;
  }
  return static_cast<int>(std::min<int64_t>(best, std::numeric_limits<int>::max()));
}

void KillTimersOf(HWND hwnd) {
  auto q = CurrentQueue();
  auto &ts = q->timers;
  ts.erase(std::remove_if(ts.begin(), ts.end(), [hwnd](const Timer &t) { return t.hwnd == hwnd; }), ts.end());
}

}  // namespace w32u

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (hwnd) {
    Window *w = GetWindowRecord(hwnd);
    if (!w) return 0;
    if (w->threadId != CurrentThreadId()) {
      SetError(ERROR_ACCESS_DENIED);  // the window belongs to another thread
      return 0;
    }
  }
  EnsureClockListener();
  auto q = CurrentQueue();
  elapse = std::clamp(elapse, kMinimumPeriod, kMaximumPeriod);
  Timer *existing = nullptr;
  // With neither window nor id nothing is matched, so such a call always makes a new timer.
  for (Timer &t : q->timers)
    if (t.hwnd == hwnd && t.id == id && (hwnd || id)) existing = &t;
  if (!hwnd && !existing) {
    // A thread timer gets an id of its own, distinct from the others of the thread.
    UINT_PTR next = 0x7F00;
    // The search starts afresh each time: the first timer gets 0x7F01, the next 0x7F02 while that
    // one lives, and a killed timer's id can be used again.
    for (bool clash = true; clash;) {
      ++next;
      clash = std::any_of(q->timers.begin(), q->timers.end(), [&](const Timer &t) { return !t.hwnd && t.id == next; });
    }
    id = next;
  }
  // Setting an existing timer again restarts its period and gives it a new serial, so it goes
  // behind others due at the same moment.
  Timer t{hwnd, id, elapse, W32ClockMillis() + elapse, proc, ++q->timerSerial};
  if (existing) *existing = t;
  else q->timers.push_back(t);
  q->wake();
  // A window timer with id 0 keeps that id in the list, but 1 is returned because 0 means failure.
  return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto q = CurrentQueue();
  auto &ts = q->timers;
  auto it = std::find_if(ts.begin(), ts.end(), [&](const Timer &t) { return t.hwnd == hwnd && t.id == id; });
  if (it == ts.end()) {
    SetError(ERROR_INVALID_PARAMETER);  // no such timer
    return FALSE;
  }
  ts.erase(it);
  return TRUE;
}

// Looks at all timers of the calling thread; the time given may already have passed.
BOOL W32NextTimerDue(uint64_t *when) {
  auto q = CurrentQueue();
  if (q->timers.empty() || !when) return FALSE;
  uint64_t best = q->timers.front().due;
  for (const Timer &t : q->timers) best = std::min(best, t.due);
  *when = best;
  return TRUE;
}
