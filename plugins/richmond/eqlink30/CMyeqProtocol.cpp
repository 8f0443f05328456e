// The conversation with the matrix: the queue of requests with one query
// outstanding, the send pass, replies from the host's MIDI input, time-outs
// and loss, and the refresh burst.
#include <afx/ModuleState.h>
#include <tqlog.h>

#include <algorithm>

#include <tick_timers.h>
#include <unit_presence.h>

#include "CMyeq.h"

using namespace richmond;

// A running response timer means that a query is out. The new request then only joins the queue,
// and Complete or RetryRequest sends it later; otherwise it goes out at once.
void CMyeq::QueueMessage(int type, int channel, int band, bool input) {
  // A query on its way keeps its place: its answer is not to be taken for another's.
  m_queue.Add(type, channel, band, input, m_responseTimer > 0);
  if (m_responseTimer == 0) SendQueued();
}

void CMyeq::SendQueued() {
  if (!m_active || m_queue.Empty()) return;
  m_refreshTimer = kRefreshMs;
  // Armed before the loop, so a QueueMessage made during the sending only adds to the queue and
  // does not start a second pass.
  m_responseTimer = kResponseMs;
  // Commands are sent and removed until the first query, which stays at the head for its reply or
  // time-out to find. With set, set, query, set queued, three messages go out and the last set
  // waits.
  while (!m_queue.Empty()) {
    const RichmondRequest head = m_queue.Head();
    // Built at the moment of sending, so a request that has waited carries the model's latest
    // values, not those at the time it was queued.
    const std::vector<uint8_t> message = BuildMessage(head, m_model, m_unitId);
    if (!message.empty()) SendBytes(message);
    if (IsQuery(head.type)) break;
    m_queue.PopHead();
    // A command brings the next reading of the unit forward, so that the model is compared with
    // what the unit took.
    m_refreshTimer = kAfterCommandMs;
  }
  // Commands are not answered: with no query waiting the next change goes out at once.
  if (m_queue.Empty()) m_responseTimer = 0;
  NotifyHostIfEnabled(0);
  UpdateModified();
}

bool CMyeq::SendBytes(const std::vector<uint8_t>& message) {
  _log(128, "%s", DumpMessage(message.data(), message.size()).c_str());
  // A message longer than the block is refused whole, never cut short.
  if (!m_block.IsAllocated() || message.size() > m_block.Capacity() || !m_host) return false;
  std::copy(message.begin(), message.end(), m_block.Message());
  m_block.SetLength(message.size());
  if (m_host->SendLongMessage(m_cookie, m_block.Header()) != S_OK) {
    _log(128, "CMyeq::sendMessage: could not send MIDI:\n");
    _hexLog(128, message.data(), static_cast<int>(message.size()));
    return false;
  }
  _log(128, "CMyeq::sendMessage: sent MIDI:\n");
  _hexLog(128, message.data(), static_cast<int>(message.size()));
  return true;
}

HRESULT CMyeq::ProcessExclusive(MIDIHDR* header) {
  _log(128, "CMyeq::ProcessExclusive buf=%p\n", static_cast<void*>(header));
  if (!header || !header->lpData) return -1;
  const auto* bytes = reinterpret_cast<const uint8_t*>(header->lpData);
  // The smaller of the two lengths is used, so a recorded count larger than the buffer cannot lead
  // past its end.
  const size_t length = std::min<size_t>(header->dwBytesRecorded, header->dwBufferLength);
  size_t start = 0;
  for (size_t i = 0; i < length; ++i) {
    // 0xF7 ends a system exclusive message, and one buffer may hold several. With end bytes at 9
    // and 15, the first message has 10 bytes and the second 6. Bytes after the last end byte are
    // not processed, and a rejected message stops the rest of the buffer.
    if (bytes[i] != 0xF7) continue;
    if (!ProcessMessage(bytes + start, i + 1 - start)) return -1;
    start = i + 1;
  }
  return S_OK;
}

int CMyeq::ProcessMessage(const uint8_t* bytes, size_t length) {
  _log(128, "CMyeq::ProcessMessage length=%d\n", static_cast<int>(length));
  _hexLog(128, bytes, static_cast<int>(length));
  _log(128, "%s", DumpMessage(bytes, length).c_str());
  if (m_queue.Empty()) return true;
  // A reply is judged against the query at the head only. After an ignored or partial one the
  // query stays there and its timer runs on; only a complete reply moves the queue along.
  switch (ApplyReply(bytes, length, m_queue.Head().type, m_unitId, m_local != 0, &m_model)) {
    case Reply::kRejected: return false;
    case Reply::kIgnored:
    case Reply::kPartial: return true;
    case Reply::kComplete: Complete(); return true;
  }
  return true;
}

