// The read cycle of the MIDI equalizers that answer one request at a time:
// a request is pending until its reply or a 1000 ms time-out; the unit is
// polled 3000 ms after each reply or time-out (sooner when asked); three
// polls in a row without an answer lose the unit.
#pragma once

namespace uniteq {

class RequestCycle {
public:
  static constexpr int kResponseMs = 1000;
  static constexpr int kPollMs = 3000;
  static constexpr int kLostPolls = 3;

  bool Pending() const { return m_pending; }
  bool PollOutstanding() const { return m_pollOutstanding; }
  // A request went out: pending, the response timer runs.
  void Sent();
  // Its reply came or it timed out: not pending, the next poll in 3000 ms.
  void Finish();
  // The next poll in ms (after a parameter write or a change of channel).
  void PollIn(int ms) { m_pollTimer = ms; }
  // An answer: the misses start again.
  void Answered() { m_misses = 0; }
  // What is pending no longer answers a poll (its time-out is no miss).
  void ClearPoll() { m_pollOutstanding = false; }
  // No request pending, no timer running.
  void Cancel();
  // The timers run down by elapsed ms; true in timedOut or pollDue when theirs ran out.
  void Tick(int elapsed, bool* timedOut, bool* pollDue);
  // After a poll: whether it made a request pending (then its time-out counts as a miss).
  void PollSent() { m_pollOutstanding = m_pending; }
  // A time-out: true when it was the last poll allowed to go unanswered (the count starts again).
  bool CountMiss();

private:
  bool m_pending = false;
  bool m_pollOutstanding = false;
  int m_misses = 0;
  int m_responseTimer = 0;
  int m_pollTimer = 0;
};

}  // namespace uniteq
