// The conversation with the mixer: the priority queue with at most one Data
// Request in flight, frames built from the image when they go out, replies
// collected and taken in, time-outs with five writes at most, and the
// refresh bursts that keep the image up to date.
#include <afx/ModuleState.h>
#include <tqlog.h>

#include <algorithm>
#include <string>

#include <tick_timers.h>
#include <unanswered_memory.h>
#include <unit_presence.h>

#include "CMyeq.h"
#include "mackie_system_control.h"
#include "mackie_tables.h"

using namespace mackie;

namespace {

// A tick that arrives while one is handled (a message box pumping) does nothing.
bool g_inTimer = false;

// A message that changes what the mixer holds (its settings or memories).
bool IsChange(uint8_t id) { return PriorityOf(id) > 0; }

void LogFrame(const uint8_t* frame, size_t count) {
  if (!(tqlogMask() & 128)) return;  // the decoding is for the log only
  _hexLog(128, frame, static_cast<int>(count));
  for (const std::string& line : DecodeFrame(frame, count)) _log(128, "%s", line.c_str());
}

// The frame of a queued message, its value read from image; none when it cannot be built.
std::optional<std::vector<uint8_t>> BuildRequest(int unitId, const MackieRequest& r, const Image& image) {
  std::vector<uint8_t> data;
  switch (r.id) {
    case kDataRequest:
      // Data type 0 marks a request for a memory's name; other types ask for the value at that
      // type, channel and parameter.
      if (r.dataType == 0) data = {kReceiveString, 0, kPresetNameType, r.parameter};
      else data = {kParmEdit, r.dataType, r.channel, r.parameter};
      break;
    case kParmEdit: {
      // The value is looked up when the frame is built, not when the edit was queued, so an edit
      // that waited carries the latest setting.
      const auto field = AddressOf(r.dataType, r.channel, r.parameter);
      if (!field) return std::nullopt;
      data = {r.dataType, r.channel, r.parameter, image.Get(*field)};
      break;
    }
    case kPresetRecall:
    case kSaveToPreset: data = {0, 0, 0, r.parameter}; break;
    case kReceiveString:
      data.reserve(2 + kNameSize);  // the type, the memory and the name
      data = {kPresetNameType, r.parameter};
      // The name is cut at kNameSize, and a shorter one goes out at its own length without
      // padding.
      data.insert(data.end(), r.text.begin(), r.text.begin() + static_cast<long>(std::min(r.text.size(), kNameSize)));
      break;
    default: return std::nullopt;
  }
  return BuildFrame(unitId, r.id, data);
}

}  // namespace

// Places a message after the last one whose priority is at least its own, so equal priorities keep
// their order of arrival: with 2, 0, 0 waiting, a 1 goes in after the 2. A repeat of a waiting
// message is dropped, which loses no edit because values are read from the image on sending.
void CMyeq::QueueMessage(uint8_t id, uint8_t dataType, uint8_t channel, uint8_t parameter, const std::string& text) {
  if (RefuseChange(id)) return;
  MackieRequest request{id, PriorityOf(id), dataType, channel, parameter, text, 0};
  // The head may be waiting for its reply: it never counts as the same message.
  auto insertAt = m_queue.begin();
  bool head = true;
  for (auto at = m_queue.begin(); at != m_queue.end(); ++at, head = false) {
    if (!head && at->id == id && at->dataType == dataType && at->channel == channel && at->parameter == parameter &&
        at->text == text)
      return;
    if (at->priority >= request.priority) insertAt = std::next(at);
  }
  m_queue.insert(insertAt, std::move(request));
  // A running response timer means the line is busy; the message then waits until ProcessMessage
  // or RetryRequest calls SendQueued.
  if (m_responseTimer == 0) SendQueued();
}

// Sends changes back to back, removing each as it goes, until a Data Request has been written.
// That one stays at the head until its reply or its last time-out. With edit, edit, request,
// request waiting, the two edits and the first request go out.
void CMyeq::SendQueued() {
  if (!m_active) return;
  m_refreshTimer = kRefreshMs;
  m_responseTimer = kResponseMs;
  while (!m_queue.empty()) {
    // A reference into the queue, so it must not be used once pop_front has run.
    const MackieRequest& head = m_queue.front();
    const auto frame = BuildRequest(m_unitId, head, m_image);
    if (!frame) {
      _log(1, "CMyeq::SendQueued: message %02X cannot be sent\n", head.id);
      m_queue.pop_front();
      m_responseTimer = 0;
      break;
    }
    SendFrame(*frame);
    if (head.id == kPresetRecall) {
      // A recall can change any value in the mixer, so the next burst comes early and reads
      // everything.
      m_refreshTimer = kSoonMs;
      m_forceFull = true;
    }
    if (head.id == kDataRequest) break;
    m_queue.pop_front();
  }
  Notify(0);
  UpdateModified();
}

