/*
 * Changes the state of a request and poll cycle whose timers the header's Tick templates run down.
 * Time-outs and unsent polls both end in CountMiss, which decides when the unit is lost.
 */
#include "request_cycle.h"

#include <tqlog.h>

namespace plugin {

void RequestCycle::Sent() {
  m_pending = true;
  m_responseTimer = kResponseMs;
}

void RequestCycle::Finish() {
  m_pollTimer = kPollMs;
  m_pending = false;
  m_responseTimer = 0;
}

void RequestCycle::Cancel() {
  m_pending = m_pollOutstanding = false;
  m_responseTimer = m_pollTimer = 0;
}

bool RequestCycle::CountMiss() {
  // A request that was no poll may time out without counting.
  if (!m_pollOutstanding) return false;
  m_pollOutstanding = false;
  // With a limit of 3, the third miss in a row returns true.
  if (++m_misses < m_lostPolls) return false;
  m_misses = 0;
  return true;
}

bool RequestCycle::PollNotSent() {
  m_pollTimer = kPollMs;
  m_pollOutstanding = true;
  return CountMiss();
}

bool RequestCycle::TimedOutAndLost(bool active) {
  _log(128, "CMyeq::Timeout:\n");
  if (!active) return false;
  // Finish leaves m_pollOutstanding set, which CountMiss needs.
  Finish();
  return CountMiss();
}

bool RequestCycle::TakeProgramAnswer(bool local) {
  Finish();
  Answered();
  _log(128, "CMyeq::ProcessExclusive program response\n");
  ClearPoll();
  if (local) {
    _log(128, "CMyeq::ProcessExclusive: bLocal, so ignore\n");
    return false;
  }
  return true;
}

}  // namespace plugin
