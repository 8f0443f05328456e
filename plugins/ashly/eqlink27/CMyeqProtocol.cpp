// The conversation with the unit: dump requests that learn its model,
// channel writes, stores, single filters, controller messages and program
// changes, through the host's MIDI ports or the plug-in's serial port (a send
// ring drained while the caller waits), the request and poll timers, and the
// taking-in of the unit's replies.
#include <unit_presence.h>

#include "CMyeq.h"
#include "program_file.h"

#include <tick_timers.h>
#include <tqlog.h>

#include <cstring>

using namespace ashly;

namespace {
constexpr uint32_t kTrace = 128;
}

// The gate for edits sent by SendCC and SendWholeEq; on false they return 0 without sending. In
// local mode it answers before m_unitChannel is told of a send, so local edits are not counted as
// sent to the unit.
bool CMyeq::WriteAllowed() {
  if (m_local) return true;
  // With no unit found an edit stays in the record (which shows as changed) and goes nowhere: the
  // unit's answer is read whole.
  if (!m_detected) {
    UpdateModified();
    return false;
  }
  m_unitChannel.Sent();
  return true;
}

void CMyeq::TellProgramRefused(const char* what, int program) {
  const std::string model = KnownModel() ? ProgramKind(m_channel.model) : m_identity.shortName;
  ShowMessage(plugin::UnansweredMemoryText("Program", program, what, model), MB_ICONEXCLAMATION);
}

// Copies the message into the block's own buffer, which must already be allocated and large
// enough, as the size test enforces before the copy. In serial mode the call returns only after
// sendQSync has worked through the ring; otherwise the host gets the block's header.
bool CMyeq::SendLong(plugin::MidiBlock& block, const std::vector<uint8_t>& message) {
  if (!block.IsAllocated() || message.size() > block.Capacity()) return false;
  std::memcpy(block.Message(), message.data(), message.size());
  block.SetLength(message.size());
  if (m_serialMode) {
    if (!m_port.QueueLongMessage(block.Message(), static_cast<WORD>(message.size()))) return false;
    sendQSync();
    return true;
  }
  return m_host && m_host->SendLongMessage(m_cookie, block.Header()) == S_OK;
}

int CMyeq::SendCC(uint8_t controller, uint8_t value) {
  if (!WriteAllowed()) return 0;
  if (m_serialMode) {
    const BOOL queued = m_port.QueueShortMessage(MidiChannel(), kControlChange, controller, value);
    sendQSync();
    return queued ? 1 : 0;
  }
  return m_host && m_host->SendShortMessage(m_cookie, MidiChannel(), kControlChange, controller, value) == S_OK ? 1 : 0;
}

// The pointer to member picks the controller from the current model's table, so one call serves
// both models. The value comes out of the record, which must already hold the edit; the mask keeps
// it within MIDI's 7-bit data range.
int CMyeq::SendSetting(uint8_t Controllers::*controller, int recordOffset) {
  if (!Active() || (m_channel.model != kModelGraphic && m_channel.model != kModelParametric)) return 0;
  return SendCC(ControllersOf(m_channel.model).*controller, m_channel.At(recordOffset) & 0x7F);
}

int CMyeq::SendSwitch(uint8_t Controllers::*controller, uint8_t bit, bool inverted) {
  if (!Active() || (m_channel.model != kModelGraphic && m_channel.model != kModelParametric)) return 0;
  // With inverted set, a bit that is on sends 0 and one that is off sends 127.
  const bool on = m_channel.Switch(bit) != inverted;
  return SendCC(ControllersOf(m_channel.model).*controller, on ? 127 : 0);
}

int CMyeq::SendMute() {
  if (!Active() || (m_channel.model != kModelGraphic && m_channel.model != kModelParametric)) return 0;
  return SendCC(ControllersOf(m_channel.model).mute, m_channel.mute ? 127 : 0);
}

int CMyeq::SendWholeEq() {
  if (!Active() || !WriteAllowed()) return 0;
  return SendRecord();
}

