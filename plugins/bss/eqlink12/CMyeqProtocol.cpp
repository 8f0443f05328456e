// The BSS system-exclusive conversation: requests, parameters and dumps
// sent one at a time with a gap between them, and every received message
// checked before it is believed.
#include <CSystemControlDlg.h>
#include <CTabbedControlDlg.h>
#include <tqlog.h>
#include <algorithm>
#include <cstring>
#include <win32/controls.h>
#include <win32/kernel.h>

#include "CMyeq.h"

using namespace dms;

namespace {
// Carries requests, edits and dumps to the processor and brings its answers back into the model.
// One request can be outstanding at a time; its function is remembered so that TakeMessage can
// drop an answer of the other kind. Sending a parameter or dump marks the next program answer as
// outdated, and TakeMessage then asks again instead of using it. A dump that passes the checks is
// put in m_received, from where TakeOverProgram makes it the working model, unless ReadMemory is
// waiting for it or its configuration differs.
constexpr uint32_t kTrace = 128;
}

// Sleeps for what is left of the gap, then measures again in case the sleep ended early: with a
// gap of 50 and 20 elapsed, it sleeps 30. An m_lastSend of 0 means that no wait is due.
void CMyeq::WaitForGap() {
  for (;;) {
    const DWORD since = GetTickCount() - m_lastSend;
    if (m_lastSend == 0 || since >= kGapMs) return;
    Sleep(kGapMs - since);
  }
}

bool CMyeq::SendBlock(plugin::MidiBlock& block) {
  if (!block.IsAllocated()) return false;  // closed: the buffers are gone
  _log(kTrace, "CMyeq::sendMessage length=%d\n", static_cast<int>(block.Header()->dwBufferLength));
  _hexLog(kTrace, block.Message(), static_cast<int>(block.Header()->dwBufferLength));
  return m_link.SendLong(block.Header());
}

void CMyeq::MarkRequestSent(uint8_t function) {
  m_requestPending = true;
  m_pendingRequest = function;
  m_responseTimer = kResponseTimeoutMs;
  // This request goes out after the earlier edits, so its answer need not be discarded on their
  // account.
  m_discardNext = false;
  NotifyHost(0);
  m_lastSend = GetTickCount();
  m_link.ResetReceive();
}

// Ends a request, whether answered or given up. Zeroing m_lastSend lets the next message go
// without waiting for the gap.
void CMyeq::ClearRequest() {
  m_pollTimer = 3000;
  m_requestPending = false;
  m_responseTimer = 0;
  m_lastSend = 0;
  m_link.ResetReceive();
}

// A dump requested before this send may not contain the edit, so the next one is marked to be
// discarded.
void CMyeq::MarkParameterSent() {
  m_discardNext = true;
  m_lastSend = GetTickCount();
}

void CMyeq::SendIdRequest() {
  if (!Online()) return;
  _log(kTrace, "CMyeq::SendIdRequest\n");
  if (IsActive() != S_OK) return;
  if (m_requestPending) {
    _log(kTrace, "CMyeq::SendIdRequest  request pending\n");
    return;
  }
  if (!m_requestBlock.IsAllocated()) return;
  WaitForGap();
  m_requestBlock.SetLength(bss::BuildIdRequest(m_requestBlock.Message(), m_midiChannel));
  if (!SendBlock(m_requestBlock)) return;
  MarkRequestSent(bss::kFunctionId);
}

int CMyeq::SendProgramRequest(int program) {
  if (!Online() || IsActive() != S_OK) return 0;
  if (m_requestPending) {
    _log(kTrace, "CMyeq::SendProgramRequest request pending\n");
    // Counts as success although nothing is sent, because an answer is already due. A caller that
    // needs its own program number must wait for the pending request first, as ReadMemory does.
    return 1;
  }
  if (!m_requestBlock.IsAllocated()) return 0;
  WaitForGap();
  m_requestBlock.SetLength(bss::BuildProgramRequest(m_requestBlock.Message(), m_midiChannel,
                                                    static_cast<uint8_t>(program)));
  if (!SendBlock(m_requestBlock)) return 0;
  MarkRequestSent(bss::kFunctionProgramRequest);
  return 1;
}

