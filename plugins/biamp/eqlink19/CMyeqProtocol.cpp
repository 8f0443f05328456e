// The conversation with the unit: the priority queue with one command in
// flight, commands built when they go out, replies collected by their known
// length and taken in, time-outs with five sends at most, the identification
// with its unit-type check, and the periodic re-read.
#include <afx/ModuleState.h>
#include <tqlog.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include <hex_rows.h>
#include <tick_timers.h>
#include <unanswered_memory.h>
#include <unit_presence.h>

#include "CMyeq.h"
#include "biamp_wire.h"

using namespace biamp;

namespace {

// A tick that arrives while one is handled (a message box pumping) does nothing.
bool g_inTimer = false;

// A command that changes what the unit holds (its settings or memories).
bool IsChange(int id) { return PriorityOf(id) > 0; }

const char* FaultText(ReplyFault fault) {
  switch (fault) {
    case ReplyFault::kLength: return "CMyeq::ProcessMessage received invalid length message.\n";
    case ReplyFault::kNoBang: return "CMyeq::ProcessMessage echoed command doesn't end in '!'.\n";
    case ReplyFault::kUnitId: return "CMyeq::ProcessMessage received invalid device ID.\n";
    case ReplyFault::kMarker: return "CMyeq::ProcessMessage penultimate pseudo-hex byte not 0x80.\n";
    case ReplyFault::kChannel: return "CMyeq::ProcessMessage received invalid channel number.\n";
    case ReplyFault::kMessageId: return "CMyeq::ProcessMessage received invalid message ID.\n";
    case ReplyFault::kTwoByteId: return "CMyeq::ProcessMessage received two byte message ID.\n";
    case ReplyFault::kUnitType: return "CMyeq::ProcessMessage received invalid unit type.\n";
    case ReplyFault::kNone: break;
  }
  return "";
}

}  // namespace

// Queues a command unless RefuseChange holds it back, and sends at once when no reply is awaited.
// The list runs from high to low priority, first come first served among equals. With priorities 0
// (in flight), 2, 1, 0 waiting, a new entry of priority 1 goes in after the 1 and before the last
// 0.
void CMyeq::QueueMessage(int id, int channel, int value) {
  if (RefuseChange(id)) return;
  if (PriorityOf(id) >= PriorityOf(kSetDelay)) m_recallRead.Edited();  // a change of the user's
  // A filter's second section goes out first.
  if (id == kWriteFilter && (value == kLowPass || value == kHighPass || value == kCrossover))
    QueueMessage(kWriteFilter, channel, value + 1);
  // The entry carries only the id, channel and value. The bytes are built in SendQueued, so a
  // command that waits goes out with the settings the model holds by then.
  QueuedCommand entry{id, channel, value, PriorityOf(id), 0};
  auto insertAt = m_queue.begin();
  bool head = true;
  for (auto at = m_queue.begin(); at != m_queue.end(); ++at, head = false) {
    // A duplicate still waiting is dropped, since it will carry the newest settings anyway. The
    // head is not compared: it may have gone out with older settings, so the same command must be
    // able to follow it.
    if (!head && at->id == id && at->channel == channel && at->value == value) {
      if (m_responseTimer == 0) SendQueued();
      return;
    }
    // Nothing goes in front of the command in flight: its reply is on the way.
    if (at->priority >= entry.priority || (head && m_responseTimer > 0)) insertAt = std::next(at);
  }
  m_queue.insert(insertAt, entry);
  if (m_responseTimer == 0) SendQueued();
}

// S_OK means the command was handed to the queue, not that the unit has taken it. A refused change
// or a local device gives -1.
int CMyeq::QueueChecked(int id, int channel, int value) {
  if (RefuseChange(id) || m_local) return -1;
  QueueMessage(id, channel, value);
  return S_OK;
}

int CMyeq::SendValue(int id, int channel, int value) { return QueueChecked(id, channel, value); }

