// The conversation with the unit: requests queued in the send ring and sent
// one at a time, each reply awaited (1000 ms), the unit polled by its
// identity every 3000 ms when idle and reported lost after three silent
// polls; the replies taken into the model.
#include <afx/CWaitCursor.h>
#include <afx/ModuleState.h>
#include <tqlog.h>

#include <algorithm>
#include <cmath>

#include <unit_presence.h>

#include "CMyeq.h"
#include "dfr_coefficients.h"

using namespace dfr;

// Carries the conversation with the unit through one queue. SendNextRequest puts the head on the
// wire, and it stays queued until FinishRequest drops it after a reply, a timeout or repeated
// refusals. OnTimer drives this in the background; sendQSync does the same while the caller waits,
// and m_draining keeps OnTimer out meanwhile. ProcessSerial leads a full read from identity to
// versions, on model 7 to mode and scene, and then to the parameters.
bool CMyeq::QueueMessage(const RequestEntry& entry) {
  if (m_local) return true;  // nothing goes to the unit while the host edits locally
  return m_line.Enqueue(entry);
}

int CMyeq::QueueWrites(const std::vector<RequestEntry>& entries) {
  if (!m_detected) return -1;  // nothing goes to a unit not detected; the model keeps the edit
  bool queued = true;
  // QueueMessage stands before && so that it runs for every entry; the other way round, one
  // refusal would skip the rest.
  for (const RequestEntry& entry : entries) queued = QueueMessage(entry) && queued;
  SendNextRequest();
  return queued ? 0 : -1;
}

void CMyeq::SendIdRequest() {
  _log(128, "CMyeq::SendIdRequest\n");
  if (IsActive() != S_OK) return;
  QueueMessage(IdRequest());
  SendNextRequest();
}

bool CMyeq::SendVersionRequest() {
  _log(128, "CMyeq::SendVersionRequest\n");
  if (IsActive() != S_OK) return false;
  bool queued = true;
  for (uint8_t index = 0; index < 3; ++index) queued = QueueMessage(VersionRequest(index)) && queued;
  SendNextRequest();
  return queued;
}

void CMyeq::RequestProgramRead() {
  // The read is started by the replies, not here. The flag stays set through the identity,
  // version, mode and scene steps and is cleared just before the parameters are requested.
  m_readAfterId = true;
  SendIdRequest();
}

void CMyeq::RequestFilters() {
  // The codes depend on the mode, so the mode must be known before the filters are asked for.
  for (uint8_t code : FilterCodes(m_model.Graphic())) QueueMessage(ReadRequest(code));
  SendNextRequest();
}

void CMyeq::RequestOutput() {
  QueueMessage(ReadRequest(OutputCode(m_model, m_model7)));
  SendNextRequest();
}

void CMyeq::RequestThreshold() {
  QueueMessage(ReadRequest(kThresholdCode));
  SendNextRequest();
}

void CMyeq::RequestTimes() {
  QueueMessage(ReadRequest(kTimesCode));
  SendNextRequest();
}

void CMyeq::RequestMode() {
  if (!m_model7) return;
  QueueMessage(ReadRequest(kModeCode));
  SendNextRequest();
}

void CMyeq::RequestScene() {
  if (!m_model7) return;
  QueueMessage(SceneQuery());
  SendNextRequest();
}

void CMyeq::RequestAllParameters() {
  RequestFilters();
  RequestOutput();
  if (m_model7) {
    RequestThreshold();
    RequestTimes();
  }
  sendQSync();
}

int CMyeq::SendGraphicFilter(int h) { return QueueWrites(FilterWrites(m_model, h)); }
int CMyeq::SendParametricFilter(int h) { return QueueWrites(FilterWrites(m_model, h)); }
int CMyeq::SendOutput() { return QueueWrites({OutputWrite(m_model, m_model7)}); }
// Threshold, times, mode and scene are sent to model 7 only. The 0 for other models counts as
// success, so callers need not ask for the model.
int CMyeq::SendThreshold() { return m_model7 ? QueueWrites({ThresholdWrite(m_model)}) : 0; }
int CMyeq::SendTimes() { return m_model7 ? QueueWrites({TimesWrite(m_model)}) : 0; }
int CMyeq::SendMode() { return m_model7 ? QueueWrites({ModeWrite(m_model)}) : 0; }
int CMyeq::SendScene() { return m_model7 ? QueueWrites({SceneRecallRequest(static_cast<uint8_t>(m_scene))}) : 0; }

