// The conversation with the unit: one queue of commands by priority with one
// in flight, frames built from the image when they are written, replies cut
// from the port and checked, time-outs, device loss and the periodic read.
#include <afx/ModuleState.h>
#include <tqlog.h>

#include <algorithm>

#include <tick_timers.h>

#include "CMyeq.h"

using namespace sony;

namespace {
constexpr size_t kWritePiece = 512;
bool g_inTimer = false;
// Whether a command changes the unit (the others read it, or greet it).
bool Writes(char command) { return command != 'Q' && command != 'I' && command != kHello && command != kBye; }
}  // namespace

void CMyeq::QueueCommand(char command, int parameter, int channel, int index, const std::string& text) {
  if (m_local) return;
  // While the unit is not found its greeting heads the queue and is all that goes out: a change
  // waits in the model and the queue until the unit answers.
  if (Writes(command)) {
    if (m_online) m_unitImage.Sent();
    else UpdateModified();  // the setup shows as changed meanwhile
  }
  SonyCommand record;
  record.command = command;
  record.parameter = static_cast<uint8_t>(parameter);
  record.channel = static_cast<uint16_t>(channel);
  record.index = static_cast<uint16_t>(index);
  record.text = text;
  const int priority = PriorityOf(command);
  auto insertAt = m_queue.begin();
  for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
    if (it != m_queue.begin() && it->SameAs(record)) {
      if (m_responseTimer <= 0) SendNextCommand();
      return;
    }
    if (PriorityOf(it->command) >= priority) insertAt = std::next(it);
  }
  const bool becomesHead = insertAt == m_queue.begin();
  m_queue.insert(insertAt, record);
  // A command that outranks the one in flight goes out at once; that one
  // waits behind it and is written again later.
  if (m_responseTimer <= 0 || becomesHead) SendNextCommand();
}

void CMyeq::SendIdRequest() {
  _log(128, "CMyeq::SendIdRequest\n");
  m_idTimer = kIdleReadMs;
  QueueProgramRead();
}

void CMyeq::SendNextCommand() {
  if (!m_active) return;
  if (m_queue.empty()) {
    NotifyHostIfEnabled(0);
    UpdateModified();
    return;
  }
  const SonyCommand head = m_queue.front();
  m_idTimer = kIdleReadMs;
  m_responseTimer = kResponseMs;
  if (head.command == '$') m_idTimer = kReadAfterEditMs;
  if (head.command == 'P' || head.command == 'R') {
    m_responseTimer = kLongResponseMs;
    m_idTimer = kReadAfterImageMs;
  }
  const std::string frame = BuildFrame(head, m_unitId, m_image);
  if (Writes(head.command) && !frame.empty()) m_unitImage.Sent();
  if (head.command == kBye || frame.empty()) {
    m_queue.pop_front();
    m_responseTimer = 0;
    if (!frame.empty()) WriteFrame(frame);
    return;
  }
  if (head.command == 'Q') {
    // What is still waiting to be written must survive this read's answer.
    const bool writesWaiting = std::any_of(std::next(m_queue.begin()), m_queue.end(), [](const SonyCommand& c) {
      return c.command == '$' || c.command == 'P';
    });
    if (!writesWaiting) m_edited.reset();
  }
  WriteFrame(frame);
}

void CMyeq::WriteFrame(const std::string& frame) {
  _log(128, "CMyeq::sendMessage length=%d\n", static_cast<int>(frame.size()));
  _hexLog(128, frame.data(), static_cast<int>(frame.size()));
  for (size_t at = 0; at < frame.size(); at += kWritePiece) {
    const DWORD piece = static_cast<DWORD>(std::min(kWritePiece, frame.size() - at));
    if (!m_port.Write(frame.data() + at, piece)) break;
  }
}

void CMyeq::PollSerial() {
  char bytes[4096];
  for (;;) {
    const DWORD waiting = m_port.GetInQueue();
    if (waiting == 0) return;
    const DWORD count = std::min<DWORD>(waiting, sizeof bytes);
    if (!m_port.Read(bytes, count)) {
      _log(128, "\t\tSerial read failed.\n");
      return;
    }
    for (DWORD i = 0; i < count; ++i) {
      std::string reply;
      const size_t expected = m_queue.empty() ? 0 : ReplyLength(m_queue.front().command);
      if (m_receiver.Take(static_cast<uint8_t>(bytes[i]), expected, &reply)) ProcessMessage(reply.data(), reply.size());
    }
  }
}