// Sends the head of the queue and leaves it there. ProcessMessage removes it once its reply is
// good, and RetryRequest comes back here to send it again.
void CMyeq::SendQueued() {
  if (IsActive() != S_OK) return;
  // Every send puts the poll off by five seconds, except a read-back that is
  // already due sooner (after a change applied or a wrong unit type).
  if (!m_readBackDue) m_pollTimer = kPollMs;
  m_responseTimer = kResponseMs;
  while (!m_queue.empty()) {
    QueuedCommand& head = m_queue.front();
    // Whether a filter read is wanted is decided only now, from the channel record as it stands,
    // because the filter count replies that come earlier in the queue may have changed it.
    if (head.id == kReadFilter && !FilterReadWanted(m_model.channel[head.channel & 1], head.value, TwoChannels())) {
      m_queue.pop_front();
      continue;
    }
    // The resolved id is written back into the entry, because ReadSerial and ProcessMessage look
    // up the reply's length and form by the id that was really sent.
    head.id = ResolveSwitch(head.id, head.channel, head.value, m_model);
    if (head.id == kAfterStore) {
      // The unit is busy storing.
      m_responseTimer += kPollMs;
      m_pollTimer += kPollMs;
    }
    WriteCommand(BuildCommand(head.id, head.channel & 1, head.value, m_model, m_unitId));
    break;
  }
  NotifyHostIfEnabled(0);
  UpdateModified();
}

