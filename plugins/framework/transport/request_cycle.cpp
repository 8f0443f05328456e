#include "request_cycle.h"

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
  if (!m_pollOutstanding) return false;
  m_pollOutstanding = false;
  if (++m_misses < m_lostPolls) return false;
  m_misses = 0;
  return true;
}

}  // namespace plugin