void CMyeq::Complete() {
  // The answered query must be gone and the timer at 0 before SendQueued, or the same query would
  // be sent again.
  m_queue.PopHead();
  m_responseTimer = 0;
  m_programPending = false;
  // Keeps the model as of the last complete reply, which BackToUnitModel restores when the unit is
  // lost.
  m_unitModel = m_model;
  NotifyHost(plugin::SetDetected(m_detected, true) ? 1 : 0);
  RefreshSystemControl();
  SendQueued();
}

HRESULT CMyeq::OnTimer(DWORD elapsedMs) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const int elapsed = static_cast<int>(elapsedMs & 0xFFFF);
  if (plugin::RunOut(m_responseTimer, elapsed)) RetryRequest();
  if (plugin::RunOut(m_refreshTimer, elapsed)) SendIdRequest();
  return S_OK;
}

void CMyeq::RetryRequest() {
  if (m_queue.Empty()) {
    // A query within its limit is left at the head, and SendQueued below sends it again. With a
    // limit of 2 and a count from 0, the third time-out drops it and the next request gets its
    // turn.
    m_responseTimer = 0;
  } else if (++m_queue.Head().sends > kGiveUpAfter) {
    m_queue.PopHead();
    m_responseTimer = 0;
    m_programPending = true;
    if (plugin::SetDetected(m_detected, false)) {
      NotifyHostIfEnabled(1);
      BackToUnitModel();
    }
    _log(128, "CMyeq::Message Timed Out!\n");
  }
  SendQueued();
}

// Edits made since the last complete reply are given up here. The selection belongs to the user
// and not to the unit, so it is kept wherever the restored channel still has that band; -1 passes
// the test as well.
void CMyeq::BackToUnitModel() {
  for (int c = 0; c < kChannels; ++c) {
    const int16_t selected = m_model.channels[c].selected;
    m_model.channels[c] = m_unitModel.channels[c];
    if (selected < m_model.channels[c].count) m_model.channels[c].selected = selected;
  }
  UpdateModified();
  NotifyHostIfEnabled(0);
  RefreshSystemControl();
  m_panels.UpdatePanel();
}

void CMyeq::SendIdRequest() {
  _log(128, "CMyeq::SendIdRequest\n");
  // Armed again before the burst, so the reading repeats even if nothing can be sent now.
  m_refreshTimer = kRefreshMs;
  RequestAllParameters();
}

void CMyeq::RequestAllParameters() {
  if (!m_active) return;
  for (int n = 0; n < kSideChannels; ++n) QueueMessage(kQueryBand, n, 0, true);
  for (int n = 0; n < kSideChannels; ++n) QueueMessage(kQueryBand, n, 0, false);
  // Band 0 is asked of every channel, the further bands of the current one only, which keeps the
  // burst short. With 16 channels a side and 4 bands in the current one, that is 32 + 3 + 4 = 39
  // queries.
  const int count = std::clamp<int>(Current().count, 0, kFilterSlots);
  for (int b = 1; b < count; ++b) QueueMessage(kQueryBand, CurrentNumber(), b, CurrentIsInput());
  QueueMessage(kQueryLevels, 0, 0, true);
  QueueMessage(kQueryMutes, 0, 0, true);
  QueueMessage(kQueryDelays, 0, 0, true);
  QueueMessage(kQueryDelaysEnabled, 0, 0, true);
}

void CMyeq::RequestAllBands() {
  for (int side = 0; side < 2; ++side) {
    const bool input = side == 0;
    for (int n = 0; n < kSideChannels; ++n) {
      const RichmondChannel& c = input ? m_model.Input(n) : m_model.Output(n);
      // At least 1, so band 0 is asked even of a channel the model holds as empty.
      const int count = std::clamp<int>(c.count, 1, kFilterSlots);
      for (int b = 0; b < count; ++b) QueueMessage(kQueryBand, n, b, input);
    }
  }
}

// Queues the whole channel as the model holds it, so the model must be replaced before the call,
// as RecallFromFile does. The band count goes ahead of the coefficients. A result of 1 means
// queued, not taken by the unit.
int CMyeq::SendChannel(int number, bool input) {
  if (!m_active || number < 0 || number >= kSideChannels) return 0;
  QueueMessage(input ? kSetInputLevel : kSetOutputLevel, number, 0, input);
  QueueMessage(input ? kSetInputMute : kSetOutputMute, number, 0, input);
  QueueMessage(input ? kSetInputSolo : kSetOutputSolo, number, 0, input);
  QueueMessage(kSetDelay, number, 0, input);
  QueueMessage(kSetDelayEnable, number, 0, input);
  QueueMessage(kSetBandCount, number, 0, input);
  const RichmondChannel& c = input ? m_model.Input(number) : m_model.Output(number);
  const int count = std::clamp<int>(c.count, 0, kFilterSlots);
  for (int b = 0; b < count; ++b) QueueMessage(kSetCoefficients, number, b, input);
  return 1;
}