int CMyeq::ProcessMessage(const char* reply, size_t length) {
  _log(128, "CMyeq::ProcessMessage length=%d\n", static_cast<int>(length));
  _hexLog(128, reply, static_cast<int>(length));
  if (m_queue.empty()) {
    m_responseTimer = 0;
    return 1;
  }
  if (m_local) {
    for (SonyCommand& c : m_queue) c.retries = 0;
    return 1;
  }
  if (length < 4) {
    _log(128, "CMyeq::ProcessMessage received too short message (%d)\n", static_cast<int>(length));
    return 0;
  }
  if (reply[0] != '(') {
    _log(128, "CMyeq::ProcessMessage received invalid first byte.\n");
    return 0;
  }
  SonyCommand& head = m_queue.front();
  const ReplyCheck check = CheckReply(reply, length, head.command, m_unitId);
  switch (check.kind) {
    case ReplyKind::kMalformed:
      if (head.command == kHello || head.command == kBye)
        _log(128, "CMyeq::ProcessMessage expected \"%s,\" received command %d\n",
             head.command == kHello ? "hello" : "bye", static_cast<int>(static_cast<uint8_t>(reply[3])));
      return 0;
    case ReplyKind::kWrongLength:
      _log(128, "CMyeq::ProcessMessage received incorrect length message (%d), expected (%d)\n",
           static_cast<int>(length), static_cast<int>(ReplyLength(head.command)));
      return 1;
    case ReplyKind::kOtherUnit:
      _log(128, "CMyeq::ProcessMessage received unit ID (%.2s) doesn't match unitid (%d)\n", reply + 1, m_unitId);
      return 1;
    case ReplyKind::kError:
      if (check.errorCode == 11 && head.command == 'I') {
        // The memory asked for holds nothing.
        if (head.parameter < kMemories) {
          SonyMemoryEntry& entry = Memories().entries[head.parameter];
          std::snprintf(entry.name, sizeof entry.name, "%s", "( not used )");
          entry.recallLock = 0;
          entry.writeEnabled = 1;
        }
        m_queue.pop_front();
        m_responseTimer = 0;
        SendNextCommand();
        return 1;
      }
      // The unit refuses the command in flight: a failed attempt, given up
      // after the fifth like an unanswered one, without losing the unit.
      _log(128, "CMyeq::ProcessMessage unit refused command %d with error %d\n", head.command, check.errorCode);
      if (++head.retries >= kGiveUpAfter) GiveUpHead(false);
      m_responseTimer = 0;
      SendNextCommand();
      return 1;
    case ReplyKind::kAccepted:
      break;
  }
  if (check.letter == 'Q') {
    SonyImage read = m_image;
    if (!DecodeQPayload(reply + 11, kQPayloadSize, &read)) return 0;
    // Bytes edited here since the read went out keep their new values.
    for (size_t i = 0; i < kImageSize; ++i)
      if (m_edited.test(i)) read[i] = m_image[i];
    m_image = read;
  }
  if (check.letter == 'I') {
    MemoryNameReply names;
    if (!DecodeNameReply(reply, length, &names)) return 0;
    if (names.memory >= 1 && names.memory <= kMemories) {
      SonyMemoryEntry& entry = Memories().entries[names.memory - 1];
      entry.attribute = names.attribute;
      entry.recallLock = names.recallLock;
      entry.writeEnabled = names.writeEnabled;
      std::snprintf(entry.name, sizeof entry.name, "%s", names.name.c_str());
    }
  }
  TakeAccepted();
  return 1;
}

void CMyeq::TakeAccepted() {
  const char removed = m_queue.front().command;
  m_queue.pop_front();
  if (removed == 'S') m_pendingStore.Answered();
  // Every write accepted: the image is what the unit holds.
  if (std::none_of(m_queue.begin(), m_queue.end(), [](const SonyCommand& c) { return Writes(c.command); }))
    m_unitImage.Take(m_image);
  for (SonyCommand& c : m_queue) c.retries = 0;
  m_responseTimer = 0;
  // The settings count as read once a setup read has been answered.
  if (removed == 'Q') {
    m_programPending = false;
    m_recallRead.SettingsRead(*this);
  }
  NotifyHost(m_online ? 0 : 1);
  m_online = true;
  if (removed == 'R') {
    m_recallRead.Answered();
    SendIdRequest();
  }
  RefreshSystemControl();
  SendNextCommand();
}

void CMyeq::GiveUpHead(bool lost) {
  m_queue.pop_front();
  m_responseTimer = 0;
  if (!lost) return;
  if (m_online) DropUnansweredWrites();
  const bool wasOnline = m_online;
  m_programPending = true;
  m_online = false;
  NotifyHostIfEnabled(wasOnline ? 1 : 0);
  QueueCommand(kHello);
}

void CMyeq::Timeout() {
  if (m_queue.empty()) return;
  if (++m_queue.front().retries >= kLostAfterTimeouts) GiveUpHead(true);
  SendNextCommand();
}

HRESULT CMyeq::OnTimer(DWORD elapsedMs) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (m_unitImage.PutBack(m_image)) ShowUnitImage();
  // Each re-read also asks for the next memory name once the names were asked for.
  return plugin::LineTick(g_inTimer, static_cast<int>(elapsedMs & 0xFFFF), m_responseTimer, m_idTimer,
                          [this] { PollSerial(); }, [this] { Timeout(); }, [this] {
                            SendIdRequest();
                            SonyUnitMemories& memories = Memories();
                            if (memories.namesRequested)
                              QueueCommand('I', static_cast<int>(memories.nextName++ % kMemories));
                          });
}

void CMyeq::DropUnansweredWrites() {
  m_queue.remove_if([](const SonyCommand& c) { return Writes(c.command); });
  m_unitImage.Lost();
  m_pendingStore.Refuse(*this, &m_programName, "Memory", m_identity.shortName);
}

void CMyeq::ShowUnitImage() {
  m_edited.reset();
  plugin::ShowModelAgain(*this);
}

void CMyeq::TellMemoryRefused(const char* what, int number) {
  ShowMessage(plugin::UnansweredMemoryText("Memory", number, what, m_identity.shortName), MB_ICONEXCLAMATION);
}
