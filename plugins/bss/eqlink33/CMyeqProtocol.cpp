// The conversation with the unit through the host's MIDI ports: requests
// and their time-outs, the read chain (identification, then channel 1 and
// channel 2 of the active settings), polling and loss, NRPN writes,
// program changes and stores.
#include <tqlog.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "CMyeq.h"

#include <unanswered_memory.h>
#include "value_tables.h"

using namespace varicurve;

namespace {
// Any other answer to a question counts as no.
constexpr int kYes = 6;
constexpr UINT kQuestion = 36;
}  // namespace

// Both kinds of request are built in the same block, which is why the callers first check that it
// is allocated and that no request is pending.
bool CMyeq::SendRequest(uint8_t function, uint8_t argument) {
  const auto request = BuildRequest(m_channel, function, argument);
  std::memcpy(m_requestBlock.Message(), request.data(), request.size());
  m_requestBlock.SetLength(kRequestSize);
  return m_link.SendLong(m_requestBlock.Header());
}

// Unlike a stored program's request, this one is not kept for later when another is pending: the
// caller gets 0 and has to ask again.
int CMyeq::SendIdentityRequest() {
  _log(128, "CMyeq::SendIdRequest\n");
  if (IsActive() != S_OK || !m_requestBlock.IsAllocated()) return 0;
  if (m_cycle.Pending()) {
    _log(128, "CMyeq::SendIdRequest  request pending\n");
    return 0;
  }
  if (!SendRequest(kFunctionId, kIdRequestArgument)) return 0;
  MarkRequestSent();
  return 1;
}

// While a request is pending the answer is 1, but only a stored program is remembered, and the
// latest one wins: 7 and then 9 leaves 9. Reads of the active channels are dropped, so a reply
// handler must finish its own request before it asks for the next part of the chain.
int CMyeq::SendProgramRequest(int program) {
  if (IsActive() != S_OK || !m_requestBlock.IsAllocated()) return 0;
  if (m_cycle.Pending()) {
    _log(128, "CMyeq::SendProgramRequest request pending\n");
    if (program != kActiveChannel1 && program != kActiveChannel2) m_pendingProgram = program;
    return 1;
  }
  if (!SendRequest(kFunctionProgramRequest, static_cast<uint8_t>(program))) return 0;
  MarkRequestSent();
  return 1;
}

// Called only after a successful send, so a request that never left does not count as pending.
void CMyeq::MarkRequestSent() {
  m_cycle.Sent();
  NotifyHost(0);
}

// The waiting program has to go too, or the next ReadBack would still request it.
void CMyeq::StopRequests() {
  m_cycle.Cancel();
  m_pendingProgram = -1;
}

// This only asks for the program's contents. The unit is told to load it in TakeStoredProgram,
// once the reply has passed its checks and the access modes agree.
int CMyeq::RecallProgram(int program) {
  if (program < 0 || program > kStoredPrograms) return 0;
  return SendProgramRequest(program);
}

// True means refused, and the user has been told so. Callers test the number's range first, so a
// number out of range is turned down without a message.
bool CMyeq::RefusedOnUnit(int program, const char* action) {
  if (Detected()) return false;
  ShowMessage(plugin::UnansweredMemoryText("Program", program, action, m_identity.shortName), MB_ICONEXCLAMATION);
  return true;
}

int CMyeq::RecallOnUnit(int program) {
  if (program < 1 || program > kStoredPrograms || RefusedOnUnit(program, "recalled")) return 0;
  return RecallProgram(program);
}

// The unit counts programs from 0, so program 10 is stored with the value 9. The program is then
// recalled, so that the model comes from what the unit holds.
int CMyeq::StoreProgramOnDevice(int program) {
  if (program < 1 || program > kStoredPrograms || RefusedOnUnit(program, "stored")) return 0;
  if (!SendNrpn(kParamStore, program - 1)) return 0;
  ResetModel();
  RecallProgram(program);
  return 1;
}