// Anything not known to be graphic is sent as parametric. That is done on a copy, so the channel's
// own model stays as it was.
int CMyeq::SendRecord() {
  if (m_channel.model == kModelGraphic) return SendLong(m_graphicBlock, WriteMessage(m_channel, MidiChannel())) ? 1 : 0;
  ashly::Channel parametric = m_channel;
  parametric.model = kModelParametric;
  return SendLong(m_parametricBlock, WriteMessage(parametric, MidiChannel())) ? 1 : 0;
}

int CMyeq::SendStoreMessage(int program) {
  if (!Active()) return 0;
  const int model = m_channel.model == kModelGraphic ? kModelGraphic : kModelParametric;
  return SendLong(m_storeBlock, StoreMessage(model, MidiChannel(), program)) ? 1 : 0;
}

// Refused while a reply is awaited, so a program change does not come between a dump request and
// its answer.
int CMyeq::SendProgramChange(int program) {
  if (!Active() || m_responsePending) return 0;
  // Programs count from 1 and MIDI from 0: program 1 is sent as 0 and program 128 as 127.
  const uint8_t number = static_cast<uint8_t>((program - 1) & 0x7F);
  int sent = 0;
  if (m_serialMode) {
    sent = m_port.QueueShortMessage(MidiChannel(), kProgramChange, number, 0) ? 1 : 0;
    sendQSync();
  } else {
    sent = m_host && m_host->SendShortMessage(m_cookie, MidiChannel(), kProgramChange, number, 0) == S_OK ? 1 : 0;
  }
  // Replaces the running poll time so that the next dump, which brings in the recalled settings,
  // is timed from this change. It stays after the send because sendQSync may set the poll timer
  // itself.
  m_pollTimer = kResponseMs;
  return sent;
}

// m_absent is set only after a run of missed polls and cleared by a valid reply, so a single lost
// poll does not block a recall. In local mode the test is skipped.
int CMyeq::RecallProgram(int program) {
  if (program > kPrograms) return 0;
  if (m_absent && !m_local) {
    TellProgramRefused("recalled", program);
    return 0;
  }
  return SendProgramChange(program);
}

// Sends the store first and then recalls the same program, so that the recall finds the new
// contents.
int CMyeq::StoreProgram(int program) {
  if (program <= 0 || program > kPrograms) return 0;
  if (m_absent && !m_local) {
    TellProgramRefused("stored", program);
    return 0;
  }
  SendStoreMessage(program);
  RecallProgram(program);
  return 1;
}

void CMyeq::SendIdRequest() {
  _log(kTrace, "CMyeq::SendIdRequest\n");
  GetEqDump();
}

// Asks the unit for its channel. One request is out at a time: a pending one blocks this call
// until its timer has run down, and is then timed out here before the new one is sent.
int CMyeq::GetEqDump() {
  if (!Active()) return 0;
  if (m_responsePending) {
    _log(kTrace, "CMyeq::GetEqDump  request pending\n");
    if (m_responseTimer > 0) return 0;
    Timeout();
  }
  int asked = m_channel.model;
  if (asked != kModelGraphic && asked != kModelParametric) {
    // With the model unknown the two request types take turns. The count starts at 3, which is odd
    // and asks as graphic; 4 then asks as parametric, 5 as graphic again. An accepted reply resets
    // it to 0.
    m_modelCount = m_modelCount < 3 ? 3 : m_modelCount + 1;
    asked = (m_modelCount & 1) ? kModelGraphic : kModelParametric;
  }
  const std::vector<uint8_t> request = DumpRequest(asked, MidiChannel());
  std::memcpy(m_dumpBlock.Message(), request.data(), request.size());
  m_dumpBlock.SetLength(request.size());
  if (m_serialMode) {
    // The last argument marks the message as one that expects a reply. The pending flag is not set
    // here but by sendQSync, at the moment the message leaves the ring.
    const BOOL queued = m_port.QueueLongMessage(m_dumpBlock.Message(), static_cast<WORD>(request.size()), true);
    if (queued) sendQSync();
    return queued ? 1 : 0;
  }
  if (!m_host || m_host->SendLongMessage(m_cookie, m_dumpBlock.Header()) != S_OK) return 0;
  m_responsePending = true;
  StartRequest();
  return 1;
}

