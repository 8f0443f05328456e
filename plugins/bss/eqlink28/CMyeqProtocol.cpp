// The conversation with the unit through the host's MIDI ports: requests
// and their time-outs, polling and loss, parameter writes, program dumps
// and the synchronous program read of the memory dialogs.
#include <bss_sysex.h>
#include <received_exclusive.h>
#include <tqlog.h>
#include <win32/kernel.h>

#include <algorithm>
#include <cstring>

#include "CMyeq.h"

using namespace jbl;

// Carries the exchange with the unit, with one request outstanding at a time and m_cycle keeping
// that state and the timing OnTimer drives. A poll asks for the identity, a valid answer stores
// the type and requests program 0, and the dump that follows becomes both m_current and
// m_unitImage. A write sets m_toss, so a dump requested before it is dropped and asked for again
// instead of overwriting the edit. A sent request must be followed by StartRequest, because
// ProcessExclusive ignores answers while nothing is pending.
bool CMyeq::SendRequest(uint8_t function, uint8_t data) {
  uint8_t* message = m_requestBlock.Message();
  message[4] = m_channel;
  message[5] = function;
  message[6] = data;
  m_requestBlock.SetLength(kRequestSize);
  return m_link.SendLong(m_requestBlock.Header());
}

void CMyeq::SendIdRequest() {
  _log(128, "CMyeq::SendIdRequest\n");
  if (!Active()) return;
  if (m_cycle.Pending()) {
    _log(128, "CMyeq::SendIdRequest  request pending\n");
    return;
  }
  if (SendRequest(kFunctionId, 0x01)) StartRequest();
}

// Returns 1 without sending when another request is pending, so 1 does not mean that this program
// was asked for. 0 means the link is closed or the send failed.
int CMyeq::SendProgramRequest(int program) {
  if (!Active()) return 0;
  if (m_cycle.Pending()) {
    _log(128, "CMyeq::SendProgramRequest request pending\n");
    return 1;
  }
  if (!SendRequest(kFunctionRequest, static_cast<uint8_t>(program & 0x7F))) return 0;
  StartRequest();
  return 1;
}

int CMyeq::SendProgramDump(int program) {
  // Sent while the link is open, found or not: a unit that has not answered yet takes it as well.
  if (!Active()) return 0;
  EncodeDump(m_current, m_channel, static_cast<uint8_t>(program & 0x7F), m_programBlock.Message());
  m_programBlock.SetLength(kDumpSize);
  if (!m_link.SendLong(m_programBlock.Header())) return 0;
  ParameterSent();
  return 1;
}

// Programs count from 1 but the program change from 0, so program 5 goes out as 4. m_nameRequest
// makes TakeProgram treat the next accepted dump as a fresh snapshot. Program 0 sends nothing and
// only schedules the poll that reads the unit back.
int CMyeq::RecallProgram(int program) {
  if (program > kPrograms || program < 0) return 0;
  if (program > 0) {
    m_nameRequest = program;
    m_link.SendShort(m_channel, 0xC0, static_cast<BYTE>(program - 1), 0);
  }
  m_cycle.PollIn(kAfterRecallMs);
  return 1;
}

int CMyeq::SendCCMessage(int number, int value, bool lowFirst) {
  _log(128, "CMyeq::SendCCMessage 0x%.4x (%d %d) 0x%.4x\n", number, number, number - 256, value);
  if (!Active()) return 0;
  // No unit found: the model keeps the edit, nothing goes out.
  if (!Detected()) {
    _log(128, "CMyeq::SendCCMessage: no unit found, not sent\n");
    return 0;
  }
  // One write becomes several controller messages, and the first failed send ends it before
  // ParameterSent is reached.
  for (const ControlChange& cc : NrpnWrite(number, value, lowFirst))
    if (!m_link.SendShort(m_channel, 0xB0, cc.controller, cc.value)) return 0;
  ParameterSent();
  return 1;
}

// Adds 256 to the number for the second side, so 112 becomes 368. The partner gets its own value,
// which may differ, and callers read both from m_current, so the model must be updated first.
int CMyeq::SendLinked(int h, int leftNumber, int value, int partnerValue, bool lowFirst) {
  if (!SendCCMessage(leftNumber + 256 * SideOf(h), value, lowFirst)) return 0;
  if (m_linked && !SendCCMessage(leftNumber + 256 * SideOf(Partner(h)), partnerValue, lowFirst)) return 0;
  return 1;
}

