// The conversation with the processor: one queue of messages by priority with
// one in flight, messages built from the model when they are sent, replies
// from the serial port or the host's MIDI input, time-outs, loss and the idle
// read of the whole program.
#include <afx/ModuleState.h>
#include <tqlog.h>

#include <tick_timers.h>
#include <unit_presence.h>

#include "CMyeq.h"

using namespace eaw;

namespace {
// A handler called from a tick may pump messages: one tick at a time for the module.
bool g_inTimer = false;

const char* const kHeaderErrors[5] = {
    "CMyeq::ProcessMessage received invalid first byte.\n", "CMyeq::ProcessMessage received invalid second byte.\n",
    "CMyeq::ProcessMessage received invalid third byte.\n", "CMyeq::ProcessMessage received invalid fourth byte.\n",
    "CMyeq::ProcessMessage received invalid fifth byte.\n"};
}  // namespace

void CMyeq::QueueMessage(int kind, int first, int second) {
  // A change for a processor that has not answered with a dump waits in the queue until it has.
  if (kind != kProgramRequest && m_detected && !m_local) m_unitModel.Sent();
  m_queue.Add(kind, first, second, m_responseTimer > 0);
  if (m_responseTimer <= 0) SendNextMessage();
}

void CMyeq::SendIdRequest() {
  _log(128, "CMyeq::SendIdRequest\n");
  m_idTimer = kIdleReadMs;
  SendProgramRequest();
}

void CMyeq::SendNextMessage() {
  if (IsActive() != S_OK || m_queue.Empty()) return;
  // Until the processor has answered with a dump only program requests go
  // out; the first one waiting moves ahead of the changes (one is queued when
  // none waits), so a processor that comes back is always read again.
  if (!m_answered && m_queue.Head().kind != kProgramRequest) m_queue.ProgramRequestFirst();
  const QueuedMessage& head = m_queue.Head();
  m_idTimer = kIdleReadMs;
  const std::vector<uint8_t> message = BuildMessage(head.kind, head.first, head.second, m_model, m_unitId);
  if (message.empty()) {
    m_queue.PopHead();
    SendNextMessage();
    return;
  }
  m_responseTimer = ResponseTimeOf(head.kind);
  SendBytes(message);
  NotifyHostIfEnabled(0);
  UpdateModified();
}

bool CMyeq::SendBytes(const std::vector<uint8_t>& message) {
  _log(128, "CMyeq::sendMessage length=%d\n", static_cast<int>(message.size()));
  _hexLog(128, message.data(), static_cast<int>(message.size()));
  if (m_serial) {
    std::vector<uint8_t> bytes = message;
    MIDIHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(bytes.data());
    header.dwBufferLength = static_cast<DWORD>(bytes.size());
    return m_link.SendLong(&header);
  }
  // The block is the host's until its driver is done with the previous
  // message; the message waits for its time-out and goes again.
  if (!m_block.IsAllocated() || message.size() > m_block.Capacity()) return false;
  if (!(m_block.Header()->dwFlags & MHDR_DONE)) {
    _log(128, "CMyeq::sendMessage: MIDI block still in use\n");
    return false;
  }
  std::copy(message.begin(), message.end(), m_block.Message());
  m_block.SetLength(message.size());
  return m_link.SendLong(m_block.Header());
}

HRESULT CMyeq::OnTimer(DWORD elapsedMs) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (m_unitModel.PutBack(m_model)) plugin::ShowModelAgain(*this);
  return plugin::LineTick(
      g_inTimer, static_cast<int>(elapsedMs & 0xFFFF), m_responseTimer, m_idTimer,
      [this] {
        if (m_serial) ReadSerial();
      },
      [this] { Timeout(); }, [this] { SendIdRequest(); });
}

void CMyeq::ReadSerial() {
  std::vector<uint8_t> message;
  if (m_link.PollSerial(&message)) ProcessMessage(message.data(), message.size());
}

int CMyeq::ProcessMessage(const uint8_t* bytes, size_t length) {
  _log(128, "CMyeq::ProcessMessage length=%d\n", static_cast<int>(length));
  _hexLog(128, bytes, static_cast<int>(length));
  if (m_queue.Empty()) return true;
  const int bad = BadHeaderByte(bytes, length);
  if (bad >= 0) {
    _log(128, "%s", kHeaderErrors[bad]);
    return false;
  }
  if (length < kHeaderSize) return false;
  switch (bytes[6]) {
    case kTypeProgramRequest: return true;
    case kTypeDump: {
      if (length != kDumpSize) return false;
      if (m_queue.Head().kind != kProgramRequest) {
        m_queue.ResetProgramRequestRetries();
        return true;
      }
      m_answered = true;
      // Changes made while this read was on its way are still to be sent:
      // the processor's old values must not replace them. The program is
      // read again after them.
      if (m_queue.WritesWaiting()) {
        m_queue.Add(kProgramRequest, 0, 0, true);
      } else {
        DecodeDump(bytes, length, &m_model);
      }
      break;
    }
    case kTypeRefusal: m_answered = false; break;
    default: break;
  }
  Complete();
  return true;
}

void CMyeq::Complete() {
  m_queue.PopHead();
  // Every write answered: the model is the processor's program.
  if (m_answered && !m_queue.AnyWrite()) m_unitModel.Take(m_model);
  const bool wasDetected = m_detected;
  m_detected = m_answered;
  m_programPending = !m_answered;
  m_responseTimer = 0;
  NotifyHost(wasDetected != m_detected ? 1 : 0);
  RefreshSystemControl();
  SendNextMessage();
}

void CMyeq::Timeout() {
  if (m_queue.Empty()) return;
  QueuedMessage& head = m_queue.Head();
  if (++head.retries > kGiveUpAfter) {
    _log(128, "CMyeq::Timeout: message of kind %d dropped\n", head.kind);
    m_queue.PopHead();
    m_responseTimer = 0;
    m_programPending = true;
    if (m_detected) {
      // Lost: what waited for it goes, and so does any edit it never answered.
      m_queue.DropWrites();
      m_unitModel.Lost();
    }
    NotifyHostIfEnabled(plugin::SetDetected(m_detected, false) ? 1 : 0);
  }
  m_responseTimer = 0;
  SendNextMessage();
}
