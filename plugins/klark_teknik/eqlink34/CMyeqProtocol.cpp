// The conversation with the unit through the host's MIDI ports: selecting
// the unit (which answers with a full dump), polling and loss, parameter and
// fader writes, bypass, memories.
#include <tqlog.h>
#include <win32/kernel.h>

#include <algorithm>
#include <cstring>

#include <unit_presence.h>

#include "CMyeq.h"

#include <unanswered_memory.h>
#include "kt_wire.h"

using namespace kt;

// Carries the exchange with the unit: messages leave through a ring of preallocated blocks, and
// replies enter at TakeMessage. SendIdRequest selects the unit, and the full dump that answers
// replaces the image and marks the unit detected. Parameter and memory writes need a detected unit
// and a device that is not local. UnitLost ends that state and restores the last dump.
bool CMyeq::Send(const std::vector<uint8_t>& message) {
  plugin::MidiBlock& block = m_blocks[m_nextBlock];
  if (!block.IsAllocated() || message.size() > block.Capacity()) return false;
  // The ring moves on before the send, so a failed send uses up its block too. A block's bytes
  // stay untouched until the tenth send after it comes round to the same block.
  m_nextBlock = (m_nextBlock + 1) % kSendBuffers;
  std::memcpy(block.Message(), message.data(), message.size());
  block.SetLength(message.size());
  return m_link.SendLong(block.Header());
}

int CMyeq::SendCopyInhibit() {
  _log(128, "CMyeq::SendCopyInhibit\n");
  if (IsActive() != S_OK) return 0;
  return Send(BuildMessage(kAllUnits, kCopyInhibit, {0})) ? 1 : 0;
}

int CMyeq::Renumber() {
  _log(128, "CMyeq::Renumber\n");
  if (IsActive() != S_OK) return 0;
  return Send(BuildMessage(kAllUnits, kRenumber, {0})) ? 1 : 0;
}

int CMyeq::SelectSlave() {
  _log(128, "CMyeq::SelectSlave\n");
  if (IsActive() != S_OK) return 0;
  return Send(BuildMessage(m_address, kSelect, {0})) ? 1 : 0;
}

void CMyeq::SendIdRequest() {
  _log(128, "CMyeq::SendIdRequest\n");
  if (IsActive() != S_OK) return;
  // One request at a time: a second one during a pending answer is dropped, not queued.
  if (m_cycle.Pending()) {
    _log(128, "CMyeq::SendIdRequest  request pending\n");
    return;
  }
  if (!SelectSlave()) {
    _log(128, "CMyeq::SendIdRequest, select slave failed\n");
    return;
  }
  // Only a select that really went out is recorded, so a failed one does not block the next
  // request.
  m_cycle.Sent();
  NotifyHost(0);
}

// Works in a fixed order of copy inhibit, pause, renumber and select, and gives up at the first of
// the two broadcasts that fails. The pause holds up the caller for 100 ms. S_OK means the
// broadcasts went out, not that the unit was selected or answered.
HRESULT CMyeq::RequestId() {
  if (IsActive() != S_OK) return -1;
  if (!SendCopyInhibit()) {
    _log(128, "CMyeq::SendIdRequest SendCopyInhibit failed\n");
    return -1;
  }
  Sleep(100);  // the units take the copy inhibit before they are renumbered
  if (!Renumber()) {
    _log(128, "CMyeq::SendIdRequest Renumber failed\n");
    return -1;
  }
  SendIdRequest();
  return S_OK;
}

void CMyeq::StopRequests() {
  // OpenDevice fills the blocks from the first on, so an empty first block means there is nothing
  // to send with. The cycle is cancelled either way.
  if (m_blocks[0].IsAllocated()) {
    SendCopyInhibit();
    Renumber();
  }
  m_cycle.Cancel();
}

int CMyeq::SendParameter(int parameter, int value) {
  return Send(BuildMessage(m_address, kSetParameter, {static_cast<uint8_t>(parameter), static_cast<uint8_t>(value)}))
             ? 1
             : 0;
}