// Can be called after every change to the queue: it answers false without sending while the port
// is closed, a reply is still due or nothing is queued.
bool CMyeq::SendNextRequest() {
  if (!m_port.IsOpen()) return false;
  if (m_cycle.Pending()) {
    if (m_cycle.ResponseTimer() > 0) return false;
    // The wait is over, so the unanswered request is dropped before the next one is looked up.
    Timeout();
  }
  // The head is read but not removed, which lets a refused request go out a second time.
  const RequestEntry* head = m_line.Head();
  if (!head) return false;
  const std::vector<uint8_t> message = m_line.Build(*head);
  if (!m_port.WriteMIDI(message.data(), static_cast<DWORD>(message.size()))) {
    // The reply that cannot come is waited for like any other: the request then times out.
    _log(128, "CMyeq::SendNextRequest: write failed\n");
  }
  // sendQSync measures both the wait for the reply and the gap before the next request from this
  // moment.
  m_lastTransmission = GetTickCount();
  m_received = 0;
  m_cycle.Sent();
  return true;
}

// Ends the request at the head of the queue, whatever became of it. The refusal count is cleared
// with it, so the next request has all its tries.
void CMyeq::FinishRequest() {
  m_refusals = 0;
  m_cycle.Finish();
  m_received = 0;
  m_line.Dequeue();
}

void CMyeq::PollDevice() {
  SendIdRequest();
  // With the port closed or the device inactive nothing went out, and a poll that was not sent
  // must not be noted as one.
  if (m_cycle.Pending()) m_cycle.PollSent();
}

void CMyeq::Timeout() {
  _log(128, "CMyeq::Timeout:\n");
  if (IsActive() != S_OK) return;
  FinishRequest();
  // A single miss costs only the request dropped above; the unit is given up when CountMiss says
  // so.
  if (!m_cycle.CountMiss()) return;
  m_programPending = true;
  const bool lost = plugin::SetDetected(m_detected, false);
  NotifyHost(lost ? 1 : 0);
  // During local editing the model is left alone, as going back would discard the host's edits.
  if (lost && !m_local) BackToUnitModel();
}

void CMyeq::BackToUnitModel() {
  m_model = m_unitModel;
  UpdateModified();
  NotifyHost(0);
  UpdatePanel();
}

HRESULT CMyeq::OnTimer(DWORD elapsedMs) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (m_draining) return S_OK;  // a drain under way reads the line itself
  const int elapsed = static_cast<int16_t>(elapsedMs & 0xFFFF);
  // Read before the timers are counted down, so a reply already waiting in the port is not taken
  // for a miss.
  ReadSerial();
  m_cycle.TickBetweenRequests(elapsed, [this] { Timeout(); }, [this] { PollDevice(); });
  SendNextRequest();
  return S_OK;
}

// Repeats three steps until nothing is left to send: wait for the reply, keep the gap, send the
// next request. One missing reply ends the drain; that request is dropped and the others stay
// queued for OnTimer.
void CMyeq::sendQSync() {
  _log(128, "CMyeq::sendQSync enter\n");
  // A count and not a flag, because a reply handled inside the loop can start another drain;
  // OnTimer must stay out until the outermost one ends.
  ++m_draining;
  CWaitCursor wait;
  for (bool aborted = false; !aborted;) {
    while (m_cycle.Pending()) {
      ReadSerial();
      // Asked again because ReadSerial may just have taken the reply. Going on to the time test
      // could then drop the next request in the queue.
      if (!m_cycle.Pending()) break;
      // The unsigned difference holds when the tick count wraps: sent at 0xFFFFFF00 and now at
      // 0x00000100 gives 512 ms.
      if (GetTickCount() - m_lastTransmission > static_cast<DWORD>(kResponseMs)) {
        FinishRequest();
        _log(128, "CMyeq::sendQSync abort\n");
        aborted = true;
        break;
      }
      Sleep(1);
    }
    if (aborted) break;
    while (GetTickCount() - m_lastTransmission < static_cast<DWORD>(kGapMs)) Sleep(1);
    if (!SendNextRequest()) break;
  }
  --m_draining;
  // ProcessData holds its notices back during a drain, and this one stands in for them.
  NotifyHost(1);
  _log(128, "CMyeq::sendQSync exit\n");
}

