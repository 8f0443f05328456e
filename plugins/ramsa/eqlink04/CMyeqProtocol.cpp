// The conversation with the unit: one queue of commands by priority with one
// in flight, selection, blocks built from the live image and EOT; the poll
// and the image read; time-outs, device loss and the periodic re-read.
#include <afx/ModuleState.h>
#include <tqlog.h>
#include <win32/kernel.h>

#include <algorithm>
#include <string>

#include <hex_rows.h>
#include <tick_timers.h>

#include "CMyeq.h"

using namespace ramsa;

namespace {

bool g_inTimer = false;

void LogBytes(const char* what, const uint8_t* bytes, size_t count) {
  _log(128, "%s %s\n", what, plugin::HexPairs(bytes, count).c_str());
}

}  // namespace

void CMyeq::QueueCommand(char command, int index, int value) {
  if (command != kReadImage && !m_local) {
    // With no unit found a change stays in the image and goes nowhere (the program shows as changed):
    // the unit found is read whole.
    if (!m_online) {
      UpdateModified();
      return;
    }
    m_unitImage.Sent();
  }
  if (command == kWriteImage || command == kWriteBytes) m_recallRead.Edited();  // a change of the user's
  const RamsaCommand node = MakeCommand(command, index, value);
  auto insertAt = m_queue.begin();
  bool duplicate = false;
  for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
    const bool head = it == m_queue.begin();
    if (!head && it->SameAs(node)) {
      duplicate = true;
      break;
    }
    // Nothing goes in front of a command in flight.
    if (it->priority >= node.priority || (head && m_sender != kIdle)) insertAt = std::next(it);
  }
  if (!duplicate) m_queue.insert(insertAt, node);
  if (m_responseTimer <= 0) SendNext(true);
}

void CMyeq::SendIdRequest() {
  _log(128, "CMyeq::SendIdRequest\n");
  m_idTimer = kIdentifyMs;
  RequestImage();
}

int CMyeq::RequestImage() {
  if (!m_local) QueueCommand(kReadImage);
  return 1;
}

void CMyeq::Transmit(const std::vector<uint8_t>& bytes) {
  _log(128, "CMyeq::sendMessage length=%d\n", static_cast<int>(bytes.size()));
  LogBytes("CMyeq::sendMessage", bytes.data(), bytes.size());
  if (!m_port.Write(bytes.data(), static_cast<DWORD>(bytes.size())))
    _log(128, "CMyeq::sendMessage: the port took not every byte\n");
  ArmTimers();
}

void CMyeq::ArmTimers() {
  m_responseTimer = kResponseMs;
  m_idTimer = kIdentifyMs;
}

void CMyeq::SendNext(bool idleOnly) {
  if (!m_active || m_local || (idleOnly && m_sender != kIdle)) return;
  while (!m_queue.empty()) {
    const RamsaCommand& head = m_queue.front();
    switch (m_sender) {
      case kIdle: {
        // System bytes go out at most once a second; a held write waits for
        // the next command or identification.
        if (head.command == kWriteBytes && head.index < 24) {
          const DWORD now = GetTickCount();
          if (m_lastSystemSelection && now - *m_lastSystemSelection < DWORD{kSystemWriteGapMs}) return;
          m_lastSystemSelection = now;
        }
        m_nibble = 0;
        m_sender = kWaitAck;
        Transmit(Selection(m_unitId));
        return;
      }
      case kSendBlock: {
        bool last = false;
        const std::vector<uint8_t> block = BuildBlock(head, m_image, &m_nibble, &last);
        m_sender = head.command == kReadImage ? kSendPoll : last ? kWaitLastAck : kWaitAck;
        Transmit(block);
        return;
      }
      case kFinish: {
        const bool recalled = head.command == kRecall;
        if (head.command == kStore) m_pendingStore.Answered();
        Transmit({kEot});
        m_queue.pop_front();
        NoteUnitImage();
        m_sender = kIdle;
        m_responseTimer = 0;
        NotifyHostIfEnabled(0);
        UpdateModified();
        if (recalled) {
          // The recalled memory's settings are read at once.
          m_recallRead.Answered();
          RequestImage();
        }
        break;  // on with the next command
      }
      case kSendPoll:
        m_nibble = 0;
        m_receiver.Reset();
        m_sender = kReceive;
        Transmit(Poll(m_unitId));
        return;
      default:  // waiting for the unit
        return;
    }
  }
}