int CMyeq::SendParam(int number, uint8_t channelCode, uint32_t value) {
  _log(kTrace, "CMyeq::SendParam, mode=%x ch=%x data=%x\n", static_cast<unsigned>(m_mode), channelCode,
       static_cast<unsigned>(value));
  if (!Online()) return 0;
  // No unit found (or edited here, local): the model keeps the edit, nothing goes out.
  if (!Detected() || m_local) {
    _log(kTrace, "CMyeq::SendParam, not active or is local(%d)\n", static_cast<int>(m_local));
    return 0;
  }
  plugin::MidiBlock& block = m_ring[m_ringIndex];
  // The index moves on before the send, so consecutive parameters use different buffers; with 4
  // buffers, 3 is followed by 0.
  m_ringIndex = (m_ringIndex + 1) % kRingBuffers;
  if (!block.IsAllocated()) return 0;
  block.SetLength(
      bss::BuildParameter(block.Message(), m_midiChannel, channelCode, number, value, kBuild.parameterFunction));
  WaitForGap();
  const bool sent = SendBlock(block);
  if (sent) {
    MarkParameterSent();
    m_pollTimer = 250;
  }
  UpdateModified();
  m_pollTimer = 500;
  return sent ? 1 : 0;
}

int CMyeq::SendProgramDump(int program) {
  // Sent while online, found or not: a unit that has not answered yet takes it as well.
  if (!Online() || !m_programBlock.IsAllocated()) return 0;
  const uint8_t marks[4] = {0x00, 0x5B, 0xFF, static_cast<uint8_t>(L().programKind < 0 ? 0 : L().programKind)};
  // The marks go into the model itself, so the kept image carries them too. The last one, byte 7,
  // is the program kind that TakeMessage compares in a received dump.
  std::memcpy(m_model.image + 4, marks, 4);
  m_model.image[kProgramNumber] = static_cast<uint8_t>(program);
  const int blocks = m_model.Blocks();
  if (blocks > L().MaxBlocks()) return 0;
  // The processor's byte order on the wire, the kept image in ours.
  Program wire = m_model;
  if (L().swap) L().swap(wire.image, wire.filterCount);
  m_programBlock.SetLength(bss::EncodeDump(m_programBlock.Message(), m_midiChannel, wire.image, blocks,
                                           static_cast<uint8_t>(program), kBuild.Dump()));
  WaitForGap();
  const bool sent = SendBlock(m_programBlock);
  if (sent) MarkParameterSent();
  m_pollTimer = 500;
  return sent ? 1 : 0;
}

int CMyeq::SendConfiguration() {
  // Configuration 0 goes out as parameter 145 with value 0. Configuration 1 uses the build's own
  // three-way parameter, and higher ones use 146; both carry the configuration as the value, so 2
  // is sent as 146 with value 2.
  const int configuration = m_model.Configuration();
  if (configuration == 0) return SendParam(145, 1, 0);
  const int number = configuration == 1 ? kBuild.threeWayParameter : 146;
  return SendParam(number, 1, static_cast<uint32_t>(configuration));
}

HRESULT CMyeq::ProcessExclusive(MIDIHDR* header) {
  // With a serial link, messages reach TakeMessage by polling instead, so this path ignores them.
  if (m_serial || !header || !header->lpData) return S_OK;
  // The smaller count keeps the read within both the buffer and the bytes actually recorded.
  const DWORD length = std::min<DWORD>(header->dwBytesRecorded, header->dwBufferLength);
  TakeMessage(reinterpret_cast<const uint8_t*>(header->lpData), length);
  return S_OK;
}