// The write goes out as separate control changes and stops at the first that fails, so the earlier
// ones may have reached the unit. A complete write sets the time of the next poll.
int CMyeq::SendNrpn(int parameter, int value, bool wide) {
  for (const ControlChange& cc : NrpnWrite(parameter, value, wide))
    if (!m_link.SendShort(m_channel, 0xB0, cc.controller, cc.value)) return 0;
  m_cycle.PollIn(plugin::RequestCycle::kPollMs);
  return 1;
}

// A filter takes three parameters in a row: frequency, bandwidth, gain. Frequency alone is sent
// counting from 1 and as a wide value: index 101 on handle 6 goes out as 102 on parameter 18. The
// first failure keeps the rest from being sent.
int CMyeq::SendFilterParams(int handle) {
  if (m_local || !Detected()) return 0;
  const FilterRecord& r = m_model.records[handle];
  return SendNrpn(FreqParameter(handle), r.freq + 1, true) && SendNrpn(FreqParameter(handle) + 1, r.bandwidth) &&
                 SendNrpn(FreqParameter(handle) + 2, r.gain)
             ? 1
             : 0;
}

// Senders of settings report success without sending while the program is edited here (local) or no
// unit is found: the model keeps the setting.
int CMyeq::SendOutputGains() {
  UpdateModified();
  if (m_local || !Detected()) return 1;
  // Channel 2 goes first; if that fails, channel 1 is not sent.
  return SendNrpn(kParamOutputGain2, m_model.outputGain[1]) && SendNrpn(kParamOutputGain1, m_model.outputGain[0]);
}

int CMyeq::SendPeakFix() {
  UpdateModified();
  if (m_local || !Detected()) return 1;
  return SendNrpn(kParamPeakFix2, m_model.peakFix[1] ? kPeakFixOn : 0) &&
         SendNrpn(kParamPeakFix1, m_model.peakFix[0] ? kPeakFixOn : 0);
}

int CMyeq::SendEqInOut(bool in) {
  UpdateModified();
  if (m_local || !Detected()) return 1;
  return SendNrpn(kParamEqInOut, in ? kEqIn : kEqOut);
}

// The unit is told only mono or stereo, so Channel 1, Channel 2 and Linked are the same to it.
// Unlike the senders of settings, this one also sends while the program is edited locally.
int CMyeq::SetEqAccess(int access) {
  UpdateModified();
  if (!Detected()) {
    _log(128, "CMyeq::SetEqAccess, not active\n");
    return 1;
  }
  return SendNrpn(kParamAccess, access == kMono ? kAccessMono : kAccessStereo);
}

// A message has to pass the maker's header, our channel and a pending request, in that order,
// before its function is looked at. One that fails leaves the request as it was.
void CMyeq::TakeMessage(const uint8_t* message, size_t size) {
  if (!HasBssHeader(message, size)) {
    _log(128, "CMyeq::ProcessExclusive bad id(s): %.2x %.2x %.2x\n", message[1], message[2], message[3]);
    return;
  }
  if (message[4] != m_channel) {
    _log(128, "CMyeq::ProcessExclusive not our ch %d\n", message[4]);
    _hexLog(128, message, static_cast<int>(size));
    return;
  }
  // A reply counts once: the first one finishes the request, and a repeat is dropped here.
  if (!m_cycle.Pending()) {
    _log(128, "CMyeq::ProcessExclusive: !bRequestPending\n");
    return;
  }
  // An interface may send our own requests back. They are only logged and do not end the request,
  // so the real reply can still be taken.
  const uint8_t function = message[5], kind = message[6];
  if (function == kFunctionId && kind == kIdReplyMessage) TakeIdReply(message, size);
  else if (function == kFunctionId && kind == kIdRequestArgument)
    _log(128, "CMyeq::ProcessExclusive: echoed id request?\n");
  else if (function == kFunctionProgramRequest) _log(128, "CMyeq::ProcessExclusive: echoed program request?\n");
  else if (function == kFunctionProgram) TakeProgramReply(message, size);
  else _log(128, "CMyeq::ProcessExclusive: bad hdr (f=0x%x, m=0x%x)\n", function, kind);
}