int CMyeq::SendFreq(int h) {
  if (m_local) return 1;
  // Edges take two numbers per output, low then high: the high edge of output 2 is 147 + 4 + 1 =
  // 152.
  const int number = IsFilter(h) ? 112 + FilterOf(h) : 147 + 2 * EdgeOutput(h) + (IsHighEdge(h) ? 1 : 0);
  return SendLinked(h, number, m_current[FreqByte(h)], m_current[FreqByte(Partner(h))], false);
}

int CMyeq::SendGain(int h) {
  if (m_local) return 1;
  return SendLinked(h, 128 + FilterOf(h), m_current[FilterByte(h, 2)], m_current[FilterByte(Partner(h), 2)], true);
}

int CMyeq::SendBandwidth(int h) {
  return SendLinked(h, 120 + FilterOf(h), m_current[FilterByte(h, 1)], m_current[FilterByte(Partner(h), 1)], true);
}

int CMyeq::SendSlope(int h) {
  if (!IsEdge(h)) return 0;
  const int number = 88 + 2 * EdgeOutput(h) + (IsHighEdge(h) ? 1 : 0);
  return SendLinked(h, number, m_current[EdgeSlopeByte(h)], m_current[EdgeSlopeByte(Partner(h))], true);
}

int CMyeq::SendType(int h) {
  const int number = IsFilter(h) ? 176 + FilterOf(h) : 68;
  if (!SendLinked(h, number, m_current[TypeByte(h)], m_current[TypeByte(Partner(h))], true)) return 0;
  // The image is read back after a type write. The write has just set m_toss, and StartRequest
  // clears it again, so this answer is accepted unless an older request was still pending.
  SendProgramRequest(0);
  return 1;
}

void CMyeq::StartRequest() {
  m_cycle.Sent();
  // This request goes out after the writes that set m_toss, so its answer already reflects them
  // and need not be dropped.
  m_toss = false;
  NotifyHostIfEnabled(0);
}

void CMyeq::FinishRequest() { m_cycle.Finish(); }

void CMyeq::ParameterSent() {
  m_toss = true;
  m_cycle.PollIn(kAfterParameterMs);
}

void CMyeq::Timeout() {
  if (m_cycle.TimedOutAndLost(Active())) LoseUnit();
}

void CMyeq::LoseUnit() {
  m_programPending = true;
  // Read before m_type is overwritten: only the loss of a unit that was there is reported as a
  // change and returns the model to the last unit image.
  const bool wasDetected = Detected();
  m_type = 255;
  NotifyHostIfEnabled(wasDetected ? 1 : 0);
  if (wasDetected) BackToUnitImage();
}

void CMyeq::BackToUnitImage() {
  m_current = m_unitImage;
  UpdateModified();
  NotifyHostIfEnabled(0);
  RefreshSystemControl();
}

void CMyeq::Poll() {
  SendIdRequest();
  // Still not pending after SendIdRequest means that nothing could be sent; with the link open
  // that counts towards losing the unit.
  if (m_cycle.Pending()) m_cycle.PollSent();
  else if (Active() && m_cycle.PollNotSent()) LoseUnit();
}

HRESULT CMyeq::OnTimer(DWORD elapsedMs) {
  m_cycle.Tick(static_cast<int>(elapsedMs & 0xFFFF), [this] { Timeout(); }, [this] { Poll(); });
  return S_OK;
}

HRESULT CMyeq::ProcessExclusive(MIDIHDR* header) {
  size_t size = 0;
  const uint8_t* message = plugin::ReceivedExclusive(header, &size);
  if (!message) return S_OK;
  // Bytes up to message[5] are read below, so this check has to come first.
  if (size < 6) {
    _log(128, "CMyeq::ProcessExclusive: too small (%d)\n", static_cast<int>(size));
    return S_OK;
  }
  if (!HasBssHeader(message, size)) {
    _log(128, "CMyeq::ProcessExclusive bad id(s): %.2x %.2x %.2x\n", message[1], message[2], message[3]);
    return S_OK;
  }
  if (message[4] != m_channel) {
    _log(128, "CMyeq::ProcessExclusive not our ch %d\n", message[4]);
    return S_OK;
  }
  if (!m_cycle.Pending()) {
    _log(128, "CMyeq::ProcessExclusive: !bRequestPending\n");
    return S_OK;
  }
  if (message[5] == kFunctionDump) {
    TakeProgram(message, size);
  } else if (message[5] == kFunctionId) {
    TakeIdResponse(message, size);
  } else {
    _log(128, "CMyeq::ProcessExclusive: bad hdr (f=0x%x)\n", message[5]);
  }
  return S_OK;
}

