// The conversation with the unit: the queue with its one message in flight,
// the response and identify timers, device loss, receive framing, replies,
// the full read, and unit discovery.
#include <afx/ModuleState.h>
#include <tqlog.h>
#include <win32/controls.h>
#include <win32/kernel.h>
#include <win32/user.h>

#include <algorithm>
#include <cstdio>

#include <discovery_progress.h>
#include <hex_rows.h>
#include <tick_timers.h>
#include <unit_presence.h>

#include "CMyeq.h"

using namespace white;

namespace {

void LogFrame(const uint8_t* bytes, size_t length) { _log(128, "\t%s\n", plugin::HexPairs(bytes, length).c_str()); }

}  // namespace

// A message holds only what it addresses, plus a text for names. The value of a write is taken
// from the model when the frame is built, so callers change the model first, and a write that
// waits goes out with the latest value.
void CMyeq::QueueMessage(uint16_t command, uint16_t access, int index, int subIndex, const std::string& text) {
  WhiteMessage message;
  message.command = command;
  message.access = access;
  message.index = index;
  message.subIndex = subIndex;
  message.text = text;
  if (IsUrgent(message) && !m_local) {
    // With no unit found a change stays in the model and goes nowhere: the unit found is read whole.
    if (!m_detected) return;
    m_unitImage.Sent();
  }
  // A write other than a memory's is a change of the user's.
  if (access == kWrite && command != kRecallMemory && command != kStoreMemory && command != kMemoryName)
    m_recallRead.Edited();
  QueueByUrgency(m_queue, std::move(message));
  // A zero response timer means nothing is in flight, so the queue is started here. Otherwise the
  // next message leaves when the current one is answered or times out. During discovery the queue
  // only fills.
  if (m_responseTimer == 0 && !m_discovering) SendNextMessage();
}

// Sends the front message but leaves it in the queue; CompleteInFlight or Timeout removes it. That
// makes a retry nothing more than another call to this method.
void CMyeq::SendNextMessage() {
  if (!m_active || m_local || m_queue.empty()) return;
  const std::vector<uint8_t> frame = BuildRequest(m_queue.front(), m_model, m_unitId);
  // A message that yields no frame is discarded, since no answer could ever remove it. The zero
  // timer lets the next QueueMessage call start the queue again.
  if (frame.empty()) {
    _log(128, "CMyeq::SendNextMessage dropped command %d\n", m_queue.front().command);
    m_queue.pop_front();
    m_responseTimer = 0;
    return;
  }
  // Restarted with each request sent, so an identify request falls due only after the line has
  // been quiet for kIdentifyMs.
  m_identifyTimer = kIdentifyMs;
  m_responseTimer = kResponseMs;
  Transmit(frame);
}

void CMyeq::Transmit(const std::vector<uint8_t>& frame) {
  _log(128, "CMyeq::sendMessage length=%d\n", static_cast<int>(frame.size()));
  LogFrame(frame.data(), frame.size());
  m_port.Write(frame.data(), static_cast<DWORD>(frame.size()));
}

HRESULT CMyeq::OnTimer(DWORD elapsedMs) {
  // After DropUnansweredWrites has reported a loss, this can put the last image the unit is known
  // to hold back into the model, and the display is then refreshed.
  if (m_unitImage.PutBack(m_model.image)) plugin::ShowModelAgain(*this);
  return plugin::LineTick(m_inTick, static_cast<int>(elapsedMs & 0xFFFF), m_responseTimer, m_identifyTimer,
                          [this] { ReadSerial(); }, [this] { Timeout(); }, [this] { SendIdRequest(); });
}

// Resends the message in flight or, after too many tries, gives it up and marks the unit as not
// found. A count starting at 0 with a limit of 2 allows three transmissions: the first and two
// retries.
void CMyeq::Timeout() {
  m_responseTimer = 0;
  if (m_queue.empty()) return;
  if (++m_queue.front().retries > kGiveUpAfter) {
    _log(128, "CMyeq::Timeout dropped command %d\n", m_queue.front().command);
    m_queue.pop_front();
    m_programPending = true;
    if (m_detected) DropUnansweredWrites();
    // It did not answer: it may be started afresh when it does, so its next answer starts a whole read.
    m_readOnAnswer = true;
    m_readingAfterLoss = false;
    m_namesAfterLoss = false;
    NotifyHostIfEnabled(plugin::SetDetected(m_detected, false) ? 1 : 0);
  }
  // Sends either the same message again or, after a drop, the next one waiting, so that the line
  // keeps being tried.
  SendNextMessage();
}