int CMyeq::SendFaders(bool both) {
  _log(128, "CMyeq::SendFaders\n");
  if (!Writable()) return 0;
  // Results of the single sends are not collected: 1 means the unit was writable, not that each
  // message went out. The same holds for the other parameter groups below.
  for (int c = 0; c < 2; ++c)
    if (c == Current() || both) Send(FaderBlock(m_address, m_image, c));
  UpdateModified();
  return 1;
}

namespace {
// The channels a write goes to: the current one, or A then B.
template <class Write>
void ForChannels(int current, bool both, Write write) {
  for (int c = 0; c < 2; ++c)
    if (c == current || both) write(BlockOf(c));
}
}  // namespace

int CMyeq::SendHipass(bool both) {
  _log(128, "CMyeq::SendHipass\n");
  if (!Writable()) return 0;
  // The parameter number is the byte's offset in the image, so one expression serves as address
  // and as index.
  ForChannels(Current(), both, [&](int block) { SendParameter(block + kHighPass, m_image[block + kHighPass]); });
  UpdateModified();
  return 1;
}

int CMyeq::SendLopass(bool both) {
  _log(128, "CMyeq::SendLopass\n");
  if (!Writable()) return 0;
  ForChannels(Current(), both, [&](int block) { SendParameter(block + kLowPass, m_image[block + kLowPass]); });
  UpdateModified();
  return 1;
}

int CMyeq::SendNotch(int which, bool both) {
  _log(128, "CMyeq::SendNotch, notch=%d bBoth=%d\n", which, both ? 1 : 0);
  if (!Writable()) return 0;
  ForChannels(Current(), both, [&](int block) {
    for (int n = 1; n <= 2; ++n) {
      // A which of 0 means both notches. With both channels as well, eight parameters go out: two
      // channels, two notches, two bytes each.
      if (which != 0 && which != n) continue;
      const int depth = block + (n == 1 ? kNotch1Depth : kNotch2Depth);
      SendParameter(depth, m_image[depth]);
      // The notch's second setting is the byte right after its depth.
      SendParameter(depth + 1, m_image[depth + 1]);
    }
  });
  UpdateModified();
  return 1;
}

int CMyeq::SendGain(bool both) {
  _log(128, "CMyeq::SendGain, bBoth=%d\n", both ? 1 : 0);
  if (!Writable()) return 0;
  ForChannels(Current(), both, [&](int block) { SendParameter(block + kOutputGain, m_image[block + kOutputGain]); });
  UpdateModified();
  return 1;
}

int CMyeq::SendStatus(bool both) {
  _log(128, "CMyeq::SendStatus, bBoth=%d\n", both ? 1 : 0);
  if (!Writable()) return 0;
  ForChannels(Current(), both, [&](int block) { SendParameter(block + kStatus, m_image[block + kStatus]); });
  UpdateModified();
  return 1;
}

int CMyeq::SendAll() {
  // The chain stops at the first group that returns 0, which happens when the unit is not
  // writable. Bypass is not part of it and goes by SendBypass alone.
  return SendFaders(true) && SendHipass(true) && SendLopass(true) && SendNotch(0, true) && SendGain(true) &&
                 SendStatus(true)
             ? 1
             : 0;
}

int CMyeq::SendBypass() {
  _log(128, "CMyeq::SendBypass\n");
  if (!Writable()) return 0;
  UpdateModified();
  return Send(BuildMessage(m_address, kBypassBits, {static_cast<uint8_t>(m_image[kBypass] & 0x03)})) ? 1 : 0;
}

int CMyeq::RecallUnitMemory(int memory) {
  if (memory < 1 || memory > kMemories) return 0;
  _log(128, "CMyeq::MemoryRecall\n");
  if (!Writable()) return 0;
  // Set before sending, so that the request for a new reference already stands when the dump
  // arrives.
  m_snapshotNeeded = true;  // the recalled memory's dump becomes the reference
  return Send(BuildMessage(m_address, kRecallMemory, {static_cast<uint8_t>(memory)})) ? 1 : 0;
}

int CMyeq::StoreUnitMemory(int memory) {
  if (memory < 1 || memory > kMemories) return 0;
  _log(128, "CMyeq::MemorySave\n");
  if (!Writable() || !Send(SaveMemory(m_address, memory))) return 0;
  // Storing is followed by a recall of the same memory, so the dump that comes back makes the
  // stored settings the new reference.
  return RecallUnitMemory(memory);
}