void CMyeq::WriteCommand(const std::string& text) {
  _log(128, "CMyeq::sendMessage length=%d\n", static_cast<int>(text.size()));
  plugin::LogHexRows(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  m_port.Write(text.data(), static_cast<DWORD>(text.size()));
}

// Runs when the poll timer is up. An answered recall is reported to m_recallRead just before the
// reads are queued, so that the SettingsRead call in ProcessMessage, made when these reads are
// done, follows it.
void CMyeq::SendIdRequest() {
  _log(128, "CMyeq::SendIdRequest\n");
  m_readBackDue = false;
  m_pollTimer = kPollMs;
  if (m_recallAnswered) {
    m_recallAnswered = false;
    m_recallRead.Answered();
  }
  RequestAllParameters();
}

// Queues a read of everything the model holds. A poll that comes while earlier reads still wait
// adds no second copy of them, since QueueMessage drops duplicates.
void CMyeq::RequestAllParameters() {
  if (m_local) return;
  const int channels = Outputs();
  QueueMessage(kVersionRequest, 0);
  // The counts are asked for before the filters: equal priorities keep their order, so the replies
  // are in the model when SendQueued decides which filter reads to skip.
  for (int c = 0; c < channels; ++c) QueueMessage(kReadFilterCount, c);
  for (int c = 0; c < channels; ++c) QueueMessage(kReadGains, c);
  for (int c = 0; c < channels; ++c) {
    // Reads are queued for the full capacity, because the unit's real filter count is not known
    // yet at this point.
    for (int i = 0; i < Capacity(); ++i) QueueMessage(kReadFilter, c, i);
    QueueMessage(kReadFilter, c, kHighPass);
    QueueMessage(kReadFilter, c, kLowPass);
    if (channels == 2) QueueMessage(kReadFilter, c, kCrossover);
  }
  if (channels == 2) QueueMessage(kReadFilter, 0, kCdHorn);
  for (int c = 0; c < channels; ++c) QueueMessage(kReadDelay, c);
  for (int c = 0; c < channels; ++c) QueueMessage(kReadDynamics, c);
  for (int c = 0; c < channels; ++c) QueueMessage(kReadThresholds, c);
  if (channels == 2)
    for (int c = 0; c < channels; ++c) {
      QueueMessage(kReadMatrix, c, 0);
      QueueMessage(kReadMatrix, c, 1);
    }
}

bool CMyeq::Queued(int id) const {
  return std::any_of(m_queue.begin(), m_queue.end(), [id](const QueuedCommand& entry) { return entry.id == id; });
}

// Tells whether a read is still to be answered. Filter reads that SendQueued would skip do not
// count: no reply will come for them, so the reply before them must already be able to end the
// read-back.
bool CMyeq::ReadQueued() const {
  return std::any_of(m_queue.begin(), m_queue.end(), [this](const QueuedCommand& entry) {
    return PriorityOf(entry.id) == 0 &&
           (entry.id != kReadFilter || FilterReadWanted(m_model.channel[entry.channel & 1], entry.value, TwoChannels()));
  });
}

// Collects bytes one at a time, so that it stops exactly at the end of the reply the head expects.
// The head is looked up again for each byte, because ProcessMessage may have moved the queue on.
void CMyeq::ReadSerial() {
  while (m_port.IsOpen() && m_port.GetInQueue() > 0 && m_received.size() < kReceiveSize) {
    char byte = 0;
    if (!m_port.Read(&byte, 1)) {
      _log(128, "\t\tSerial read failed.\n");
      break;  // tried again on the next tick

    }
    m_received += byte;
    if (m_queue.empty()) continue;
    const QueuedCommand& head = m_queue.front();
    const CommandShape shape = ShapeOf(head.id);
    if (m_received.size() != shape.echo + shape.reply) continue;
    // A last check that the bytes are in step. The version reply must have a slash at index 4;
    // other commands must have the exclamation mark that ends their echo, at index echo - 1.
    const bool framed = head.id == kVersionRequest ? m_received[4] == '/' : m_received[shape.echo - 1] == '!';
    if (framed) {
      // The buffer is emptied before the reply is handled, because ProcessMessage sends the next
      // command and may show a message box. The next reply must start from an empty buffer.
      const std::string reply = std::move(m_received);
      m_received.clear();
      ProcessMessage(reinterpret_cast<const uint8_t*>(reply.data()), reply.size());
    } else {
      // Out of step: whatever else waits on the line goes too.
      while (m_port.GetInQueue() > 0 && m_port.Read(&byte, 1)) {
      }
      m_received.clear();
    }
  }
}

// Checks a reply against the head, takes it into the model and moves on to the next command. A
// reply that fails a check returns false with the head still queued and the response timer
// running, so the time-out sends the command again.
int CMyeq::ProcessMessage(const uint8_t* bytes, size_t length) {
  const char* reply = reinterpret_cast<const char*>(bytes);
  _log(128, "CMyeq::ProcessMessage length=%d\n", static_cast<int>(length));
  plugin::LogHexRows(bytes, length);
  if (m_queue.empty()) return false;
  // A copy, because the entry is popped below while its id is still needed.
  const QueuedCommand head = m_queue.front();
  int reportedType = -1;
  if (head.id == kVersionRequest) {
    const ReplyFault fault = VersionReplyType(reply, length, &reportedType);
    if (fault == ReplyFault::kLength) {
      _log(128, "CMyeq::ProcessMessage received invalid length get version message.\n");
      return false;
    }
    if (fault != ReplyFault::kNone) {
      _log(128, "%s", FaultText(fault));
      return false;
    }
  } else {
    const ReplyFault fault = CheckReply(reply, length, head.id, head.channel, m_unitId);
    if (fault != ReplyFault::kNone) {
      _log(128, "%s", FaultText(fault));
      return false;
    }
    const size_t echo = ShapeOf(head.id).echo;
    ApplyReply(m_model, head.id, head.channel, head.value, reply + echo, length - echo, m_unitType);
    if (head.id == kReadDelay) m_programPending = false;
  }
  // One good reply shows that the unit is there, so each waiting command starts its count of tries
  // afresh.
  for (QueuedCommand& entry : m_queue) entry.retries = 0;
  m_queue.pop_front();
  // The old name is kept until the last kAfterStore has been answered; until then StoreNotTaken
  // may need it to undo the store.
  if (head.id == kAfterStore && !Queued(kAfterStore)) m_nameBeforeStore.reset();
  // The model counts as what the unit holds only when no change is waiting. Copied earlier, it
  // would include edits the unit has not taken, and DropChanges could not go back.
  if (std::none_of(m_queue.begin(), m_queue.end(), [](const QueuedCommand& c) { return IsChange(c.id); }))
    m_unitModel = m_model;
  m_responseTimer = 0;
  if (head.id == kRecallMemory && !Queued(kRecallMemory)) m_recallAnswered = true;
  if (PriorityOf(head.id) == 0 && !ReadQueued()) m_recallRead.SettingsRead(*this);
  NotifyHost(plugin::SetDetected(m_detected, true) ? 1 : 0);
  UpdateSystemControl();
  if (reportedType >= 0 && reportedType != m_unitType) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "The unit detected is a %s but the Tessra device is configured as a %s.\n"
                  "Please reconfigure the Tessra device to a %s.",
                  TypeName(reportedType), TypeName(m_unitType), TypeName(reportedType));
    ShowMessage(text, 0);
    m_configRequested = true;
    if (m_host) m_host->ConfigureDevice(m_cookie);
    ReadBackSoon();
  }
  // The timer is tested again because a call above may have queued a command and so sent the head
  // already; without the test it would go out twice.
  if (m_responseTimer == 0) SendQueued();
  return true;
}