void CMyeq::SendIdRequest() {
  _log(128, "CMyeq::SendIdRequest\n");
  // Restarted here as well, because the request may have to wait behind a message in flight and
  // would otherwise fall due again before it is sent.
  m_identifyTimer = kIdentifyMs;
  QueueMessage(kIdentify, kRead, 0);
}

// Empties the receive buffer byte by byte. In discovery mode the bytes feed the discovery framer
// and build the list of units; otherwise each complete acknowledgement goes to ProcessMessage.
void CMyeq::ReadSerial() {
  while (m_port.GetInQueue() > 0) {
    uint8_t byte = 0;
    if (!m_port.Read(&byte, 1)) {
      _log(128, "\t\tSerial read failed.\n");
      return;
    }
    if (m_discovering) {
      std::vector<DiscoveredUnit> found;
      std::vector<uint8_t> answer;
      m_discoveryFramer.Take(byte, &found, &answer);
      for (const DiscoveredUnit& unit : found) {
        // Discover points m_portNumber at the port being searched, so the units found are filed
        // under that port.
        std::vector<DiscoveredUnit>& units = m_discoveredUnits[m_portNumber - 1];
        // A unit that answers more than once is listed once, by its id.
        const bool listed = std::any_of(units.begin(), units.end(), [&](const DiscoveredUnit& u) { return u.unitId == unit.unitId; });
        if (!listed && units.size() < static_cast<size_t>(kMaxUnitsPerPort)) units.push_back(unit);
      }
      if (!answer.empty()) Transmit(answer);
      continue;
    }
    if (m_framer.Take(byte) && m_framer.Frame()[3] == kAcknowledge) {
      const std::vector<uint8_t> frame(m_framer.Frame(), m_framer.Frame() + m_framer.Length());
      ProcessMessage(frame.data(), frame.size());
    }
  }
}

// Returns 0 for a frame that is malformed and 1 for a sound one, even if it is ignored. An ignored
// frame leaves the queue and the response timer alone, so the message in flight still waits for
// its answer or its timeout.
int CMyeq::ProcessMessage(const uint8_t* frame, size_t length) {
  _log(128, "CMyeq::ProcessMessage length=%d\n", static_cast<int>(length));
  if (!frame) return 0;
  LogFrame(frame, length);
  switch (CheckReply(frame, length)) {
    case ReplyCheck::kTooShort:
      _log(128, "CMyeq::ProcessMessage received too short message (%d)\n", static_cast<int>(length));
      return 0;
    case ReplyCheck::kNotAcknowledgement:
      _log(128, "CMyeq::ProcessMessage received message that is not an acknowledgement\n");
      return 0;
    case ReplyCheck::kBadLength:
      _log(128, "CMyeq::ProcessMessage received invalid message length (%d)\n", frame[4]);
      return 0;
    case ReplyCheck::kBadChecksum:
      _log(128, "CMyeq::ProcessMessage received bogus checksum (%d), computed (%d)\n", frame[length - 1],
           Checksum(frame, static_cast<int>(length - 1)));
      return 0;
    case ReplyCheck::kOk: break;
  }
  if (m_queue.empty() || m_responseTimer <= 0) {
    _log(128, "CMyeq::ProcessMessage received message when none anticipated.\n");
    return 1;
  }
  if (frame[0] != static_cast<uint8_t>(m_unitId)) {
    _log(128, "CMyeq::ProcessMessage received unit ID (%d) doesn't match unitid (%d)\n", frame[0], m_unitId);
    return 1;
  }
  if (frame[1] != kHeader1 || frame[2] != kHeader2) {
    _log(128, "CMyeq::ProcessMessage received invalid device type (%02x %02x)\n", frame[1], frame[2]);
    return 1;
  }
  const WhiteMessage& inFlight = m_queue.front();
  // Only a reply longer than six bytes has its command compared. A shorter one is accepted as the
  // answer to whatever is in flight.
  if (length > 6 && frame[5] != static_cast<uint8_t>(inFlight.command)) {
    _log(128, "CMyeq::ProcessMessage received message of type %d, expected %d.\n", frame[5], inFlight.command);
    return 1;
  }
  // A value the user changed after this read went out is written again soon: keep the new one.
  const bool overtaken = std::any_of(std::next(m_queue.begin()), m_queue.end(), [&](const WhiteMessage& m) {
    return m.access == kWrite && m.command == inFlight.command && m.index == inFlight.index && m.subIndex == inFlight.subIndex;
  });
  if (!overtaken) {
    const ReplyEffect effect = ApplyReply(frame, length, inFlight, m_model);
    if (effect.movedFrom >= 0) {
      // Waiting messages have to follow the object to its new number. If object 3 became 7,
      // messages for 3 now address 7, and those for 7 address 3.
      for (WhiteMessage& m : m_queue) {
        if (!AddressesObject(m.command)) continue;
        if (m.index == effect.movedFrom) m.index = effect.movedTo;
        else if (m.index == effect.movedTo) m.index = effect.movedFrom;
      }
    }
    if (effect.refusedIndex) {
      // The unit named no object of its pool: the local object and what would have set it up go.
      const int object = inFlight.index;
      _log(1, "CMyeq::ProcessMessage received object index %d out of range\n", frame[7]);
      ForgetObject(m_model.image, object);
      m_model.image.objects[object] = DspObject{};
      // Erasing starts after the front because CompleteInFlight still needs the message in flight
      // and removes it itself.
      for (auto it = std::next(m_queue.begin()); it != m_queue.end();)
        it = AddressesObject(it->command) && it->index == object ? m_queue.erase(it) : std::next(it);
    }
  }
  CompleteInFlight();
  return 1;
}