void CMyeq::SendFrame(const std::vector<uint8_t>& frame) {
  _log(128, "CMyeq::sendMessage length=%d\n", static_cast<int>(frame.size()));
  LogFrame(frame.data(), frame.size());
  m_port.Write(frame.data(), static_cast<DWORD>(frame.size()));
}

void CMyeq::ReadSerial() {
  std::vector<uint8_t> frame;
  // Bytes are taken one by one, and a frame is handled as soon as the receiver completes it. The
  // port is tested again on each pass because handling a frame can write to it.
  while (m_port.IsOpen() && m_port.GetInQueue() > 0) {
    uint8_t byte = 0;
    if (!m_port.Read(&byte, 1)) {
      _log(128, "\t\tSerial read failed.\n");
      break;
    }
    if (m_receiver.Take(byte, &frame)) ProcessMessage(frame.data(), frame.size());
  }
}

int CMyeq::ProcessMessage(const uint8_t* frame, size_t length) {
  _log(128, "CMyeq::ProcessMessage length=%d\n", static_cast<int>(length));
  LogFrame(frame, length);
  // With an empty queue nothing was asked for, so the frame is logged but not taken into the
  // image.
  if (m_queue.empty()) return true;
  switch (ApplyReply(frame, length, m_unitId, m_image, m_memoryNames)) {
    case ReplyCheck::kApplied: break;
    case ReplyCheck::kSync: _log(128, "CMyeq::ProcessMessage received invalid SYNC_BYTE\n"); return false;
    case ReplyCheck::kUnit: _log(128, "CMyeq::ProcessMessage received invalid unit ID\n"); return false;
    case ReplyCheck::kLength: _log(128, "CMyeq::ProcessMessage received invalid length message\n"); return false;
  }
  if (m_queue.front().id == kDataRequest) m_queue.pop_front();
  m_responseTimer = 0;
  // With no change left waiting, the image counts as what the mixer holds. This copy is what
  // DropChanges returns to, and a store can no longer be undone, so the old name goes.
  if (std::none_of(m_queue.begin(), m_queue.end(), [](const MackieRequest& r) { return IsChange(r.id); })) {
    m_unitImage = m_image;
    m_nameBeforeStore.reset();
  }
  m_programPending = false;
  const bool wasDetected = m_detected;
  m_detected = true;
  if (!m_queue.empty()) {
    SendQueued();
  } else {
    // The queue has run empty after the full refresh that followed a recall, so the image is now
    // complete enough for the snapshot.
    if (m_recallRead == RecallRead::kReading) {
      m_recallRead = RecallRead::kNone;
      TakeSnapshot();
    }
    Notify(wasDetected ? 0 : 1);
    RefreshSystemControl();
  }
  return true;
}

// Runs when the response timer expires. The first write is not counted in sends, so with a limit
// of 5 the time-outs 1 to 4 each write the request again and the fifth drops it.
void CMyeq::RetryRequest() {
  if (m_queue.empty()) {
    m_responseTimer = 0;
    return;
  }
  if (++m_queue.front().sends >= kMaxSends) {
    m_queue.pop_front();
    m_responseTimer = 0;
    m_programPending = true;
    // When the mixer was found until now, every change it never took goes too.
    if (plugin::SetDetected(m_detected, false)) {
      Notify(1);
      DropChanges();
    }
  }
  SendQueued();
}

// True means the message must not be queued. The caller's edit stays in the image, and messages
// that change nothing still pass, so polling goes on and can find the mixer again.
bool CMyeq::RefuseChange(uint8_t id) {
  if (m_detected || m_local || m_sendingProgram || !IsChange(id)) return false;
  _log(128, "CMyeq: the mixer is not found, message %02X kept in the image, not sent\n", id);
  m_showUnitImage = true;  // the windows show the edit (and the changed mark) at the next tick
  return true;
}

// Returns the model to the last image the mixer was known to hold. The name and the message box
// concern a store alone, which is pending exactly when m_nameBeforeStore has a value.
void CMyeq::DropChanges() {
  m_queue.remove_if([](const MackieRequest& r) { return IsChange(r.id); });
  m_image = m_unitImage;
  m_showUnitImage = true;
  if (!m_nameBeforeStore) return;
  m_programName = *m_nameBeforeStore;
  m_nameBeforeStore.reset();
  ShowMessage(plugin::UnansweredMemoryText("Memory", m_storing, "stored", "DX8"), MB_ICONEXCLAMATION);
}

