// The conversation with the unit: one queue of commands by priority with one
// in flight, frames built from the model when they are written, frames cut
// from the port at their end byte and checked, time-outs and refusals,
// device loss, the periodic state read and discovery of the units on a line.
#include <afx/ModuleState.h>
#include <tqlog.h>
#include <win32/controls.h>
#include <win32/user.h>

#include <algorithm>
#include <cstdio>

#include <discovery_progress.h>
#include <tick_timers.h>
#include <unanswered_memory.h>
#include <unit_presence.h>

#include "CMyeq.h"

using namespace sabine;

namespace {
bool g_inTimer = false;
bool g_mirroring = false;

// A command that changes what the unit holds (its settings or memories).
bool IsChange(int code) {
  return PriorityOf(code) > 0 || code == kResetFilters || code == kSavePreset || code == kLoadPreset;
}
}  // namespace

void CMyeq::QueueMessage(int code, int channel, const std::string& text) {
  if (m_channelCount == 1 && !g_mirroring) {
    // The unit runs as one channel: the other channel follows, and its
    // command goes out first.
    const int from = code == kResetFilters ? (channel - 1) % 2 : channel;
    if (from >= 0 && from < kChannels && MirrorFields(code, m_image.channel[from], &m_image.channel[1 - from])) {
      NotifyHostIfEnabled(0);
      g_mirroring = true;
      QueueMessage(code, MirroredChannel(code, channel), text);
      g_mirroring = false;
    } else {
      NotifyHostIfEnabled(0);
    }
  }
  // Mirrored first: the model of a one-channel unit stays whole also while nothing is sent.
  if (RefuseChange(code)) return;
  if (PriorityOf(code) > 0 && code != kSetPresetName) m_recallRead.Edited();  // a change of the user's
  SabineCommand command(code, channel, text);
  const int priority = PriorityOf(code);
  auto insertAt = m_queue.begin();
  for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
    // The head may already be out with older values; a waiting copy sends the newest ones.
    if (it != m_queue.begin() && it->code == code && it->channel == channel && it->text == text) return;
    if (PriorityOf(it->code) >= priority) insertAt = std::next(it);
  }
  m_queue.insert(insertAt, command);
  if (m_responseTimer == 0) SendNextMessage();
}

void CMyeq::SendIdRequest() {
  _log(128, "CMyeq::SendIdRequest\n");
  m_idTimer = kIdleReadMs;
  RequestState();
}

void CMyeq::RequestState() {
  for (int channel = 0; channel < kChannels; ++channel) {
    QueueMessage(kGetEq, channel);
    QueueMessage(kGetFbx, channel);
    QueueMessage(kGetGlobal, channel);
  }
  QueueMessage(kGetLastSave, 0);
}

void CMyeq::SendNextMessage() {
  if (!m_active || m_queue.empty()) return;
  const SabineCommand& head = m_queue.front();
  m_idTimer = kIdleReadMs;
  m_responseTimer = kResponseMs;
  if (head.code == kLoadPreset) {
    m_idTimer = kLoadReadMs;
    m_responseTimer = kLoadResponseMs;
  }
  std::vector<uint8_t> data;
  if (!CommandData(head, m_image, m_sliderRange, &data)) {
    m_queue.pop_front();
    m_responseTimer = 0;
    return;
  }
  const int code = head.code;
  const std::vector<uint8_t> frame = BuildFrame(code, static_cast<uint32_t>(m_unitId) & 0x1FFFFF, data);
  // A new slider range changes what the band values mean: read them back.
  if (code == kSetSliderRange) SendIdRequest();
  WriteFrame(frame);
  NotifyHostIfEnabled(0);
  UpdateModified();
}

void CMyeq::LogFrame(const std::vector<uint8_t>& frame) const {
  _hexLog(128, frame.data(), static_cast<int>(frame.size()));
  for (const std::string& line : DescribeFrame(frame.data(), frame.size(), m_sliderRange))
    _log(128, "%s\n", line.c_str());
}

void CMyeq::WriteFrame(const std::vector<uint8_t>& frame) {
  _log(128, "CMyeq::sendMessage length=%d\n", static_cast<int>(frame.size()));
  LogFrame(frame);
  m_port.Write(frame.data(), static_cast<DWORD>(frame.size()));
}

void CMyeq::ReadSerial() {
  while (m_port.GetInQueue() > 0) {
    uint8_t byte = 0;
    if (!m_port.Read(&byte, 1)) {
      _log(128, "\t\tSerial read failed.\n");
      return;  // a port that stopped answering is tried again on the next tick
    }
    std::vector<uint8_t> frame;
    if (m_receiver.Take(byte, &frame)) ProcessMessage(frame.data(), frame.size());
  }
}