void CMyeq::StartRequest() {
  m_responseTimer = kResponseMs;
  m_pollTimer = kPollMs;
  NotifyHost(0);
}

// Ends a request whether it was answered or timed out. On the serial port the request stays at the
// head of the ring until now, so it must be dequeued before another message can follow.
void CMyeq::FinishRequest() {
  _log(kTrace, "CMyeq::FinishRequest:\n");
  if (m_serialMode) m_port.Dequeue();
  m_responsePending = false;
  m_responseTimer = 0;
  m_pollTimer = kPollMs;
}

void CMyeq::Timeout() {
  _log(kTrace, "CMyeq::Timeout:\n");
  if (!Active()) return;
  FinishRequest();
  // Only requests counted by Poll can add to the lost polls; a dump asked for elsewhere may time
  // out without making the unit look absent.
  if (!m_pollCounted) return;
  MissPoll();
}

// Misses add up until kLostPolls in a row, since every accepted reply sets the count back to 0.
// The miss that reaches the limit marks the unit absent and tells the host.
void CMyeq::MissPoll() {
  m_pollCounted = false;
  if (++m_lostPolls < kLostPolls) return;
  m_lostPolls = 0;
  m_programPending = true;
  m_absent = true;
  NotifyHost(plugin::SetDetected(m_detected, false) ? 1 : 0);
  // What was sent since the unit's last answer never reached it.
  if (m_local) return;
  m_unitChannel.Lost();
  if (m_unitChannel.PutBack(m_channel)) plugin::ShowModelAgain(*this);
}

// Over the host's MIDI ports the request is normally still pending on return, and Timeout counts
// the miss later. Over the serial port sendQSync has already waited, so m_answered, cleared just
// before, tells whether a reply came.
void CMyeq::Poll() {
  m_answered = false;
  SendIdRequest();
  if (m_responsePending) {
    m_pollCounted = true;
  } else if (Active() && (!m_serialMode || !m_answered)) {
    // The host refused the request (its MIDI port gone), or the serial line's wait for the answer
    // ended without one: the poll went unanswered; the next one follows.
    m_pollTimer = kPollMs;
    MissPoll();
  }
}

HRESULT CMyeq::OnTimer(DWORD elapsedMs) {
  if (m_unitChannel.PutBack(m_channel)) plugin::ShowModelAgain(*this);
  // Input is read before the timers run down, so a reply that has already arrived is taken rather
  // than timed out.
  if (m_serialMode) PumpSerial();
  const int elapsed = static_cast<int>(elapsedMs);
  if (plugin::RunOut(m_responseTimer, elapsed)) Timeout();
  if (plugin::RunOut(m_pollTimer, elapsed)) Poll();
  return S_OK;
}

// Drains the serial ring while the caller waits: a reply awaited is read for
// at most a second, and sends keep 50 ms apart.
void CMyeq::sendQSync() {
  _log(kTrace, "CMyeq::sendQSync enter, bResponsePending=%d\n", m_responsePending ? 1 : 0);
  // Each pass waits for any reply still due, keeps the gap to the previous send, then sends the
  // head of the ring. A message that expects a reply sets the pending flag, and the next pass does
  // the waiting. The loop ends when there is nothing to send or a reply fails to come.
  for (;;) {
    if (m_responsePending) {
      const DWORD start = GetTickCount();
      while (m_responsePending && GetTickCount() - start <= static_cast<DWORD>(kSerialReplyMs)) {
        PumpSerial();
        if (m_responsePending) Sleep(5);
      }
      if (m_responsePending) {
        _log(kTrace, "CMyeq::sendQSync abort\n");
        m_port.Dequeue();
        m_pollTimer = kPollMs;
        break;
      }
    }
    // The unsigned difference stays right when the tick count wraps round, and the loop condition
    // keeps the Sleep argument from going below zero.
    for (DWORD since = GetTickCount() - m_lastSend; since < static_cast<DWORD>(kSendGapMs);
         since = GetTickCount() - m_lastSend)
      Sleep(kSendGapMs - since);
    const int sent = m_port.SendHeadAwaitingReply();
    if (sent < 0) break;
    if (sent == 1) {
      _log(kTrace, "CMyeq::sendQSync setting bResponsePending\n");
      m_responsePending = true;
    }
    m_lastSend = GetTickCount();
  }
  m_responsePending = false;
  NotifyHost(1);
  _log(kTrace, "CMyeq::sendQSync exit\n");
}