HRESULT CMyeq::OnTimer(DWORD elapsedMs) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (m_showUnitImage && !g_inTimer) {
    // Cleared before the redraw, so that a request raised during it is kept for the next tick.
    m_showUnitImage = false;
    UpdateModified();
    Notify(0);
    UpdatePanel();
    RefreshSystemControl();
  }
  return plugin::LineTick(g_inTimer, static_cast<int>(elapsedMs & 0xFFFF), m_responseTimer, m_refreshTimer,
                          [this] { ReadSerial(); }, [this] { RetryRequest(); }, [this] { SendIdRequest(); });
}

void CMyeq::SendIdRequest() {
  _log(128, "CMyeq::SendIdRequest\n");
  m_refreshTimer = kRefreshMs;
  RequestAllParameters();
}

// Queues one burst of reads. A full burst asks for everything; otherwise the burst counter picks
// which hidden values have their turn, so that each burst stays short.
void CMyeq::RequestAllParameters() {
  if (m_local) return;
  const bool full = FullRefresh();
  const unsigned c = m_burst;
  auto request = [this](uint8_t type, uint8_t channel, uint8_t parameter) {
    QueueMessage(kDataRequest, type, channel, parameter);
  };
  // What is not shown on the plot is read a value at a time, in turn.
  for (int k = 1; k <= 6; ++k)
    for (int o = 1; o <= kOutputs; ++o)
      if (full || (o - 1u == c % 2 && (c / 2) % 6 == k - 1u)) request(kCompressor, static_cast<uint8_t>(o), static_cast<uint8_t>(k));
  // The low three bits of the counter pick the input and the next bit the output: c = 9 reads
  // input 2 of output 2.
  for (int output = 1; output <= kOutputs; ++output)
    for (int n = 1; n <= kInputs; ++n)
      if (full || (n - 1u == c % 8 && ((c >> 3) & 1) == output - 1u)) request(kFader, static_cast<uint8_t>(output), static_cast<uint8_t>(n));
  for (int n = 1; n <= kInputs; ++n) request(kGlobal, static_cast<uint8_t>(n), 1);
  request(kGlobal, 0, 1);
  request(kGlobal, 0, 3);
  const int channel = m_minorDevice;
  const bool shelves = full || m_show[kShowShelf];
  if (IsOutput(channel)) {
    const auto o = static_cast<uint8_t>(channel - kOutputA + 1);
    request(kOutputGain, o, 1);
    for (int p = 1; p <= 4; ++p)
      if (shelves || c % 4 == p - 1u) request(kOutputTone, o, static_cast<uint8_t>(p));
    request(kGraphicEq, o, 1);
    // Parameter 1 is the bypass, so band b is parameter b + 1.
    for (int b = 1; b <= kGraphicBands; ++b)
      if (full || m_show[kShowGraphic] || c % 31 == b - 1u) request(kGraphicEq, o, static_cast<uint8_t>(b + 1));
    request(kParametricEq, o, 1);
    // Band k owns parameters 3k - 1 to 3k + 1. When hidden, c = 7 gives band 3 (7 % 5 is 2) and
    // part 1 (7 / 5 % 3), which is parameter 9; the cycle takes 15 bursts.
    for (int k = 1; k <= kParametricBands; ++k)
      for (int part = 0; part < 3; ++part)
        if (full || m_show[kShowParametric] || (c % 5 == k - 1u && (c / 5) % 3 == static_cast<unsigned>(part)))
          request(kParametricEq, o, static_cast<uint8_t>(3 * k - 1 + part));
  } else {
    for (int p = 1; p <= 4; ++p)
      if (shelves || c % 4 == p - 1u) request(kInputTone, static_cast<uint8_t>(channel + 1), static_cast<uint8_t>(p));
  }
  // Must be tested before m_forceFull is cleared: only the forced burst after a recall may move
  // the state on, not a burst queued earlier.
  if (full && m_forceFull && m_recallRead == RecallRead::kAwaited) m_recallRead = RecallRead::kReading;
  m_forceFull = false;
  ++m_burst;
}

void CMyeq::RequestMemoryNames() {
  for (int n = 1; n <= kMemories; ++n) QueueMessage(kDataRequest, 0, 0, static_cast<uint8_t>(n));
}

void CMyeq::RefreshSystemControl() {
  if (CSystemControlDlg* control = m_systemControl.Get()) control->RefreshPages();
}