// A short reply or one from another type of unit returns before Finish, so the request stays
// pending until a proper reply or its time-out.
void CMyeq::TakeIdReply(const uint8_t* message, size_t size) {
  if (size < kIdReplyMin) {
    _log(128, "CMyeq::ProcessExclusive: bad ir size (%d), total (%d)\n", static_cast<int>(size),
         static_cast<int>(size));
    return;
  }
  if (message[7] != kFamilyVaricurve || (message[8] != kTypeFcs920 && message[8] != kTypeFcs926)) {
    _log(128, "CMyeq::ProcessExclusive: pointed at a non varicurve BSS unit");
    return;
  }
  // Finish has to come before the program request below, which would otherwise find a request
  // pending and be dropped.
  m_cycle.Finish();
  m_cycle.Answered();
  m_hardwareVersion = message[9];
  // Compared before the type is overwritten, so the host hears of a change only when another unit,
  // or a lost one, is found.
  const bool changed = m_unitType != message[8];
  m_unitType = message[8];
  NotifyHost(changed ? 1 : 0);
  if (!SendProgramRequest(kActiveChannel1)) m_cycle.ClearPoll();
}

void CMyeq::TakeProgramReply(const uint8_t* message, size_t size) {
  if (size < kProgramReplyMin) {
    _log(128, "CMyeq::ProcessExclusive: bad pr size (%d), totapl (%d)\n", static_cast<int>(size),
         static_cast<int>(size));
    return;
  }
  _log(128, "CMyeq::ProcessExclusive program response\n");
  // From here the unit counts as having answered, even if the contents are refused below. A reply
  // that is too short does not get this far.
  m_cycle.Finish();
  m_cycle.Answered();
  m_cycle.ClearPoll();
  // Local edits would be overwritten by the unit's values, so they are left unread.
  if (m_local) {
    _log(128, "CMyeq::ProcessExclusive: bLocal, so ignore\n");
    return;
  }
  // The reply is decoded into a local program, so a bad checksum or an index outside the tables
  // cannot leave the model half changed.
  ChannelProgram program;
  const ProgramDecode decoded = DecodeProgramReply(message, size, &program);
  if (decoded.check == ProgramCheck::kBadChecksum) {
    _log(128, "CMyeq::ProcessExclusive:  Bogus Checksum:  computed 0x%02X, received 0x%02X", decoded.computed,
         decoded.received);
    return;
  }
  if (decoded.check != ProgramCheck::kOk) {
    _log(1, "CMyeq::ProcessExclusive: program %d holds values outside the tables\n", message[6]);
    return;
  }
  // The number in the reply decides the next step of the chain: channel 1 leads to the request for
  // channel 2, and channel 2 completes the read.
  if (program.program >= 1 && program.program <= kStoredPrograms) TakeStoredProgram(program);
  else if (program.program == kActiveChannel1) TakeChannel1(program);
  else if (program.program == kActiveChannel2) {
    TakeChannel(kChannelFilters, program);
    ReadBack();
  }
}