// Every whole message waiting on the serial port goes to ProcessMessage; a
// message that stops arriving for a quarter of a second is given up.
void CMyeq::PumpSerial() {
  // The age is measured from the first byte of the message, so an abandoned fragment cannot be
  // joined to the reply that follows it.
  if (m_readLength > 0 && GetTickCount() - m_readStart > static_cast<DWORD>(kMessageMs)) {
    _log(kTrace, "CMIDIComm::ReadMIDI bad exit (delta=%x).  Got:\n", GetTickCount() - m_readStart);
    _hexLog(kTrace, m_readBuffer, static_cast<int>(m_readLength));
    m_readLength = 0;
  }
  while (m_port.GetInQueue() > 0) {
    const bool starting = m_readLength == 0;
    const BOOL whole = m_port.ReadMIDI(m_readBuffer, &m_readLength);
    if (starting && m_readLength > 0) m_readStart = GetTickCount();
    if (!whole) break;
    // The length is set aside and the counter cleared before the message is handled, so the next
    // read starts at the front of the buffer.
    const DWORD length = m_readLength;
    m_readLength = 0;
    ProcessMessage(m_readBuffer, length);
  }
}

// Checks the reply in two rounds: size and id first, then, only if a request is pending, its kind.
// An echo or a bad header leaves the request pending, so the real answer can still come.
int CMyeq::ProcessMessage(const uint8_t* bytes, size_t size) {
  _log(kTrace, "CMyeq::ProcessMessage length=%d\n", static_cast<int>(size));
  _log(kTrace, "CMyeq::ProcessMessage data:\n");
  _hexLog(kTrace, bytes, static_cast<int>(size));
  m_pollTimer = kPollMs;
  switch (ClassifyReply(bytes, size)) {
  case Reply::TooSmall: _log(kTrace, "CMyeq::ProcessMessage: too small (%d)\n", static_cast<int>(size)); return false;
  case Reply::BadId:
    _log(kTrace, "CMyeq::ProcessMessage bad id(s): %.2x %.2x %.2x\n", bytes[1], bytes[2], bytes[3]);
    return false;
  default: break;
  }
  if (!m_responsePending) {
    _log(kTrace, "CMyeq::ProcessMessage: !bResponsePending\n");
    return false;
  }
  switch (ClassifyReply(bytes, size)) {
  case Reply::Echo: _log(kTrace, "CMyeq::ProcessMessage: echoed request?\n"); return true;
  case Reply::BadHeader: _log(kTrace, "CMyeq::ProcessMessage: bad hdr (f=0x%x)\n", bytes[5]); return true;
  case Reply::BadModel:
    _log(kTrace, "CMyeq::ProcessMessage: bad channel model (%d) and data size (%d)\n", bytes[4], static_cast<int>(size));
    return false;
  default: break;
  }
  // The request is closed and the unit counted as present before the local test, so polling goes
  // on in local mode although the contents are dropped.
  FinishRequest();
  m_lostPolls = 0;
  m_answered = true;
  m_absent = false;
  _log(kTrace, "CMyeq::ProcessMessage channel response\n");
  m_pollCounted = false;
  if (m_local) {
    _log(kTrace, "CMyeq::ProcessMessage: bLocal, so ignore\n");
    return false;
  }
  TakeChannelReply(bytes, size, &m_channel);
  // Taken after the reply has been read into m_channel, so the unit's copy matches what it just
  // reported.
  m_unitChannel.Take(m_channel);
  m_modelCount = 0;
  plugin::TakeUnitProgram(*this, m_takeReference);
  m_programPending = false;
  NotifyHost(plugin::SetDetected(m_detected, true) ? 1 : 0);
  PanelChanged();
  return true;
}
