/*
 * Keeps outgoing messages in a ring and gathers incoming system-exclusive ones from the port.
 * m_head is the oldest entry and m_tail the next free slot; entries join at the tail and are
 * written from the head. Receiving does not touch the ring: its progress lives in the caller's
 * buffer and length.
 */
#include "midi_comm.h"

#include <tqlog.h>

namespace {
constexpr uint32_t kTrace = 128;
}

BOOL CMIDIComm::QueueShortMessage(BYTE channel, BYTE status, BYTE data1, BYTE data2) {
  Entry entry{};
  // Only the channel's low nibble counts: status 0xC0 with channel 0x12 gives 0xC2.
  entry.shortMessage[0] = static_cast<BYTE>(status | (channel & 0x0F));
  entry.shortMessage[1] = data1;
  entry.shortMessage[2] = data2;
  return Enqueue(entry);
}

BOOL CMIDIComm::QueueLongMessage(const BYTE* data, WORD length, bool expectsReply) {
  Entry entry{};
  entry.longData = data;
  entry.longLength = length;
  entry.isLong = 1;
  entry.expectsReply = expectsReply ? 1 : 0;
  return Enqueue(entry);
}

BOOL CMIDIComm::Enqueue(const Entry& entry) {
  // On an empty ring the scan would start beyond the tail and run through the unused slots.
  if (!IsEmpty()) {
    // The head is passed over because it may already be sent and awaiting its reply. Long entries
    // compare by pointer and length, not by their bytes.
    for (int i = Next(m_head); i != m_tail; i = Next(i))
      if (m_ring[i] == entry) return TRUE;
  }
  // One slot stays free to tell full from empty, so the ring holds 99 entries.
  if (IsFull()) return FALSE;
  m_ring[m_tail] = entry;
  m_tail = Next(m_tail);
  return TRUE;
}

BOOL CMIDIComm::Dequeue() {
  if (IsEmpty()) return FALSE;
  m_ring[m_head] = Entry{};
  m_head = Next(m_head);
  return TRUE;
}

BOOL CMIDIComm::SendNext() {
  if (IsEmpty()) return FALSE;
  const Entry& entry = m_ring[m_head];
  if (entry.isLong) {
    WriteMIDI(entry.longData, entry.longLength);
  } else {
    WriteMIDI(entry.shortMessage, 2);  // program changes: status and one data byte
  }
  // entry refers into the ring and Dequeue blanks that slot, so the write has to come first.
  Dequeue();
  return TRUE;
}

int CMIDIComm::SendHeadAwaitingReply() {
  if (IsEmpty()) return -1;
  const Entry& entry = m_ring[m_head];
  if (entry.isLong) {
    WriteMIDI(entry.longData, entry.longLength);
  } else {
    const BYTE padded[4] = {entry.shortMessage[0], entry.shortMessage[1], entry.shortMessage[2], 0};
    WriteMIDI(padded, 4);
  }
  if (entry.expectsReply) return 1;
  Dequeue();
  return 0;
}

BOOL CMIDIComm::WriteMIDI(const BYTE* bytes, DWORD count) {
  _log(kTrace, "CMyeq::WriteMIDI:\n");
  _hexLog(kTrace, bytes, static_cast<int>(count));
  return Write(bytes, count);
}

BOOL CMIDIComm::ReadMIDI(BYTE* buffer, DWORD* length, DWORD max) {
  DWORD& n = *length;
  BYTE byte = 0;
  // A count above 0 means an earlier call found the F0, so the search is skipped.
  if (n == 0) {
    while (GetInQueue() > 0) {
      _log(kTrace, "CMyeq::ReadMIDI: start\n");
      if (!Read(&byte, 1)) {
        _log(kTrace, "CMIDIComm::ReadMIDI initial read failure\n");
        return FALSE;
      }
      if (byte == 0xF0) {
        buffer[0] = byte;
        n = 1;
        break;
      }
      _log(kTrace, "CMIDIComm::ReadMIDI:  Throwing out byte:  0x%02x\n", byte);
    }
    if (n == 0) {
      _log(kTrace, "CMIDIComm::ReadMIDI failed to find F0h\n");
      return FALSE;
    }
  }
  while (GetInQueue() > 0) {
    if (!Read(&byte, 1)) {
      _log(kTrace, "CMIDIComm::ReadMIDI byte read failed\n");
      _log(kTrace, "CMIDIComm::ReadMIDI bad exit Got:\n");
      _hexLog(kTrace, buffer, static_cast<int>(n));
      return FALSE;
    }
    // Active sensing may arrive in the middle of a message and is not part of it.
    if (byte == 0xFE) continue;
    // With max bytes held, even a closing F7 is refused; the zeroed count makes the next call look
    // for a new F0.
    if (n >= max) {
      n = 0;
      _log(kTrace, "CMIDIComm::ReadMIDI length too long\n");
      _log(kTrace, "CMIDIComm::ReadMIDI bad exit Got:\n");
      return FALSE;
    }
    buffer[n++] = byte;
    if (byte == 0xF7) {
      _log(kTrace, "CMyeq::ReadMIDI: done\n");
      // The count includes F0 and F7 and is left standing; the caller zeroes it before the next
      // message.
      return TRUE;
    }
  }
  _log(kTrace, "CMIDIComm::ReadMIDI returning on partial message (%d bytes)\n", static_cast<int>(n));
  return FALSE;
}