int CMyeq::ProcessMessage(const uint8_t* frame, size_t size) {
  _log(128, "CMyeq::ProcessMessage length=%d\n", static_cast<int>(size));
  if (!frame) return 0;
  LogFrame(std::vector<uint8_t>(frame, frame + size));
  if (m_queue.empty() && (size < 5 || FrameCode(frame) != kIAmHere)) return 1;
  switch (CheckFrame(frame, size)) {
    case FrameCheck::kShort:
      _log(128, "CMyeq::ProcessMessage received too short message (%d)\n", static_cast<int>(size));
      return 0;
    case FrameCheck::kBadEnd: _log(128, "CMyeq::ProcessMessage received invalid ETX\n"); return 0;
    case FrameCheck::kBadStx: _log(128, "CMyeq::ProcessMessage received invalid STX\n"); return 0;
    case FrameCheck::kBadChecksum: _log(128, "CMyeq::ProcessMessage received invalid checksum\n"); return 0;
    case FrameCheck::kOk: break;
  }
  const int code = FrameCode(frame);
  const uint32_t unit = FrameDevice(frame);
  if (code != kIAmHere && unit != (static_cast<uint32_t>(m_unitId) & 0x1FFFFF)) {
    _log(128, "CMyeq::ProcessMessage received unit ID (%d) doesn't match unitid (%d)\n", static_cast<int>(unit),
         m_unitId);
    return 1;
  }
  const uint8_t* data = frame + 5;
  const size_t dataSize = FrameDataSize(size);
  if (code == kIAmHere) {
    uint32_t found = 0;
    int channels = 1;
    if (!ReadHello(frame, size, &found, &channels) || m_portNumber < 1 || m_portNumber > kPorts) return 1;
    std::vector<DiscoveredUnit>& units = m_units[m_portNumber - 1];
    const bool listed = std::any_of(units.begin(), units.end(),
                                    [&](const DiscoveredUnit& u) { return u.unitId == static_cast<int>(found); });
    if (!listed && units.size() < kMaxUnitsPerPort) units.push_back({static_cast<int>(found), channels});
    return 1;
  }
  if (m_queue.empty()) return 1;
  // A dialog run below may queue settings ahead of the command answered here.
  const auto answered = m_queue.begin();
  const int head = answered->code;
  switch (code) {
    case kAck:
    case kNak:
      if (dataSize < 1 || data[0] != head) return 1;
      if (code == kNak) {
        Timeout();
        return 1;
      }
      break;
    case kInfoFbx:
    case kInfoEq:
    case kInfoGlobal: {
      if (m_local) break;  // the host is dragging: its values win
      const int asked = code == kInfoFbx ? kGetFbx : code == kInfoEq ? kGetEq : kGetGlobal;
      if (head != asked) return 1;
      if (dataSize < 1) return 0;
      if (data[0] > 1) {
        _log(128, "CMyeq::ProcessMessage received invalid channel number (%d).\n", data[0]);
        return 0;
      }
      SabineChannel& channel = m_image.channel[data[0]];
      uint8_t range = static_cast<uint8_t>(m_sliderRange);
      const bool taken = code == kInfoFbx  ? TakeFbxInfo(data, dataSize, &channel)
                         : code == kInfoEq ? TakeEqInfo(data, dataSize, &channel, &range)
                                           : TakeGlobalInfo(data, dataSize, &channel);
      if (!taken) {
        _log(128, "CMyeq::ProcessMessage received too short message (%d)\n", static_cast<int>(size));
        return 0;
      }
      m_sliderRange = range;
      break;
    }
    case kInfoPreset: {
      if (head != kGetPresetName) return 1;
      int group = 0;
      if (!TakePresetNames(data, dataSize, m_memoryNames, &group)) {
        _log(128, "CMyeq::ProcessMessage received too short message (%d)\n", static_cast<int>(size));
        return 0;
      }
      break;
    }
    case kLastSaveLoad:
      if (head != kGetLastSave) return 1;
      if (dataSize < 2) {
        _log(128, "CMyeq::ProcessMessage received too short message (%d)\n", static_cast<int>(size));
        return 0;
      }
      if (data[1] == 1) {
        ShowMessage(
            "The Graphi-Q is in Front Panel mode.  \nThis prevents remote control. \nPlease load a memory from the "
            "device\nto permit remote control.",
            0);
        DoRecallDialog();
      }
      break;
    default: break;
  }
  Complete(answered);
  return 1;
}

