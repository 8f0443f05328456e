// The conversation with the unit: the priority queue with one command in
// flight, frames built when they go out, replies collected and taken in,
// time-outs with five sends at most, and the periodic re-read.
#include <afx/ModuleState.h>
#include <tqlog.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include <hex_rows.h>
#include <tick_timers.h>
#include <unanswered_memory.h>
#include <unit_presence.h>

#include "CMyeq.h"

using namespace symetrix;

namespace {

// A tick that arrives while one is handled (a message box pumping) does nothing.
bool g_inTimer = false;

// A command that changes what the unit holds (its settings or memories).
bool IsChange(uint8_t code) { return PriorityOf(code) > 0; }

}  // namespace

void CMyeq::QueueCommand(uint8_t code, int parameter, const std::string& text) {
  if (code == kParameterWrite && parameter >= 0 && parameter <= kLastLinkedParameter) {
    // A linked pair: the twin has just become a copy and goes out first.
    if (const auto twin = m_model.ApplyLink(parameter)) Enqueue(code, *twin, text);
  }
  Enqueue(code, parameter, text);
}

void CMyeq::Enqueue(uint8_t code, int parameter, const std::string& text) {
  if (RefuseChange(code)) return;
  if (code == kParameterWrite) {
    m_recallRead.Edited();  // a change of the user's
    if (parameter == kWholeImage) m_edited.set();
    else if (parameter == 145 || parameter == 149) m_edited.set(parameter).set(parameter + 1).set(parameter + 2);
    else if (parameter < static_cast<int>(kImageSize)) m_edited.set(parameter);
  }
  SymetrixCommand command{code, static_cast<uint8_t>(parameter), text, PriorityOf(code), 0};
  // Nothing goes in front of the command in flight, nor in front of one of equal or higher priority.
  auto insertAt = m_queue.begin();
  bool head = true;
  for (auto at = m_queue.begin(); at != m_queue.end(); ++at, head = false) {
    if (!head && at->code == command.code && at->parameter == command.parameter && at->text == command.text) return;
    if (at->priority >= command.priority || (head && m_responseTimer > 0)) insertAt = std::next(at);
  }
  m_queue.insert(insertAt, std::move(command));
  if (m_responseTimer == 0) SendNextCommand();
}

void CMyeq::SendNextCommand() {
  if (IsActive() != S_OK) return;
  m_idTimer = kIdentifyMs;
  m_responseTimer = kResponseMs;
  if (m_queue.empty()) {
    NotifyHostIfEnabled(0);
    UpdateModified();
    return;
  }
  const SymetrixCommand& head = m_queue.front();
  const auto frame = BuildRequest(static_cast<uint8_t>(m_unitId), head.code, head.parameter, head.text, m_model);
  if (!frame) {
    _log(1, "CMyeq::SendNextCommand: command %02X %d cannot be sent\n", head.code, head.parameter);
    m_queue.pop_front();
    m_responseTimer = 0;
    return;
  }
  // What was written before the settings read first goes out is in what it reads.
  if (head.code == kBlockRead && head.parameter == 0 && head.retries == 0) m_edited.reset();
  SendFrame(*frame);
  NotifyHostIfEnabled(0);
  UpdateModified();
}

void CMyeq::SendFrame(const std::vector<uint8_t>& frame) {
  _log(128, "CMyeq::sendMessage length=%d\n", static_cast<int>(frame.size()));
  plugin::LogHexRows(frame.data(), frame.size());
  const std::vector<uint8_t> line = EscapeFrame(frame);
  m_port.Write(line.data(), static_cast<DWORD>(line.size()));
}

int CMyeq::QueueProgramRead() {
  if (!m_local) {
    QueueCommand(kBlockRead, 0);
    QueueCommand(kStatusRequest);
  }
  return 1;
}

void CMyeq::SendIdRequest() {
  _log(128, "CMyeq::SendIdRequest\n");
  m_idTimer = kIdentifyMs;
  QueueProgramRead();
}

void CMyeq::RequestMemoryNames() {
  for (int n = 1; n <= kMemories; ++n) QueueCommand(kBlockRead, n);
}

void CMyeq::PollSerial() {
  while (m_port.IsOpen() && m_port.GetInQueue() > 0) {
    uint8_t byte = 0;
    if (!m_port.Read(&byte, 1)) {
      _log(128, "\t\tSerial read failed.\n");
      break;
    }
    std::vector<uint8_t> reply;
    if (m_receiver.Take(byte, &reply)) ProcessMessage(reply.data(), reply.size());
  }
}