void CMyeq::ReadSerial() {
  while (m_port.IsOpen() && m_port.GetInQueue() > 0) {
    if (!m_port.ReadMIDI(m_receive, &m_received, sizeof m_receive)) break;
    // Copied, and the count cleared, before the message is handled: ProcessSerial may start a
    // drain, which comes back here and fills m_receive again.
    const std::vector<uint8_t> message(m_receive, m_receive + m_received);
    m_received = 0;
    ProcessSerial(message.data(), message.size());
  }
}

void CMyeq::ReplyHandled() {
  m_detected = true;
  // What the model holds now is what BackToUnitModel returns to. ProcessData has stored the
  // reply's values by this time.
  m_unitModel = m_model;
  m_cycle.ClearPoll();
  FinishRequest();
  m_cycle.Answered();
}

void CMyeq::ProcessSerial(const uint8_t* message, size_t length) {
  _log(128, "CMyeq::ProcessSerial length=%d\n", static_cast<int>(length));
  _log(128, "CMyeq::ProcessSerial data:\n");
  _hexLog(128, message, static_cast<int>(length));
  const Reply reply = ParseReply(message, length);
  switch (reply.kind) {
    case Reply::kData: ProcessData(reply); break;
    case Reply::kVersion:
      // The parameter comes from the wire and is checked before it indexes the three entries; a
      // larger one still ends the request.
      if (reply.parameter < 3) m_versions[reply.parameter] = FormatVersion(reply.data);
      ReplyHandled();
      // The versions are requested in the order 0, 1, 2, so number 2 completes the set and starts
      // the next step.
      if (reply.parameter == 2) {
        if (m_model7) {
          // Model 7 reports its mode in a message of its own. ProcessData follows that reply with
          // the scene query, and the scene reply starts the parameters.
          RequestMode();
          sendQSync();
        } else {
          m_readAfterId = false;
          RequestAllParameters();
        }
      }
      break;
    case Reply::kScene:
      m_cycle.ClearPoll();
      FinishRequest();
      m_cycle.Answered();
      // Another scene brings other values, so it forces a full read even if none was owed.
      if (reply.parameter != m_scene) {
        m_scene = reply.parameter;
        m_lastTransmission = GetTickCount();
        m_readAfterId = true;
      }
      if (m_readAfterId) {
        // Cleared before the call: RequestAllParameters handles replies before it returns, and a
        // flag still set could start the read again from within.
        m_readAfterId = false;
        RequestAllParameters();
      }
      break;
    case Reply::kOtherDevice:
      _log(128, "CMyeq::ProcessSerial, ignore ex message 0x%x 0x%x\n", reply.command, reply.parameter);
      break;
    case Reply::kIdentity: {
      _log(128, "CMyeq::ProcessSerial id response\n");
      // An identity with another model number does not end the request, which then times out, and
      // the unit is not marked as detected.
      if (reply.model != 2 && reply.model != 3 && reply.model != 7) return;
      m_line.SetModel(reply.model);
      m_model7 = reply.model == 7;
      if (!m_model7) {
        // On these models the number settles the mode: 3 is parametric, 2 graphic.
        const int32_t graphic = reply.model != 3 ? 1 : 0;
        // Idle polls bring this reply again and again, so the filters are reset only when the mode
        // really differs.
        if (graphic != m_model.graphic) {
          m_model.graphic = graphic;
          m_model.ResetFilters();
        }
      }
      // Must be read before ReplyHandled, which sets m_detected.
      const bool wasDetected = m_detected;
      ReplyHandled();
      if (!wasDetected || m_versions[0] == "?") {
        SendVersionRequest();
        sendQSync();
      } else if (m_readAfterId) {
        if (m_model7) {
          RequestMode();
          sendQSync();
        } else {
          m_readAfterId = false;
          RequestAllParameters();
        }
      }
      break;
    }
    case Reply::kUnknown: _log(128, "CMyeq::ProcessSerial, unknown message\n"); break;
  }
}