void CMyeq::CompleteInFlight() {
  // Copied because the message is needed below, after it has left the queue.
  const WhiteMessage done = m_queue.front();
  m_queue.pop_front();
  m_responseTimer = 0;
  if (m_readOnAnswer) {
    // Answering after it did not: found at once, what was waiting for it goes, and it is read whole;
    // its filters are shown once the read is in.
    m_readOnAnswer = false;
    m_readingAfterLoss = true;
    m_namesAfterLoss = true;
    m_queue.clear();
    ResetDevice();
    // Emptied so that NameOnlyWhatTheUnitHolds later compares against names read since the loss
    // and not against older ones.
    for (std::string& name : m_model.memoryNames) name.clear();
    RequestAllParameters();
    RequestMemoryNames();
    NotifyHost(plugin::SetDetected(m_detected, true) ? 1 : 0);
    return;
  }
  if (done.command == kRecallMemory && done.access == kWrite) m_recallRead.Answered();
  if (done.command == kStoreMemory && done.access == kWrite) m_pendingStore.Answered();
  const bool writesWaiting =
      std::any_of(m_queue.begin(), m_queue.end(), [](const WhiteMessage& m) { return m.access == kWrite; });
  // Every write answered and no read under way: the model is what the unit holds.
  if (!writesWaiting && !FullReadWaiting() && !m_readingAfterLoss) m_unitImage.Take(m_model.image);
  // The device-wide option ends a full read.
  if (done.command == kDeviceOption && done.access == kRead && !FullReadWaiting()) {
    m_recallRead.SettingsRead(*this);
    if (m_readingAfterLoss) {
      // Read whole again: the program is weighed against the one named.
      m_readingAfterLoss = false;
      UpdateModified();
      NotifyHost(1);
    }
  }
  // RequestMemoryNames asks in rising order, so the answer for the last index means that all the
  // names are in.
  if (done.command == kMemoryName && done.access == kRead && done.index == kMemories - 1 && m_namesAfterLoss) {
    m_namesAfterLoss = false;
    NameOnlyWhatTheUnitHolds();
  }
  m_programPending = m_readingAfterLoss;
  const bool wasDetected = m_detected;
  m_detected = true;
  if (m_queue.empty()) {
    NotifyHost(wasDetected ? 0 : 1);
    RefreshSystemControl();
    const WhiteChannel& current = m_model.image.channels[m_currentChannel];
    if (current.filterCount > kHostFilters && !m_tooManyFiltersWarned) {
      // Set before the message is shown, so that nothing running while it is up can raise it a
      // second time.
      m_tooManyFiltersWarned = true;
      char text[128];
      std::snprintf(text, sizeof text, "This channel is configured with more than %d filters.  Tessra will display only %d.",
                    kHostFilters, kHostFilters);
      ShowMessage(text, MB_ICONEXCLAMATION);
    }
    // Held back until the queue is empty because RequestAllParameters clears the image that
    // waiting writes take their values from. Started earlier, it would have them send cleared
    // settings.
    if (m_rereadPending) {
      m_rereadPending = false;
      RequestAllParameters();
      RequestMemoryNames();
    }
  }
  SendNextMessage();
}

