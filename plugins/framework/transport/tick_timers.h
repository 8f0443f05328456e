// What the plug-ins' timer ticks share: one tick handled at a time, and
// count-down timers that run out.
#pragma once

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

}  // namespace plugin