void CMyeq::TakeMessage(const uint8_t* message, size_t length) {
  _log(kTrace, "CMyeq::ProcessExclusive length=%x\n", static_cast<unsigned>(length));
  _log(kTrace, "CMyeq::ProcessExclusive data:\n");
  _hexLog(kTrace, message, static_cast<int>(length));
  // The checks below read up to message[6], so at least 7 bytes are needed.
  if (length <= 6) {
    _log(kTrace, "CMyeq::ProcessExclusive: too small (%d)\n", static_cast<int>(length));
    return;
  }
  if (message[1] != 0x00 || message[2] != 0x20 || message[3] != 0x18) {
    _log(kTrace, "CMyeq::ProcessExclusive bad id(s): %.2x %.2x %.2x\n", message[1], message[2], message[3]);
    return;
  }
  if (message[4] != m_midiChannel) {
    _log(kTrace, "CMyeq::ProcessExclusive not our ch %d\n", message[4]);
    return;
  }
  if (!m_requestPending) {
    _log(kTrace, "CMyeq::ProcessExclusive: !bRequestPending\n");
    m_pollTimer = 250;
    return;
  }
  const uint8_t function = message[5];
  // A dump answers a program request, an identification an identification request: another
  // answer is an earlier request's, sent before what has been written since, and is stale.
  const bool identification = function == bss::kFunctionId && message[6] == 0x02;
  if ((function == kBuild.dumpFunction && m_pendingRequest != bss::kFunctionProgramRequest) ||
      (identification && m_pendingRequest != bss::kFunctionId)) {
    _log(kTrace, "CMyeq::ProcessExclusive: answer to an earlier request (f=0x%x), ignored\n", function);
    return;
  }
  if (function == kBuild.dumpFunction) {
    // Must come before the checks and the new request: a bad dump also ends the wait, and
    // SendProgramRequest sends nothing while a request is pending.
    ClearRequest();
    m_missedAnswers = 0;
    _log(kTrace, "CMyeq::ProcessExclusive program response\n");
    m_awaitingAnswer = false;
    if (m_local) {
      _log(kTrace, "CMyeq::ProcessExclusive: bLocal, so ignore\n");
      return;
    }
    // This dump was requested before the latest edit and could undo it in the model. Sending the
    // new request clears the flag again, so its answer is taken unless another edit goes out
    // meanwhile.
    if (m_discardNext) {
      _log(kTrace, "CMyeq::ProcessExclusive: toss response\n");
      m_discardNext = false;
      if (!SendProgramRequest(0)) m_awaitingAnswer = false;
      return;
    }
    // Decoding into a local image keeps m_received unchanged when a check fails.
    uint8_t image[kMaxImageSize] = {};
    const bss::DecodedDump dump = bss::DecodeDump(message, length, kBuild.Dump(), image);
    switch (dump.check) {
      case bss::DumpCheck::kBadLength:
        _log(kTrace, "CMyeq::ProcessMessage:  Incorrect data length:  expected 0x%02X, received 0x%02X\n",
             dump.expected, dump.received);
        return;
      case bss::DumpCheck::kBadChecksum:
        _log(kTrace, "CMyeq::ProcessMessage:  Bogus Checksum:  computed 0x%02X, received 0x%02X\n", dump.expected,
             dump.received);
        return;
      case bss::DumpCheck::kBadBlockCount:
        _log(kTrace, "CMyeq::ProcessMessage:  Bad block count:  %u\n", dump.received);
        return;
      case bss::DumpCheck::kOk: break;
    }
    if (L().programKind >= 0 && image[7] != L().programKind) {
      _log(kTrace, "CMyeq::ProcessExclusive: not a %s program\n", m_identity.shortName + 4);
      ShowMessage(std::string("The current program is not an ") + m_identity.shortName +
                      " program.  This program is not supported.",
                  MB_ICONEXCLAMATION);
      return;
    }
    const int configuration = image[L().configuration];
    // Valid configurations run from 0 to one below the count; with 3 configurations, a 3 is
    // refused.
    if (configuration >= L().configurations) {
      _log(kTrace, "CMyeq::ProcessMessage:  Bogus Configuration Field:  0x%02X", configuration);
      return;
    }
    _log(kTrace, "CMyeq::ProcessMessage message data:\n");
    _hexLog(kTrace, image, 16 * dump.blocks);
    std::memcpy(m_received.image, image, L().imageSize);
    // The filter count follows from the number of blocks and must be set before the swap, which
    // uses it.
    m_received.filterCount = L().FilterCountOf(dump.blocks);
    if (L().swap) L().swap(m_received.image, m_received.filterCount);
    // ReadMemory is waiting, so no dump goes on to the working model. Only the expected number
    // ends the wait: when 5 is expected, a dump numbered 0 leaves it at 5, and one numbered 5 sets
    // it to -1.
    if (m_expectedProgram != -1) {
      if (m_received.image[kProgramNumber] == m_expectedProgram) m_expectedProgram = -1;
      return;
    }
    // A program with another configuration does not replace the model here; ConfigurationMismatch
    // gets the new value while the dump stays in m_received.
    if (configuration != m_model.Configuration()) {
      ConfigurationMismatch(configuration);
      return;
    }
    TakeOverProgram();
    return;
  }
  if (identification) {
    if (length <= 10) {
      _log(kTrace, "CMyeq::ProcessExclusive: bad ir size (%d)\n", static_cast<int>(length));
      return;
    }
    if (message[7] == kBuild.idFamily && message[8] == kBuild.deviceType) {
      ClearRequest();
      m_missedAnswers = 0;
      _log(kTrace, "CMyeq::ProcessExclusive id response\n");
      m_hardwareVersion = message[9];
      // 255 stands for no unit identified yet, so the host is notified with 1 for the first answer
      // and with 0 for later ones.
      const bool first = m_deviceType == 255;
      m_deviceType = message[8];
      NotifyHost(first ? 1 : 0);
      // Identification leads straight to reading the current program; this works only because the
      // identification request was cleared above.
      if (!SendProgramRequest(0)) m_awaitingAnswer = false;
    } else {
      _log(kTrace, "CMyeq::ProcessExclusive: pointed at a unsupported BSS unit");
    }
    return;
  }
  if (function == bss::kFunctionId && message[6] == 0x01) {
    _log(kTrace, "CMyeq::ProcessExclusive: echoed id request?\n");
  } else if (function == bss::kFunctionProgramRequest) {
    _log(kTrace, "CMyeq::ProcessExclusive: echoed program request?\n");
  } else {
    _log(kTrace, "CMyeq::ProcessExclusive: bad hdr (f=0x%x, m=0x%x)\n", function, message[6]);
  }
}