void CMyeq::ProcessData(const Reply& reply) {
  const uint8_t c = reply.parameter;
  // Taken before the reply is stored, because ReadMode can change the mode. It also decides how a
  // filter code is read, as the two modes share the first code.
  const bool graphic = m_model.Graphic();
  bool handled = true, changed = false;
  if (graphic && c >= kFirstFilterCode && c <= kLastBandCode) {
    // A reply with a wrong checksum leaves the model as it is but still ends the request.
    if (reply.checksumOk) changed = ReadGraphicFilter(c, reply.data);
  } else if (!graphic && c >= kFirstFilterCode && c <= kLastParametricCode) {
    if (reply.checksumOk) changed = ReadParametricFilter(c, reply.data);
  } else if ((c == kOutputCode && (graphic || m_model7)) || (c == kShortOutputCode && !graphic)) {
    if (reply.checksumOk) changed = ReadOutput(reply.data);
  } else if (c == kThresholdCode) {
    if (reply.checksumOk) changed = ReadThreshold(reply.data);
  } else if (c == kTimesCode) {
    if (reply.checksumOk) changed = ReadTimes(reply.data);
  } else if (c == kModeCode && m_model7) {
    if (reply.checksumOk) changed = ReadMode(reply.data);
    RequestScene();
  } else {
    _log(128, "CMyeq::ProcessSerial, ignore filter message 0x%x\n", c);
    handled = false;
    // With kMaxRefusals at 3, the first and second refusal leave the request at the head of the
    // queue, and the third drops it.
    if (c == 0 && ++m_refusals < kMaxRefusals) {
      // The unit did not take the request: it goes out again with the next send.
      m_cycle.Finish();
    } else if (c == 0) {
      _log(128, "CMyeq::ProcessSerial, request refused %d times, dropped\n", m_refusals);
      FinishRequest();
    }
  }
  m_programPending = false;
  if (!handled) return;
  const bool wasDetected = m_detected;
  ReplyHandled();
  // Waits for the last parametric code, so the frequencies are put right together and not after
  // each filter. Graphic bands get theirs in ReadGraphicFilter.
  if (!graphic && c == kLastParametricCode) {
    m_model.RestoreNominalFrequencies();
    changed = true;
  }
  if (changed && m_draining == 0) NotifyHost(wasDetected != m_detected ? 1 : 0);
}