void CMyeq::TakeMessage(const uint8_t* message, size_t size) {
  if (!HasKtHeader(message, size)) {
    _log(128, "CMyeq::ProcessExclusive bad id(s): %.2x %.2x %.2x\n", message[1], message[2], message[3]);
    return;
  }
  // Byte 4 must be 0 in a reply; a message with another number there is left alone.
  if (message[4] != 0) {
    _log(128, "CMyeq::ProcessExclusive message not for us %d (could be an echo)\n", message[4]);
    return;
  }
  switch (message[6]) {
    case kReplyFullDump:
    case kReplyMemoryDump: TakeDump(message, size); break;
    case kReplyRenumber: _log(128, "CMyeq::ProcessExclusive: renumber response, unit %d\n", 0); break;
    default: _log(128, "CMyeq::ProcessExclusive: bad hdr (type=0x%x)\n", message[6]); break;
  }
}

void CMyeq::TakeDump(const uint8_t* message, size_t size) {
  const bool full = message[6] == kReplyFullDump;
  // Seven bytes come before the data, the last of them the type in byte 6. The length is checked
  // before the cycle is touched, so a short dump does not count as an answer.
  if (size < 7 + static_cast<size_t>(full ? kImageSize : kSettingsSize)) {
    _log(128, full ? "CMyeq::ProcessExclusive: bad full dump size (%d), total (%d)\n"
                   : "CMyeq::ProcessExclusive: bad memory dump size (%d), total (%d)\n",
         static_cast<int>(size), static_cast<int>(size));
    return;
  }
  // Only a full dump finishes the request cycle; a memory dump counts as an answer and clears the
  // poll.
  if (full) m_cycle.Finish();
  m_cycle.Answered();
  m_cycle.ClearPoll();
  _log(128, "CMyeq::ProcessExclusive program response\n");
  // The cycle above is served even in local mode, but the image keeps the local settings.
  if (m_local) {
    _log(128, "CMyeq::ProcessExclusive: bLocal, so ignore\n");
    return;
  }
  // The kt:: is needed: inside the class the plain name would find this method instead of the
  // function that decodes.
  if (kt::TakeDump(message, size, &m_image) != DumpCheck::kOk) {
    _log(1, "CMyeq::ProcessExclusive: a dump with values outside the tables is dropped\n");
    return;
  }
  // Copied only after the dump was accepted, because UnitLost returns to this image.
  m_unitImage = m_image;
  plugin::TakeUnitProgram(*this, m_snapshotNeeded);
  m_programPending = false;
  const bool wasDetected = m_detected;
  // A memory dump fills the image but does not by itself make the unit detected.
  if (full) m_detected = true;
  // The host gets 1 only for the full dump that first detects the unit, and 0 for later dumps and
  // for memory dumps.
  NotifyHost(full && !wasDetected ? 1 : 0);
}

int CMyeq::RecallOnUnit(int memory) { return OnUnit(memory, "recalled", &CMyeq::RecallUnitMemory); }

int CMyeq::StoreOnUnit(int memory) { return OnUnit(memory, "stored", &CMyeq::StoreUnitMemory); }

int CMyeq::OnUnit(int memory, const char* action, int (CMyeq::*send)(int)) {
  if ((this->*send)(memory)) return 1;
  // Local mode and memory numbers outside 1 to kMemories fail without a message; the box is for a
  // memory that exists but could not be reached.
  if (!m_local && memory >= 1 && memory <= kMemories)
    ShowMessage(plugin::UnansweredMemoryText("Memory", memory, action, m_identity.shortName), MB_ICONEXCLAMATION);
  return 0;
}

void CMyeq::UnitLost() {
  const bool wasDetected = m_detected;
  m_detected = false;
  // What it did not send back in a dump goes; edits made while it was not detected stay.
  if (!wasDetected || m_local) return;
  _log(128, "CMyeq: the unit is lost, the image is its last dump again\n");
  // Edits sent since the last dump are given up here, as no later dump has shown that the unit
  // took them.
  m_image = m_unitImage;
  UpdateModified();
  RefreshPanels();
}