void CMyeq::Complete(std::list<SabineCommand>::iterator answered) {
  const int code = answered->code;
  m_queue.erase(answered);
  if (code == kSavePreset) m_nameBeforeStore.reset();
  if (std::none_of(m_queue.begin(), m_queue.end(), [](const SabineCommand& c) { return IsChange(c.code); }))
    m_unitImage = m_image;
  m_responseTimer = 0;
  m_programPending = false;
  // The state read ends with the last save; after a recall it is the memory's.
  if (code == kGetLastSave) m_recallRead.SettingsRead(*this);
  NotifyHost(plugin::SetDetected(m_detected, true) ? 1 : 0);
  RefreshSystemControl();
  SendNextMessage();
  // A loaded memory's settings are read at once, behind what is waiting.
  if (code == kLoadPreset) {
    m_recallRead.Answered();
    RequestState();
  }
}

void CMyeq::Timeout() {
  if (m_queue.empty()) return;
  if (++m_queue.front().retries > kGiveUpAfter - 1) {
    m_responseTimer = 0;
    m_programPending = true;
    const bool wasFound = m_detected;
    NotifyHostIfEnabled(wasFound ? 1 : 0);
    m_detected = false;
    // The command given up goes; when the unit was found until now, so does every change it never took.
    if (!wasFound || !IsChange(m_queue.front().code)) m_queue.pop_front();
    if (wasFound) DropChanges();
  }
  SendNextMessage();
}

bool CMyeq::RefuseChange(int code) {
  if (m_detected || m_local || m_sendingProgram || !IsChange(code)) return false;
  _log(128, "CMyeq: the unit is not found, command %d kept in the model, not sent\n", code);
  m_showUnitImage = true;  // the windows show the edit (and the changed mark) at the next tick
  return true;
}

void CMyeq::DropChanges() {
  const auto store =
      std::find_if(m_queue.begin(), m_queue.end(), [](const SabineCommand& c) { return c.code == kSavePreset; });
  const int stored = store == m_queue.end() ? -1 : store->channel;
  m_queue.remove_if([](const SabineCommand& c) { return IsChange(c.code); });
  BackToUnitImage();
  // Told last: the message box lets the program run on meanwhile.
  if (stored >= 0) StoreNotTaken(stored);
}

void CMyeq::BackToUnitImage() {
  for (int c = 0; c < kChannels; ++c) {
    const SabineChannel& shown = m_image.channel[c];
    SabineChannel unit = m_unitImage.channel[c];
    unit.selectedGraphic = shown.selectedGraphic;
    unit.selectedFbx = shown.selectedFbx;
    m_image.channel[c] = unit;
  }
  m_showUnitImage = true;
}

void CMyeq::StoreNotTaken(int number) {
  if (m_nameBeforeStore) m_programName = *m_nameBeforeStore;
  m_nameBeforeStore.reset();
  ShowMessage(plugin::UnansweredMemoryText("Memory", number, "stored", "GRAPHI-Q"), MB_ICONEXCLAMATION);
}

HRESULT CMyeq::OnTimer(DWORD elapsedMs) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (m_showUnitImage && !g_inTimer) {
    m_showUnitImage = false;
    UpdateModified();
    NotifyHostIfEnabled(0);
    UpdatePanel();
    RefreshSystemControl();
  }
  return plugin::LineTick(g_inTimer, static_cast<int16_t>(elapsedMs & 0xFFFF), m_responseTimer, m_idTimer,
                          [this] { ReadSerial(); }, [this] { Timeout(); }, [this] { SendIdRequest(); });
}

void CMyeq::Discover(int port, HWND dialog) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (port < 1 || port > kPorts) return;
  HWND bar = dialog ? GetDlgItem(dialog, 1110) : nullptr;
  HWND text = dialog ? GetDlgItem(dialog, 1111) : nullptr;
  const bool shows = bar && text;  // both, or neither
  plugin::DiscoveryProgress progress(shows ? bar : nullptr, shows ? text : nullptr, port);
  const int configured = m_portNumber;
  m_portNumber = port;
  m_port.Close();
  ResetModel();
  m_receiver.Reset();
  if (m_port.Open(port, kLineSettings)) {
    const DWORD start = GetTickCount();
    m_units[port - 1].clear();
    WriteFrame(BuildFrame(kWhoIsThere, 0, {}));
    for (DWORD now = start; now - start < static_cast<DWORD>(kDiscoveryMs); now = GetTickCount()) {
      if (!progress.Show(now - start)) break;  // the dialog closed: its choice stands as it was
      ReadSerial();
      Sleep(20);
    }
    ReadSerial();
  } else {
    ShowMessage("Discovery failed because the serial port is busy.\n", 0);
  }
  m_portNumber = configured;
  OpenLine();
}
