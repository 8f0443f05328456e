/*
 * Times one request at a time with two millisecond count-downs, where 0 means stopped, and counts
 * unanswered polls.
 */
#include "request_cycle.h"

namespace uniteq {

void RequestCycle::Sent() {
  m_pending = true;
  m_responseTimer = kResponseMs;
}

// Leaves m_pollOutstanding alone, so a CountMiss after it can still tell that the request was a
// poll.
void RequestCycle::Finish() {
  m_pollTimer = kPollMs;
  m_pending = false;
  m_responseTimer = 0;
}

void RequestCycle::Cancel() {
  m_pending = m_pollOutstanding = false;
  m_responseTimer = m_pollTimer = 0;
}

void RequestCycle::Tick(int elapsed, bool* timedOut, bool* pollDue) {
  *timedOut = *pollDue = false;
  if (m_responseTimer > 0) {
    m_responseTimer -= elapsed;
    if (m_responseTimer <= 0) {
      m_responseTimer = 0;
      *timedOut = true;
    }
  }
  if (m_pollTimer > 0) {
    m_pollTimer -= elapsed;
    if (m_pollTimer <= 0) {
      m_pollTimer = 0;
      *pollDue = true;
    }
  }
}

bool RequestCycle::CountMiss() {
  if (!m_pollOutstanding) return false;
  m_pollOutstanding = false;
  // With kLostPolls at 3, misses one and two return false and the third returns true.
  if (++m_misses < kLostPolls) return false;
  m_misses = 0;
  return true;
}

}  // namespace uniteq
