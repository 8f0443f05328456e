// The conversation with the unit through the host's MIDI ports: requests
// with their response timer, the poll that reads the unit again three
// seconds after every answer, loss after three unanswered polls, the
// program writes and the program recall and store commands.
#include <tqlog.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include <received_exclusive.h>
#include <unit_presence.h>
#include <unanswered_memory.h>

#include "CMyeq.h"

using namespace tc;

// The message is copied into the block, whose header is what the host receives. A message larger
// than the block is refused whole, not cut. Requests, commands and programs use separate blocks,
// so a command sent right after a program does not overwrite its bytes.
bool CMyeq::Send(plugin::MidiBlock& block, const std::vector<uint8_t>& message) {
  if (!block.IsAllocated() || message.size() > block.Capacity() || !m_host) return false;
  std::copy(message.begin(), message.end(), block.Message());
  block.SetLength(message.size());
  _hexLog(128, message.data(), static_cast<int>(message.size()));
  return m_host->SendLongMessage(m_cookie, block.Header()) >= 0;
}

int CMyeq::SendRequest(uint8_t type, const char* pendingText) {
  if (!Active()) return 0;
  if (m_cycle.Pending()) {
    _log(128, "%s", pendingText);
    // A request still within its time waits for its answer; an overdue one counts as timed out.
    if (m_cycle.ResponseTimer() > 0) return 0;
    // Timeout may mark the unit lost and restore its program; control then goes on to send the new
    // request.
    Timeout();
  }
  // The cycle is marked only after the host took the message, so a failed send starts no wait for
  // an answer.
  if (!Send(m_requestBlock, Request(static_cast<uint8_t>(m_midiDevice), type))) return 0;
  MarkRequestSent();
  return 1;
}

void CMyeq::SendIdRequest() {
  _log(128, "CMyeq::SendIdRequest\n");
  SendRequest(kIdRequest, "CMyeq::SendIdRequest  request pending\n");
}

int CMyeq::SendEqDump() { return SendRequest(kProgramRequest, "CMyeq::SendEqDump  request pending\n"); }

void CMyeq::MarkRequestSent() {
  m_cycle.Sent();
  NotifyHost(0);
}

void CMyeq::FinishRequest() { m_cycle.Finish(); }

// A poll is an identification request; TakeId follows its answer by asking for the program, so one
// poll checks presence and rereads the program.
void CMyeq::PollDevice() {
  SendIdRequest();
  if (m_cycle.Pending()) m_cycle.PollSent();
}

void CMyeq::Timeout() {
  if (!m_cycle.TimedOutAndLost(Active())) return;
  m_programPending = true;
  // What SetDetected returns decides both whether the host is asked to set the title and whether
  // the model goes back to the unit's program.
  const bool lost = plugin::SetDetected(m_detected, false);
  NotifyHost(lost ? 1 : 0);
  if (lost) BackToUnitProgram();
}

void CMyeq::BackToUnitProgram() {
  if (m_local) return;
  _log(128, "CMyeq: the unit is lost, what it did not read back goes\n");
  m_image = m_unitImage;
  // DiffersFromSnapshot compares m_image, so the modified state is worked out only after the image
  // is replaced.
  UpdateModified();
  NotifyHost(0);
  m_panels.UpdatePanel();
}

HRESULT CMyeq::OnTimer(DWORD elapsedMs) {
  // Only the low 16 bits of the elapsed time count: 70000 ms would be taken as 4464.
  m_cycle.Tick(static_cast<int>(elapsedMs & 0xFFFF), [this] { Timeout(); }, [this] { PollDevice(); });
  return S_OK;
}