void CMyeq::PumpReceive() {
  uint8_t bytes[256];
  for (DWORD waiting = m_port.GetInQueue(); waiting > 0; waiting = m_port.GetInQueue()) {
    const DWORD count = std::min<DWORD>(waiting, sizeof bytes);
    if (!m_port.Read(bytes, count)) break;
    LogBytes("CMyeq::PumpReceive", bytes, count);
    for (DWORD i = 0; i < count; ++i) TakeByte(bytes[i]);
  }
}

void CMyeq::TakeByte(uint8_t byte) {
  // Any byte from the unit shows it is there.
  for (RamsaCommand& c : m_queue) c.retries = 0;
  if (byte == 0xFF) return;
  if (byte == kEot) {
    const int nibbles = m_receiver.Nibbles();
    const bool reading = m_sender == kReceive;
    m_sender = kIdle;
    m_receiver.Reset();
    if (reading && !m_queue.empty() && m_queue.front().command == kReadImage && nibbles == kImageNibbles) TakeImage();
    SendNext(true);
    return;
  }
  switch (m_sender) {
    case kWaitAck:
      if (byte == kAck) {
        m_sender = kSendBlock;
        SendNext(false);
      }
      break;
    case kWaitLastAck:
      if (byte == kAck) {
        m_sender = kFinish;
        SendNext(false);
      }
      break;
    case kSendPoll:
      if (byte == kAck) SendNext(false);
      break;
    case kReceive:
      switch (m_receiver.Take(byte)) {
        case ImageReceiver::Result::kAck:
          // More than an image: the read is not taken and runs again.
          if (m_receiver.Nibbles() > kImageNibbles) m_sender = kIdle;
          Transmit({kAck});
          break;
        case ImageReceiver::Result::kBadCheck:
          _log(128, "CMyeq::PumpReceive: block check failed\n");
          m_sender = kIdle;
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void CMyeq::TakeImage() {
  m_queue.pop_front();
  // Changes made while the read ran are still on their way to the unit: the
  // unit's older values do not replace them.
  RamsaImage image;
  std::copy(m_receiver.Image(), m_receiver.Image() + kImageSize, image.bytes);
  for (const RamsaCommand& c : m_queue) {
    if (c.command == kWriteImage) image = m_image;
    if (c.command != kWriteBytes) continue;
    const size_t length = c.index == kGraphicCursor ? 1 : c.value;
    for (size_t i = c.index; i < c.index + length && i < kImageSize; ++i) image[i] = m_image[i];
  }
  m_image = image;
  NoteUnitImage();
  m_responseTimer = 0;
  m_programPending = false;
  m_recallRead.SettingsRead(*this);
  const bool wasOnline = m_online;
  // A unit found is weighed against the program named (a file recalled while it was not found).
  if (!wasOnline && m_programName != kNoMemory) UpdateModified();
  m_online = true;
  NotifyHost(wasOnline ? 0 : 1);
  RefreshSystemControl();
}

void CMyeq::Timeout() {
  m_responseTimer = 0;
  if (m_queue.empty()) return;
  RamsaCommand& head = m_queue.front();
  if (++head.retries > kGiveUpAfter) {
    _log(128, "CMyeq::Timeout: '%c' dropped after %d time-outs\n", head.command, head.retries);
    m_queue.pop_front();
    m_programPending = true;
    if (m_online) DropUnansweredWrites();
    const bool wasOnline = m_online;
    m_online = false;
    NotifyHostIfEnabled(wasOnline ? 1 : 0);
  }
  m_sender = kIdle;
  SendNext(true);
}

HRESULT CMyeq::OnTimer(DWORD elapsedMs) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (m_unitImage.PutBack(m_image)) plugin::ShowModelAgain(*this);
  return plugin::LineTick(g_inTimer, static_cast<int>(elapsedMs & 0xFFFF), m_responseTimer, m_idTimer,
                          [this] { PumpReceive(); }, [this] { Timeout(); }, [this] { SendIdRequest(); });
}

void CMyeq::NoteUnitImage() {
  const bool writing = std::any_of(m_queue.begin(), m_queue.end(), [](const RamsaCommand& c) {
    return c.command == kWriteImage || c.command == kWriteBytes || c.command == kRecall;
  });
  if (!writing) m_unitImage.Take(m_image);
}

void CMyeq::DropUnansweredWrites() {
  m_queue.remove_if([](const RamsaCommand& c) { return c.command != kReadImage; });
  m_unitImage.Lost();
  m_pendingStore.Refuse(*this, &m_programName, "Memory", m_identity.shortName);
}

void CMyeq::TellMemoryRefused(const char* what, int number) {
  ShowMessage(plugin::UnansweredMemoryText("Memory", number, what, m_identity.shortName), MB_ICONEXCLAMATION);
}