namespace {

// The readers below find 24-bit numbers at 0 and 3, which leaves byte 6 for a gain, a sign or
// flags.
double Fraction(const std::array<uint8_t, 7>& data, int at) { return GetFixed24(data.data() + at); }

template <class T>
bool Store(T& field, T value) {
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

bool CMyeq::ReadGraphicFilter(uint8_t code, const std::array<uint8_t, 7>& data) {
  const double gain = GainFromByte(data[6]);
  const int h = HandleOfCode(code, true);
  FilterRecord& r = m_model.filter[h];
  if (h == kLowEdge || h == kHighEdge) {
    const CFilterSection s = h == kLowEdge ? FromLowEdgeCoefficient(Fraction(data, 3), gain)
                                           : FromHighEdgeCoefficient(Fraction(data, 3), gain);
    // An edge's gain byte serves as its switch: exactly 18.5 means on, anything else off.
    const uint8_t on = gain == 18.5 ? 1 : 0;
    bool changed = Store(r.frequency, static_cast<float>(SaneFrequency(s.frequency)));
    // Store stands before || so that the field is written even when an earlier one has already
    // changed.
    changed = Store(r.bandwidth, kRollOff) || changed;
    changed = Store(r.gain, -12.0f) || changed;
    changed = Store(h == kLowEdge ? m_model.lowOn : m_model.highOn, on) || changed;
    return changed;
  }
  const CFilterSection s = FromBellCoefficients(Fraction(data, 0), Fraction(data, 3), gain);
  // Bands sit at fixed frequencies, so the one worked out from the coefficients is passed over and
  // never reported as a change.
  r.frequency = static_cast<float>(kNominalFrequencies[h]);
  bool changed = Store(r.gain, static_cast<float>(s.gain));
  changed = Store(r.bandwidth, static_cast<float>(s.bandwidth)) || changed;
  return changed;
}

bool CMyeq::ReadParametricFilter(uint8_t code, const std::array<uint8_t, 7>& data) {
  const int h = HandleOfCode(code, false);
  float frequency = 0, gain = 0, bandwidth = 0;
  if (h < kParametricFilters) {
    const CFilterSection s = FromBellCoefficients(Fraction(data, 0), Fraction(data, 3), GainFromByte(data[6]));
    frequency = static_cast<float>(SaneFrequency(s.frequency));
    gain = static_cast<float>(s.gain);
    bandwidth = static_cast<float>(s.bandwidth);
  } else if (code == kLowStagesCode || code == kHighStagesCode) {
    const double factor = Fraction(data, 0), coefficient = Fraction(data, 3), sign = GainFromByte(data[6]);
    const CFilterSection s = code == kLowStagesCode ? FromLowShelfStage(factor, coefficient, sign)
                                                    : FromHighShelfStage(factor, coefficient, sign);
    frequency = static_cast<float>(SaneFrequency(s.frequency));
    // A gain below -18 marks a roll-off, not a shelf. Its stored gain is then -6 for each order:
    // order 2 gives -12, the value graphic edges hold.
    const bool rollOff = s.gain < -18.0;
    bandwidth = rollOff ? kRollOff : kShelf;
    gain = static_cast<float>(rollOff ? -6.0 * s.order : s.gain);
  } else {
    return false;  // the further stages of an edge
  }
  FilterRecord& r = m_model.filter[h];
  // Compared as floats, the type the record holds, so a repeated reply is not reported as a change
  // through rounding.
  if (r.frequency == frequency && r.gain == gain && r.bandwidth == bandwidth) return false;
  r.frequency = frequency;
  r.gain = gain;
  r.bandwidth = bandwidth;
  return true;
}

bool CMyeq::ReadOutput(const std::array<uint8_t, 7>& data) {
  // Three bytes can hold up to 16777215, so the delay is capped before it reaches the model.
  const double delay = std::min<double>(GetUnsigned24(data.data()), 62400.0);
  const double gain = OutputGainFromCoefficient(Fraction(data, 3));
  const uint8_t flags = data[6];
  // Bits 0x01, 0x04 and 0x20 mean "in effect" and are turned round into bypass values; 0x02 and
  // 0x10 are taken directly. Flags of 0x25 give no bypass and no mute.
  const int32_t delayBypass = (flags & 0x01) ? 0 : 1, mute = (flags & 0x02) ? 1 : 0,
                eqBypass = (flags & 0x04) ? 0 : 1, flag4 = (flags & 0x10) ? 1 : 0,
                limiterBypass = (flags & 0x20) ? 0 : 1;
  bool changed = false;
  dfr::Model& m = m_model;
  if (m.delaySamples != delay || m.outputGain != gain || m.delayBypass != delayBypass || m.mute != mute ||
      m.eqBypass != eqBypass || m.flag4 != flag4) {
    m.delaySamples = delay;
    m.outputGain = gain;
    m.delayBypass = delayBypass;
    m.mute = mute;
    m.eqBypass = eqBypass;
    m.flag4 = flag4;
    changed = true;
  }
  return Store(m.limiterBypass, limiterBypass) || changed;
}

bool CMyeq::ReadThreshold(const std::array<uint8_t, 7>& data) {
  // A value outside the range is held at its nearer end: -55 becomes -40.
  const double threshold = std::clamp(ThresholdFromCoefficient(Fraction(data, 0)), -40.0, 20.0);
  return Store(m_model.threshold, threshold);
}

bool CMyeq::ReadTimes(const std::array<uint8_t, 7>& data) {
  // Attack is in bytes 0 to 2 and decay in 3 to 5; byte 6 is not read.
  bool changed = Store(m_model.attack, TimeFromUnit(GetUnsigned24(data.data())));
  return Store(m_model.decay, TimeFromUnit(GetUnsigned24(data.data() + 3))) || changed;
}

bool CMyeq::ReadMode(const std::array<uint8_t, 7>& data) {
  // The bit has the opposite sense of the field: set, it means parametric and gives 0.
  const int32_t graphic = (data[6] & 1) ? 0 : 1;
  // Without this return, a reply that merely confirms the mode would clear all filters.
  if (graphic == m_model.graphic) return false;
  m_model.graphic = graphic;
  m_model.ResetFilters();
  return true;
}
