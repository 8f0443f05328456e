// What the plug-ins' timer ticks share: one tick handled at a time, and
// count-down timers that run out.
#pragma once

#include <win32/com_core.h>

namespace plugin {

// A tick that arrives while one is handled (a message box pumping) does
// nothing: the guard enters only when busy is clear, and holds it set for its life.
class TickGuard {
public:
  explicit TickGuard(bool& busy) : m_busy(busy), m_entered(!busy) { m_busy = true; }
  ~TickGuard() {
    if (m_entered) m_busy = false;
  }
  TickGuard(const TickGuard&) = delete;
  TickGuard& operator=(const TickGuard&) = delete;
  bool Entered() const { return m_entered; }

private:
  bool& m_busy;
  const bool m_entered;
};

// A running timer (above 0 ms) counts down by elapsed ms; true once, when it runs out (it is then 0).
inline bool RunOut(int& timer, int elapsed) {
  if (timer <= 0 || (timer -= elapsed) > 0) return false;
  timer = 0;
  return true;
}

// One timer tick of a device that reads its own line: unless a tick is already under way (busy),
// the line is read (read()), then the response timer (timedOut() when it runs out) and the re-read
// timer (due() when it runs out) count down by elapsed ms.
template <class Read, class TimedOut, class Due>
HRESULT LineTick(bool& busy, int elapsed, int& responseTimer, int& rereadTimer, Read&& read, TimedOut&& timedOut,
                 Due&& due) {
  const TickGuard tick(busy);
  if (!tick.Entered()) return S_OK;
  read();
  if (RunOut(responseTimer, elapsed)) timedOut();
  if (RunOut(rereadTimer, elapsed)) due();
  return S_OK;
}

}  // namespace plugin
