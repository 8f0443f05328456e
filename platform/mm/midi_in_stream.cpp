// MIDI input buffers, start/stop/reset and the order of MIM_DATA / MIM_LONGDATA.
#include "midi_in_stream.h"

#include <algorithm>

#include <win32/kernel.h>

namespace w32mm {

// Turns port bytes into queued notifications and delivers them afterwards. Receive feeds the
// parser under mutex_, the parser calls back into ShortMessage and ExclusiveByte, and these append
// to pending_, which Flush empties through Notify. mutex_ is not held during Notify, so a callback
// may add or unprepare buffers. notifyMutex_ is taken before mutex_ and keeps deliveries in order;
// it is recursive because Stop, Reset and Announce call Flush while holding it.
MMRESULT MidiInStream::Prepare(MIDIHDR *header) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!(header->dwFlags & MHDR_PREPARED)) header->dwFlags = MHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT MidiInStream::Unprepare(MIDIHDR *header) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (header->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
  header->dwFlags &= ~DWORD(MHDR_PREPARED);
  return MMSYSERR_NOERROR;
}

MMRESULT MidiInStream::AddBuffer(MIDIHDR *header) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!(header->dwFlags & MHDR_PREPARED)) return MIDIERR_UNPREPARED;
  // The queue is searched as well as the flag, so a header whose flags the program has rewritten
  // still cannot enter twice.
  if ((header->dwFlags & MHDR_INQUEUE) || std::find(queue_.begin(), queue_.end(), header) != queue_.end())
    return MIDIERR_STILLPLAYING;
  header->dwFlags = (header->dwFlags & ~DWORD(MHDR_DONE)) | MHDR_INQUEUE;
  header->dwBytesRecorded = 0;
  header->lpNext = nullptr;
  queue_.push_back(header);
  return MMSYSERR_NOERROR;
}

DWORD_PTR MidiInStream::Timestamp() const {
  // Only function callbacks receive the time; reading the clock is avoided otherwise.
  return callback_.kind == CALLBACK_FUNCTION ? DWORD_PTR(W32ClockMillis() - startMs_) : 0;
}

MMRESULT MidiInStream::Start() {
  const uint64_t now = callback_.kind == CALLBACK_FUNCTION ? W32ClockMillis() : 0;
  std::lock_guard<std::mutex> lock(mutex_);
  // A second Start while running keeps the old start time, so timestamps do not fall back to zero.
  if (!started_) startMs_ = now;
  started_ = true;
  return MMSYSERR_NOERROR;
}

MMRESULT MidiInStream::Stop() {
  // Held through Flush, so a delivery running on another thread finishes first and the returned
  // buffer is announced before Stop returns.
  std::lock_guard<std::recursive_mutex> order(notifyMutex_);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!started_) return MMSYSERR_NOERROR;
    started_ = false;
    if (!queue_.empty() && queue_.front()->dwBytesRecorded > 0) Return(queue_.front());
  }
  Flush();
  return MMSYSERR_NOERROR;
}

MMRESULT MidiInStream::Reset() {
  std::lock_guard<std::recursive_mutex> order(notifyMutex_);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    started_ = false;
    dropping_ = false;
    while (!queue_.empty()) Return(queue_.front());
  }
  Flush();
  return MMSYSERR_NOERROR;
}

bool MidiInStream::HasQueued() {
  std::lock_guard<std::mutex> lock(mutex_);
  return !queue_.empty();
}

void MidiInStream::Announce(UINT message) {
  std::lock_guard<std::recursive_mutex> order(notifyMutex_);
  Flush();
  Notify(callback_, message, 0, 0);
}

// The header must be the front of the queue, since pop_front does not look at it. The program
// hears of the return at the next Flush.
void MidiInStream::Return(MIDIHDR *header, UINT message) {
  queue_.pop_front();
  header->dwFlags = (header->dwFlags & ~DWORD(MHDR_INQUEUE)) | MHDR_DONE;
  pending_.push_back({message, reinterpret_cast<DWORD_PTR>(header), Timestamp()});
}

void MidiInStream::Receive(const uint8_t *bytes, size_t count) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!started_) return;
  parser_.Feed(bytes, count, *this);
}

void MidiInStream::ShortMessage(uint32_t packed) { pending_.push_back({MM_MIM_DATA, packed, Timestamp()}); }

void MidiInStream::ExclusiveByte(uint8_t byte, bool last) {
  // Dropping is decided at the first byte, so a buffer added halfway does not receive the tail of
  // a message whose start was lost.
  if (byte == 0xF0) dropping_ = queue_.empty();
  if (dropping_) {
    if (last) dropping_ = false;
    return;
  }
  if (queue_.empty()) {  // the buffer ran out within the message: the rest is lost
    dropping_ = !last;
    return;
  }
  MIDIHDR *h = queue_.front();
  const bool cutShort = last && byte != 0xF7;
  // A full buffer goes back at once and the message runs on in the next one: with 4-byte buffers,
  // F0 01 02 03 04 F7 comes back as F0 01 02 03 and then 04 F7.
  if (!cutShort && h->dwBytesRecorded < h->dwBufferLength) h->lpData[h->dwBytesRecorded++] = char(byte);
  // A message that another status byte cut short comes back as an error.
  if (cutShort)
    Return(h, MM_MIM_LONGERROR);
  else if (last || h->dwBytesRecorded >= h->dwBufferLength)
    Return(h);
}

void MidiInStream::Flush() {
  std::lock_guard<std::recursive_mutex> order(notifyMutex_);
  std::vector<Pending> out;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    out.swap(pending_);
  }
  for (const Pending &p : out) Notify(callback_, p.message, p.param1, p.param2);
}

}  // namespace w32mm