void CMyeq::TakeProgram(const uint8_t* message, size_t size) {
  if (!m_cycle.TakeProgramAnswer(m_local)) return;
  if (m_toss) {
    _log(128, "CMyeq::ProcessExclusive: toss response\n");
    m_toss = false;
    if (!SendProgramRequest(0)) m_cycle.ClearPoll();
    return;
  }
  // Decoded into a local image, so a dump with a bad checksum leaves m_scratch and m_current
  // untouched.
  Image received;
  const DecodedDump dump = DecodeDump(message, size, &received);
  if (dump.check != DumpCheck::kOk) {
    _log(128, "CMyeq::ProcessExclusive:  Bogus Checksum:  computed 0x%02X, received 0x%02X", dump.computed,
         dump.received);
    return;
  }
  m_scratch = received;
  // A synchronous read ends here with the image in m_scratch only. Clearing the flag is the signal
  // ReadProgramSync waits for.
  if (m_syncRead) {
    m_syncRead = false;
    return;
  }
  m_current = m_scratch;
  m_unitImage = m_current;
  _log(128, "CMyeq::processExclusive, delay %.2x %.2x\n", m_current[52], m_current[53]);
  if (m_nameRequest) {
    TakeSnapshot();
    m_nameRequest = 0;
  } else {
    UpdateModified();
  }
  m_programPending = false;
  NotifyHostIfEnabled(0);
  RefreshSystemControl();
}

void CMyeq::TakeIdResponse(const uint8_t* message, size_t size) {
  switch (CheckIdResponse(message, size)) {
    case IdCheck::kTooShort:
      _log(128, "CMyeq::ProcessExclusive: bad ir size (%d), total (%d)\n", static_cast<int>(size),
           static_cast<int>(size));
      return;
    case IdCheck::kNotResponse:
      _log(128, "CMyeq::ProcessExclusive: sysex message not ID response(%d)\n", message[6]);
      return;
    case IdCheck::kForeignUnit:
      _log(128, "CMyeq::ProcessExclusive: pointed at a non 280 BSS unit");
      return;
    case IdCheck::kOk:
      break;
  }
  // Must come before SendProgramRequest below, which would otherwise find the identity request
  // pending and return without sending.
  FinishRequest();
  m_cycle.Answered();
  _log(128, "CMyeq::ProcessExclusive id response\n");
  m_hardwareVersion = message[9];
  const bool changed = m_type != message[8];
  m_type = message[8];
  NotifyHostIfEnabled(changed ? 1 : 0);
  if (!SendProgramRequest(0)) m_cycle.ClearPoll();
}

// Blocks until the program is in m_scratch or kSyncReadMs has passed; m_current is left alone.
// Both waits share one start time, so waiting for an earlier request shortens the time left for
// this one.
bool CMyeq::ReadProgramSync(int program) {
  m_scratch[kLockFlag] = 0;
  m_scratch[kName] = 0;
  BusyScope busy(m_host, 0);
  m_syncRead = true;
  const DWORD start = GetTickCount();
  // Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 gives 32 ms.
  auto inTime = [start] { return GetTickCount() - start < static_cast<DWORD>(kSyncReadMs); };
  auto pump = [this] {
    if (m_host) m_host->PumpMessages(0, 0);
    Sleep(10);
  };
  while (m_cycle.Pending() && inTime()) pump();
  // Set again because a dump answering the earlier request may have cleared it during the first
  // wait.
  m_syncRead = true;
  if (SendProgramRequest(program))
    while (m_syncRead && inTime()) pump();
  const bool arrived = !m_syncRead;
  // On a time-out both states are released, so that later dumps reach the model again and new
  // requests can go out.
  if (m_syncRead) {
    m_syncRead = false;
    FinishRequest();
  }
  return arrived;
}

// Stamps the owner and marker bytes and clears the locks in m_current itself, so the model matches
// the dump that is sent. The recall then makes the unit load the stored program, and its dump
// becomes the new snapshot.
int CMyeq::StoreProgram(int program) {
  if (program < 1 || program > kPrograms) return 0;
  m_current[kOemLock] = 0;
  std::memcpy(m_current.bytes + kOwner, kBuild.owner, 8);
  for (int i = 0; i < 4; ++i) m_current[kBrandMarker[i]] = static_cast<uint8_t>(kBuild.marker[i]);
  for (int b : kStoreCleared) m_current[b] = 0;
  std::memset(m_current.bytes + kBandLocks, 0, 8);
  std::memset(m_current.bytes + kDelayLocks, 0, 4);
  std::memset(m_current.bytes + kPolarityLock, 0, 5);
  if (!SendProgramDump(program)) return 0;
  RecallProgram(program);
  return 1;
}