// A stored program was read: the unit loads it when the access modes agree (or after the user agreed
// to change the mode), and the active settings are read again.
void CMyeq::TakeStoredProgram(const ChannelProgram& program) {
  // Without this ReadBack would request the same program a second time.
  if (m_pendingProgram == program.program) m_pendingProgram = -1;
  if (program.access == kChannel1 || program.access == kChannel2) {
    ShowMessage("Single channel stored programs are not supported.", 0);
    return;
  }
  // Only mono against stereo matters here: a stereo program loads in Channel 1, Channel 2 or
  // Linked mode without a question.
  if (IsStereo(program.access) != IsStereo(m_model.access)) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "Program %d requires access mode \"%s\".\nCurrent access mode is \"%s\".\n\nChange mode?",
                  program.program, AccessModeName(program.access), AccessModeName(m_model.access));
    if (ShowMessage(text, kQuestion) != kYes) return;
    SetAccess(IsStereo(program.access) ? kChannel1 : kMono, true, true);
  }
  // Program changes count from 0: program 5 is sent as 4.
  m_link.SendShort(m_channel, 0xC0, static_cast<BYTE>(program.program - 1), 0);
  ResetModel();
  m_programName = "EQ Program " + std::to_string(program.program);
  // The snapshot waits for ReadBack, because the new settings are complete only when both channels
  // have been read.
  m_snapshotNeeded = true;
  SendProgramRequest(kActiveChannel1);
}

// The mode is settled before any value is taken, so the model never gets settings of the other
// mode. When it does not agree, the reply's values are dropped.
void CMyeq::TakeChannel1(const ChannelProgram& program) {
  if (program.access == kChannel1 || program.access == kChannel2) {
    ShowMessage("Setting EQ access mode to stereo.", 0);
    SetAccess(kLinked, true, true);
    SendProgramRequest(kActiveChannel1);
    return;
  }
  if (IsStereo(program.access) != IsStereo(m_model.access)) {
    char text[256];
    std::snprintf(text, sizeof text, "The Varicurve is in \"%s\" access mode.  Switch Varicurve to \"%s\" mode?",
                  AccessModeName(program.access), AccessModeName(m_model.access));
    // Yes keeps the plug-in's mode and changes the unit; any other answer makes the plug-in follow
    // the unit.
    if (ShowMessage(text, kQuestion) == kYes) SetAccess(m_model.access, true, false);
    else SetAccess(IsStereo(program.access) ? kChannel1 : kMono, false, true);
    return;
  }
  TakeChannel(0, program);
  SendProgramRequest(kActiveChannel2);
}

// The argument is the channel's first handle, 0 or 6. The access mode and the records' own handles
// are not taken from the reply.
void CMyeq::TakeChannel(int first, const ChannelProgram& program) {
  const int channel = first == 0 ? 0 : 1;
  m_model.outputGain[channel] = program.outputGain;
  m_model.peakFix[channel] = program.peakFix;
  for (int k = 0; k < kChannelFilters; ++k) {
    FilterRecord& r = m_model.records[first + k];
    r.freq = program.freq[k];
    r.bandwidth = program.bandwidth[k];
    r.gain = program.gain[k];
  }
}

// Both halves arrived: the model is the unit's.
void CMyeq::ReadBack() {
  // This copy is what UnitLost goes back to.
  m_unitModel = m_model;
  if (m_snapshotNeeded) {
    TakeSnapshot();
    m_snapshotNeeded = false;
  } else {
    UpdateModified();
  }
  m_programPending = false;
  // A stored program asked for during the chain gets its turn only now. The number is cleared
  // before the request, so that it is not requested again after the next read.
  if (m_pendingProgram > 0) {
    const int program = m_pendingProgram;
    m_pendingProgram = -1;
    SendProgramRequest(program);
  }
  NotifyHost(0);
}

// Found lost: the edits sent that the unit never read back go, the model is the one last read from it
// again (in the access mode chosen) and the windows show it. A unit never found leaves the model as
// the user made it.
void CMyeq::UnitLost() {
  if (!Detected()) return;
  // No type byte in a reply can be 255, as MIDI data bytes end at 127, so the next identification
  // reports a change even when the same unit returns.
  m_unitType = 255;
  _log(128, "CMyeq: the unit is lost, the edits it did not read back go\n");
  // The copy last read carries the mode of that time, so the current one is saved across the
  // assignment.
  const int access = m_model.access;
  m_model = m_unitModel;
  m_model.access = access;
  UpdateModified();
  RefreshPanels();
}