void CMyeq::DropUnansweredWrites() {
  // Messages that are not urgent stay queued, so requests go on and can find the unit when it
  // returns.
  m_queue.remove_if([](const WhiteMessage& m) { return IsUrgent(m); });
  m_unitImage.Lost();
  m_pendingStore.Refuse(*this, &m_programName, "Memory", m_identity.shortName);
}

void CMyeq::TellMemoryRefused(const char* what, int number) {
  ShowMessage(plugin::UnansweredMemoryText("Memory", number, what, m_identity.shortName), MB_ICONEXCLAMATION);
}

// Clears the image and queues a read of everything in it. Until the replies arrive the model holds
// cleared values, so anything needed from the old image must be copied beforehand. The device
// option must stay last, as CompleteInFlight takes it for the end of the read.
void CMyeq::RequestAllParameters() {
  ClearModel(m_model.image);
  for (int i = 0; i < kObjects; ++i) {
    QueueMessage(kSelectObject, kRead, i);
    QueueMessage(kObjectChannel, kRead, i);
    QueueMessage(kObjectType, kRead, i);
    for (int p = 0; p < 3; ++p) QueueMessage(kObjectParam, kRead, i, p);
    QueueMessage(kObjectOut, kRead, i);
  }
  for (int c = 0; c < kChannels; ++c) {
    QueueMessage(kChannelGain, kRead, c);
    QueueMessage(kChannelDelay, kRead, c);
    QueueMessage(kDelayBypass, kRead, c);
  }
  for (int c = kInputs; c < kInputs + std::clamp(m_model.channelCount, 0, kOutputs); ++c) {
    QueueMessage(kOutputMute, kRead, c);
    QueueMessage(kOutputPolarity, kRead, c);
    QueueMessage(kRoute, kRead, c, 0);
    QueueMessage(kRoute, kRead, c, 1);
    QueueMessage(kLimiterEnable, kRead, c);
    QueueMessage(kLimiterThreshold, kRead, c);
    QueueMessage(kLimiterKnee, kRead, c);
    QueueMessage(kLimiterRelease, kRead, c);
  }
  QueueMessage(kMasterGain, kRead);
  QueueMessage(kMasterMute, kRead);
  QueueMessage(kDeviceOption, kRead);
}

void CMyeq::RequestMemoryNames() {
  for (int i = 0; i < kMemories; ++i) QueueMessage(kMemoryName, kRead, i);
}

// Borrows the serial line to search one port, blocking until the time is up or the dialog closes,
// then goes back to the configured port. The range check matters because port - 1 indexes
// m_discoveredUnits.
void CMyeq::Discover(int port, HWND dialog) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (port < 1 || port > kPorts) return;
  const int configured = m_portNumber;
  {
    plugin::DiscoveryProgress progress(dialog ? GetDlgItem(dialog, 1094) : nullptr,
                                       dialog ? GetDlgItem(dialog, 1095) : nullptr, port);
    m_portNumber = port;
    m_port.Close();
    ResetDevice();
    if (!m_port.Open(port, kLineSettings)) {
      ShowMessage("Discovery failed because the serial port is busy.\n", 0);
    } else {
      m_discoveredUnits[port - 1].clear();
      m_responseTimer = 0;
      if (!m_discovering) {
        // Sent directly, since the queue stands still during discovery. The flag set next makes
        // ReadSerial hand the incoming bytes to the discovery framer.
        Transmit(DiscoveryQuery());
        m_discovering = true;
      }
      m_discoveryFramer.Reset();
      const DWORD start = GetTickCount();
      // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
      // gives 32.
      for (DWORD now = start; now - start < static_cast<DWORD>(kDiscoveryMs); now = GetTickCount()) {
        ReadSerial();
        if (!progress.Show(now - start)) break;  // the dialog closed: its choice stands as it was
        Sleep(20);
      }
      // Collects what arrived during the last sleep. It must come before the flag is cleared, or
      // those bytes would go to the normal framer.
      ReadSerial();
      m_discovering = false;
    }
    // Restored whether or not the port could be opened, so that ReopenPort returns to the unit's
    // own line.
    m_portNumber = configured;
    m_framer.Reset();
    ReopenPort();
  }
  // A port with no unit listed gets the current unit id and channel count as its one entry, so the
  // list is never left empty.
  if (m_discoveredUnits[port - 1].empty()) m_discoveredUnits[port - 1].push_back({m_unitId, m_model.channelCount});
}
