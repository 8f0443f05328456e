// MIDI over the plug-in's serial port: a CSerialPort with a ring of outgoing
// messages that suppresses duplicates, a writer that logs what it sends, and
// a reader that gathers one system-exclusive message across several calls.
#pragma once

#include <cstdint>

#include "serial_port.h"

class CMIDIComm : public CSerialPort {
public:
  static constexpr int kRingSize = 100;
  static constexpr DWORD kMaxMessage = 4096;

  struct Entry {
    BYTE shortMessage[3];
    const BYTE* longData;
    WORD longLength;
    BYTE isLong;
    BYTE expectsReply;  // stays at the head after sending until Dequeue
    bool operator==(const Entry&) const = default;
  };

  BOOL QueueShortMessage(BYTE channel, BYTE status, BYTE data1, BYTE data2);
  // The bytes stay the caller's and must live until sent.
  BOOL QueueLongMessage(const BYTE* data, WORD length, bool expectsReply = false);
  // TRUE when queued or an equal entry (other than the head) is pending; FALSE when full.
  BOOL Enqueue(const Entry& entry);
  // Writes and drops the head entry, whatever the write's result; FALSE when empty.
  BOOL SendNext();
  BOOL Dequeue();
  // Writes the head entry, a short one as its three bytes and a trailing 0;
  // drops it unless it expects a reply (then it stays at the head until
  // Dequeue). -1 on an empty ring, else 1 when the entry expects a reply, 0 not.
  int SendHeadAwaitingReply();
  BOOL IsEmpty() const { return m_head == m_tail; }
  BOOL IsFull() const { return Next(m_tail) == m_head; }
  // Logs the bytes (mask 128) and writes them.
  BOOL WriteMIDI(const BYTE* bytes, DWORD count);
  // Continues gathering one message into buffer (max bytes, kMaxMessage
  // unless told) with *length bytes gathered so far (0: none started); TRUE
  // when a message ending in F7 is complete. A longer message is dropped.
  BOOL ReadMIDI(BYTE* buffer, DWORD* length, DWORD max = kMaxMessage);

private:
  static int Next(int i) { return (i + 1) % kRingSize; }
  Entry m_ring[kRingSize] = {};
  int m_head = 0;
  int m_tail = 0;
};