// Called when the reply is overdue. It sends the head again, or gives it up once its tries are
// used and marks the unit as not found.
void CMyeq::RetryRequest() {
  if (m_queue.empty()) return;
  if (++m_queue.front().retries > kMaxRetries) {
    // When the unit was found until now, a change at the head is left for DropChanges, which must
    // still see a store command there to report it.
    const bool wasFound = plugin::SetDetected(m_detected, false);
    // The command given up goes; when the unit was found until now, so does every change it never took.
    if (!wasFound || !IsChange(m_queue.front().id)) m_queue.pop_front();
    m_responseTimer = 0;
    m_programPending = true;
    NotifyHostIfEnabled(wasFound ? 1 : 0);
    if (wasFound) DropChanges();
  }
  // Part of a late reply may be in the buffer; left there, it would throw off the length count of
  // the next one.
  m_received.clear();
  SendQueued();
}

// Holds back changes while the unit is not found, but lets reads through, since a reply to one of
// them is what marks the unit as found again.
bool CMyeq::RefuseChange(int id) {
  if (m_detected || m_local || m_sendingProgram || !IsChange(id)) return false;
  _log(128, "CMyeq: the unit is not found, command %d kept in the model, not sent\n", id);
  m_showUnitModel = true;  // the windows show the edit (and the changed mark) at the next tick
  return true;
}

// Goes back to the last settings the unit is known to hold and takes the waiting changes out of
// the queue. The store's memory number is copied first, because removal destroys its entry; -1
// stands for no store.
void CMyeq::DropChanges() {
  const auto store =
      std::find_if(m_queue.begin(), m_queue.end(), [](const QueuedCommand& c) { return c.id == kStoreMemory; });
  const int stored = store == m_queue.end() ? -1 : store->value;
  m_queue.remove_if([](const QueuedCommand& c) { return IsChange(c.id); });
  m_model = m_unitModel;
  m_showUnitModel = true;
  // Told last (once for all channels): the message box lets the program run on meanwhile.
  if (stored >= 0) StoreNotTaken(stored);
}

// Puts back the program name from before the store. The saved name is cleared before the message
// box, so a call made while the box is open finds nothing and returns.
void CMyeq::StoreNotTaken(int memory) {
  if (!m_nameBeforeStore) return;
  m_programName = *m_nameBeforeStore;
  m_nameBeforeStore.reset();
  ShowMessage(plugin::UnansweredMemoryText("Memory", memory, "stored", TypeName(m_unitType)), MB_ICONEXCLAMATION);
}

HRESULT CMyeq::OnTimer(DWORD elapsedMs) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // The flag is cleared before the windows are refreshed, so a change refused during the refresh
  // sets it again and is shown at the next tick.
  if (m_showUnitModel && !g_inTimer) {
    m_showUnitModel = false;
    UpdateModified();
    NotifyHostIfEnabled(0);
    UpdatePanel();
    UpdateSystemControl();
  }
  // Only the low 16 bits of the elapsed time are counted: 0x10064 ms counts as 0x64, or 100 ms.
  return plugin::LineTick(g_inTimer, static_cast<int>(elapsedMs & 0xFFFF), m_responseTimer, m_pollTimer,
                          [this] { ReadSerial(); }, [this] { RetryRequest(); }, [this] { SendIdRequest(); });
}
