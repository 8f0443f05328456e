// The read cycle of the units that answer one request at a time: a request
// is pending until its reply or a 1000 ms time-out; the unit is polled
// 3000 ms after each reply or time-out (sooner when asked); lostPolls polls
// in a row without an answer lose the unit.
#pragma once

namespace plugin {

class RequestCycle {
public:
  static constexpr int kResponseMs = 1000;
  static constexpr int kPollMs = 3000;

  explicit RequestCycle(int lostPolls = 3) : m_lostPolls(lostPolls) {}

  bool Pending() const { return m_pending; }
  bool PollOutstanding() const { return m_pollOutstanding; }
  int ResponseTimer() const { return m_responseTimer; }
  int PollTimer() const { return m_pollTimer; }
  // A request went out: pending, the response timer runs.
  void Sent();
  // Its reply came or it timed out: not pending, the next poll in 3000 ms.
  void Finish();
  // The next poll in ms (after a parameter write, a recall or a change of channel).
  void PollIn(int ms) { m_pollTimer = ms; }
  // An answer: the misses start again.
  void Answered() { m_misses = 0; }
  // What is pending no longer answers a poll (its time-out is no miss).
  void ClearPoll() { m_pollOutstanding = false; }
  // No request pending, no timer running.
  void Cancel();
  // The response timer runs down by elapsed ms (timedOut() when it runs
  // out, which finishes the request and so starts the poll timer), then the
  // poll timer (pollDue() when it runs out).
  template <class TimedOut, class PollDue>
  void Tick(int elapsed, TimedOut&& timedOut, PollDue&& pollDue) {
    if (m_responseTimer > 0) {
      m_responseTimer -= elapsed;
      if (m_responseTimer <= 0) timedOut();
    }
    if (m_pollTimer > 0) {
      m_pollTimer -= elapsed;
      if (m_pollTimer <= 0) {
        m_pollTimer = 0;
        pollDue();
      }
    }
  }
  // For a unit polled only between requests: while a request is pending only
  // its response timer runs; otherwise the poll timer, and a stopped one
  // polls at once.
  template <class TimedOut, class PollDue>
  void TickBetweenRequests(int elapsed, TimedOut&& timedOut, PollDue&& pollDue) {
    if (m_responseTimer > 0) {
      if ((m_responseTimer -= elapsed) <= 0) timedOut();
    } else if (m_pollTimer <= 0 || (m_pollTimer -= elapsed) <= 0) {
      pollDue();
    }
  }
  // The response timer ran out: for an active device the request is finished; true when that was the
  // last poll allowed to go unanswered (the unit is lost).
  bool TimedOutAndLost(bool active);
  // A program dump answered the request in flight: finished, answered, no poll outstanding; false
  // while the program is being edited here (local), when the dump is to be ignored.
  bool TakeProgramAnswer(bool local);
  // After a poll: whether it made a request pending (then its time-out counts as a miss).
  void PollSent() { m_pollOutstanding = m_pending; }
  // A poll whose request could not go out (the line refused it) is a poll without an answer: the next
  // one follows in 3000 ms; true when it was the last allowed to go unanswered (the unit is lost).
  bool PollNotSent();
  // A time-out: true when it was the last poll allowed to go unanswered (the count starts again).
  bool CountMiss();

private:
  const int m_lostPolls;
  bool m_pending = false;
  bool m_pollOutstanding = false;
  int m_misses = 0;
  int m_responseTimer = 0;
  int m_pollTimer = 0;
};

}  // namespace plugin