void CMyeq::TakeOverProgram() {
  m_model = m_received;
  _log(kTrace, "CMyeq::ProcessExclusive: numFilters=%d\n", m_model.filterCount);
  // 255 means that no selection is waiting. Otherwise the value is a position in the current
  // channel's filter list: 2 needs at least three filters. If the list is still too short, the
  // value is kept for the next dump.
  if (m_selectAfterAdd != 255) {
    const std::vector<int> filters = m_model.FiltersOf(L().ChannelCode(m_minorDevice));
    if (m_selectAfterAdd < static_cast<int>(filters.size())) {
      m_selected = static_cast<EqFilterHandle>(filters[m_selectAfterAdd]);
      if (m_host) m_host->SetSelectedFilter(static_cast<DWORD>(m_selected));
      m_selectAfterAdd = 255;
    } else {
      m_pollTimer = 500;
    }
  }
  m_programName = bss::FromDeviceName(m_model.image + kName);
  // ProgramChange sets this, so the first program taken over afterwards becomes the new reference
  // instead of being compared with the old one.
  if (m_referenceOnNext) {
    m_referenceOnNext = 0;
    TakeSnapshot();
  } else {
    UpdateModified();
  }
  m_programPending = false;
  m_programRead = true;
  // Kept as the last program taken from the unit, for BackToUnitProgram to restore.
  m_unitProgram = m_model;
  ShowModel();
}

void CMyeq::ShowModel() {
  NotifyHost(1);
  SelectChannel();
  if (CSystemControlDlg* window = m_systemControl.Get()) window->RefreshFromModel();
  if (CTabbedControlDlg* window = m_tabbedControl.Get()) window->RefreshFromModel();
}

void CMyeq::BackToUnitProgram() {
  // Saved before the model is overwritten, because the current configuration must survive the
  // return to the unit's program.
  const uint8_t configuration = m_model.image[L().configuration];
  m_model = m_unitProgram;
  m_model.image[L().configuration] = configuration;
  m_programName = bss::FromDeviceName(m_model.image + kName);
  UpdateModified();
  ShowModel();
}