int CMyeq::ProcessMessage(const uint8_t* reply, size_t length) {
  _log(128, "CMyeq::ProcessMessage length=%d\n", static_cast<int>(length));
  plugin::LogHexRows(reply, length);
  if (m_queue.empty()) return true;
  switch (CheckReply(reply, length, m_unitId)) {
    case ReplyCheck::kOk: break;
    case ReplyCheck::kUnit: _log(128, "CMyeq::ProcessMessage received invalid unit ID.\n"); return false;
    case ReplyCheck::kDeviceType: _log(128, "CMyeq::ProcessMessage received invalid device type.\n"); return false;
    case ReplyCheck::kMaker:
      _log(128, "CMyeq::ProcessMessage received invalid manufacturer's code.\n");
      return false;
    case ReplyCheck::kLength: _log(128, "CMyeq::ProcessMessage received invalid length message.\n"); return false;
  }
  const SymetrixCommand& head = m_queue.front();
  const int l = ReplyLength(reply);
  const uint8_t* data = reply + kReplyHeader;
  switch (head.code) {
    case kStatusRequest:
      if (l != kStatusReplyLength) return true;
      m_model.bypass[0] = data[kStatusBypassByte] & 1;
      m_model.bypass[1] = (data[kStatusBypassByte] >> 1) & 1;
      break;
    case kBlockRead:
      if (head.parameter == 0) {
        if (l != kImageReplyLength) return true;
        // Values changed here after the read went out are on their way to the unit: they stay.
        std::vector<uint8_t> image(data, data + kImageSize);
        const std::vector<uint8_t> ours = m_model.EncodeImage();
        for (size_t i = 0; i < kImageSize; ++i)
          if (m_edited[i]) image[i] = ours[i];
        m_model.DecodeImage(image.data(), image.size());
        m_model.ComputeRouting();
        m_recallRead.SettingsRead(*this);
      } else {
        if (l != kNameReplyLength) return true;
        std::memcpy(m_memoryNames[head.parameter - 1], data, kNameSize);
        m_memoryNames[head.parameter - 1][kNameSize] = '\0';
      }
      break;
    case kMemoryRecall:
      if (l != kAckLength) return true;
      m_recallRead.Answered();
      break;
    case kMemoryStore:
    case kOutputBypass:
    case kParameterWrite:
      if (l != kAckLength) return true;
      break;
    default: break;
  }
  // Only a reply that fits its command shows the unit is there: one of the
  // wrong length leaves the retries counting, so the command is dropped in the end.
  for (SymetrixCommand& command : m_queue) command.retries = 0;
  if (head.code == kMemoryStore) m_nameBeforeStore.reset();
  m_queue.pop_front();
  if (std::none_of(m_queue.begin(), m_queue.end(), [](const SymetrixCommand& c) { return IsChange(c.code); }))
    m_unitModel = m_model;
  m_responseTimer = 0;
  m_programPending = false;
  NotifyHost(plugin::SetDetected(m_detected, true) ? 1 : 0);
  RefreshSystemControl();
  SendNextCommand();
  return true;
}

void CMyeq::Timeout() {
  if (m_queue.empty()) return;
  if (++m_queue.front().retries >= kMaxSends) {
    const bool wasFound = plugin::SetDetected(m_detected, false);
    // The command given up goes; when the unit was found until now, so does every change it never took.
    if (!wasFound || !IsChange(m_queue.front().code)) m_queue.pop_front();
    m_responseTimer = 0;
    m_programPending = true;
    NotifyHostIfEnabled(wasFound ? 1 : 0);
    if (wasFound) DropChanges();
  }
  SendNextCommand();
}

bool CMyeq::RefuseChange(uint8_t code) {
  if (m_detected || m_local || m_sendingProgram || !IsChange(code)) return false;
  _log(128, "CMyeq: the unit is not found, command %02X kept in the model, not sent\n", code);
  m_showUnitModel = true;  // the windows show the edit (and the changed mark) at the next tick
  return true;
}

void CMyeq::DropChanges() {
  const auto store =
      std::find_if(m_queue.begin(), m_queue.end(), [](const SymetrixCommand& c) { return c.code == kMemoryStore; });
  const int stored = store == m_queue.end() ? -1 : store->parameter;
  m_queue.remove_if([](const SymetrixCommand& c) { return IsChange(c.code); });
  m_model = m_unitModel;
  m_edited.reset();
  m_showUnitModel = true;
  // Told last: the message box lets the program run on meanwhile.
  if (stored >= 0) StoreNotTaken(stored);
}

void CMyeq::StoreNotTaken(int memory) {
  if (m_nameBeforeStore) m_programName = *m_nameBeforeStore;
  m_nameBeforeStore.reset();
  ShowMessage(plugin::UnansweredMemoryText("Memory", memory, "stored", "9022"), MB_ICONEXCLAMATION);
}

HRESULT CMyeq::OnTimer(DWORD elapsedMs) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (m_showUnitModel && !g_inTimer) {
    m_showUnitModel = false;
    UpdateModified();
    NotifyHostIfEnabled(0);
    UpdatePanel();
    RefreshSystemControl();
  }
  return plugin::LineTick(g_inTimer, static_cast<int16_t>(elapsedMs & 0xFFFF), m_responseTimer, m_idTimer,
                          [this] { PollSerial(); }, [this] { Timeout(); }, [this] { SendIdRequest(); });
}