HRESULT CMyeq::ProcessExclusive(MIDIHDR* header) {
  size_t size = 0;
  const uint8_t* bytes = plugin::ReceivedExclusive(header, &size);
  if (!bytes) return S_OK;
  const Reply reply = DecodeReply(bytes, size, static_cast<uint8_t>(m_midiDevice));
  switch (reply.kind) {
    case ReplyKind::kTooSmall:
      _log(128, "CMyeq::ProcessExclusive: too small (%d)\n", static_cast<int>(size));
      return S_OK;
    case ReplyKind::kForeign: _log(128, "CMyeq::ProcessExclusive bad id: %.2x\n", reply.type); return S_OK;
    case ReplyKind::kOtherDevice: _log(128, "CMyeq::ProcessExclusive not my device: %d\n", reply.type); return S_OK;
    default: break;
  }
  // An answer is taken only while a request is out, so a program that arrives unasked does not
  // overwrite edits.
  if (!m_cycle.Pending()) {
    _log(128, "CMyeq::ProcessExclusive: !bRequestPending\n");
    return S_OK;
  }
  switch (reply.kind) {
    case ReplyKind::kShortProgram:
      // A reply that is too short does not finish the request; it stays pending until a whole one
      // comes or its time runs out.
      _log(128, "CMyeq::ProcessExclusive: bad pr size (%d)\n", static_cast<int>(size));
      break;
    case ReplyKind::kProgram: TakeProgram(reply); break;
    case ReplyKind::kShortId: _log(128, "CMyeq::ProcessExclusive: bad ir size (%d)\n", static_cast<int>(size)); break;
    case ReplyKind::kId: TakeId(reply); break;
    default: _log(128, "CMyeq::ProcessExclusive: ignore hdr (type=0x%x)\n", reply.type); break;
  }
  return S_OK;
}

void CMyeq::TakeProgram(const Reply& reply) {
  if (!m_cycle.TakeProgramAnswer(m_local)) return;
  m_image = reply.image;
  m_image.Limit();
  // Copied after Limit, so the program restored on loss holds limited values too.
  m_unitImage = m_image;
  plugin::TakeUnitProgram(*this, m_snapshotNeeded);
  m_programPending = false;
  NotifyHost(plugin::SetDetected(m_detected, true) ? 1 : 0);
}

void CMyeq::TakeId(const Reply& reply) {
  // The request has to be finished before SendEqDump, since SendRequest sends nothing while one is
  // pending and still within its time.
  FinishRequest();
  m_cycle.Answered();
  _log(128, "CMyeq::ProcessExclusive id response\n");
  m_version[0] = reply.version[0];
  m_version[1] = reply.version[1];
  NotifyHost(plugin::SetDetected(m_detected, true) ? 1 : 0);
  if (!SendEqDump()) m_cycle.ClearPoll();
}

int CMyeq::SendProgram() {
  if (!Active()) return 0;
  return Send(m_programBlock, ProgramWrite(static_cast<uint8_t>(m_midiDevice), m_image)) ? 1 : 0;
}

// A 0 can also mean that the program went out and only the follow-up failed.
int CMyeq::SendRangeChange() {
  if (!SendProgram()) return 0;
  return Send(m_commandBlock, RangeFollowUp(static_cast<uint8_t>(m_midiDevice))) ? 1 : 0;
}

namespace {
std::string ProgramText(int program) {
  char text[32];
  std::snprintf(text, sizeof text, "EQ Program %d", program);
  return text;
}
}  // namespace

int CMyeq::RecallProgram(int program) {
  if (program < 1 || program > kMaxProgram || Unanswered(program, "recalled")) return 0;
  // The tc:: qualifier is needed: inside the class the plain name finds this member function
  // instead of the message builder.
  if (!Send(m_commandBlock, tc::RecallProgram(static_cast<uint8_t>(m_midiDevice), program))) return 0;
  // The recalled program is read soon and becomes the new reference.
  m_cycle.PollIn(kAfterRecallMs);
  m_programName = ProgramText(program);
  m_snapshotNeeded = true;
  return 1;
}

int CMyeq::StoreProgramOnDevice(int program) {
  if (program < 1 || program > kMaxProgram || Unanswered(program, "stored")) return 0;
  if (!Send(m_commandBlock, tc::StoreProgram(static_cast<uint8_t>(m_midiDevice), program))) return 0;
  m_programName = ProgramText(program);
  // What the unit now holds in that program is what the model shows: no longer modified.
  TakeSnapshot();
  return 1;
}

bool CMyeq::Unanswered(int program, const char* action) {
  if (!Active() || m_detected || m_local) return false;
  ShowMessage(plugin::UnansweredMemoryText("Program", program, action, m_identity.shortName), MB_ICONEXCLAMATION);
  return true;
}
